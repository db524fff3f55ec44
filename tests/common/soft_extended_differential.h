// The software extended type against the x87 unit, operation by operation,
// on random operands drawn where rounding is hardest: widened floats and
// doubles (what the formulas compute with), neighbouring exponents (carries,
// cancellation, ties), long runs of ones and zeros in the significand, and
// the ends of the range (subnormals, overflow). Only on x86-64, where long
// double is the hardware format; shared by the test and the long run.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "numbers/soft_extended.h"

namespace velmora::test {

static_assert(std::numeric_limits<long double>::digits == 64, "the oracle is the x87 unit");

inline SoftExtended FromHardware(long double x) {
  std::uint64_t m = 0;
  std::uint16_t se = 0;
  std::memcpy(&m, &x, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&x) + 8, 2);
  return SoftExtended::FromBits(m, se);
}

inline long double ToHardware(SoftExtended x) {
  long double h = 0;
  const std::uint64_t m = x.Significand();
  const std::uint16_t se = x.SignExponent();
  std::memcpy(&h, &m, 8);
  std::memcpy(reinterpret_cast<char*>(&h) + 8, &se, 2);
  return h;
}

inline std::string BitsText(SoftExtended x) {
  std::ostringstream s;
  s << std::hex << x.SignExponent() << ':' << x.Significand();
  return s.str();
}

inline bool SameBits(SoftExtended a, SoftExtended b) {
  return a.Significand() == b.Significand() && a.SignExponent() == b.SignExponent();
}

enum class Operation { Add, Subtract, Multiply, Divide, Compare, ToFloat, ToDouble, Widen, Trunc };

inline const char* OperationName(Operation op) {
  switch (op) {
    case Operation::Add: return "Add";
    case Operation::Subtract: return "Subtract";
    case Operation::Multiply: return "Multiply";
    case Operation::Divide: return "Divide";
    case Operation::Compare: return "Compare";
    case Operation::ToFloat: return "ToFloat";
    case Operation::ToDouble: return "ToDouble";
    case Operation::Widen: return "Widen";
    case Operation::Trunc: return "Trunc";
  }
  return "";
}

// Random operands, always valid encodings of the format (the integer bit
// set exactly when the exponent is not zero).
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : gen_(seed) {}

  std::uint64_t Bits() { return gen_(); }

  SoftExtended Make(int exponent, std::uint64_t significand, bool negative) {
    exponent = std::clamp(exponent, 0, 0x7FFE);
    if (exponent == 0)
      significand &= ~(std::uint64_t{1} << 63);
    else
      significand |= std::uint64_t{1} << 63;
    return SoftExtended::FromBits(significand, static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0)));
  }

  std::uint64_t Significand() {
    switch (gen_() % 6) {
      case 0: return ~std::uint64_t{0} << (gen_() % 64);                          // ones, then zeros
      case 1: return (std::uint64_t{1} << 63) | (std::uint64_t{1} << (gen_() % 64));  // a lone bit
      case 2: return ~std::uint64_t{0} >> (gen_() % 64);                          // zeros, then ones
      default: return gen_();
    }
  }

  // One operand anywhere.
  SoftExtended Any() {
    const std::uint64_t pick = gen_() % 100;
    const bool negative = (gen_() & 1) != 0;
    if (pick < 30) return SoftExtended(std::bit_cast<float>(static_cast<std::uint32_t>(gen_()) & 0x7F7FFFFFu)) *
                          (negative ? -1 : 1);
    if (pick < 50) return SoftExtended(std::bit_cast<double>(gen_() & 0x7FEFFFFFFFFFFFFFull)) * (negative ? -1 : 1);
    if (pick < 60) return Make(static_cast<int>(gen_() % 0x7FFF), Significand(), negative);  // the whole range
    if (pick < 65) return Make(static_cast<int>(gen_() % 70), Significand(), negative);  // subnormals and near
    if (pick < 70) return Make(0x7FFE - static_cast<int>(gen_() % 70), Significand(), negative);  // near overflow
    if (pick < 71) return Special(negative);
    return Make(16383 + static_cast<int>(gen_() % 200) - 100, Significand(), negative);  // ordinary magnitudes
  }

  // A second operand near the first in exponent, often only a few units
  // of the last place away from it, so sums cancel and quotients tie.
  SoftExtended Near(SoftExtended a) {
    const bool negative = (gen_() & 1) != 0;
    const int e = a.SignExponent() & 0x7FFF;
    switch (gen_() % 4) {
      case 0: return Any();
      case 1: {
        const std::uint64_t m = a.Significand() + (gen_() % 9) - 4;
        return Make(e, m, negative);
      }
      default: return Make(e + static_cast<int>(gen_() % 140) - 70, Significand(), negative);
    }
  }

  SoftExtended Special(bool negative) {
    const std::uint16_t sign = negative ? 0x8000 : 0;
    switch (gen_() % 4) {
      case 0: return SoftExtended::FromBits(0, sign);
      case 1: return SoftExtended::FromBits(std::uint64_t{1} << 63, static_cast<std::uint16_t>(sign | 0x7FFF));
      default:  // a NaN, quiet or signalling, with a payload
        return SoftExtended::FromBits((std::uint64_t{1} << 63) | (gen_() >> 1) | 1,
                                      static_cast<std::uint16_t>(sign | 0x7FFF));
    }
  }

 private:
  std::mt19937_64 gen_;
};

