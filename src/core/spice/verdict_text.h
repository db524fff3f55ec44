// What the simulation window shows of a finished run, as text and plot data
// with the user's decimal separator: the verdict table, the sentence above it
// and the simulated currents against the elements' windows.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/text_table.h"
#include "spice/verdict.h"

namespace velmora::spice {

// "годен", "на границе", "не годен".
std::string_view JudgementText(Judgement j);

// The columns of the verdict table.
std::vector<std::string> VerdictHeader();

// Each corner's simulated extremes of every element's current (mA) and of
// the load voltage (V) against what the design allows, with both margins and
// the verdict; then, for the tube, whether it strikes.
TextTable VerdictTable(const Design& d, const Verdict& v, std::string_view sep);

// The sentence over the table: the run confirms the calculation, misses it
// within the Zener model's uncertainty, or misses it.
std::string VerdictSentence(Judgement j);

// The elements' simulated currents over the supply range at Tном, one series
// of points for each load extreme, and each element's current window as two
// levels across the supply range.
struct CurrentPoints {
  std::string name;
  std::vector<std::pair<double, double>> points;  // V, mA
};
struct CurrentLimit {
  std::string name;
  double mA = 0;
  size_t element = 0;  // whose window: the levels of one element share a colour
};
struct CurrentPlot {
  std::string title, xTitle, yTitle;
  double UinMin = 0, UinMax = 0;  // V, the supply range the levels span
  std::vector<CurrentPoints> simulated;
  std::vector<CurrentLimit> limits;
};
CurrentPlot CurrentPlotOf(const Design& d, const SimulationData& data);

}  // namespace velmora::spice
