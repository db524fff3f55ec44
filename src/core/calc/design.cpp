// The design on screen (see design.h).
#include "calc/design.h"

#include "calc/commands.h"

namespace velmora {
namespace {

template <class Input, class Result>
Outcome<Design> Assemble(const Input& input, const CalcOutcome<Result>& calculated) {
  if (!calculated.ok()) return Outcome<Design>::Fail(calculated.failure);
  return Outcome<Design>::Ok(CircuitDesign<Input, Result>{input, *calculated.result});
}

}  // namespace

Outcome<Design> DesignOnScreen(CalculationKind kind, const std::function<std::string(int)>& fieldText,
                               std::string_view sep) {
  if (kind == CalculationKind::None) return Outcome<Design>::Fail({});
  const Outcome<FieldValues> checked = RunInputChecks(CheckPlanOf(kind), fieldText, sep);
  if (!checked.ok()) return Outcome<Design>::Fail(checked.failure);
  const FieldValues& v = *checked.result;
  switch (kind) {
    case CalculationKind::OneCascadeUout: {
      const TOneCascadeInput in = OneCascadeInputFrom(v);
      return Assemble(in, CalculateOneCascadeUout(in));
    }
    case CalculationKind::OneCascadeUin: {
      const TOneCascadeInput in = OneCascadeInputFrom(v);
      return Assemble(in, CalculateOneCascadeUin(in));
    }
    case CalculationKind::TwoCascadeUout: {
      const TTwoCascadeInput in = TwoCascadeInputFrom(v);
      return Assemble(in, CalculateTwoCascadeUout(in));
    }
    case CalculationKind::TwoCascadeUin: {
      const TTwoCascadeInput in = TwoCascadeInputFrom(v);
      return Assemble(in, CalculateTwoCascadeUin(in));
    }
    case CalculationKind::TubeUout: {
      const TTubeInput in = TubeInputFrom(v);
      return Assemble(in, CalculateTubeUout(in));
    }
    case CalculationKind::TubeUin: {
      const TTubeInput in = TubeInputFrom(v);
      return Assemble(in, CalculateTubeUin(in));
    }
    case CalculationKind::None: break;
  }
  return Outcome<Design>::Fail({});
}

}  // namespace velmora
