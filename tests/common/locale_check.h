// Every test program runs under the locale that ctest asks for, the way the
// program itself runs on a user's desktop. ctest names the locale twice: in
// LC_ALL, which setlocale(LC_ALL, "") takes up, and in VELMORA_TEST_LOCALE,
// which says the run was asked for at all. When the locale is missing on the
// machine the run fails instead of passing quietly under "C".
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace velmora::test {

// The separator the C library uses for a locale name we test with: a comma
// for the Russian and German locales, a point for the English one and "C".
inline const char* ExpectedCDecimalPoint(const std::string& name) {
  return name.rfind("ru_", 0) == 0 || name.rfind("de_", 0) == 0 ? "," : ".";
}

// Call after setlocale(LC_ALL, "") (QApplication makes that call itself).
// Returns false, after saying why on stderr, when the asked-for locale is not
// the one in force.
inline bool VerifyRequestedLocale() {
  const char* asked = std::getenv("VELMORA_TEST_LOCALE");
  const char* active = std::setlocale(LC_NUMERIC, nullptr);
  if (!asked) {
    std::fprintf(stderr, "Running under the locale of the environment: %s\n", active ? active : "(none)");
    return true;
  }
  const char* lcAll = std::getenv("LC_ALL");
  if (!lcAll || std::strcmp(lcAll, asked) != 0) {
    std::fprintf(stderr, "LC_ALL is '%s', but the run asks for '%s'\n", lcAll ? lcAll : "", asked);
    return false;
  }
  if (!active || std::strcmp(active, asked) != 0) {
    std::fprintf(stderr, "Locale '%s' is not active (LC_NUMERIC is '%s'); is it generated on this machine?\n",
                 asked, active ? active : "(none)");
    return false;
  }
  const char* point = std::localeconv()->decimal_point;
  if (std::strcmp(point, ExpectedCDecimalPoint(asked)) != 0) {
    std::fprintf(stderr, "Locale '%s' gives the decimal point '%s'\n", asked, point);
    return false;
  }
  return true;
}

}  // namespace velmora::test
