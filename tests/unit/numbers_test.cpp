// Number rules: the field grammar, single-precision storage, rounding,
// fixed-point texts and the small-power text.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "numbers/extended.h"
#include "numbers/numbers.h"
#include "numbers/number_text.h"
#include "test_names.h"

namespace velmora {
namespace {

// The status is compared for each row, the value just for Ok rows, so the 0 in a failing row is a
// filler.
struct ReadCase {
  const char* text;
  const char* sep;
  ReadStatus status;
  double value;  // expected single-precision value, widened
};

class ReadFieldValueTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFieldValueTest, Reads) {
  const ReadCase& c = GetParam();
  ReadResult r = ReadFieldValue(c.text, c.sep);
  EXPECT_EQ(r.status, c.status) << "text '" << c.text << "'";
  // Widening a float to double is exact, so the comparison below demands the very same float, with
  // no tolerance.
  if (c.status == ReadStatus::Ok) {
    EXPECT_EQ(static_cast<double>(r.value), c.value) << "text '" << c.text << "'";
  }
}

// Expected values are the nearest floats written out in full. Floats near 1000 are 2^-14 (about
// 0.000061) apart, so 1000,0001 is stored as two steps above 1000, which is 1000.0001220703125.
// The exponent is judged together with the digits: 0,000001e5000 is 1e4994, still too large for
// the extended range.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ReadFieldValueTest,
    ::testing::Values(
        ReadCase{"0,5", ",", ReadStatus::Ok, 0.5}, ReadCase{"0.5", ",", ReadStatus::NotANumber, 0},
        ReadCase{"0.5", ".", ReadStatus::Ok, 0.5}, ReadCase{"0,5", ".", ReadStatus::NotANumber, 0},
        ReadCase{"  12  ", ",", ReadStatus::Ok, 12}, ReadCase{"", ",", ReadStatus::NotANumber, 0},
        ReadCase{"   ", ",", ReadStatus::NotANumber, 0}, ReadCase{"abc", ",", ReadStatus::NotANumber, 0},
        ReadCase{"1e3", ",", ReadStatus::Ok, 1000}, ReadCase{"1E+3", ",", ReadStatus::Ok, 1000},
        ReadCase{"-2,5e-1", ",", ReadStatus::Ok, -0.25}, ReadCase{"+7", ",", ReadStatus::Ok, 7},
        ReadCase{",5", ",", ReadStatus::Ok, 0.5}, ReadCase{"5,", ",", ReadStatus::Ok, 5},
        ReadCase{",", ",", ReadStatus::NotANumber, 0}, ReadCase{"1e", ",", ReadStatus::NotANumber, 0},
        ReadCase{"1e+", ",", ReadStatus::NotANumber, 0}, ReadCase{"1,2,3", ",", ReadStatus::NotANumber, 0},
        ReadCase{"1 000", ",", ReadStatus::NotANumber, 0}, ReadCase{"12abc", ",", ReadStatus::NotANumber, 0},
        ReadCase{"0x10", ",", ReadStatus::NotANumber, 0}, ReadCase{"inf", ",", ReadStatus::NotANumber, 0},
        ReadCase{"nan", ",", ReadStatus::NotANumber, 0}, ReadCase{"--1", ",", ReadStatus::NotANumber, 0},
        // Beyond single precision: the check guard's case, not a non-number.
        ReadCase{"1e39", ",", ReadStatus::OutOfRange, 0}, ReadCase{"-1e39", ",", ReadStatus::OutOfRange, 0},
        // 2^128 - 2^103 overflows on rounding; the largest float does not.
        ReadCase{"3,4028236e38", ",", ReadStatus::OutOfRange, 0},
        ReadCase{"3,4028234e38", ",", ReadStatus::Ok, 3.4028234663852886e38},
        // Beyond the extended range: not a number.
        ReadCase{"1e5000", ",", ReadStatus::NotANumber, 0}, ReadCase{"-1e5000", ",", ReadStatus::NotANumber, 0},
        ReadCase{"1e-50", ",", ReadStatus::Ok, 0},
        ReadCase{"1000,0001", ",", ReadStatus::Ok, 1000.0001220703125},
        ReadCase{"0,02", ",", ReadStatus::Ok, 0.019999999552965164},
        // Underflow below the extended range is a zero, with its sign.
        ReadCase{"1e-5000", ",", ReadStatus::Ok, 0}, ReadCase{"-0,001e-4990", ",", ReadStatus::Ok, -0.0},
        ReadCase{"0,000001e5000", ",", ReadStatus::NotANumber, 0},
        ReadCase{"1e99999999999999999999", ",", ReadStatus::NotANumber, 0}),
    [](const ::testing::TestParamInfo<ReadCase>& c) {
      // Test names must be unique within a suite. The same text occurs with both separators, so
      // the separator has to be part of the name.
      return test::NameOfText(c.param.text) + "_sep" + test::NameOfText(c.param.sep);
    });

