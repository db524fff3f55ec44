// The design on screen: the checked input record, the rounded result record
// and the unrounded solution of one calculation, read from the field texts
// exactly as the calculation command reads them. Whatever builds on a design
// (the design check, the simulation, the synthesis, the parts library) starts
// here, so it sees the numbers the window shows and the exact values behind
// them.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "calc/kind.h"
#include "calc/solved.h"
#include "calc/input_checks.h"

namespace velmora {

template <class Input, class Result>
struct CircuitDesign {
  CalculationKind kind;    // the calculation that gave it
  Input input;             // the field values as checked
  Result result;           // rounded as shown
  Solved<Result> solved;   // before rounding, with both nominal voltages
};
// Spelt out: not every compiler deduces an aggregate's arguments on its own.
template <class Input, class Result>
CircuitDesign(CalculationKind, Input, Result, Solved<Result>) -> CircuitDesign<Input, Result>;

using OneCascadeDesign = CircuitDesign<TOneCascadeInput, TOneCascadeResult>;
using TwoCascadeDesign = CircuitDesign<TTwoCascadeInput, TTwoCascadeResult>;
using TubeDesign = CircuitDesign<TTubeInput, TTubeResult>;

// The solved design of the calculation on screen: one alternative per
// circuit, in the order of `Circuit`.
using SolvedDesign = std::variant<OneCascadeDesign, TwoCascadeDesign, TubeDesign>;

// `fieldText` is called in the calculation's read order and not after the
// first failed check. The failure is the id of the message the calculation
// would show; CalculationKind::None gives no design and an empty failure
// (nothing has been calculated).
Outcome<SolvedDesign> DesignOnScreen(CalculationKind kind, const FieldReader& fieldText,
                                     std::string_view decimalSeparator);

inline CalculationKind KindOf(const SolvedDesign& d) {
  return std::visit([](const auto& c) { return c.kind; }, d);
}

// The checks of a calculation, in the order they run (none for None).
const CheckPlan& CheckPlanOf(CalculationKind kind);

}  // namespace velmora
