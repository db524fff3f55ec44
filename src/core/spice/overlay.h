// The simulated points in the coordinates of the design check's plots, so
// they can be drawn over the curves the check computes: currents in mA,
// voltages in V, the nominal temperature only (the plots have no drift).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "design/curves.h"
#include "spice/output.h"

namespace velmora::spice {

struct PlotOverlay {
  design::PlotId plot;
  std::string name;
  std::vector<design::Point> points;
};

// Element currents against Uвх at Iн.мин and Iн.макс, Uн against Uвх at both
// loads, Uн against Iн at Uвх.ном and, for the tube, its voltage against its
// current. Names start with `label`.
std::vector<PlotOverlay> DesignOverlays(const Design& d, const SimulationData& data, std::string_view label);

}  // namespace velmora::spice
