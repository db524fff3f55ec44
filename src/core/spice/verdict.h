// What the simulation says about a design: the simulated extremes of each
// element's current against its window and of the load voltage against the
// promised range, per corner, with margins; and for the tube whether it
// strikes. Each figure carries the uncertainty of the Zener model it comes
// from (see Evaluate): a miss within it is "на границе", not a failure the
// model can vouch for; a miss beyond it fails.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "spice/output.h"

namespace velmora::spice {

struct Span {
  double lo = 0, hi = 0;
};

enum class Quantity { ElementCurrent, LoadVoltage };

enum class Judgement { Pass, Borderline, Fail };

struct WindowCheck {
  Quantity quantity;
  std::string element;  // "VD1", "VD2", "VL1"; empty for the load voltage
  Span simulated;
  Span allowed;
  // The same two points (where the simulation has its extremes) with the
  // other defensible model of the Zener's knee, and the spread between the
  // two (see Evaluate); the same values and no spread for the tube.
  Span alternative;
  Span uncertainty;
  double marginLow() const { return simulated.lo - allowed.lo; }   // < 0: below the window
  double marginHigh() const { return allowed.hi - simulated.hi; }  // < 0: above it
  bool pass() const { return marginLow() >= 0 && marginHigh() >= 0; }
  // Borderline when every miss of the window is one the other model would
  // not make: the window's edge lies within the model's uncertainty.
  Judgement judgement() const;
  double largestUncertainty() const;
};

struct CornerVerdict {
  Corner corner;
  std::vector<WindowCheck> checks;
  bool pass() const;
};

struct StrikeVerdict {
  double U;     // V across the dark tube at Uвх.мин and the load of Iн.макс
  double Uign;  // its striking voltage
  double margin() const { return U - Uign; }
  bool pass() const { return U > Uign; }
};

struct Verdict {
  std::vector<CornerVerdict> corners;  // Nominal first
  std::optional<StrikeVerdict> strike;
  bool pass() const;
  // Fail if anything fails beyond the model's uncertainty, Borderline if a
  // miss lies within it, Pass otherwise.
  // Borderline when every miss of the window is one the other model would
  // not make: the window's edge lies within the model's uncertainty.
  Judgement judgement() const;
};

Verdict Evaluate(const Design& d, const SimulationData& data);

// Simulated extremes of one vector over the sweeps of a corner.
Span Extremes(const SimulationData& data, Corner c, Vector vector);

// The same circuit at one simulated point with every Zener diode on the
// straight line of the calculation, Uст + rд·(I − I0) shifted by its
// temperature drift, instead of the model's knee: the load voltage and the
// currents of VD1 and VD2 (as HandPoint in the tests: Ul, I1, I2).
struct LinePoint {
  double Ul = 0, I1 = 0, I2 = 0;
};
LinePoint SolveStraightLine(const Design& d, Corner c, double Uin, double Il);

}  // namespace velmora::spice
