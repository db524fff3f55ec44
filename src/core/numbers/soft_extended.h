// The 80-bit extended format computed in software, for processors whose long
// double is not it (ARM64 and WebAssembly have 128-bit quad, others plain
// double). Every printed digit depends on the formulas being evaluated in
// exactly this format, so the type reproduces the x87 unit bit for bit: a
// 64-bit significand with an explicit integer bit, a 15-bit exponent biased
// by 16383, gradual underflow, rounding to nearest with ties to even, and
// the unit's rules for zeros, infinities and NaNs. It offers only what the
// formulas use: the four operations, comparisons, widening from float,
// double and integers, rounding to float and double, and a few helpers.
//
// A long double never converts: on quad processors a long double literal is
// already rounded to 113 bits, and rounding it again to 64 would not always
// give what the x87 unit reads from the same text. Constants are written as
// doubles (or hexadecimal doubles) that are exact in the format.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace velmora {

__extension__ typedef unsigned __int128 UInt128;

// The IEEE binary formats values come from and go to.
template <class F>
struct BinaryFormat;
template <>
struct BinaryFormat<float> {
  using Bits = std::uint32_t;
  static constexpr int kTotal = 32, kFraction = 23, kBias = 127, kMaxExponent = 0xFF;
};
template <>
struct BinaryFormat<double> {
  using Bits = std::uint64_t;
  static constexpr int kTotal = 64, kFraction = 52, kBias = 1023, kMaxExponent = 0x7FF;
};

