// Reads back what the netlist's control block printed. Strict: every sweep
// of the plan must be there, in order, with all its vectors of equal length
// and nothing but finite numbers; anything else is an error, never a pass.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spice/netlist.h"

namespace velmora::spice {

struct SweepData {
  Sweep sweep;
  std::map<std::string, std::vector<double>, std::less<>> vectors;  // by the names of VectorsOf
  const std::vector<double>& at(std::string_view name) const { return vectors.find(name)->second; }
};

struct SimulationData {
  std::vector<SweepData> sweeps;  // in the order of SweepPlan
};

struct ParsedOutput {
  std::optional<SimulationData> data;
  std::string error;  // Russian, for the user; empty when data is set
};

ParsedOutput ParseSpiceOutput(const Design& d, std::string_view output);

}  // namespace velmora::spice
