// The six calculation commands as data the window can run: the check plan,
// the computation from checked field values, and which result label shows
// which rounded value in which form. RunCalculationCommand is the whole
// command after the layout: the window only supplies the field texts and
// shows what comes back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/input_checks.h"

namespace velmora {

struct ResultCell {
  std::string_view label;  // "L1" .. "L12", "L23"
  float value;             // already rounded
  int decimals;
  bool power;              // shown by FormatPower
};

struct CommandOutcome {
  std::string_view failure;  // empty on success
  std::vector<ResultCell> cells;
  bool ok() const { return failure.empty(); }
};

struct CalculationCommand {
  char flag;  // the LabelFlag digit set on success
  const CheckPlan& (*checks)();
  CommandOutcome (*compute)(const FieldValues&);
};

const CalculationCommand& OneCascadeUoutCommand();
const CalculationCommand& OneCascadeUinCommand();
const CalculationCommand& TwoCascadeUoutCommand();
const CalculationCommand& TwoCascadeUinCommand();
const CalculationCommand& TubeUoutCommand();
const CalculationCommand& TubeUinCommand();

struct LabelText {
  std::string_view label;  // "L1" .. "L12", "L23"
  std::string text;        // the caption, formatted with the locale's separator
};

struct CommandResult {
  std::string_view message;  // id of the first failure; empty on success
  std::vector<LabelText> labels;
  bool ok() const { return message.empty(); }
};

// Reads and checks the fields (`fieldText(n)` gives the text of Edit<n>, and
// is not called after the first failed check), computes, rounds and formats.
CommandResult RunCalculationCommand(const CalculationCommand& command,
                                    const std::function<std::string(int)>& fieldText,
                                    std::string_view decimalSeparator);

// Every command, in menu order.
std::vector<const CalculationCommand*> AllCalculationCommands();

}  // namespace velmora
