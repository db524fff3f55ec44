// The design on screen: the calculation kind and the field texts give back
// the checked input record and the rounded result record, exactly as the
// calculation command put them on screen.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "calc/kind.h"
#include "calc/one_cascade.h"
#include "calc/tube.h"
#include "calc/two_cascade.h"

namespace velmora::design {

struct ScreenDesign {
  CalculationKind kind = CalculationKind::None;
  // Only the pair of the kind's circuit is filled.
  TOneCascadeInput one{};
  TOneCascadeResult oneResult{};
  TTwoCascadeInput two{};
  TTwoCascadeResult twoResult{};
  TTubeInput tube{};
  TTubeResult tubeResult{};
};

struct ScreenDesignOutcome {
  std::string_view failure;  // id of the first failed check; empty on success
  std::optional<ScreenDesign> design;
};

// `fieldText(n)` gives the text of Edit<n>.
ScreenDesignOutcome ReadDesignOnScreen(CalculationKind kind, const std::function<std::string(int)>& fieldText,
                                       std::string_view decimalSeparator);

}  // namespace velmora::design
