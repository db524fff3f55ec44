// Designs for the simulator, built from the records of a calculation.
#include "spice/design.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <variant>

#include "calc/design.h"
#include "design/model.h"
#include "numbers/number_text.h"

namespace velmora::spice {
namespace {

// A tube goes out somewhat below the least current at which it still
// regulates; the data give no holding current, so half of Iст.мин.
constexpr double kHoldingShare = 0.5;

// A field or result as the decimal the user sees (25.9, not the float's
// 25.899999618530273), so the netlist reads like the window.
double Decimal(double x) { return design::AsTyped(x); }

double Amperes(double mA) { return Decimal(mA) / 1000; }

}  // namespace

double TubeModel::CurrentAt(double U) const {
  return U >= Uhold() ? (U - Uext()) / rd : Ihold * std::exp((U - Uhold()) / Fade());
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

TubeModel TubeOf(const design::Stabilizer& s, double Uign) {
  TubeModel t;
  t.Imin = Amperes(s.Imin);
  t.Imax = Amperes(s.Imax);
  t.rd = s.rd;
  t.U0 = Decimal(s.U);
  t.I0 = design::ReferenceCurrent(t.Imin, t.Imax);
  t.Uign = Decimal(Uign);
  t.Ihold = kHoldingShare * t.Imin;
  return t;
}

namespace {

// The circuit as the model has it: its ballast as computed and its elements
// on the model's law.
template <class Input, class Result>
Design CircuitOfModel(CalculationKind kind, const Input& in, const Solved<Result>& s) {
  Design d = SupplyAndLoad(kind, in, s);
  const design::ModelSpec m = design::ModelOf(CircuitDesign{kind, in, s.exact, s});
  d.Rg1 = Decimal(m.design.exactR[0]);
  if (m.Cascaded()) d.Rg2 = Decimal(m.design.exactR[1]);
  if (m.IsTube()) {
    d.tube = TubeOf(m.elements[0], m.design.Uign);
    d.UlLow = d.tube->VoltageAt(d.tube->Imin);
    d.UlHigh = d.tube->VoltageAt(d.tube->Imax);
  } else {
    for (const design::Stabilizer& z : m.elements) d.zeners.push_back(ZenerOf(z));
  }
  return d;
}

}  // namespace

Design DesignFrom(CalculationKind kind, const TOneCascadeInput& in, const SolvedOneCascade& s) {
  Design d = CircuitOfModel(kind, in, s);
  d.UlLow = Decimal(s.exact.UlMin);
  d.UlHigh = Decimal(s.exact.UlMax);
  return d;
}

Design DesignFrom(CalculationKind kind, const TTwoCascadeInput& in, const SolvedTwoCascade& s) {
  Design d = CircuitOfModel(kind, in, s);
  d.UlLow = Decimal(s.exact.UlMin);
  d.UlHigh = Decimal(s.exact.UlMax);
  return d;
}

Design DesignFrom(CalculationKind kind, const TTubeInput& in, const SolvedTube& s) {
  return CircuitOfModel(kind, in, s);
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
