// Number rules: the field grammar, single-precision storage, rounding,
// fixed-point texts and the small-power text.
#include <gtest/gtest.h>

#include <cmath>

#include "numbers/extended.h"
#include "numbers/numbers.h"

namespace velmora {
namespace {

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
  if (c.status == ReadStatus::Ok) {
    EXPECT_EQ(static_cast<double>(r.value), c.value) << "text '" << c.text << "'";
  }
}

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
        ReadCase{"0,02", ",", ReadStatus::Ok, 0.019999999552965164}));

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

INSTANTIATE_TEST_SUITE_P(HalfAwayFromZero, RoundTest,
                         ::testing::Values(RoundCase{25.925928f, 1, static_cast<double>(25.9f)},
                                           RoundCase{925.926f, 0, 926.0}, RoundCase{2.45f, 1, static_cast<double>(2.5f)},
                                           RoundCase{2.5f, 0, 3.0}, RoundCase{-2.5f, 0, -2.0},
                                           RoundCase{0.0137f, 2, static_cast<double>(0.01f)},
                                           RoundCase{0.016f, 2, static_cast<double>(0.02f)},
                                           RoundCase{-0.06f, 1, static_cast<double>(-0.1f)}));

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
                      FormatCase{-1.5e12f, 1, ",", "-1,500000027E+12"}));

TEST(FormatPowerTest, SmallPowersShowText) {
  EXPECT_EQ(FormatPower(RoundToDecimals(0.0017f, 2), ","), "менее 1 мВт");
  EXPECT_EQ(FormatPower(RoundToDecimals(0.0137f, 2), ","), "менее 1 мВт");  // rounds to 0.01
  EXPECT_EQ(FormatPower(RoundToDecimals(0.016f, 2), ","), "0,02");
  EXPECT_EQ(FormatPower(RoundToDecimals(5.647f, 2), "."), "5.65");
}

TEST(ArithmeticGuardTest, FaultsAreRaisedNotPassedOn) {
  EXPECT_THROW(Div(1, 0), ArithmeticFault);
  EXPECT_THROW(Div(0, 0), ArithmeticFault);
  EXPECT_THROW(Store(1e39L), ArithmeticFault);
  EXPECT_THROW(Store(-kFloatOverflow), ArithmeticFault);
  EXPECT_NO_THROW(Store(3.4028234e38L));
  EXPECT_EQ(Store(1e-50L), 0.0L);  // underflow is not a fault
}

}  // namespace
}  // namespace velmora
