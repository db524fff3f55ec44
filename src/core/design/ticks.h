// Axis ticks at round numbers: steps of 1, 2 or 5 × 10^n, as a designer
// reads a scale and draws it on paper.
#pragma once

namespace velmora::design {

struct Ticks {
  double first = 0;  // the lowest tick, a whole multiple of step
  double step = 1;
  int count = 0;     // ticks from first, step apart, inside the range
  int decimals = 0;  // digits after the separator that show every tick exactly
};

// The finest round step that puts at most `maxCount` ticks into [lo, hi];
// the ticks lie inside the range. A range of no width is widened by one unit
// each way.
Ticks RoundTicks(double lo, double hi, int maxCount);

// The range rounded out to whole steps of RoundTicks over it, so the axis
// begins and ends on a tick.
struct Range {
  double lo, hi;
};
Range RoundedOut(double lo, double hi, int maxCount);

}  // namespace velmora::design
