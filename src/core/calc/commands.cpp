// The calculation commands: the design on screen, shown label by label as
// each circuit's result rows say.
#include "calc/commands.h"

#include "calc/circuits.h"

namespace velmora {
namespace {

template <class D, class R>
std::vector<LabelText> LabelTexts(const D& descriptor, const R& result, std::string_view sep) {
  std::vector<LabelText> labels;
  for (const auto& row : descriptor.results) labels.push_back({row.label, ResultText(row, result, sep)});
  return labels;
}

std::vector<LabelText> LabelTexts(const SolvedDesign& design, std::string_view sep) {
  return std::visit([sep](const auto& d) { return LabelTexts(DescriptorOf(d.input), d.result, sep); }, design);
}

}  // namespace

const CalculationCommand& OneCascadeUoutCommand() {
  static const CalculationCommand c{CalculationKind::OneCascadeUout};
  return c;
}
const CalculationCommand& OneCascadeUinCommand() {
  static const CalculationCommand c{CalculationKind::OneCascadeUin};
  return c;
}
const CalculationCommand& TwoCascadeUoutCommand() {
  static const CalculationCommand c{CalculationKind::TwoCascadeUout};
  return c;
}
const CalculationCommand& TwoCascadeUinCommand() {
  static const CalculationCommand c{CalculationKind::TwoCascadeUin};
  return c;
}
const CalculationCommand& TubeUoutCommand() {
  static const CalculationCommand c{CalculationKind::TubeUout};
  return c;
}
const CalculationCommand& TubeUinCommand() {
  static const CalculationCommand c{CalculationKind::TubeUin};
  return c;
}

Outcome<std::vector<LabelText>> RunCalculationCommand(const CalculationCommand& command,
                                                      const FieldReader& fieldText,
                                                      std::string_view sep) {
  using Shown = Outcome<std::vector<LabelText>>;
  const Outcome<SolvedDesign> design = DesignOnScreen(command.kind, fieldText, sep);
  if (!design.ok()) return Shown::Fail(design.failure);
  return Shown::Ok(LabelTexts(*design.result, sep));
}

std::vector<const CalculationCommand*> AllCalculationCommands() {
  return {&OneCascadeUoutCommand(), &OneCascadeUinCommand(), &TwoCascadeUoutCommand(),
          &TwoCascadeUinCommand(),  &TubeUoutCommand(),      &TubeUinCommand()};
}

}  // namespace velmora
