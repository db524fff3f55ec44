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
#include "design/zener_law.h"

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

// ngspice in batch mode on a netlist or a control script of `designs`
// designs, run by the core's rules (time limit, bounded output) scaled to
// their number: the control block's lines of its output, or nothing and
// why (Russian, for the user) when it could not run or failed.
struct SpiceRunResult {
  std::optional<std::string> lines;
  std::string failure;
};
SpiceRunResult RunNgspice(const std::string& netlist, int designs = 1);

// Many designs in one ngspice run (its start-up dominates one design's time).
// The output of each design, or nothing when the run failed.
struct CornerJob {
  const ModelSpec* model;
  std::vector<Resistor> resistors;
  double UinNom;
};
// `failure`, when given, says why a run failed (empty when ngspice finished).
std::optional<std::vector<std::vector<SimulatedCorner>>> SimulateCorners(const std::vector<CornerJob>& jobs,
                                                                         std::string* failure = nullptr);

// A design simulated at every vertex against each element's window, with the
// model's uncertainty: it holds when every simulated extreme lies within the
// window widened by that uncertainty.
struct CornerProofElement {
  std::string name;
  double min = 0, max = 0;                // mA, simulated over every vertex
  double allowedMin = 0, allowedMax = 0;  // mA, the window
  double uncertainty = 0;                 // mA
  bool clamped = false;                   // ngspice gave a current no supply of this design can drive
  double marginLow() const { return min - allowedMin; }
  double marginHigh() const { return allowedMax - max; }
  bool pass() const;
};
struct CornerProof {
  std::vector<CornerProofElement> elements;
  size_t corners = 0;
  bool pass() const;
};
CornerProof ProveCorners(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom,
                         const std::vector<SimulatedCorner>& corners);

}  // namespace velmora::design
