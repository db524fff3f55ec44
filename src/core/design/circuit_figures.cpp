// The circuit's own figures (see circuit_figures.h). Every operating point is
// the model's Solve; the parts of a corner are the same point with one
// quantity moved at a time.
#include "design/circuit_figures.h"

#include <algorithm>
#include <cmath>

#include "design/series.h"

namespace velmora::design {
namespace {

constexpr double kMilli = 1e-3;

// Every element at Tном (the coefficient then does not matter).
CornerPoint Reference(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom) {
  CornerPoint p;
  p.Uin = UinNom;
  p.Il = m.design.IlMin;
  for (size_t k = 0; k < r.size() && k < 2; ++k) p.R[k] = r[k].ohms;
  for (size_t k = 0; k < m.elements.size() && k < 2; ++k) p.T[k] = m.elements[k].Tnom, p.a[k] = m.elements[k].aMin;
  return p;
}

std::vector<Resistor> Nominal(std::vector<Resistor> r) {
  for (Resistor& x : r) x.tolPct = 0;
  return r;
}

// Кстаб by its definition, the relative change of the supply over the
// relative change of Uн it causes, for a small step around Uвх.ном.
std::optional<double> StabilizationFactor(const ModelSpec& m, CornerPoint p) {
  constexpr double kStep = 0.01;
  const double Uin = p.Uin;
  const double U0 = Solve(m, p).Ul();
  p.Uin = Uin * (1 + kStep);
  const double Uup = Solve(m, p).Ul();
  p.Uin = Uin * (1 - kStep);
  const double Udown = Solve(m, p).Ul();
  const double change = (Uup - Udown) / U0;
  if (!(change > 0)) return std::nullopt;
  return 2 * kStep / change;
}

}  // namespace

CircuitFigures FiguresOf(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom, double derating) {
  CircuitFigures f;
  f.worst = WorstCaseOf(m, r, UinNom);
  for (const PartDissipation& d : f.worst.resistors)
    f.resistors.push_back({d.name, d.watts, CornerText(m, r, d.corner), d.watts * derating, PowerRating(d.watts, derating)});
  for (const PartDissipation& d : f.worst.stabilizers)
    f.elements.push_back({d.name, d.watts, CornerText(m, r, d.corner), d.watts * derating, std::nullopt});
  f.efficiencyNom = f.worst.efficiencyNom;

  // The supply's worst at one real corner, tolerance ends included.
  for (const Corner& c : AllCorners(m)) {
    const CornerPoint p = PointOf(m, r, c, UinNom);
    const OperatingPoint op = Solve(m, p);
    const double P = p.Uin * op.Iin * kMilli;
    if (P > f.supplyWatts) f.supplyWatts = P, f.supplyCorner = CornerText(m, r, c);
    f.supplyMilliamps = std::max(f.supplyMilliamps, op.Iin);
  }

  // Uн corner by corner with the resistors nominal, split into its parts.
  const std::vector<Resistor> nominal = Nominal(r);
  const CornerPoint ref = Reference(m, nominal, UinNom);
  f.UlRef = Solve(m, ref).Ul();
  f.lineLow = f.lineHigh = f.loadLow = f.loadHigh = f.driftLow = f.driftHigh = 0;
  for (const Corner& c : AllCorners(m)) {
    if (c.resistorHigh[0] || c.resistorHigh[1]) continue;  // nominal: one of each pair
    const CornerPoint p = PointOf(m, nominal, c, UinNom);
    CornerShare s;
    s.corner = c;
    s.text = CornerText(m, nominal, c);
    s.Ul = Solve(m, p).Ul();
    CornerPoint q = ref;
    q.Uin = p.Uin;
    s.line = Solve(m, q).Ul() - f.UlRef;
    q = ref;
    q.Il = p.Il;
    s.load = Solve(m, q).Ul() - f.UlRef;
    q = ref;
    for (int k = 0; k < 2; ++k) q.T[k] = p.T[k], q.a[k] = p.a[k];
    s.temperature = Solve(m, q).Ul() - f.UlRef;
    f.lineLow = std::min(f.lineLow, s.line), f.lineHigh = std::max(f.lineHigh, s.line);
    f.loadLow = std::min(f.loadLow, s.load), f.loadHigh = std::max(f.loadHigh, s.load);
    f.driftLow = std::min(f.driftLow, s.temperature), f.driftHigh = std::max(f.driftHigh, s.temperature);
    f.corners.push_back(std::move(s));
  }

  CornerPoint heavy = ref;
  heavy.Il = m.design.IlMax;
  f.kst = StabilizationFactor(m, heavy);
  return f;
}

}  // namespace velmora::design
