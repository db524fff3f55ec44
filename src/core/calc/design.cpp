// The design on screen (see design.h).
#include "calc/design.h"

#include "calc/circuits.h"

namespace velmora {

// Builds the design on screen from field texts: the check plan of the calculation is run, the
// checked values fill the circuit's input record, and the solver's answer is kept both rounded and
// exact. The plans are built once and indexed by the kind's number, so their order must follow
// CalculationKind, with the empty plan for None first.
const CheckPlan& CheckPlanOf(CalculationKind kind) {
  static const CheckPlan plans[] = {
      {},
      PlanOf(OneCascadeDescriptor(), false), PlanOf(OneCascadeDescriptor(), true),
      PlanOf(TwoCascadeDescriptor(), false), PlanOf(TwoCascadeDescriptor(), true),
      PlanOf(TubeDescriptor(), false),       PlanOf(TubeDescriptor(), true),
  };
  return plans[static_cast<int>(kind)];
}

Outcome<SolvedDesign> DesignOnScreen(CalculationKind kind, const FieldReader& fieldText,
                                     std::string_view sep) {
  // This must come before CircuitOf, which maps None to the one-cascade circuit.
  if (kind == CalculationKind::None) return Outcome<SolvedDesign>::Fail({});
  const Outcome<FieldValues> checked = RunInputChecks(CheckPlanOf(kind), fieldText, sep);
  if (!checked.ok()) return Outcome<SolvedDesign>::Fail(checked.failure);
  return VisitCircuit(CircuitOf(kind), [&](const auto& descriptor) {
    const auto input = InputFrom(descriptor, *checked.result);
    const auto solved = SolveCircuit(input, GivenOf(kind));
    // Input checks have passed here; this failure comes from the computation itself.
    if (!solved.ok()) return Outcome<SolvedDesign>::Fail(solved.failure);
    // Rounded as the calculation command rounds its record for display.
    const auto shown = Rounded(descriptor, Outcome<decltype(solved.result->exact)>::Ok(solved.result->exact));
    return Outcome<SolvedDesign>::Ok(CircuitDesign{kind, input, *shown.result, *solved.result});
  });
}

// Keeps the descriptor's row order, which need not be ascending field numbers.
std::vector<Field> FieldsOf(Circuit c) {
  return VisitCircuit(c, [](const auto& d) {
    std::vector<Field> out;
    for (const auto& row : d.fields) out.push_back(row.field);
    return out;
  });
}

std::vector<ResultLabel> ResultLabelsOf(Circuit c) {
  return VisitCircuit(c, [](const auto& d) {
    std::vector<ResultLabel> out;
    for (const auto& row : d.results) out.push_back(row.label);
    return out;
  });
}

}  // namespace velmora
