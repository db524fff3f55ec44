// The calculation commands: the design on screen, shown label by label as
// each circuit's result rows say.
#include "calc/commands.h"

#include "calc/circuits.h"

namespace velmora {
namespace {

// Turns one calculation on screen into label captions. RunCalculationCommand gets the solved
// design from DesignOnScreen, the visiting overload picks the descriptor that matches its circuit,
// and this template formats one caption per result row, in row order.
template <class D, class R>
std::vector<LabelText> LabelTexts(const D& descriptor, const R& result, std::string_view sep) {
  std::vector<LabelText> labels;
  for (const auto& row : descriptor.results) labels.push_back({row.label, ResultText(row, result, sep)});
  return labels;
}

std::vector<LabelText> LabelTexts(const SolvedDesign& design, std::string_view sep) {
  // Captions come from the rounded `result`, not from `solved`, which holds the values before
  // rounding.
  return std::visit([sep](const auto& d) { return LabelTexts(DescriptorOf(d.input), d.result, sep); }, design);
}

}  // namespace

Outcome<std::vector<LabelText>> RunCalculationCommand(CalculationKind kind, const FieldReader& fieldText,
                                                      std::string_view sep) {
  using Shown = Outcome<std::vector<LabelText>>;
  const Outcome<SolvedDesign> design = DesignOnScreen(kind, fieldText, sep);
  // The failure id passes through unchanged and no captions are built.
  if (!design.ok()) return Shown::Fail(design.failure);
  return Shown::Ok(LabelTexts(*design.result, sep));
}

}  // namespace velmora