struct DifferentialRun {
  std::uint64_t checked = 0;
  std::uint64_t mismatched = 0;
  std::string first;  // the first mismatch, for the report
};

// The hardware operations sit behind a call the compiler cannot see
// through, so it cannot fold them at another precision.
[[gnu::noinline]] inline long double HardwareOp(Operation op, long double a, long double b) {
  switch (op) {
    case Operation::Add: return a + b;
    case Operation::Subtract: return a - b;
    case Operation::Multiply: return a * b;
    case Operation::Divide: return a / b;
    case Operation::Trunc: return std::trunc(a);
    default: return a;
  }
}

inline SoftExtended SoftOp(Operation op, SoftExtended a, SoftExtended b) {
  switch (op) {
    case Operation::Add: return a + b;
    case Operation::Subtract: return a - b;
    case Operation::Multiply: return a * b;
    case Operation::Divide: return a / b;
    case Operation::Trunc: return Trunc(a);
    default: return a;
  }
}

// Whether the software type gives the unit's result for one pair of
// operands under `op` (cheap: the run calls it 10^8 times per operation).
inline bool Agrees(Operation op, SoftExtended a, SoftExtended b) {
  const long double ha = ToHardware(a), hb = ToHardware(b);
  switch (op) {
    case Operation::Compare:
      return (ha == hb) == (a == b) && (ha < hb) == (a < b) && (ha <= hb) == (a <= b) && (ha > hb) == (a > b) &&
             (ha >= hb) == (a >= b) && (ha != hb) == (a != b);
    case Operation::ToFloat:
      return std::bit_cast<std::uint32_t>(static_cast<float>(ha)) == std::bit_cast<std::uint32_t>(static_cast<float>(a));
    case Operation::ToDouble:
      return std::bit_cast<std::uint64_t>(static_cast<double>(ha)) ==
             std::bit_cast<std::uint64_t>(static_cast<double>(a));
    case Operation::Widen: {
      // The operands' own bits read as a float, a double and integers.
      const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(a.Significand()));
      const auto d = std::bit_cast<double>(a.Significand());
      const auto i = static_cast<std::int64_t>(a.Significand() ^ b.Significand()) >> (b.Significand() % 64);
      const auto n = static_cast<std::int32_t>(b.Significand());
      return SameBits(SoftExtended(f), FromHardware(static_cast<long double>(f))) &&
             SameBits(SoftExtended(d), FromHardware(static_cast<long double>(d))) &&
             SameBits(SoftExtended(i), FromHardware(static_cast<long double>(i))) &&
             SameBits(SoftExtended(n), FromHardware(static_cast<long double>(n)));
    }
    default: return SameBits(FromHardware(HardwareOp(op, ha, hb)), SoftOp(op, a, b));
  }
}

// The mismatch's text, or empty.
inline std::string CheckOne(Operation op, SoftExtended a, SoftExtended b) {
  if (Agrees(op, a, b)) return "";
  std::ostringstream why;
  why << OperationName(op) << " of " << BitsText(a) << " and " << BitsText(b);
  switch (op) {
    case Operation::Compare:
    case Operation::Widen: break;
    case Operation::ToFloat:
      why << ": " << static_cast<float>(a) << " not " << static_cast<float>(ToHardware(a));
      break;
    case Operation::ToDouble:
      why << ": " << static_cast<double>(a) << " not " << static_cast<double>(ToHardware(a));
      break;
    default:
      why << ": " << BitsText(SoftOp(op, a, b)) << " not "
          << BitsText(FromHardware(HardwareOp(op, ToHardware(a), ToHardware(b))));
  }
  return why.str();
}

inline DifferentialRun RunRandom(Operation op, std::uint64_t count, std::uint64_t seed) {
  OperandSource source(seed * 31 + static_cast<std::uint64_t>(op));
  DifferentialRun run;
  for (std::uint64_t i = 0; i < count; ++i) {
    const SoftExtended a = source.Any();
    const SoftExtended b = source.Near(a);
    ++run.checked;
    if (!Agrees(op, a, b) && run.mismatched++ == 0) run.first = CheckOne(op, a, b);
  }
  return run;
}

}  // namespace velmora::test
