// Guarded extended-precision arithmetic for the calculations: a division by
// zero (0/0 included) or an overflow on storing to single precision is raised
// as ArithmeticFault instead of flowing on as inf or NaN. Every division of a
// formula goes through Div and every stored quantity through Store; the
// compiler may move x87 operations across fetestexcept, so the status flags
// are not a dependable alternative. With finite float operands, checked
// divisors and a handful of operations per formula, the extended range cannot
// overflow and no invalid operation other than 0/0 can arise.
#pragma once

#include "numbers/numbers.h"

namespace velmora {

struct ArithmeticFault {};

// a / b, refusing a zero divisor (0/0 included).
inline ext Div(ext a, ext b) {
  if (b == 0) throw ArithmeticFault{};
  return a / b;
}

// Rounds a formula's value to the single precision of a stored quantity and
// hands it back widened (exactly), so later formulas use the stored value.
inline ext Store(ext x) {
  if (IsNan(x) || Abs(x) >= kFloatOverflow) throw ArithmeticFault{};
  return static_cast<ext>(static_cast<float>(x));
}

inline float StoreFloat(ext x) { return static_cast<float>(Store(x)); }

}  // namespace velmora
