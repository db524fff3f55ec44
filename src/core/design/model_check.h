// The design check by the physical model (model.h): the verdicts of the
// check window and of its neighbour table come from every corner of the
// circuit as wired, and the calculation's own figures (its drift pairing,
// two cascades as the formulas take them) stay beside them for comparison
// with Uн.мин/Uн.макс of the main window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/design.h"
#include "design/worst_case.h"
#include "design/model.h"

namespace velmora::design {

// One element over every corner of the box.
struct ModelElementCheck {
  CurrentSpan span;                  // worst currents against the window
  std::string minCorner, maxCorner;  // where they occur
};

struct ModelCheck {
  std::vector<ModelElementCheck> elements;
  UinRange range;  // Uвх.ном at which every corner passes with these resistors
  bool pass() const;
};

// The chosen resistors at `UinNom`; `derating` bounds Rг (Rг1) by the
// largest standard rating, as the synthesis does.
ModelCheck CheckByModel(const ModelSpec& m, const std::vector<Choice>& choices, double UinNom, double derating = kDefaultDerating);

// One neighbour value of resistor `index`: judged by the model, with the
// calculation's figures beside.
struct ModelCandidate {
  ModelCheck model;
  Candidate calculation;
};
// The calculation's figures are those of the model's design at its Uвх.ном.
ModelCandidate CheckModelCandidate(const ModelSpec& m, std::vector<Choice> choices, size_t index, double ohms,
                                   double derating = kDefaultDerating);

// "годен, запас 0,23 мА; наименьший ток: Uвх.мин, Iн.макс, …; наибольший: …"
std::string ModelVerdictText(const ModelElementCheck& e, std::string_view sep);

// The second line of a verdict or a range: "по расчётной модели: …".
std::string CalculationLine(const std::string& figures);

// How the verdicts are reached, in a sentence or two.
std::string PhysicalModelText(Circuit c);

}  // namespace velmora::design
