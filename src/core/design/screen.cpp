// Runs the checks and the calculation of a kind once more on the field texts
// (see screen.h).
#include "design/screen.h"

#include "numbers/input_checks.h"

namespace velmora::design {
namespace {

template <class In, class Res>
ScreenDesignOutcome Run(CalculationKind kind, const CheckPlan& plan, In (*from)(const FieldValues&),
                        CalcOutcome<Res> (*calc)(const In&), In ScreenDesign::*inSlot, Res ScreenDesign::*resSlot,
                        const std::function<std::string(int)>& fieldText, std::string_view sep) {
  const CheckOutcome checked = RunInputChecks(plan, fieldText, sep);
  if (!checked.ok) return {checked.message, std::nullopt};
  const In in = from(checked.values);
  const CalcOutcome<Res> out = calc(in);
  if (!out.result) return {out.failure, std::nullopt};
  ScreenDesign d;
  d.kind = kind;
  d.*inSlot = in;
  d.*resSlot = *out.result;
  return {{}, d};
}

}  // namespace

ScreenDesignOutcome ReadDesignOnScreen(CalculationKind kind, const std::function<std::string(int)>& fieldText,
                                       std::string_view sep) {
  using K = CalculationKind;
  using S = ScreenDesign;
  switch (kind) {
    case K::OneCascadeUout:
      return Run(kind, OneCascadeUoutChecks(), &OneCascadeInputFrom, &CalculateOneCascadeUout, &S::one,
                 &S::oneResult, fieldText, sep);
    case K::OneCascadeUin:
      return Run(kind, OneCascadeUinChecks(), &OneCascadeInputFrom, &CalculateOneCascadeUin, &S::one,
                 &S::oneResult, fieldText, sep);
    case K::TwoCascadeUout:
      return Run(kind, TwoCascadeUoutChecks(), &TwoCascadeInputFrom, &CalculateTwoCascadeUout, &S::two,
                 &S::twoResult, fieldText, sep);
    case K::TwoCascadeUin:
      return Run(kind, TwoCascadeUinChecks(), &TwoCascadeInputFrom, &CalculateTwoCascadeUin, &S::two,
                 &S::twoResult, fieldText, sep);
    case K::TubeUout:
      return Run(kind, TubeUoutChecks(), &TubeInputFrom, &CalculateTubeUout, &S::tube, &S::tubeResult, fieldText,
                 sep);
    case K::TubeUin:
      return Run(kind, TubeUinChecks(), &TubeInputFrom, &CalculateTubeUin, &S::tube, &S::tubeResult, fieldText,
                 sep);
    case K::None: break;
  }
  return {"GEN.CALCFAIL", std::nullopt};
}

}  // namespace velmora::design
