// A chosen design simulated by ngspice at every vertex of the model's box:
// the supply and the load at their ends, each resistor at both ends of its
// tolerance, each Zener at Tмин and Tмакс with either end of its coefficient
// (VD1 and VD2 independently). The elements are the simulator's models
// (spice/design.h): a Zener with an exponential knee around its working
// current, the tube as its burning line; each is set at the model's Iref.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/model.h"

namespace velmora::design {

// The netlist: the circuit and a control block that solves the operating
// point at each vertex of AllCorners(m), in that order, and prints the
// element currents and the load voltage. `standalone`: it ends ngspice.
std::string CornerNetlist(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom,
                          bool standalone = true);

struct SimulatedCorner {
  double I[2] = {0, 0};  // mA
  double Ul = 0;         // V
};

// The corners printed by one CornerNetlist, in order; nothing when the
// output is incomplete or malformed.
std::optional<std::vector<SimulatedCorner>> ParseCornerOutput(const ModelSpec& m, std::string_view output);

// ngspice in batch mode on a netlist or a control script; its standard
// output, or nothing when it could not run or failed.
std::optional<std::string> RunNgspice(const std::string& netlist);

// Many designs in one ngspice run (its start-up dominates one design's time).
// The output of each design, or nothing when the run failed.
struct CornerJob {
  const ModelSpec* model;
  std::vector<Resistor> resistors;
  double UinNom;
};
std::optional<std::vector<std::vector<SimulatedCorner>>> SimulateCorners(const std::vector<CornerJob>& jobs);

// The simulated extremes of each element's current over the corners.
struct SimulatedExtremes {
  std::string name;
  double min = 0, max = 0;  // mA
};
std::vector<SimulatedExtremes> ExtremesOf(const ModelSpec& m, const std::vector<SimulatedCorner>& corners);

}  // namespace velmora::design
