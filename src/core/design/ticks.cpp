// Round axis ticks (see ticks.h).
#include "design/ticks.h"

#include <algorithm>
#include <cmath>

namespace velmora::design {
namespace {

// A hair of the step: the range ends computed in floating point may miss a
// whole multiple by a rounding error.
constexpr double kSlack = 1e-9;

double RoundStep(double span, int maxCount) {
  const double raw = span / std::max(1, maxCount - 1);
  const double decade = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (span / (m * decade) <= maxCount - 1 + kSlack) return m * decade;
  return 10 * decade;
}

}  // namespace

Ticks RoundTicks(double lo, double hi, int maxCount) {
  if (!(hi > lo)) lo -= 1, hi += 1;
  maxCount = std::max(2, maxCount);
  Ticks t;
  t.step = RoundStep(hi - lo, maxCount);
  t.first = std::ceil(lo / t.step - kSlack) * t.step;
  if (t.first == 0) t.first = 0;  // no "-0" on the axis
  t.count = static_cast<int>(std::floor((hi - t.first) / t.step + kSlack)) + 1;
  t.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(t.step) + kSlack)));
  return t;
}

Range RoundedOut(double lo, double hi, int maxCount) {
  if (!(hi > lo)) lo -= 1, hi += 1;
  // The step of the widened range may be coarser: round out until it holds.
  double step = RoundStep(hi - lo, maxCount);
  for (int i = 0; i < 3; ++i) {
    const double a = std::floor(lo / step + kSlack) * step, b = std::ceil(hi / step - kSlack) * step;
    const double next = RoundStep(b - a, maxCount);
    if (next == step) return {a == 0 ? 0 : a, b == 0 ? 0 : b};
    step = next;
  }
  return {std::floor(lo / step + kSlack) * step, std::ceil(hi / step - kSlack) * step};
}

}  // namespace velmora::design
