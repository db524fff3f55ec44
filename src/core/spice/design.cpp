// Designs for the simulator, built from the records of a calculation.
#include "spice/design.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <variant>

#include "calc/design.h"
#include "numbers/number_text.h"

namespace velmora::spice {
namespace {

constexpr double kBoltzmannOverCharge = 8.617333262e-5;  // V/K
constexpr double kZeroCelsius = 273.15;

// The part of rd that the junction's exponential knee takes at the working
// current; the rest is the series resistance. A quarter keeps a visible
// knee below the window, close to the straight line rд the calculation
// assumes, without making the exponential too steep to solve.
constexpr double kKneeShare = 0.25;
// A gentler knee than this is not a junction any more, and a steeper one
// (microampere currents with a few ohms) makes the solver stall; where the
// floor applies the dynamic resistance at I0 exceeds rd.
constexpr double kMinEmission = 0.1;

// A tube goes out somewhat below the least current at which it still
// regulates; the data give no holding current, so half of Iст.мин.
constexpr double kHoldingShare = 0.5;

// A field or result as the decimal the user sees (25.9, not the float's
// 25.899999618530273), so the netlist reads like the window.
double Decimal(float x) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

double Amperes(float mA) { return Decimal(mA) / 1000; }

double Clamp(double x, double lo, double hi) { return std::min(std::max(x, lo), hi); }

// The working current of an element: its ideal current at Uвх.ном and the
// middle of the load range, which is where the calculation sets the element
// at its nominal voltage; kept inside the window.
double WorkingCurrent(double ideal, double Imin, double Imax) { return Clamp(ideal, Imin, Imax); }

}  // namespace

double TubeModel::CurrentAt(double U) const {
  return U >= Uhold() ? (U - Uext()) / rd : Ihold * std::exp((U - Uhold()) / Fade());
}

double ThermalVoltage(double celsius) { return kBoltzmannOverCharge * (celsius + kZeroCelsius); }

double ZenerModel::VoltageAt(double I, double T, double tc) const {
  const double shift = tc / 100 * Uz * (T - Tnom);
  return Uz + shift + RS * (I - I0) + NBV * ThermalVoltage(T) * std::log(I / I0);
}

double ZenerModel::Tcv(double tcPercent) const {
  // ngspice lowers BV by TCV·BV per kelvin (TLEV=1); the part's coefficient
  // is relative to the whole voltage Uz, of which BV is the junction's part.
  return -tcPercent / 100 * Uz / BV;
}

ZenerModel MakeZener(std::string name, double Uz, double I0, double rd, double Imin, double Imax, double Tmin,
                     double Tnom, double Tmax, double tcMin, double tcMax) {
  ZenerModel z;
  z.name = std::move(name);
  z.Uz = Uz;
  z.I0 = I0;
  z.rd = rd;
  z.Imin = Imin;
  z.Imax = Imax;
  z.Tmin = Tmin;
  z.Tnom = Tnom;
  z.Tmax = Tmax;
  z.tcMin = tcMin;
  z.tcMax = tcMax;
  const double vt = ThermalVoltage(Tnom);
  // The knee's dynamic resistance at I0 is NBV·Vt/I0.
  z.NBV = std::max(kKneeShare * rd * I0 / vt, kMinEmission);
  z.RS = std::max(rd - z.NBV * vt / I0, 0.0);
  z.BV = Uz - z.RS * I0;
  return z;
}

// What every circuit shares: the nominal voltages (one given, one computed),
// the supply's swing and the load's range.
template <class Input, class Result>
Design SupplyAndLoad(CalculationKind kind, const Input& in, const Solved<Result>& s) {
  Design d;
  d.kind = kind;
  d.UlNom = Decimal(s.Uout);
  d.UinNom = Decimal(s.Uin);
  d.UinMin = (1 - Decimal(in.dropPct) / 100.0) * d.UinNom;
  d.UinMax = (1 + Decimal(in.risePct) / 100.0) * d.UinNom;
  d.IlMin = Amperes(in.IlMin);
  d.IlMax = Amperes(in.IlMax);
  return d;
}

Design DesignFrom(CalculationKind kind, const TOneCascadeInput& in, const SolvedOneCascade& s) {
  Design d = SupplyAndLoad(kind, in, s);
  const TOneCascadeResult& r = s.exact;
  d.Rg1 = Decimal(r.Rg);
  const double Imin = Amperes(in.IzMin), Imax = Amperes(in.IzMax);
  const double I0 = WorkingCurrent((d.UinNom - d.UlNom) / d.Rg1 - d.IlMid(), Imin, Imax);
  d.zeners.push_back(MakeZener("VD1", d.UlNom, I0, Decimal(in.rd), Imin, Imax, Decimal(in.Tmin), Decimal(in.Tnom),
                               Decimal(in.Tmax), Decimal(in.tcMin), Decimal(in.tcMax)));
  d.UlLow = Decimal(r.UlMin);
  d.UlHigh = Decimal(r.UlMax);
  return d;
}

Design DesignFrom(CalculationKind kind, const TTwoCascadeInput& in, const SolvedTwoCascade& s) {
  Design d = SupplyAndLoad(kind, in, s);
  const TTwoCascadeResult& r = s.exact;
  d.Rg1 = Decimal(r.Rg1);
  d.Rg2 = Decimal(r.Rg2);
  const double Uz1 = Decimal(r.Uz1Opt);
  const double I1min = Amperes(in.Iz1Min), I1max = Amperes(in.Iz1Max);
  const double I2min = Amperes(in.Iz2Min), I2max = Amperes(in.Iz2Max);
  // At the nominal point VD1 sits at Uст1, so the second cascade draws a
  // fixed current through Rг2.
  const double I2 = (Uz1 - d.UlNom) / d.Rg2;
  const double I02 = WorkingCurrent(I2 - d.IlMid(), I2min, I2max);
  const double I01 = WorkingCurrent((d.UinNom - Uz1) / d.Rg1 - I2, I1min, I1max);
  d.zeners.push_back(MakeZener("VD1", Uz1, I01, Decimal(in.rd1), I1min, I1max, Decimal(in.T1min), Decimal(in.T1nom),
                               Decimal(in.T1max), Decimal(in.tc1Min), Decimal(in.tc1Max)));
  d.zeners.push_back(MakeZener("VD2", d.UlNom, I02, Decimal(in.rd2), I2min, I2max, Decimal(in.T2min), Decimal(in.T2nom),
                               Decimal(in.T2max), Decimal(in.tc2Min), Decimal(in.tc2Max)));
  d.UlLow = Decimal(r.UlMin);
  d.UlHigh = Decimal(r.UlMax);
  return d;
}

Design DesignFrom(CalculationKind kind, const TTubeInput& in, const SolvedTube& s) {
  Design d = SupplyAndLoad(kind, in, s);
  const TTubeResult& r = s.exact;
  d.Rg1 = Decimal(r.Rg);
  TubeModel t;
  t.Imin = Amperes(in.IzMin);
  t.Imax = Amperes(in.IzMax);
  t.rd = Decimal(in.dU) / (t.Imax - t.Imin);
  t.U0 = d.UlNom;
  t.I0 = WorkingCurrent((d.UinNom - d.UlNom) / d.Rg1 - d.IlMid(), t.Imin, t.Imax);
  t.Uign = Decimal(in.Uign);
  t.Ihold = kHoldingShare * t.Imin;
  d.UlLow = t.VoltageAt(t.Imin);
  d.UlHigh = t.VoltageAt(t.Imax);
  d.tube = t;
  return d;
}

Outcome<Design> DesignFromFields(CalculationKind kind, const FieldReader& fieldText,
                                 std::string_view sep) {
  const Outcome<velmora::SolvedDesign> onScreen = DesignOnScreen(kind, fieldText, sep);
  if (!onScreen.ok()) return Outcome<Design>::Fail(onScreen.failure);
  return Outcome<Design>::Ok(
      std::visit([kind](const auto& d) { return DesignFrom(kind, d.input, d.solved); }, *onScreen.result));
}

void UseResistances(Design& d, double Rg1, std::optional<double> Rg2) {
  d.Rg1 = Rg1;
  if (Rg2) d.Rg2 = *Rg2;
  d.standardResistors = true;
}

std::string ResistancesText(const Design& d, std::string_view sep) {
  if (d.zeners.size() == 2)
    return "Rг1 = " + PreciseOhms(d.Rg1, sep) + ", Rг2 = " + PreciseOhms(d.Rg2, sep);
  return "Rг = " + PreciseOhms(d.Rg1, sep);
}

std::string ResistancesSource(const Design& d, std::string_view sep) {
  const bool uinGiven = !LoadVoltageGiven(d.kind);
  std::string voltages;
  if (d.zeners.size() == 2) voltages = "Uст1 = " + FiveDigits(d.zeners[0].Uz, sep) + " В";
  if (uinGiven) voltages += (voltages.empty() ? "" : ", ") + std::string("Uн.ном = ") + FiveDigits(d.UlNom, sep) + " В";
  else voltages += (voltages.empty() ? "" : ", ") + std::string("Uвх.ном = ") + FiveDigits(d.UinNom, sep) + " В";
  return (d.standardResistors ? "Моделируются стандартные сопротивления, выбранные в проверке проекта: "
                              : "Моделируются рассчитанные сопротивления, не округлённые до стандартного ряда: ") +
         ResistancesText(d, sep) + "; рассчитанные напряжения до округления: " + voltages + ".";
}

}  // namespace velmora::spice