class SoftExtended {
 public:
  constexpr SoftExtended() = default;
  // Defined after the class: Clang evaluates them in constant expressions
  // only once the member templates they call are defined.
  constexpr SoftExtended(float f);
  constexpr SoftExtended(double d);
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && sizeof(I) <= 8)
  constexpr SoftExtended(I i) {
    bool negative = false;
    if constexpr (std::is_signed_v<I>) negative = i < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
    *this = Round(negative, 0, magnitude, false);
  }
  SoftExtended(long double) = delete;

  // The memory image of the x87 format: significand and sign with exponent.
  static constexpr SoftExtended FromBits(std::uint64_t significand, std::uint16_t signExponent) {
    SoftExtended x;
    x.m_ = significand;
    x.se_ = signExponent;
    return x;
  }
  constexpr std::uint64_t Significand() const { return m_; }
  constexpr std::uint16_t SignExponent() const { return se_; }

  constexpr explicit operator float() const { return ToBinary<float>(); }
  constexpr explicit operator double() const { return ToBinary<double>(); }

  constexpr bool IsNan() const { return Exponent() == kMaxExponent && (m_ << 1) != 0; }
  constexpr bool IsInf() const { return Exponent() == kMaxExponent && (m_ << 1) == 0; }
  constexpr bool IsNegative() const { return (se_ & 0x8000) != 0; }

  friend constexpr bool IsNan(SoftExtended x) { return x.IsNan(); }
  friend constexpr SoftExtended Abs(SoftExtended x) {
    if (x.IsNan()) return x.Quieted();
    x.se_ &= 0x7FFF;
    return x;
  }
  // Cuts the fraction off toward zero; exact, like std::trunc.
  friend constexpr SoftExtended Trunc(SoftExtended x) {
    if (x.IsNan()) return x.Quieted();
    const int e = x.Exponent();
    if (e >= kBias + 63) return x;  // no fraction bits (or infinite)
    if (e < kBias) return FromBits(0, static_cast<std::uint16_t>(x.se_ & 0x8000));
    const int fractionBits = kBias + 63 - e;
    x.m_ &= ~((std::uint64_t{1} << fractionBits) - 1);
    return x;
  }

  friend constexpr SoftExtended operator-(SoftExtended x) {
    x.se_ ^= 0x8000;
    return x;
  }
  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b, false); }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, b, true); }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Multiply(a, b); }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Divide(a, b); }
  constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // NaN is unordered: every comparison with it is false but !=.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    if (a.IsNan() || b.IsNan()) return false;
    if (a.IsZero() && b.IsZero()) return true;
    return a.m_ == b.m_ && a.se_ == b.se_;
  }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    if (a.IsNan() || b.IsNan()) return false;
    if (a.IsZero() && b.IsZero()) return false;
    if (a.IsNegative() != b.IsNegative()) return a.IsNegative();
    const bool aSmaller = a.MagnitudeLess(b);
    return a.IsNegative() ? b.MagnitudeLess(a) : aSmaller;
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }

 private:
  friend std::from_chars_result ReadExtended(const char* first, const char* last, SoftExtended& value);
  using u128 = UInt128;
  static constexpr int kBias = 16383;
  static constexpr int kMaxExponent = 0x7FFF;
  // The exponent of the last significand bit of a subnormal (and of the
  // smallest normal): 1 − 16383 − 63.
  static constexpr int kLeastLsb = 1 - kBias - 63;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
  // What the unit gives for an invalid operation: the negative quiet NaN
  // with no payload.
  static constexpr SoftExtended DefaultNan() { return FromBits(kIntegerBit | kQuietBit, 0xFFFF); }

  constexpr int Exponent() const { return se_ & 0x7FFF; }
  constexpr bool IsZero() const { return Exponent() == 0 && m_ == 0; }
  constexpr SoftExtended Quieted() const { return FromBits(m_ | kQuietBit, se_); }
  // The exponent of the significand's last bit for a finite value.
  constexpr int Lsb() const { return (Exponent() == 0 ? 1 : Exponent()) - kBias - 63; }
  constexpr bool MagnitudeLess(SoftExtended b) const {
    return Exponent() != b.Exponent() ? Exponent() < b.Exponent() : m_ < b.m_;
  }

  static constexpr int BitLength(u128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(v));
  }

  // The value sig·2^lsb, plus a little more when `sticky` (less than
  // 2^lsb: bits already shifted out), rounded to the format. Whenever
  // sticky is set the caller keeps at least two bits below the last bit of
  // the result, so the sticky part never decides alone.
  static constexpr SoftExtended Round(bool negative, int lsb, u128 sig, bool sticky, bool* inexact = nullptr) {
    if (inexact) *inexact = sticky;
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (sig == 0) return FromBits(0, sign);
    const int top = lsb + BitLength(sig) - 1;
    const int targetLsb = top - 63 > kLeastLsb ? top - 63 : kLeastLsb;
    const int shift = targetLsb - lsb;
    u128 m = 0;
    if (shift <= 0) {
      m = sig << -shift;
    } else if (shift > 128) {
      m = 0;  // below half of the least subnormal
      if (inexact) *inexact = true;
    } else if (shift == 128) {
      m = sig > (u128{1} << 127) || (sig == (u128{1} << 127) && sticky) ? 1 : 0;
      if (inexact) *inexact = true;
    } else {
      m = sig >> shift;
      const u128 rest = sig & ((u128{1} << shift) - 1);
      const u128 half = u128{1} << (shift - 1);
      if (inexact && rest != 0) *inexact = true;
      if (rest > half || (rest == half && (sticky || (m & 1) != 0))) ++m;
    }
    int lsbOfResult = targetLsb;
    if (m >> 64) {  // rounded up to the next power of two
      m >>= 1;
      ++lsbOfResult;
    }
    const auto significand = static_cast<std::uint64_t>(m);
    const int exponent = (significand & kIntegerBit) ? lsbOfResult - kLeastLsb + 1 : 0;
    if (exponent >= kMaxExponent) {
      if (inexact) *inexact = true;
      return FromBits(kIntegerBit, static_cast<std::uint16_t>(sign | kMaxExponent));
    }
    return FromBits(significand, static_cast<std::uint16_t>(sign | exponent));
  }

  // A NaN operand is passed on, made quiet. Of two, the unit prefers a
  // quiet one to a signalling one, then the larger significand, then the
  // positive sign.
  static constexpr SoftExtended PropagateNan(SoftExtended a, SoftExtended b) {
    if (!a.IsNan()) return b.Quieted();
    if (!b.IsNan()) return a.Quieted();
    const bool aQuiet = (a.m_ & kQuietBit) != 0, bQuiet = (b.m_ & kQuietBit) != 0;
    if (aQuiet != bQuiet) return aQuiet ? a : b;
    if (a.m_ != b.m_) return a.m_ > b.m_ ? a.Quieted() : b.Quieted();
    return a.IsNegative() ? b.Quieted() : a.Quieted();
  }

  static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract) {
    if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);  // the sign of a NaN stays as it was
    if (subtract) b.se_ ^= 0x8000;
    if (a.IsInf() || b.IsInf()) {
      if (a.IsInf() && b.IsInf() && a.IsNegative() != b.IsNegative()) return DefaultNan();
      return a.IsInf() ? a : b;
    }
    if (a.IsZero() && b.IsZero()) return FromBits(0, a.IsNegative() && b.IsNegative() ? 0x8000 : 0);
    if (b.IsZero()) return a;
    if (a.IsZero()) return b;
    if (a.MagnitudeLess(b)) std::swap(a, b);
    // The larger significand sits 62 bits up, so a sum cannot carry out of
    // 128 bits and 62 guard bits remain below it.
    const int lsb = a.Lsb() - 62;
    const u128 A = u128{a.m_} << 62;
    const int distance = a.Lsb() - b.Lsb();
    u128 B = 0;
    bool lost = false;
    if (distance > 126) {
      lost = true;
    } else {
      const u128 full = u128{b.m_} << 62;
      B = full >> distance;
      lost = distance > 0 && (full & ((u128{1} << distance) - 1)) != 0;
    }
    if (a.IsNegative() == b.IsNegative()) return Round(a.IsNegative(), lsb, A + B, lost);
    // What was shifted out lies below the difference: one less, and more.
    const u128 difference = A - B - (lost ? 1 : 0);
    if (difference == 0 && !lost) return FromBits(0, 0);  // x − x is +0 when rounding to nearest
    return Round(a.IsNegative(), lsb, difference, lost);
  }

  static constexpr SoftExtended Multiply(SoftExtended a, SoftExtended b) {
    if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
    const bool negative = a.IsNegative() != b.IsNegative();
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (a.IsInf() || b.IsInf()) {
      if (a.IsZero() || b.IsZero()) return DefaultNan();
      return FromBits(kIntegerBit, static_cast<std::uint16_t>(sign | kMaxExponent));
    }
    return Round(negative, a.Lsb() + b.Lsb(), u128{a.m_} * b.m_, false);
  }

  static constexpr SoftExtended Divide(SoftExtended a, SoftExtended b) {
    if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
    const bool negative = a.IsNegative() != b.IsNegative();
    const std::uint16_t sign = negative ? 0x8000 : 0;
    const SoftExtended infinity = FromBits(kIntegerBit, static_cast<std::uint16_t>(sign | kMaxExponent));
    if (a.IsInf()) return b.IsInf() ? DefaultNan() : infinity;
    if (b.IsInf()) return FromBits(0, sign);
    if (b.IsZero()) return a.IsZero() ? DefaultNan() : infinity;
    if (a.IsZero()) return FromBits(0, sign);
    // Subnormal operands are normalized first, so the quotient of the
    // dividend shifted up 64 bits has 64 or 65 bits; two more come from the
    // remainder, so rounding never rests on the sticky part alone.
    int lsbA = a.Lsb(), lsbB = b.Lsb();
    std::uint64_t ma = a.m_, mb = b.m_;
    const int za = std::countl_zero(ma), zb = std::countl_zero(mb);
    ma <<= za;
    lsbA -= za;
    mb <<= zb;
    lsbB -= zb;
    const u128 dividend = u128{ma} << 64;
    const u128 remainder = (dividend % mb) << 2;
    const u128 quotient = (dividend / mb) << 2 | remainder / mb;
    return Round(negative, lsbA - 66 - lsbB, quotient, remainder % mb != 0);
  }

  template <class F>
  static constexpr SoftExtended FromBinary(typename BinaryFormat<F>::Bits bits) {
    using B = BinaryFormat<F>;
    const bool negative = (bits >> (B::kTotal - 1)) != 0;
    const auto fraction = static_cast<std::uint64_t>(bits & ((typename B::Bits{1} << B::kFraction) - 1));
    const int exponent = static_cast<int>((bits >> B::kFraction) & B::kMaxExponent);
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (exponent == B::kMaxExponent) {
      // Loading a NaN keeps its payload at the top and makes it quiet.
      const std::uint64_t m = kIntegerBit | (fraction << (63 - B::kFraction));
      return FromBits(fraction == 0 ? m : m | kQuietBit, static_cast<std::uint16_t>(sign | kMaxExponent));
    }
    if (exponent == 0) return Round(negative, 1 - B::kBias - B::kFraction, fraction, false);
    const std::uint64_t sig = fraction | (std::uint64_t{1} << B::kFraction);
    return Round(negative, exponent - B::kBias - B::kFraction, sig, false);
  }

  template <class F>
  constexpr F ToBinary() const {
    using B = BinaryFormat<F>;
    using Bits = typename B::Bits;
    const Bits sign = IsNegative() ? Bits{1} << (B::kTotal - 1) : 0;
    const Bits infinityBits = sign | (Bits{B::kMaxExponent} << B::kFraction);
    if (Exponent() == kMaxExponent) {
      if (IsInf()) return std::bit_cast<F>(infinityBits);
      const auto payload = static_cast<Bits>((m_ | kQuietBit) >> (63 - B::kFraction));
      return std::bit_cast<F>(static_cast<Bits>(infinityBits | (payload & ((Bits{1} << B::kFraction) - 1))));
    }
    if (m_ == 0) return std::bit_cast<F>(sign);
    // Normalize, then find where the target's last bit falls.
    const int z = std::countl_zero(m_);
    const std::uint64_t m = m_ << z;
    const int top = Lsb() - z + 63;
    const int leastLsb = 1 - B::kBias - B::kFraction;
    const int targetLsb = top - B::kFraction > leastLsb ? top - B::kFraction : leastLsb;
    const int shift = targetLsb - (top - 63);  // at least 63 − kFraction
    std::uint64_t r = 0;
    if (shift < 64) {
      r = m >> shift;
      const std::uint64_t rest = m & ((std::uint64_t{1} << shift) - 1);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && (r & 1) != 0)) ++r;
    } else if (shift == 64) {
      r = m > kIntegerBit ? 1 : 0;  // the whole significand is the rest; exactly half goes to even 0
    }
    int lsbOfResult = targetLsb;
    if (r >> (B::kFraction + 1)) {
      r >>= 1;
      ++lsbOfResult;
    }
    const bool normal = (r >> B::kFraction) != 0;
    const int exponent = normal ? lsbOfResult - leastLsb + 1 : 0;
    if (exponent >= B::kMaxExponent) return std::bit_cast<F>(infinityBits);
    const Bits fraction = static_cast<Bits>(r) & ((Bits{1} << B::kFraction) - 1);
    return std::bit_cast<F>(static_cast<Bits>(sign | (static_cast<Bits>(exponent) << B::kFraction) | fraction));
  }

  std::uint64_t m_ = 0;   // significand, integer bit explicit
  std::uint16_t se_ = 0;  // sign and biased exponent
};

constexpr SoftExtended::SoftExtended(float f) : SoftExtended(FromBinary<float>(std::bit_cast<std::uint32_t>(f))) {}
constexpr SoftExtended::SoftExtended(double d) : SoftExtended(FromBinary<double>(std::bit_cast<std::uint64_t>(d))) {}

// Reads a decimal number the way strtold reads it for the x87 format,
// correctly rounded: an optional minus sign, digits with at most one point
// (at least one digit), and an optional exponent "e" or "E" with sign and at
// least one digit. Like std::from_chars: `ptr` past the last character read,
// errc::invalid_argument when no number starts at `first`, and
// errc::result_out_of_range, with `value` untouched, when the number
// overflows or underflows (comes out below the least normal and inexact).
std::from_chars_result ReadExtended(const char* first, const char* last, SoftExtended& value);

}  // namespace velmora