struct RoundCase {
  float x;
  int n;
  double expected;
};

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, Rounds) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(static_cast<double>(RoundToDecimals(c.x, c.n)), c.expected) << c.x << " to " << c.n;
}

// A half goes upwards here: 2.5 gives 3 and -2.5 gives -2. FormatFixed differs, its own table
// takes -2.5 to -3. Expected values such as 25.9f are float literals widened to double, because
// the result is the float nearest to 25.9 and not the double 25.9.
INSTANTIATE_TEST_SUITE_P(HalfAwayFromZero, RoundTest,
                         ::testing::Values(RoundCase{25.925928f, 1, static_cast<double>(25.9f)},
                                           RoundCase{925.926f, 0, 926.0}, RoundCase{2.45f, 1, static_cast<double>(2.5f)},
                                           RoundCase{2.5f, 0, 3.0}, RoundCase{-2.5f, 0, -2.0},
                                           RoundCase{0.0137f, 2, static_cast<double>(0.01f)},
                                           RoundCase{0.016f, 2, static_cast<double>(0.02f)},
                                           RoundCase{-0.06f, 1, static_cast<double>(-0.1f)}),
                         [](const ::testing::TestParamInfo<RoundCase>& c) {
                           return test::NameOfFloat(c.param.x) + "_to_" + std::to_string(c.param.n);
                         });

struct FormatCase {
  float x;
  int n;
  const char* sep;
  const char* text;
};

class FormatFixedTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTest, Formats) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatFixed(c.x, c.n, c.sep), c.text);
}

// At most 10 significant digits are shown. 123456792 has nine integer digits, so one decimal is
// real and the second is a padding zero. 1.0e11f is really 99999997952, which has 11 integer
// digits and becomes 9,999999795E+10, while 9999998976 has ten and stays in fixed notation.
INSTANTIATE_TEST_SUITE_P(
    FixedDecimals, FormatFixedTest,
    ::testing::Values(FormatCase{25.9f, 1, ",", "25,9"}, FormatCase{25.9f, 1, ".", "25.9"},
                      FormatCase{926.0f, 0, ",", "926"}, FormatCase{20.0f, 2, ",", "20,00"},
                      FormatCase{0.1f, 2, ",", "0,10"}, FormatCase{-4.5f, 2, ",", "-4,50"},
                      FormatCase{0.0f, 1, ",", "0,0"}, FormatCase{624220.0f, 0, ",", "624220"},
                      // The 11th significant digit is rounded half away from zero.
                      FormatCase{1234567.625f, 2, ",", "1234567,63"},
                      FormatCase{123456792.0f, 2, ",", "123456792,00"},
                      FormatCase{1234567936.0f, 1, ",", "1234567936,0"},
                      // An integer part over 10 digits goes to general notation.
                      FormatCase{1.0e11f, 0, ",", "9,999999795E+10"},
                      FormatCase{-1.5e12f, 1, ",", "-1,500000027E+12"},
                      FormatCase{1.0e20f, 2, ".", "1.00000002E+20"}, FormatCase{1.0e10f, 0, ",", "1E+10"},
                      FormatCase{9999998976.0f, 0, ",", "9999998976"},
                      // Exact halves go away from zero; a rounded zero has no sign.
                      FormatCase{0.125f, 2, ",", "0,13"}, FormatCase{-0.125f, 2, ",", "-0,13"},
                      FormatCase{2.5f, 0, ",", "3"}, FormatCase{-2.5f, 0, ",", "-3"},
                      FormatCase{-0.001f, 2, ",", "0,00"}, FormatCase{-0.0f, 0, ",", "0"},
                      FormatCase{1.0e-45f, 2, ",", "0,00"}),
    [](const ::testing::TestParamInfo<FormatCase>& c) {
      // 25.9 occurs twice with one decimal, so without the separator two cases would get the same
      // name.
      return test::NameOfFloat(c.param.x) + "_" + std::to_string(c.param.n) + "_decimals_sep" +
             test::NameOfText(c.param.sep);
    });

TEST(FormatFixedTest, RefusesDecimalsOutsideZeroToTwo) {
  // -1 and 3 are the nearest values outside the accepted 0 to 2, so both edges of the range are
  // covered.
  EXPECT_THROW(FormatFixed(1.0f, -1, ","), std::invalid_argument);
  EXPECT_THROW(FormatFixed(1.0f, 3, ","), std::invalid_argument);
}

