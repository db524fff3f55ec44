// What the main window holds, read from it once per command: the texts of
// the input fields and result labels, the calculation whose results are on
// screen (the digit of LabelFlag) and the locale's decimal separator. The
// commands work on this, so a handler only reads the window and shows what
// comes back.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/circuit.h"
#include "calc/kind.h"

namespace velmora {

struct FormState {
  CalculationKind kind = CalculationKind::None;  // None too when LabelFlag holds no valid digit
  std::string decimalSeparator;

  std::string& Text(Field f) { return fields_[static_cast<size_t>(FieldNumber(f))]; }
  const std::string& Text(Field f) const { return fields_[static_cast<size_t>(FieldNumber(f))]; }
  std::string& Text(ResultLabel l) { return results_[static_cast<size_t>(l)]; }
  const std::string& Text(ResultLabel l) const { return results_[static_cast<size_t>(l)]; }

  // The field texts as the commands read them; valid while the state lives.
  velmora::FieldReader Reader() const {
    return [this](Field f) { return Text(f); };
  }

 private:
  std::array<std::string, 23> fields_;                        // by field number (Edit<n>)
  std::array<std::string, kAllResultLabels.size()> results_;  // by ResultLabel
};

}  // namespace velmora
