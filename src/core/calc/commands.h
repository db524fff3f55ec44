// The six calculation commands. RunCalculationCommand is the whole command
// after the layout: the window only supplies the field texts and shows the
// label texts that come back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/circuit.h"
#include "calc/design.h"
#include "calc/kind.h"

namespace velmora {

struct LabelText {
  ResultLabel label;
  std::string text;  // the caption, formatted with the locale's separator
};

// Reads and checks the fields (`fieldText` is not called after the first
// failed check), computes, rounds and formats.
Outcome<std::vector<LabelText>> RunCalculationCommand(CalculationKind kind, const FieldReader& fieldText,
                                                      std::string_view decimalSeparator);

}  // namespace velmora
