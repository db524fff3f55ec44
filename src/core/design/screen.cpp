// The design on screen for the check (see screen.h): the shared reading of
// the fields, unpacked into the slots of the kind's circuit.
#include "design/screen.h"

#include <variant>

#include "calc/design.h"

namespace velmora::design {

ScreenDesignOutcome ReadDesignOnScreen(CalculationKind kind, const std::function<std::string(int)>& fieldText,
                                       std::string_view sep) {
  if (kind == CalculationKind::None) return {"GEN.CALCFAIL", std::nullopt};
  const Outcome<Design> read = DesignOnScreen(kind, fieldText, sep);
  if (!read.ok()) return {read.failure, std::nullopt};
  ScreenDesign d;
  d.kind = kind;
  std::visit(
      [&d](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, OneCascadeDesign>) {
          d.one = c.input;
          d.oneResult = c.result;
          d.oneExact = c.exact;
        } else if constexpr (std::is_same_v<C, TwoCascadeDesign>) {
          d.two = c.input;
          d.twoResult = c.result;
          d.twoExact = c.exact;
        } else {
          d.tube = c.input;
          d.tubeResult = c.result;
          d.tubeExact = c.exact;
        }
      },
      *read.result);
  return {{}, d};
}

}  // namespace velmora::design
