// The Russian texts and the plot data of a synthesis, with the user's decimal
// separator: the synthesis window and the design sheet show these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/kind.h"
#include "design/synthesis.h"
#include "numbers/text_table.h"

namespace velmora::design {

// What the synthesis is asked for the calculation on screen: with Uвх.ном
// given, that voltage stays and only the resistors are chosen.
SynthesisRequest RequestFor(CalculationKind kind, const ModelSpec& m, Series series, double tolPct,
                            double derating, Objective objective);

using velmora::TextRow;
using velmora::TextTable;

struct SynthesisText {
  std::string headline;              // the verdict in one sentence
  std::vector<TextTable> tables;     // currents, power; summary
  std::vector<std::string> binding;  // when nothing passes: what to relax, one line each
};

SynthesisText DescribeSynthesis(const ModelSpec& m, const SynthesisRequest& req, const Synthesis& s,
                                std::string_view sep);

// The feasible region. One resistor: Uвх.ном (V) against Rг (Ω, or kΩ for
// the tube as the axis title says), the passing
// band of each value of the series as a vertical stroke, runs of neighbours
// joined into a shaded area. Two cascades: the Rг1 × Rг2 grid, cells that pass
// and cells that do not.
struct RegionPoint {
  double x = 0, y = 0;
};
struct RegionBandPoint {
  double ohms = 0, lo = 0, hi = 0;
};
struct RegionPlot {
  bool map = false;
  std::string title, xTitle, yTitle;
  double xFrom = 0, xTo = 0;  // the values looked at
  std::vector<std::vector<RegionBandPoint>> runs;  // one resistor, in the x axis' unit
  // Per run: whether the passing values go on beyond the plotted range to
  // the left or right (the run's end there is no limit).
  std::vector<std::pair<bool, bool>> runContinues;
  std::string bandName;
  std::optional<double> limit;  // V: the given Uвх.ном
  std::string limitName;
  std::vector<RegionPoint> pass, fail;  // two cascades, Ω × Ω
  std::string passName, failName;
  std::optional<RegionPoint> choice;
  std::string choiceName;
};
RegionPlot RegionPlotOf(const ModelSpec& m, const SynthesisRequest& req, const Synthesis& s, std::string_view sep);

}  // namespace velmora::design
