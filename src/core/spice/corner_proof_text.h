// The corner proof in Russian, with the user's decimal separator: the
// synthesis window shows it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "spice/corner_simulation.h"

namespace velmora::design {

// The verdict of ngspice on the chosen design at every vertex of its box:
// one sentence, then a line per element with its simulated extremes, its
// margins in mA and % of the window, and the model's uncertainty.
struct CornerProofText {
  std::string headline;
  std::vector<std::string> lines;
  bool pass = false;
};
CornerProofText DescribeCornerProof(const CornerProof& p, std::string_view sep);

}  // namespace velmora::design
