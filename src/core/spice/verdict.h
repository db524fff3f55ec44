// What the simulation says about a design: the simulated extremes of each
// element's current against its window and of the load voltage against the
// promised range, per temperature corner, with margins; and for the tube
// whether it strikes. Pass or fail is decided against the windows exactly,
// without any allowance: the margins show by how much.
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

struct WindowCheck {
  Quantity quantity;
  std::string element;  // "VD1", "VD2", "VL1"; empty for the load voltage
  Span simulated;
  Span allowed;
  double marginLow() const { return simulated.lo - allowed.lo; }   // < 0: below the window
  double marginHigh() const { return allowed.hi - simulated.hi; }  // < 0: above it
  bool pass() const { return marginLow() >= 0 && marginHigh() >= 0; }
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
};

Verdict Evaluate(const Design& d, const SimulationData& data);

// Simulated extremes of one vector over the sweeps of a corner.
Span Extremes(const SimulationData& data, Corner c, std::string_view vector);

}  // namespace velmora::spice
