// The design on screen: the checked input record and the rounded result
// record of one calculation, read from the field texts exactly as the
// calculation command reads them. Whatever builds on a design (the design
// check, simulation, the parts library) starts here, so it sees the numbers
// the window shows.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/kind.h"
#include "calc/one_cascade.h"
#include "calc/tube.h"
#include "calc/two_cascade.h"
#include "numbers/input_checks.h"

namespace velmora {

template <class Input, class Result>
struct CircuitDesign {
  Input input;    // the field values as checked
  Result result;  // rounded as shown
  Result exact;   // the same results before rounding
};

using OneCascadeDesign = CircuitDesign<TOneCascadeInput, TOneCascadeResult>;
using TwoCascadeDesign = CircuitDesign<TTwoCascadeInput, TTwoCascadeResult>;
using TubeDesign = CircuitDesign<TTubeInput, TTubeResult>;

// One alternative per circuit, in the order of `Circuit`.
using Design = std::variant<OneCascadeDesign, TwoCascadeDesign, TubeDesign>;

// `fieldText(n)` gives the text of Edit<n>; it is called in the calculation's
// read order and not after the first failed check. The failure is the id of
// the message the calculation would show; CalculationKind::None gives no
// design and an empty failure (nothing has been calculated).
// `Results::Exact` keeps the result record as computed, before the rounding
// for display (the checks and failures are the same).
enum class Results { Shown, Exact };
Outcome<Design> DesignOnScreen(CalculationKind kind, const std::function<std::string(int)>& fieldText,
                               std::string_view decimalSeparator, Results results = Results::Shown);

// The checks of a calculation, in the order they run (none for None).
const CheckPlan& CheckPlanOf(CalculationKind kind);

}  // namespace velmora
