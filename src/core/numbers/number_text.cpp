// Numbers as text (see number_text.h). std::to_chars writes the C locale's
// characters whatever the process locale is; the separator comes only from
// the caller.
#include "numbers/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace velmora {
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

// The C locale's point of a written number replaced by the user's separator.
std::string WithSeparator(std::string s, std::string_view sep) {
  if (const size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, sep);
  return s;
}

// Zeros after the separator dropped, and the separator with them when
// nothing follows it.
std::string WithoutTrailingZeros(std::string t, std::string_view sep) {
  const size_t point = sep.empty() ? std::string::npos : t.find(sep);
  if (point == std::string::npos) return t;
  while (t.back() == '0') t.pop_back();
  if (t.size() == point + sep.size()) t.resize(point);
  return t;
}

// Three significant digits, at least `minDecimals` of them after the
// separator; zeros beyond those are dropped.
std::string ThreeDigits(double v, int minDecimals, std::string_view sep) {
  int decimals = minDecimals;
  if (v > 0) {
    const int order = static_cast<int>(std::floor(std::log10(v) + 1e-9));
    decimals = std::max(minDecimals, 2 - order);
    // Above 999 the digits past the third are noise of single precision.
    if (order > 2) v = std::round(v / std::pow(10.0, order - 2)) * std::pow(10.0, order - 2);
  }
  std::string t = Number(v, decimals, sep);
  for (int extra = decimals - minDecimals; extra > 0 && t.back() == '0'; --extra) t.pop_back();
  if (minDecimals == 0 && t.size() >= sep.size() && t.compare(t.size() - sep.size(), sep.size(), sep) == 0)
    t.resize(t.size() - sep.size());
  return t;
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
  return WithSeparator(std::move(out), sep);
}

std::string Number(double value, int decimals, std::string_view sep) {
  // Halves away from zero, as on the main window.
  const double scale = std::pow(10.0, decimals);
  return FormatDecimal(std::round(value * scale) / scale, decimals, sep);
}

std::string ShortNumber(double value, int decimals, std::string_view sep) {
  return WithoutTrailingZeros(FormatDecimal(value, decimals, sep), sep);
}

std::string VoltsFigure(double volts, std::string_view sep) {
  const double hundredths = volts * 100;
  return Number(volts, std::fabs(hundredths - std::round(hundredths)) < 1e-6 ? 2 : 3, sep);
}

std::string Ohms(double ohms, std::string_view sep) {
  if (ohms >= 1e9) return Number(ohms / 1e9, ohms >= 1e10 ? 2 : 3, sep) + " ГОм";
  if (ohms >= 1e6) return Number(ohms / 1e6, ohms >= 1e7 ? 2 : 3, sep) + " МОм";
  if (ohms >= 1e5) return Number(ohms / 1e3, 1, sep) + " кОм";
  if (ohms >= 10) return Number(ohms, 0, sep) + " Ом";
  return ThreeDigits(ohms, 2, sep) + " Ом";
}

std::string PlainOhms(double ohms, std::string_view sep) { return ThreeDigits(ohms, ohms < 10 ? 2 : 0, sep); }

std::string FiveDigits(double value, std::string_view sep) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 5);
  if (std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)).find('e') == std::string_view::npos) return WithSeparator(std::string(buf, r.ptr), sep);
  // Beyond 10^5: a plain number of whole units.
  const auto f = std::to_chars(buf, buf + sizeof buf, std::round(value), std::chars_format::fixed, 0);
  return std::string(buf, f.ptr);
}

std::string PreciseOhms(double ohms, std::string_view sep) {
  if (ohms >= 1e6) return FiveDigits(ohms / 1e6, sep) + " МОм";
  if (ohms >= 1e4) return FiveDigits(ohms / 1e3, sep) + " кОм";
  return FiveDigits(ohms, sep) + " Ом";
}

int CurrentDecimals(double allowedMax) { return allowedMax < 1 ? 4 : 2; }

std::string Milliamps(double mA, double allowedMax, std::string_view sep) {
  return Number(mA, CurrentDecimals(allowedMax), sep) + " мА";
}

std::string WattsText(double watts, std::string_view sep) { return Number(watts, watts < 1 ? 3 : 2, sep) + " Вт"; }

std::string PartWattsText(double watts, std::string_view sep) {
  return WithoutTrailingZeros(Number(watts, 3, sep), sep) + " Вт";
}

std::string PercentText(double percent, std::string_view sep) {
  return Number(percent, percent == std::round(percent) ? 0 : 1, sep) + " %";
}

std::string ShortestFixed(float value, std::string_view sep) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string s = ec == std::errc() ? std::string(buf, end) : std::string("0");
  if (s == "-0") s = "0";
  return WithSeparator(std::move(s), sep);
}

std::string CellText(const std::optional<float>& value, std::string_view sep) {
  return value ? ShortestFixed(*value, sep) : std::string("—");
}

std::string SignificantDigits(double value, int digits, std::string_view sep) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
  return WithSeparator(std::string(buf, r.ptr), sep);
}

std::string ExampleFieldText(double value, std::string_view sep) {
  if (value != std::trunc(value)) return SignificantDigits(value, 15, sep);
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
  std::string s(buf, r.ptr);
  return s == "-0" ? "0" : s;
}

std::string RoundTripText(double value) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace velmora
