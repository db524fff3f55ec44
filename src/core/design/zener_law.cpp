// The Zener diode's law (see zener_law.h).
#include "design/zener_law.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora::design {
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

constexpr double kMilli = 1e-3;

double Amperes(double mA) { return AsTyped(mA) / 1000; }

}  // namespace

double AsTyped(double x) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(x));
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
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

ZenerModel ZenerOf(const Stabilizer& z) {
  const double Imin = Amperes(z.Imin), Imax = Amperes(z.Imax);
  return MakeZener(z.name, AsTyped(z.U), ReferenceCurrent(Imin, Imax), AsTyped(z.rd), Imin, Imax,
                   AsTyped(z.Tmin), AsTyped(z.Tnom), AsTyped(z.Tmax), AsTyped(z.aMin), AsTyped(z.aMax));
}

std::vector<double> ModelUncertainty(const ModelSpec& m, const std::vector<Resistor>& r) {
  // How far ngspice's element may depart from the model's straight line, V:
  // the Zener's knee NBV·Vt·ln(I/I0) against the line's rд·(I − I0) over the
  // window at every temperature of the box (equal at I0, apart elsewhere),
  // plus 1 mV for ngspice's fit of the breakdown knee to its IBV and the
  // relative tolerance of 1e-6 of the node voltages.
  double volts = 0;
  for (const Stabilizer& s : m.elements) {
    if (m.IsTube()) {
      volts = std::max(volts, 1e-6 * s.U);
      continue;
    }
    const ZenerModel z = ZenerOf(s);
    double knee = 0;
    for (double T : {s.Tmin, s.Tnom, s.Tmax})
      for (int i = 0; i <= 100; ++i) {
        const double I = s.Imin + (s.Imax - s.Imin) * i / 100;
        knee = std::max(knee, std::fabs(z.VoltageAt(I * kMilli, T, s.aMax) - s.VoltageAt(I, T, s.aMax)));
      }
    volts = std::max(volts, knee + 1e-6 * s.U);
  }
  // An offset of at most δ in the elements' laws moves no node voltage of
  // this network of monotonic parts by more than δ; a ballast resistor's
  // current then moves by at most 2δ/R (δ at each end; δ/R for Rг of one
  // cascade, whose far end is the supply).
  const double mV = (volts + 1e-3) * 1e3;  // mV/Ω = mA
  if (!m.Cascaded()) return {mV / r[0].Low()};
  const double second = 2 * mV / r[1].Low();
  return {mV / r[0].Low() + second, second};
}

}  // namespace velmora::design
