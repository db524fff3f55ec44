// The three example data sets and the text form in which a value is written
// into a field (ExampleFieldText).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/circuit.h"
#include "numbers/number_text.h"  // ExampleFieldText

namespace velmora {

struct ExampleField {
  Field field;
  double value;  // the double nearest to the decimal of the data set
};

// Fields in increasing order; fields a data set does not name keep their text.
const std::vector<ExampleField>& OneCascadeExample();
const std::vector<ExampleField>& TwoCascadeExample();
const std::vector<ExampleField>& TubeExample();

}  // namespace velmora
