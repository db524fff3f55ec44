// Reading and rounding of the numbers the user types (numbers/number_text.h
// writes them).
// Pure functions: no window code, no global state; the decimal separator of
// the user's locale is always passed in by the caller.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Every formula is evaluated at x87 extended precision from float operands.
using ext = long double;

// The multipliers 0.1, 0.01 and 0.001 are the double-precision values of
// these decimals, widened exactly; one set serves the whole program.
inline constexpr ext kTenth = static_cast<ext>(0.1);
inline constexpr ext kHundredth = static_cast<ext>(0.01);
inline constexpr ext kThousandth = static_cast<ext>(0.001);

// Smallest magnitude that overflows when rounded to single precision
// (round to nearest): 2^128 - 2^103.
inline constexpr ext kFloatOverflow = 340282356779733661637539395458142568448.0L;

enum class ReadStatus { Ok, NotANumber, OutOfRange };

struct ReadResult {
  ReadStatus status = ReadStatus::NotANumber;
  float value = 0.0f;
};

// Converts a field text: blanks around, optional sign, digits with at most one
// decimal separator, optional exponent; nothing else. The number is taken at
// extended precision and then rounded to single precision. A text longer
// than kLongestFieldText is no number: a field that cut it to its length
// would have shown another value.
inline constexpr std::size_t kLongestFieldText = 32767;
ReadResult ReadFieldValue(std::string_view text, std::string_view decimalSeparator);

// floor(x*10^n + 0.5) * 10^-n for n = 0, 1, 2, with the product taken by the
// constants above (not a division). Throws ArithmeticFault on overflow.
float RoundToDecimals(float x, int decimals);

}  // namespace velmora
