// What the libraries of Debian's emscripten lack and the core uses: of C++20
// in libc++ 13, std::bit_cast and the floating-point overloads of
// std::to_chars and std::from_chars; of glibc in musl, strerrorname_np. The
// page's build puts this header before every source; libraries that have
// them leave it empty.
//
// The conversions go through the C library's printf and strtod (musl, which
// rounds both correctly in the "C" locale the page never leaves), with the
// exact output the standard prescribes for to_chars: printf's text for a
// given precision, and for the shortest form the fewest digits that read
// back to the same value, the nearest of them, written fixed or scientific,
// whichever is shorter (fixed on a tie).
#pragma once

#ifdef __cplusplus
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std

namespace velmora_libcxx_compat {

inline std::to_chars_result Copy(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

// printf of one double with a format of the "%.*e" kind.
inline std::string Printed(const char* format, int precision, double value) {
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, format, precision, value);
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, precision, value);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

template <class F>
bool ReadsBack(const std::string& text, F value) {
  if constexpr (sizeof(F) == sizeof(float))
    return std::strtof(text.c_str(), nullptr) == value;
  else
    return std::strtod(text.c_str(), nullptr) == value;
}

// A decimal: digits without a trailing zero (at least one digit), the value
// being 0.d1d2... × 10^point.
struct Decimal {
  std::string digits;
  int point = 0;
};

inline std::string Scientific(const Decimal& d) {
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1) s += "." + d.digits.substr(1);
  const int e = d.point - 1;
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return s + exp;
}

inline std::string Fixed(const Decimal& d) {
  const int n = static_cast<int>(d.digits.size());
  if (d.point <= 0) return "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
  if (d.point >= n) return d.digits + std::string(static_cast<std::size_t>(d.point - n), '0');
  return d.digits.substr(0, static_cast<std::size_t>(d.point)) + "." + d.digits.substr(static_cast<std::size_t>(d.point));
}

