// Reading decimal text into the software extended format, correctly
// rounded. The number D·10^E is turned into a quotient of whole numbers
// times a power of two and divided out to 66 bits or more; the remainder
// says whether anything is left over, and the format's rounding does the rest.
#include "numbers/soft_extended.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace velmora {
namespace {

// A whole number of any size, little-endian in 32-bit limbs; just the
// operations the conversion needs.
class Whole {
 public:
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t v = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
    if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void MultiplyByPowerOfFive(std::int64_t power) {
    constexpr std::uint32_t kFiveTo13 = 1220703125;
    for (; power >= 13; power -= 13) MultiplyAdd(kFiveTo13, 0);
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= 5;
    MultiplyAdd(rest, 0);
  }

  void ShiftLeft(std::int64_t bits) {
    if (limbs_.empty() || bits <= 0) return;
    const auto whole = static_cast<size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    if (part) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = limb << part | carry;
        carry = next;
      }
      if (carry) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }

  void ShiftRightOne() {
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
      limbs_[i] = limbs_[i] >> 1 | high;
    }
    Trim();
  }

  void Subtract(const Whole& b) {  // *this ≥ b
    std::int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t v = std::int64_t{limbs_[i]} - borrow - (i < b.limbs_.size() ? std::int64_t{b.limbs_[i]} : 0);
      borrow = v < 0 ? 1 : 0;
      if (v < 0) v += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(v);
    }
    Trim();
  }

  std::int64_t BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<std::int64_t>(limbs_.size() - 1) * 32 + (32 - std::countl_zero(limbs_.back()));
  }

  bool IsZero() const { return limbs_.empty(); }

  friend bool operator<(const Whole& a, const Whole& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
    return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(), b.limbs_.rend());
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal at most this many significant digits away from another can
// still fall on the other side of a rounding boundary: the midpoints
// between neighbouring values of the format need up to about 11,500 digits
// (those of the subnormals). Digits beyond are replaced by one nonzero
// digit, which keeps the number on the same side of every boundary.
constexpr size_t kDigitsKept = 12000;

// Decimal magnitudes beyond which the answer is known without dividing:
// 10^4933 is above the largest finite value (about 1.19·10^4932), and
// 10^-4951 is below half the least subnormal (about 3.65·10^-4951).
constexpr std::int64_t kOverflowDecade = 4933;
constexpr std::int64_t kUnderflowDecade = -4951;

}  // namespace

std::from_chars_result ReadExtended(const char* first, const char* last, SoftExtended& value) {
  using u128 = UInt128;
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;

  // The significant digits, without leading zeros, and the power of ten of
  // the last digit read.
  std::string digits;
  std::int64_t decimalExponent = 0;
  int digitCount = 0;
  bool point = false;
  for (; p != last; ++p) {
    if (IsDigit(*p)) {
      ++digitCount;
      if (!digits.empty() || *p != '0') digits += *p;
      if (point) --decimalExponent;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digitCount == 0) return {first, std::errc::invalid_argument};

  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool exponentNegative = false;
    if (q != last && (*q == '+' || *q == '-')) exponentNegative = *q++ == '-';
    if (q != last && IsDigit(*q)) {
      std::int64_t written = 0;
      for (; q != last && IsDigit(*q); ++q)
        if (written < 1000000000) written = written * 10 + (*q - '0');  // beyond that the range decides anyway
      decimalExponent += exponentNegative ? -written : written;
      p = q;
    }
  }

  const std::int64_t trailingZeros = static_cast<std::int64_t>(digits.size()) -
                                     static_cast<std::int64_t>(digits.find_last_not_of('0') + 1);
  if (digits.empty()) {
    value = SoftExtended::FromBits(0, negative ? 0x8000 : 0);
    return {p, std::errc()};
  }
  digits.resize(digits.size() - static_cast<size_t>(trailingZeros));
  decimalExponent += trailingZeros;

  // The value lies in [10^(decade-1), 10^decade).
  const std::int64_t decade = static_cast<std::int64_t>(digits.size()) + decimalExponent;
  if (decade > kOverflowDecade || decade <= kUnderflowDecade) return {p, std::errc::result_out_of_range};

  if (digits.size() > kDigitsKept) {
    decimalExponent += static_cast<std::int64_t>(digits.size() - kDigitsKept - 1);
    digits.resize(kDigitsKept);
    digits += '1';
  }

  // value = numerator / denominator · 2^binaryExponent.
  Whole numerator, denominator;
  for (char c : digits) numerator.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
  denominator.MultiplyAdd(1, 1);
  if (decimalExponent >= 0)
    numerator.MultiplyByPowerOfFive(decimalExponent);
  else
    denominator.MultiplyByPowerOfFive(-decimalExponent);

  // Scale so the quotient has 67 or 68 bits.
  const std::int64_t scale = 67 - (numerator.BitLength() - denominator.BitLength());
  if (scale >= 0)
    numerator.ShiftLeft(scale);
  else
    denominator.ShiftLeft(-scale);
  constexpr int kQuotientBits = 69;
  denominator.ShiftLeft(kQuotientBits - 1);
  u128 quotient = 0;
  for (int bit = kQuotientBits - 1; bit >= 0; --bit) {
    if (!(numerator < denominator)) {
      numerator.Subtract(denominator);
      quotient |= u128{1} << bit;
    }
    denominator.ShiftRightOne();
  }
  const bool rest = !numerator.IsZero();
  const std::int64_t lsb = decimalExponent - scale;

  bool inexact = false;
  const SoftExtended result = SoftExtended::Round(negative, static_cast<int>(lsb), quotient, rest, &inexact);
  if (result.IsInf()) return {p, std::errc::result_out_of_range};
  // Too small for a normal value, judged as the unit does, after rounding
  // to 64 bits as if the exponent had no lower bound: below (2^65 − 1)·2^-16447.
  constexpr std::int64_t kTinyLsb = -16447;
  const std::int64_t below = kTinyLsb - lsb;
  const bool tiny = below > 0 && (below >= 4 || quotient < ((u128{1} << 65) - 1) << below);
  if (tiny && inexact) return {p, std::errc::result_out_of_range};
  value = result;
  return {p, std::errc()};
}

}  // namespace velmora
