// The synthesis' feasible region as a chart: one resistor's passing bands
// over Uвх.ном, or the Rг1 × Rг2 grid of two cascades, with the given
// voltage and the chosen design marked. The core lays the region out
// (design/synthesis_text.h); this draws it.
#pragma once

#include "design/synthesis_text.h"

class QChart;

QChart* NewRegionChart(const velmora::design::RegionPlot& plot);
