// The design on screen (see design.h).
#include "calc/design.h"

namespace velmora {
namespace {

template <class D, class R>
Outcome<Design> Assemble(const D& descriptor, const CalculationKind kind, Outcome<FieldValues> checked,
                         CalcOutcome<R> (*loadGiven)(const typename D::InputRecord&),
                         CalcOutcome<R> (*inputGiven)(const typename D::InputRecord&),
                         CalcOutcome<R> (*loadGivenExact)(const typename D::InputRecord&),
                         CalcOutcome<R> (*inputGivenExact)(const typename D::InputRecord&), bool exactShown) {
  if (!checked.ok()) return Outcome<Design>::Fail(checked.failure);
  const auto input = InputFrom(descriptor, *checked.result);
  const bool loadVoltage = LoadVoltageGiven(kind);
  const CalcOutcome<R> calculated = loadVoltage ? loadGiven(input) : inputGiven(input);
  if (!calculated.ok()) return Outcome<Design>::Fail(calculated.failure);
  const CalcOutcome<R> exact = loadVoltage ? loadGivenExact(input) : inputGivenExact(input);
  if (!exact.ok()) return Outcome<Design>::Fail(exact.failure);
  const R& shown = exactShown ? *exact.result : *calculated.result;
  return Outcome<Design>::Ok(CircuitDesign<typename D::InputRecord, R>{input, shown, *exact.result});
}

}  // namespace

const CheckPlan& CheckPlanOf(CalculationKind kind) {
  static const CheckPlan plans[] = {
      {},
      PlanOf(OneCascadeDescriptor(), false), PlanOf(OneCascadeDescriptor(), true),
      PlanOf(TwoCascadeDescriptor(), false), PlanOf(TwoCascadeDescriptor(), true),
      PlanOf(TubeDescriptor(), false),       PlanOf(TubeDescriptor(), true),
  };
  return plans[static_cast<int>(kind)];
}

Outcome<Design> DesignOnScreen(CalculationKind kind, const std::function<std::string(int)>& fieldText,
                               std::string_view sep, Results results) {
  if (kind == CalculationKind::None) return Outcome<Design>::Fail({});
  const Outcome<FieldValues> checked = RunInputChecks(CheckPlanOf(kind), fieldText, sep);
  const bool exact = results == Results::Exact;
  switch (CircuitOf(kind)) {
    case Circuit::OneCascade:
      return Assemble(OneCascadeDescriptor(), kind, checked, &CalculateOneCascadeUout, &CalculateOneCascadeUin,
                      &CalculateOneCascadeUoutExact, &CalculateOneCascadeUinExact, exact);
    case Circuit::TwoCascade:
      return Assemble(TwoCascadeDescriptor(), kind, checked, &CalculateTwoCascadeUout, &CalculateTwoCascadeUin,
                      &CalculateTwoCascadeUoutExact, &CalculateTwoCascadeUinExact, exact);
    case Circuit::Tube:
      return Assemble(TubeDescriptor(), kind, checked, &CalculateTubeUout, &CalculateTubeUin,
                      &CalculateTubeUoutExact, &CalculateTubeUinExact, exact);
  }
  return Outcome<Design>::Fail({});
}

std::vector<Field> FieldsOf(Circuit c) {
  auto fields = [](const auto& d) {
    std::vector<Field> out;
    for (const auto& row : d.fields) out.push_back(row.field);
    return out;
  };
  switch (c) {
    case Circuit::TwoCascade: return fields(TwoCascadeDescriptor());
    case Circuit::Tube: return fields(TubeDescriptor());
    default: return fields(OneCascadeDescriptor());
  }
}

std::vector<ResultLabel> ResultLabelsOf(Circuit c) {
  auto labels = [](const auto& d) {
    std::vector<ResultLabel> out;
    for (const auto& row : d.results) out.push_back(row.label);
    return out;
  };
  switch (c) {
    case Circuit::TwoCascade: return labels(TwoCascadeDescriptor());
    case Circuit::Tube: return labels(TubeDescriptor());
    default: return labels(OneCascadeDescriptor());
  }
}

}  // namespace velmora
