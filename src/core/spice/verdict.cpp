// Judging a simulation (see verdict.h).
#include "spice/verdict.h"

#include <algorithm>
#include <limits>

namespace velmora::spice {

bool CornerVerdict::pass() const {
  return std::all_of(checks.begin(), checks.end(), [](const WindowCheck& c) { return c.pass(); });
}

bool Verdict::pass() const {
  return std::all_of(corners.begin(), corners.end(), [](const CornerVerdict& c) { return c.pass(); }) &&
         (!strike || strike->pass());
}

Span Extremes(const SimulationData& data, Corner c, std::string_view vector) {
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

Verdict Evaluate(const Design& d, const SimulationData& data) {
  Verdict v;
  std::vector<Corner> corners;
  for (const SweepData& sd : data.sweeps)
    if (sd.sweep.kind != SweepKind::Strike &&
        std::find(corners.begin(), corners.end(), sd.sweep.corner) == corners.end())
      corners.push_back(sd.sweep.corner);
  for (Corner c : corners) {
    CornerVerdict cv{c, {}};
    if (d.tube) {
      cv.checks.push_back({Quantity::ElementCurrent, "VL1", Extremes(data, c, "i1"), {d.tube->Imin, d.tube->Imax}});
    } else {
      for (std::size_t k = 0; k < d.zeners.size(); ++k)
        cv.checks.push_back({Quantity::ElementCurrent,
                             d.zeners[k].name,
                             Extremes(data, c, k == 0 ? "i1" : "i2"),
                             {d.zeners[k].Imin, d.zeners[k].Imax}});
    }
    cv.checks.push_back({Quantity::LoadVoltage, "", Extremes(data, c, "ul"), {d.UlLow, d.UlHigh}});
    v.corners.push_back(std::move(cv));
  }
  for (const SweepData& sd : data.sweeps)
    if (sd.sweep.kind == SweepKind::Strike) v.strike = StrikeVerdict{sd.at("ut").front(), d.tube->Uign};
  return v;
}

}  // namespace velmora::spice