// Oracles for the two conversions, valid only in the "C" locale: glibc's
// printf writes the exact decimal expansion of a double, and strtold_l reads
// a text correctly rounded to extended precision.
locale_t CLocale() {
  // Created on the first call and shared by later ones. It is kept for the whole run because
  // uselocale and strtold_l need a live locale object.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Fixed-point text by the exact expansion: the digit after the last kept
// decimal decides, halves away from zero.
std::string ExactFixed(float x, int decimals, const std::string& sep) {
  // uselocale switches just the calling thread and returns the locale that was active, which is
  // put back right after printing. Without the switch a locale with a decimal comma would break
  // the search for the point below.
  const locale_t previous = uselocale(CLocale());
  char buf[512];
  // The smallest float step, 2^-149, has 149 decimals, so 160 decimals hold any float exactly and
  // printf itself rounds nothing. The longest text is 39 + 1 + 160 characters, which fits the
  // buffer. The sign is dropped here and decided again at the end.
  std::snprintf(buf, sizeof buf, "%.160f", std::fabs(static_cast<double>(x)));
  uselocale(previous);
  std::string all = buf;
  const size_t dot = all.find('.');
  std::string intPart = all.substr(0, dot), frac = all.substr(dot + 1);
  // The integer digits count towards the limit of 10 significant digits: 123456792 with two
  // decimals keeps min(2, 10 - 9) = 1. The integer part must have at most 10 digits, or keep turns
  // negative; the calling test filters for that.
  const int keep = std::min<int>(decimals, 10 - static_cast<int>(intPart.size()));
  std::string digits = intPart + frac.substr(0, static_cast<size_t>(keep));
  // Since the expansion is exact, the first dropped digit alone decides: 5 or more means at least
  // a half. The digits are unsigned, so rounding up is rounding away from zero.
  if (frac[static_cast<size_t>(keep)] >= '5') {
    // Carries through trailing nines. For 9.999 with two decimals the digits 999 become 000, k
    // runs to -1 and a leading 1 gives 1000.
    int k = static_cast<int>(digits.size()) - 1;
    while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
    if (k >= 0) digits[static_cast<size_t>(k)]++;
    else digits.insert(digits.begin(), '1');
  }
  // Measured after the carry, which may have added an integer digit: 1000 with two decimals kept
  // splits into 10 and 00.
  const size_t intLen = digits.size() - static_cast<size_t>(keep);
  // The sign depends on the rounded digits, so -0.001 with two decimals gives 0,00 without a
  // minus.
  std::string out = (x < 0 && digits.find_first_not_of('0') != std::string::npos) ? "-" : "";
  out += digits.substr(0, intLen);
  if (decimals > 0) out += sep + digits.substr(intLen) + std::string(static_cast<size_t>(decimals - keep), '0');
  return out;
}

TEST(FormatFixedTest, MatchesTheExactExpansionOfRandomFloats) {
  std::mt19937 gen(20261215);
  // Drawing bit patterns up to the largest finite float spreads the cases over all exponents and
  // excludes infinity and NaN.
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFFu);
  std::uniform_int_distribution<int> decimals(0, 2);
  // Divided by 200 this gives steps of 0.005 from -500 to 500, so odd draws land next to a half of
  // the second decimal, such as 201 / 200 = 1.005.
  std::uniform_int_distribution<int> hundredths(-100000, 100000);
  for (int i = 0; i < 200000; ++i) {
    // Half the cases are arbitrary floats, half lie near values with two
    // decimals, where the halves are.
    float x = i % 2 ? std::bit_cast<float>(bits(gen)) : static_cast<float>(hundredths(gen)) / 200.0f;
    // The drawn bit patterns have no sign bit, so every second one of them is negated here.
    if (i % 4 == 1) x = -x;
    // From 1e10 on FormatFixed uses general notation, which ExactFixed does not produce.
    if (!(std::fabs(x) < 1e10f)) continue;
    const int n = decimals(gen);
    // The bit pattern is printed because a decimal print of the float may not identify it.
    ASSERT_EQ(FormatFixed(x, n, ","), ExactFixed(x, n, ",")) << std::bit_cast<std::uint32_t>(x) << " to " << n;
  }
}

// What ReadFieldValue must give for a text with a point: strtold in "C",
// then single precision. The oracle only where strtold reads the x87 format.
bool StrtoldIsX87() { return std::numeric_limits<long double>::digits == 64; }

ReadResult OracleRead(const std::string& pointText) {
  // strtold sets errno on an error but does not clear it on success, so an old ERANGE would be
  // misread.
  errno = 0;
  const long double v = strtold_l(pointText.c_str(), nullptr, CLocale());
  // ERANGE is also reported for underflow. The test for infinity singles out overflow, and a tiny
  // result goes on to become a signed zero.
  if (errno == ERANGE && std::isinf(v)) return {ReadStatus::NotANumber, 0.0f};
  constexpr long double kLeastOverflowingFloat = 0x1.ffffffp+127;  // 2^128 − 2^103
  // This bound lies midway between the largest float and 2^128, and ties go to the even neighbour,
  // which is upwards here. Hence equality already overflows. Testing before the cast also keeps
  // out values the float cannot hold.
  if (std::fabs(v) >= kLeastOverflowingFloat) return {ReadStatus::OutOfRange, 0.0f};
  return {ReadStatus::Ok, static_cast<float>(v)};
}

