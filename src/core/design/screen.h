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
  // Only the records of the kind's circuit are filled; …Exact are the
  // results before rounding to their shown decimals.
  TOneCascadeInput one{};
  TOneCascadeResult oneResult{}, oneExact{};
  TTwoCascadeInput two{};
  TTwoCascadeResult twoResult{}, twoExact{};
  TTubeInput tube{};
  TTubeResult tubeResult{}, tubeExact{};
};

struct ScreenDesignOutcome {
  std::string_view failure;  // id of the first failed check; empty on success
  std::optional<ScreenDesign> design;
};

// `fieldText(n)` gives the text of Edit<n>.
ScreenDesignOutcome ReadDesignOnScreen(CalculationKind kind, const std::function<std::string(int)>& fieldText,
                                       std::string_view decimalSeparator);

}  // namespace velmora::design
