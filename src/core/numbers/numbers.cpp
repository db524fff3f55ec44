// Number rules of the calculator: the field grammar, rounding and the texts
// of results. Nothing here touches a window or global state.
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

namespace {

// General notation for values too long for fixed-point: 10 significant
// digits, trailing zeros dropped, exponent with its sign.
std::string FormatGeneral(float x, std::string_view sep) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  char buf[64];
  // Correctly rounded like printf's %.9E, but always in the same characters.
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(x), std::chars_format::scientific, 9);
  const std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  const size_t ePos = s.find('e');
  std::string_view mant = s.substr(0, ePos);
  const std::string_view expo = s.substr(ePos + 1);
  if (mant.find('.') != std::string_view::npos) {
    while (mant.back() == '0') mant.remove_suffix(1);
    if (mant.back() == '.') mant.remove_suffix(1);
  }
  std::string out;
  for (char c : mant) {
    if (c == '.')
      out += sep;
    else
      out += c;
  }
  // Drop leading zeros of the exponent but keep its sign.
  std::string_view digits = expo.substr(1);
  while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
  out += 'E';
  out += expo[0];
  out += digits;
  return out;
}

// Number of digits of a whole number below 10^10.
int DigitCount(std::uint64_t n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

}  // namespace

std::string FormatFixed(float x, int decimals, std::string_view sep) {
  if (decimals < 0 || decimals > 2) throw std::invalid_argument("FormatFixed: decimals must be 0, 1 or 2");
  if (!std::isfinite(x)) return FormatGeneral(x, sep);
  const double magnitude = std::fabs(static_cast<double>(x));
  // An integer part of more than 10 digits goes to general notation.
  if (magnitude >= 1e10) return FormatGeneral(x, sep);

  // At most 10 significant digits: a long integer part leaves fewer decimals
  // to round at, and the rest are written as zeros.
  const int intDigits = DigitCount(static_cast<std::uint64_t>(magnitude));
  const int keep = std::min(decimals, 10 - intDigits);
  // A float times 1, 10 or 100 needs at most 31 significant bits: the
  // product is exact in double, and std::round takes halves away from zero
  // on that exact value.
  static constexpr double kScale[] = {1.0, 10.0, 100.0};
  const std::uint64_t scaled = static_cast<std::uint64_t>(std::round(magnitude * kScale[keep]));

  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, scaled);
  std::string digits(buf, r.ptr);
  if (digits.size() < static_cast<size_t>(keep) + 1) digits.insert(0, static_cast<size_t>(keep) + 1 - digits.size(), '0');
  const size_t intLen = digits.size() - static_cast<size_t>(keep);
  if (intLen > 10) return FormatGeneral(x, sep);

  std::string out;
  out.reserve(16);
  if (x < 0 && scaled != 0) out += '-';
  out.append(digits, 0, intLen);
  if (decimals > 0) {
    out += sep;
    out.append(digits, intLen, std::string::npos);
    out.append(static_cast<size_t>(decimals - keep), '0');
  }
  return out;
}

std::string FormatPower(float watts, std::string_view sep) {
  if (static_cast<double>(watts) < 0.01) return std::string(kSmallPowerText);
  return FormatFixed(watts, 2, sep);
}

std::string FormatDecimal(double x, int decimals, std::string_view sep) {
  if (decimals < 0 || decimals > 6) throw std::invalid_argument("FormatDecimal: decimals must be 0 to 6");
  if (!std::isfinite(x)) throw std::invalid_argument("FormatDecimal: not a finite number");
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  std::string out(buf, r.ptr);
  if (out.find_first_not_of("-0.") == std::string::npos && out[0] == '-') out.erase(0, 1);
  if (const size_t dot = out.find('.'); dot != std::string::npos) out.replace(dot, 1, sep);
  return out;
}

}  // namespace velmora
