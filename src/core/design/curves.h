// The curves of the operating window, computed here so every view (the
// check window, the design sheet, overlays of simulated points) draws the
// same numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/model.h"
#include "design/worst_case.h"

namespace velmora::design {

enum class PlotId {
  ElementCurrent,        // current of VD1 or VL1 against Uвх
  SecondElementCurrent,  // current of VD2 against Uвх (two cascades)
  LoadVsLoadCurrent,     // Uн against Iн, with rд
  LoadVsInput,           // Uн against Uвх, with rд
  TubeVoltAmpere,        // the tube's volt-ampere line and the ballast lines
};

struct Point {
  double x = 0, y = 0;
};

struct Curve {
  std::string name;
  std::vector<Point> points;
  bool dashed = false;      // tolerance edges and reference levels
};

// A shaded strip: the allowed current window.
struct Band {
  bool ofX = false;         // a strip of x values (vertical) instead of y values
  double from = 0, to = 0;
  std::string name;
};

struct Plot {
  PlotId id{};
  std::string title;
  std::string xTitle, yTitle;  // with units
  std::vector<Curve> curves;
  std::optional<Band> band;
};

// The plots of the design with the chosen resistors; numbers in the names
// use `decimalSeparator`.
std::vector<Plot> DesignPlots(const Operating& op, const std::vector<Choice>& choices,
                              std::string_view decimalSeparator);

// Load voltage with the elements modelled as U + rд·(I − Iср), Iср the middle
// of the element's window, and an element that would carry a negative
// current taken as open. Uн in V for Uвх in V and Iн in mA.
double LoadVoltage(const Operating& op, const std::vector<Choice>& choices, double Uin, double Il);
// The same on the model's lines.
double LoadVoltage(const ModelSpec& m, const std::vector<Choice>& choices, double Uin, double Il);

}  // namespace velmora::design