// "d.ddde±x" of a positive finite value as a Decimal.
inline Decimal FromScientific(const std::string& s) {
  Decimal d;
  const std::size_t e = s.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits += s[i];
  d.point = std::atoi(s.c_str() + e + 1) + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// `d` with its last of `p` digits moved by one (up or down); none when
// that leaves p digits.
inline bool Step(Decimal d, std::size_t p, int by, Decimal& out) {
  d.digits.resize(p, '0');
  std::size_t i = p;
  while (i-- > 0) {
    if (by > 0 && d.digits[i] == '9') {
      d.digits[i] = '0';
      continue;
    }
    if (by < 0 && d.digits[i] == '0') {
      d.digits[i] = '9';
      continue;
    }
    d.digits[i] = static_cast<char>(d.digits[i] + by);
    break;
  }
  if (i == static_cast<std::size_t>(-1) || d.digits[0] == '0') return false;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  out = d;
  return true;
}

template <class F>
std::to_chars_result Shortest(char* first, char* last, F value) {
  const double v = static_cast<double>(value);
  if (std::isnan(v)) return Copy(first, last, std::signbit(v) ? "-nan" : "nan");
  if (std::isinf(v)) return Copy(first, last, v < 0 ? "-inf" : "inf");
  const std::string sign = std::signbit(v) ? "-" : "";
  if (v == 0) return Copy(first, last, sign + "0");
  const F magnitude = value < 0 ? -value : value;
  const int most = sizeof(F) == sizeof(float) ? 9 : 17;
  Decimal best;
  for (int p = 1; p <= most; ++p) {
    const Decimal nearest = FromScientific(Printed("%.*e", p - 1, static_cast<double>(magnitude)));
    if (ReadsBack(Scientific(nearest), magnitude)) {
      best = nearest;
      break;
    }
    // Beside a power of two the values that read back lie unevenly around
    // it: a farther decimal of as many digits may read back where the
    // nearest does not.
    Decimal other;
    if ((Step(nearest, static_cast<std::size_t>(p), 1, other) && ReadsBack(Scientific(other), magnitude)) ||
        (Step(nearest, static_cast<std::size_t>(p), -1, other) && ReadsBack(Scientific(other), magnitude))) {
      best = other;
      break;
    }
  }
  const std::string fixed = Fixed(best);
  const std::string scientific = Scientific(best);
  return Copy(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

template <class F>
std::to_chars_result WithPrecision(char* first, char* last, F value, std::chars_format fmt, int precision) {
  const char* format = fmt == std::chars_format::fixed ? "%.*f" : fmt == std::chars_format::scientific ? "%.*e" : "%.*g";
  return Copy(first, last, Printed(format, precision, static_cast<double>(value)));
}

// The Decimal a text of Shortest spells, fixed or scientific, without sign.
inline Decimal DecimalOf(const std::string& text) {
  Decimal d;
  int point = 0;
  bool afterPoint = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      afterPoint = true;
    } else if (c == 'e') {
      point += std::atoi(text.c_str() + i + 1);
      break;
    } else if (d.digits.empty() && c == '0') {
      if (afterPoint) --point;
    } else {
      d.digits += c;
      if (!afterPoint) ++point;
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  d.point = point;
  return d;
}

// The shortest digits, laid out as `fmt` asks.
template <class F>
std::to_chars_result WithFormat(char* first, char* last, F value, std::chars_format fmt) {
  char buf[64];
  const auto r = Shortest(buf, buf + sizeof buf, value);
  std::string text(buf, r.ptr);
  if (value == 0 || text.find_first_of("in") != std::string::npos) return Copy(first, last, text);
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const Decimal d = DecimalOf(text);
  // General is printf's %g at the shortest precision P: fixed while the
  // exponent X satisfies P > X >= -4.
  const int x = d.point - 1;
  const bool fixed = fmt == std::chars_format::fixed ||
                     (fmt == std::chars_format::general && x >= -4 && x < static_cast<int>(d.digits.size()));
  return Copy(first, last, (negative ? "-" : "") + (fixed ? Fixed(d) : Scientific(d)));
}

// The longest prefix that from_chars takes: an optional '-', then "inf",
// "infinity" or "nan(...)" in any case, or digits with at most one point and,
// unless the format is fixed, an exponent.
inline std::size_t Match(const char* first, const char* last, std::chars_format fmt) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  auto word = [&](const char* w) {
    const std::size_t n = std::strlen(w);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != w[i]) return false;
    return true;
  };
  if (word("infinity")) return static_cast<std::size_t>(p + 8 - first);
  if (word("inf")) return static_cast<std::size_t>(p + 3 - first);
  if (word("nan")) {
    p += 3;
    if (p < last && *p == '(') {
      const char* q = p + 1;
      while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q < last && *q == ')') p = q + 1;
    }
    return static_cast<std::size_t>(p - first);
  }
  std::size_t digits = 0;
  while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (digits == 0) return 0;
  const bool exponentAllowed = fmt != std::chars_format::fixed;
  if (exponentAllowed && p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* expDigits = q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    if (q > expDigits) p = q;
    else if (fmt == std::chars_format::scientific) return 0;
  } else if (fmt == std::chars_format::scientific) {
    return 0;
  }
  return static_cast<std::size_t>(p - first);
}

template <class F>
std::from_chars_result Read(const char* first, const char* last, F& value, std::chars_format fmt) {
  const std::size_t n = Match(first, last, fmt);
  if (n == 0) return {first, std::errc::invalid_argument};
  const std::string text(first, n);
  errno = 0;
  F v;
  if constexpr (sizeof(F) == sizeof(float))
    v = std::strtof(text.c_str(), nullptr);
  else if constexpr (sizeof(F) == sizeof(double))
    v = std::strtod(text.c_str(), nullptr);
  else
    v = std::strtold(text.c_str(), nullptr);
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {first + n, std::errc::result_out_of_range};
  value = v;
  return {first + n, std::errc{}};
}

}  // namespace velmora_libcxx_compat

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
  return velmora_libcxx_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return velmora_libcxx_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
  return velmora_libcxx_compat::WithFormat(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  return velmora_libcxx_compat::WithFormat(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
  return velmora_libcxx_compat::WithPrecision(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  return velmora_libcxx_compat::WithPrecision(first, last, value, fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  return velmora_libcxx_compat::Read(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  return velmora_libcxx_compat::Read(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, long double& value,
                                    chars_format fmt = chars_format::general) {
  return velmora_libcxx_compat::Read(first, last, value, fmt);
}

}  // namespace std

#endif  // libc++ before 14

#ifndef __GLIBC__
// No names of error numbers: the caller writes the number.
inline const char* strerrorname_np(int) { return nullptr; }
#endif

#endif  // __cplusplus
