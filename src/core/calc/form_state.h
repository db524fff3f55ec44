// What the main window holds, read from it once per command: the texts of
// the input fields and result labels, the calculation whose results are on
// screen (the digit of LabelFlag) and the locale's decimal separator. The
// commands work on this, so a handler only reads the window and shows what
// comes back.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "calc/circuit.h"
#include "calc/kind.h"

namespace velmora {

struct FormState {
  CalculationKind kind = CalculationKind::None;  // None too when LabelFlag holds no valid digit
  std::string decimalSeparator;
  std::array<std::string, 23> fields;                           // by field number (Edit<n>)
  std::array<std::string, kAllResultLabels.size()> results;     // by ResultLabel

  std::string& Text(Field f) { return fields[static_cast<size_t>(FieldNumber(f))]; }
  const std::string& Text(Field f) const { return fields[static_cast<size_t>(FieldNumber(f))]; }
  std::string& Text(ResultLabel l) { return results[static_cast<size_t>(l)]; }
  const std::string& Text(ResultLabel l) const { return results[static_cast<size_t>(l)]; }

  // The text of Edit<n>, as the commands read fields.
  std::function<std::string(int)> FieldReader() const {
    return [this](int n) { return fields[static_cast<size_t>(n)]; };
  }
};

}  // namespace velmora
