// The six calculation commands. RunCalculationCommand is the whole command
// after the layout: the window only supplies the field texts and shows the
// label texts that come back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/kind.h"
#include "numbers/input_checks.h"

namespace velmora {

struct CalculationCommand {
  CalculationKind kind;  // recorded in LabelFlag on success
};

const CalculationCommand& OneCascadeUoutCommand();
const CalculationCommand& OneCascadeUinCommand();
const CalculationCommand& TwoCascadeUoutCommand();
const CalculationCommand& TwoCascadeUinCommand();
const CalculationCommand& TubeUoutCommand();
const CalculationCommand& TubeUinCommand();

// The checks of a calculation, in the order they run.
const CheckPlan& CheckPlanOf(CalculationKind kind);

struct LabelText {
  std::string_view label;  // "L1" .. "L12", "L23"
  std::string text;        // the caption, formatted with the locale's separator
};

// Reads and checks the fields (`fieldText(n)` gives the text of Edit<n>, and
// is not called after the first failed check), computes, rounds and formats.
Outcome<std::vector<LabelText>> RunCalculationCommand(const CalculationCommand& command,
                                                      const std::function<std::string(int)>& fieldText,
                                                      std::string_view decimalSeparator);

// Every command, in menu order.
std::vector<const CalculationCommand*> AllCalculationCommands();

}  // namespace velmora
