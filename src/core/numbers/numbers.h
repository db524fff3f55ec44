// Reading and rounding of the numbers the user types (numbers/number_text.h
// writes them).
// Pure functions: no window code, no global state; the decimal separator of
// the user's locale is always passed in by the caller.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "numbers/soft_extended.h"
#include "velmora/config.h"

namespace velmora {

// Every formula is evaluated at x87 extended precision from float operands:
// by the processor where long double is that format, by SoftExtended
// elsewhere (see velmora/config.h).
#if VELMORA_SOFT_EXTENDED
using ext = SoftExtended;
#else
using ext = long double;
#endif

// What the formulas need of the math library, under the same names for
// either kind of ext (SoftExtended brings its own).
inline long double Abs(long double x) { return std::fabs(x); }
inline long double Trunc(long double x) { return std::trunc(x); }
inline bool IsNan(long double x) { return std::isnan(x); }
inline std::from_chars_result ReadExtended(const char* first, const char* last, long double& value) {
  return std::from_chars(first, last, value);
}

// The multipliers 0.1, 0.01 and 0.001 are the double-precision values of
// these decimals, widened exactly; one set serves the whole program.
inline constexpr ext kTenth = static_cast<ext>(0.1);
inline constexpr ext kHundredth = static_cast<ext>(0.01);
inline constexpr ext kThousandth = static_cast<ext>(0.001);

// Smallest magnitude that overflows when rounded to single precision
// (round to nearest): 2^128 - 2^103, exact in double.
inline constexpr ext kFloatOverflow = static_cast<ext>(0x1.ffffffp+127);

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
