// Number rules of the calculator: the field grammar, rounding and the texts
// of results. Nothing here touches a window or global state.
#include "numbers/numbers.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "numbers/extended.h"

namespace velmora {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// strtold honours LC_NUMERIC, which the GUI sets from the environment; the
// normalised text always uses a point, so parse it in the C locale.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

ReadResult ReadFieldValue(std::string_view text, std::string_view sep) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  std::string_view s = text.substr(b, e - b);

  std::string normal;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal += s[i++];
  int mantissaDigits = 0;
  bool seenSeparator = false;
  while (i < s.size()) {
    if (IsDigit(s[i])) {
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
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal += s[i++];
    int expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      normal += s[i++];
      ++expDigits;
    }
    if (expDigits == 0) return {ReadStatus::NotANumber, 0.0f};
  }
  if (i != s.size()) return {ReadStatus::NotANumber, 0.0f};

  errno = 0;
  ext v = strtold_l(normal.c_str(), nullptr, CLocale());
  if (errno == ERANGE && std::isinf(v)) return {ReadStatus::NotANumber, 0.0f};
  if (std::fabs(v) >= kFloatOverflow) return {ReadStatus::OutOfRange, 0.0f};
  return {ReadStatus::Ok, static_cast<float>(v)};
}

float RoundToDecimals(float x, int decimals) {
  const ext xe = x;
  switch (decimals) {
    case 0:
      return StoreFloat(std::floor(static_cast<double>(xe + 0.5L)));
    case 1:
      return StoreFloat(static_cast<ext>(std::floor(static_cast<double>(xe * 10 + 0.5L))) * kTenth);
    default:
      return StoreFloat(static_cast<ext>(std::floor(static_cast<double>(xe * 100 + 0.5L))) * kHundredth);
  }
}

namespace {

// General notation for values too long for fixed-point: 10 significant
// digits, trailing zeros dropped, exponent with its sign.
std::string FormatGeneral(float x, std::string_view sep) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9E", static_cast<double>(x));
  std::string s = buf;
  size_t ePos = s.find('E');
  std::string mant = s.substr(0, ePos), expo = s.substr(ePos + 1);
  size_t dot = mant.find('.');
  if (dot != std::string::npos) {
    while (mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
    dot = mant.find('.');
    if (dot != std::string::npos) mant.replace(dot, 1, sep);
  }
  // Drop leading zeros of the exponent but keep its sign.
  char sign = expo[0];
  std::string digits = expo.substr(1);
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  return mant + "E" + sign + digits;
}

}  // namespace

std::string FormatFixed(float x, int decimals, std::string_view sep) {
  if (!std::isfinite(x)) return FormatGeneral(x, sep);
  const bool negative = x < 0;
  // A float printed with 160 decimals is exact in glibc's printf.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.160f", std::fabs(static_cast<double>(x)));
  std::string all = buf;
  const size_t dot = all.find('.');
  std::string intPart = all.substr(0, dot);
  std::string frac = all.substr(dot + 1);
  if (intPart.size() > 10) return FormatGeneral(x, sep);

  // Keep at most 10 significant digits and at most `decimals` decimals.
  int keep = decimals;
  if (intPart != "0") {
    keep = std::min<int>(decimals, 10 - static_cast<int>(intPart.size()));
  } else {
    size_t firstSig = frac.find_first_not_of('0');
    if (firstSig != std::string::npos) keep = std::min<int>(decimals, static_cast<int>(firstSig) + 10);
  }
  std::string digits = intPart + frac.substr(0, keep);
  const bool roundUp = frac[keep] >= '5';
  if (roundUp) {
    int k = static_cast<int>(digits.size()) - 1;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k >= 0)
      digits[k]++;
    else
      digits.insert(digits.begin(), '1');
  }
  size_t intLen = digits.size() - keep;
  std::string outInt = digits.substr(0, intLen);
  std::string outFrac = digits.substr(intLen) + std::string(decimals - keep, '0');
  if (outInt.size() > 10) return FormatGeneral(x, sep);

  const bool allZero = digits.find_first_not_of('0') == std::string::npos;
  std::string out = (negative && !allZero) ? "-" : "";
  out += outInt;
  if (decimals > 0) {
    out += sep;
    out += outFrac;
  }
  return out;
}

std::string FormatPower(float watts, std::string_view sep) {
  if (static_cast<double>(watts) < 0.01) return std::string(kSmallPowerText);
  return FormatFixed(watts, 2, sep);
}

}  // namespace velmora