std::string WithComma(std::string s) {
  if (auto p = s.find('.'); p != std::string::npos) s[p] = ',';
  return s;
}

void ExpectReadsLikeStrtold(const std::string& pointText) {
  const ReadResult expected = OracleRead(pointText);
  const ReadResult got = ReadFieldValue(WithComma(pointText), ",");
  // A failed ASSERT leaves just this helper, so the calling loops have to ask HasFatalFailure
  // themselves.
  ASSERT_EQ(got.status, expected.status) << pointText;
  // Comparing bits tells -0.0 from 0.0, which == would not. It also requires a value of +0
  // whenever the read fails.
  ASSERT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(expected.value)) << pointText;
}

TEST(ReadFieldValueTest, MatchesStrtoldOnRandomTexts) {
  if (!StrtoldIsX87()) GTEST_SKIP() << "strtold does not read the x87 format here";
  std::mt19937 gen(4932);
  std::uniform_int_distribution<int> digit(0, 9), length(1, 30), coin(0, 9);
  // The small exponents cross the limits of single precision, the huge ones those of the extended
  // range, near 1e4932 and 1e-4951.
  std::uniform_int_distribution<int> smallExp(-60, 60), hugeExp(-5100, 5100);
  for (int i = 0; i < 100000; ++i) {
    std::string t;
    if (coin(gen) < 3) t += coin(gen) < 5 ? '-' : '+';
    const int len = length(gen);
    // -1 means no point, 0 a leading point such as .5, and len a trailing one such as 5. which is
    // added after the loop.
    std::uniform_int_distribution<int> point(-1, len);
    const int at = point(gen);
    for (int k = 0; k < len; ++k) {
      if (k == at) t += '.';
      t += static_cast<char>('0' + digit(gen));
    }
    if (at == len) t += '.';
    if (coin(gen) < 5) t += "e" + std::to_string(coin(gen) < 7 ? smallExp(gen) : hugeExp(gen));
    ExpectReadsLikeStrtold(t);
    if (HasFatalFailure()) return;
  }
}

// Texts next to the midpoints between neighbouring floats, where rounding
// twice (to extended, then to single) must give what it gives in strtold.
TEST(ReadFieldValueTest, MatchesStrtoldNearHalfwayPoints) {
  if (!StrtoldIsX87()) GTEST_SKIP() << "strtold does not read the x87 format here";
  std::mt19937 gen(38);
  // Stops one short of the largest float, so that the next float up is still finite.
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFEu);
  std::uniform_int_distribution<int> digits(9, 28), nudge(-2, 2);
  const locale_t previous = uselocale(CLocale());
  for (int i = 0; i < 50000; ++i) {
    const float f = std::bit_cast<float>(bits(gen));
    // The midpoint needs one bit more than a float, so it is exact in extended precision.
    const long double mid = (static_cast<long double>(f) + std::nextafter(f, std::numeric_limits<float>::infinity())) / 2;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*Le", digits(gen), mid);
    std::string t = buf;
    const size_t e = t.find('e');
    char& last = t[e - 1];
    // Shifts the last digit by -2 to 2 modulo 10 without a carry, so 9 plus 2 becomes 1. This puts
    // texts on both sides of the midpoint, and a nudge of 0 leaves the printed digits as they are.
    last = static_cast<char>('0' + (last - '0' + 10 + nudge(gen)) % 10);
    // The "C" locale is needed for snprintf alone; the reader is exercised under the locale the
    // test started with.
    uselocale(previous);
    ExpectReadsLikeStrtold(t);
    // Leaves the loop with the starting locale already active. After a full run "C" is active
    // instead, and the call behind the loop restores it.
    if (HasFatalFailure()) break;
    uselocale(CLocale());
  }
  uselocale(previous);
}

TEST(FormatPowerTest, SmallPowersShowText) {
  // FormatPower gets values already rounded to two decimals: 0.0017 arrives as 0 and 0.0137 as
  // 0.01, and both show the text. 0.016 arrives as 0.02, the first step shown as a number.
  EXPECT_EQ(FormatPower(RoundToDecimals(0.0017f, 2), ","), "менее 1 мВт");
  EXPECT_EQ(FormatPower(RoundToDecimals(0.0137f, 2), ","), "менее 1 мВт");  // rounds to 0.01
  EXPECT_EQ(FormatPower(RoundToDecimals(0.016f, 2), ","), "0,02");
  EXPECT_EQ(FormatPower(RoundToDecimals(5.647f, 2), "."), "5.65");
}

}  // namespace
}  // namespace velmora
