// The six calculation commands as data the window can run: the check plan,
// the computation from checked field values, and which result label shows
// which rounded value in which form. The window only applies its layout,
// reads texts, formats and shows.
#pragma once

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

// Every command, in menu order.
std::vector<const CalculationCommand*> AllCalculationCommands();

}  // namespace velmora
