// The three example data sets and the text form in which a value is written
// into a field (whole numbers plain, fractions with the locale's separator).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct ExampleField {
  int field;     // Edit<field>
  double value;  // the double nearest to the decimal of the data set
};

// Fields in increasing order; fields a data set does not name keep their text.
const std::vector<ExampleField>& OneCascadeExample();
const std::vector<ExampleField>& TwoCascadeExample();
const std::vector<ExampleField>& TubeExample();

// All 21 input fields in the order the clearing command writes them.
inline constexpr std::array<int, 21> kAllInputFields = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                        13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// "10", "-15", "0" for whole numbers; "0,08", "-0,095" (general format, 15
// significant digits, leading zero) for fractions.
std::string ExampleFieldText(double value, std::string_view decimalSeparator);

}  // namespace velmora
