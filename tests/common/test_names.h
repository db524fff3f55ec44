// Readable, stable names for parameterised test cases: the same on every
// build, and fit for ctest -R (letters, digits and underscores only).
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace velmora::test {

// A field text or a number as a name: the signs and separators spelled out.
inline std::string NameOfText(std::string_view text) {
  if (text.empty()) return "empty";
  static const char kHex[] = "0123456789ABCDEF";
  std::string n;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) n += c;
    else if (c == ',') n += "Comma";
    else if (c == '.') n += "Point";
    else if (c == '-') n += "Minus";
    else if (c == '+') n += "Plus";
    else if (c == ' ') n += "_";
    else n += std::string("X") + kHex[u >> 4] + kHex[u & 15];
  }
  return n;
}

// The shortest text that reads back as the same float.
inline std::string NameOfFloat(float x) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return NameOfText(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

}  // namespace velmora::test
