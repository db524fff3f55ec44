// Judging a simulation (see verdict.h).
#include "spice/verdict.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/calculation_info.h"
#include "design/model.h"

namespace velmora::spice {

Judgement WindowCheck::judgement() const {
  if (pass()) return Judgement::Pass;
  const bool lowInside = marginLow() >= 0 || alternative.lo >= allowed.lo;
  const bool highInside = marginHigh() >= 0 || alternative.hi <= allowed.hi;
  return lowInside && highInside ? Judgement::Borderline : Judgement::Fail;
}

double WindowCheck::largestUncertainty() const { return std::max(uncertainty.lo, uncertainty.hi); }

bool CornerVerdict::pass() const {
  return std::all_of(checks.begin(), checks.end(), [](const WindowCheck& c) { return c.pass(); });
}

bool Verdict::pass() const {
  return std::all_of(corners.begin(), corners.end(), [](const CornerVerdict& c) { return c.pass(); }) &&
         (!strike || strike->pass());
}

Judgement Verdict::judgement() const {
  Judgement j = strike && !strike->pass() ? Judgement::Fail : Judgement::Pass;
  for (const CornerVerdict& cv : corners)
    for (const WindowCheck& w : cv.checks) j = std::max(j, w.judgement());
  return j;
}

Span Extremes(const SimulationData& data, Corner c, Vector vector) {
  Span s{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const SweepData& sd : data.sweeps) {
    if (sd.sweep.corner != c || sd.sweep.kind == SweepKind::Strike) continue;
    for (double x : sd.at(vector)) {
      s.lo = std::min(s.lo, x);
      s.hi = std::max(s.hi, x);
    }
  }
  return s;
}

LinePoint SolveStraightLine(const Design& d, Corner c, double Uin, double Il) {
  // The physical model's network with each diode on its line, conducting
  // whatever its current comes out as; the model counts in mA.
  design::ModelSpec m;
  m.design.circuit = d.circuit();
  design::CornerPoint p;
  p.Uin = Uin;
  p.Il = Il * 1000;
  p.R[0] = d.Rg1;
  p.R[1] = d.Rg2;
  for (std::size_t k = 0; k < d.zeners.size() && k < 2; ++k) {
    const ZenerModel& z = d.zeners[k];
    m.elements.push_back({z.name, z.Uz, z.I0 * 1000, z.rd, z.Imin * 1000, z.Imax * 1000, z.Tmin, z.Tnom, z.Tmax,
                          z.tcMin, z.tcMax});
    const ZenerCorner zc = ZenerAt(z, k, c);
    p.T[k] = zc.T;
    p.a[k] = zc.tc;
  }
  const design::OperatingPoint op = design::SolveConducting(m, p);
  return {op.Ul(), op.I[0] / 1000, op.I[1] / 1000};
}

namespace {

// The model's uncertainty. The data of a Zener diode give its dynamic
// resistance rд at the working current and nothing of how that divides
// between the junction's exponential knee and the bulk resistance. Two
// readings are equally defensible: the knee of the model (kKneeShare of rд
// at I0, what is simulated) and none at all, the straight line the
// calculation itself assumes. The uncertainty of a simulated figure is the
// spread between the two at the same supply and load, found by solving the
// straight-line circuit at that point; it is no tuned allowance and vanishes
// where the knee does (at I0, and for the tube, which has none). A verdict
// depends on the choice only where the window's edge lies between the two.
double OtherModel(const Design& d, const SweepData& sd, std::size_t i, Vector vector) {
  if (d.tube) return sd.at(vector)[i];
  const LinePoint p = SolveStraightLine(d, sd.sweep.corner, sd.at(Vector::Uin)[i], sd.at(Vector::Il)[i]);
  return vector == Vector::Ul ? p.Ul : vector == Vector::I1 ? p.I1 : p.I2;
}

// The extremes of a vector over a corner's sweeps with the spread at each.
void ExtremesWithSpread(const Design& d, const SimulationData& data, Corner c, Vector vector, WindowCheck& w) {
  w.simulated = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const SweepData& sd : data.sweeps) {
    if (sd.sweep.corner != c || sd.sweep.kind == SweepKind::Strike) continue;
    const std::vector<double>& xs = sd.at(vector);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      if (xs[i] < w.simulated.lo) {
        w.simulated.lo = xs[i];
        w.alternative.lo = OtherModel(d, sd, i, vector);
      }
      if (xs[i] > w.simulated.hi) {
        w.simulated.hi = xs[i];
        w.alternative.hi = OtherModel(d, sd, i, vector);
      }
    }
  }
}

}  // namespace

Verdict Evaluate(const Design& d, const SimulationData& data) {
  Verdict v;
  std::vector<Corner> corners;
  for (const SweepData& sd : data.sweeps)
    if (sd.sweep.kind != SweepKind::Strike &&
        std::find(corners.begin(), corners.end(), sd.sweep.corner) == corners.end())
      corners.push_back(sd.sweep.corner);
  for (Corner c : corners) {
    CornerVerdict cv{c, {}};
    auto add = [&](Quantity q, std::string element, Vector vector, Span allowed) {
      WindowCheck w{q, std::move(element), {}, allowed, {}, {}};
      ExtremesWithSpread(d, data, c, vector, w);
      w.uncertainty = {std::fabs(w.alternative.lo - w.simulated.lo), std::fabs(w.alternative.hi - w.simulated.hi)};
      cv.checks.push_back(std::move(w));
    };
    if (d.tube) {
      add(Quantity::ElementCurrent, std::string(InfoOf(d.circuit()).elements[0]), Vector::I1, {d.tube->Imin, d.tube->Imax});
    } else {
      for (std::size_t k = 0; k < d.zeners.size(); ++k)
        add(Quantity::ElementCurrent, d.zeners[k].name, k == 0 ? Vector::I1 : Vector::I2, {d.zeners[k].Imin, d.zeners[k].Imax});
    }
    add(Quantity::LoadVoltage, "", Vector::Ul, {d.UlLow, d.UlHigh});
    v.corners.push_back(std::move(cv));
  }
  for (const SweepData& sd : data.sweeps)
    if (sd.sweep.kind == SweepKind::Strike) v.strike = StrikeVerdict{sd.at(Vector::Ut).front(), d.tube->Uign};
  return v;
}

}  // namespace velmora::spice
