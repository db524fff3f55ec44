// Number rules of the calculator: the field grammar and rounding. Nothing here touches a window or global state.
#include "numbers/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "numbers/extended.h"

namespace velmora {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The grammar is checked here; the digits are converted by ReadExtended
// (std::from_chars or its software twin), which never consults the process locale (the GUI sets LC_NUMERIC from the
// environment, and a Russian one would expect a comma).
ReadResult ReadFieldValue(std::string_view text, std::string_view sep) {
  if (text.size() > kLongestFieldText) return {ReadStatus::NotANumber, 0.0f};
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  std::string_view s = text.substr(b, e - b);

  std::string normal;
  normal.reserve(s.size() + 1);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (negative) normal += '-';
  int mantissaDigits = 0;
  bool seenSeparator = false;
  long long integerDigits = 0;
  long long firstNonZero = -1;  // index of the leading nonzero digit
  while (i < s.size()) {
    if (IsDigit(s[i])) {
      if (firstNonZero < 0 && s[i] != '0') firstNonZero = mantissaDigits;
      if (!seenSeparator) ++integerDigits;
      normal += s[i++];
      ++mantissaDigits;
    } else if (!seenSeparator && !sep.empty() && s.substr(i).starts_with(sep)) {
      normal += '.';
      i += sep.size();
      seenSeparator = true;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return {ReadStatus::NotANumber, 0.0f};
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    normal += 'e';
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      expNegative = s[i] == '-';
      normal += s[i++];
    }
    int expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      // Saturate: anything this large is far outside the extended range.
      if (exponent < 1000000000LL) exponent = exponent * 10 + (s[i] - '0');
      normal += s[i++];
      ++expDigits;
    }
    if (expDigits == 0) return {ReadStatus::NotANumber, 0.0f};
    if (expNegative) exponent = -exponent;
  }
  if (i != s.size()) return {ReadStatus::NotANumber, 0.0f};

  ext v = 0;
  const auto [end, ec] = ReadExtended(normal.data(), normal.data() + normal.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Only the extremes are out of range: a leading digit at 10^0 or above
    // means beyond the extended range (not a number); below, the number
    // underflows to zero, as any such magnitude does in single precision.
    if (integerDigits - 1 - firstNonZero + exponent >= 0) return {ReadStatus::NotANumber, 0.0f};
    return {ReadStatus::Ok, negative ? -0.0f : 0.0f};
  }
  if (ec != std::errc() || end != normal.data() + normal.size()) return {ReadStatus::NotANumber, 0.0f};
  if (Abs(v) >= kFloatOverflow) return {ReadStatus::OutOfRange, 0.0f};
  return {ReadStatus::Ok, static_cast<float>(v)};
}

float RoundToDecimals(float x, int decimals) {
  const ext xe = x;
  switch (decimals) {
    case 0:
      return StoreFloat(std::floor(static_cast<double>(xe + 0.5)));
    case 1:
      return StoreFloat(static_cast<ext>(std::floor(static_cast<double>(xe * 10 + 0.5))) * kTenth);
    default:
      return StoreFloat(static_cast<ext>(std::floor(static_cast<double>(xe * 100 + 0.5))) * kHundredth);
  }
}

}  // namespace velmora
