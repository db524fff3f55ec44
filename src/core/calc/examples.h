// The three example data sets and the text form in which a value is written
// into a field (whole numbers plain, fractions with the locale's separator).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/circuit.h"

namespace velmora {

struct ExampleField {
  Field field;
  double value;  // the double nearest to the decimal of the data set
};

// Fields in increasing order; fields a data set does not name keep their text.
const std::vector<ExampleField>& OneCascadeExample();
const std::vector<ExampleField>& TwoCascadeExample();
const std::vector<ExampleField>& TubeExample();

// "10", "-15", "0" for whole numbers; "0,08", "-0,095" (general format, 15
// significant digits, leading zero) for fractions.
std::string ExampleFieldText(double value, std::string_view decimalSeparator);

}  // namespace velmora
