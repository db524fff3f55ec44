// Axis ticks fall on round numbers: 1, 2 or 5 × 10^n, inside the range, at
// most as many as asked for, with the decimals that show them.
#include <gtest/gtest.h>

#include <cmath>

#include "design/ticks.h"

namespace velmora::design {
namespace {

// lo, hi and maxCount go into RoundTicks and the other four are what it must return. A row can be
// checked by hand: 22 to 29.8 with at most 6 ticks rules out a step of 1, which needs eight, and a
// step of 2 leaves 22, 24, 26 and 28.
struct TickCase {
  const char* name;
  double lo, hi;
  int maxCount;
  double first, step;
  int count, decimals;
};

class RoundTicksTable : public testing::TestWithParam<TickCase> {};

TEST_P(RoundTicksTable, StepFirstCountDecimals) {
  const TickCase& c = GetParam();
  const Ticks t = RoundTicks(c.lo, c.hi, c.maxCount);
  EXPECT_DOUBLE_EQ(t.step, c.step);
  EXPECT_DOUBLE_EQ(t.first, c.first);
  EXPECT_EQ(t.count, c.count);
  EXPECT_EQ(t.decimals, c.decimals);
  // EXPECT_DOUBLE_EQ takes -0.0 and 0 as equal, so the sign bit needs its own test; a first tick
  // of negative zero could be shown with a minus sign.
  EXPECT_FALSE(std::signbit(t.first) && t.first == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, RoundTicksTable,
    testing::Values(TickCase{"ZeroToTen", 0, 10, 6, 0, 2, 6, 0},
                    TickCase{"InputVoltageRange", 22.0, 29.8, 6, 22, 2, 4, 0},
                    TickCase{"TenthsOfAMilliampere", 0.13, 0.87, 6, 0.2, 0.2, 4, 1},
                    TickCase{"TemperatureAcrossZero", -10, 60, 8, -10, 10, 8, 0},
                    TickCase{"NegativeStartsOnAMultiple", -0.7, 0.7, 5, -0.5, 0.5, 3, 1},
                    TickCase{"KilovoltsFiveStep", 0, 2300, 6, 0, 500, 5, 0},
                    TickCase{"EndsOnTicksDespiteRounding", 0.1, 0.7, 7, 0.1, 0.1, 7, 1},
                    TickCase{"MilliVoltSpan", 9.991, 10.009, 5, 9.995, 0.005, 3, 3},
                    TickCase{"NoWidth", 5, 5, 6, 4, 0.5, 5, 1}),
    [](const testing::TestParamInfo<TickCase>& i) { return std::string(i.param.name); });

TEST(RoundedOutTest, EndsOnWholeStepsAroundTheData) {
  const Range r = RoundedOut(3.2, 18.7, 7);
  // A step of 2 would take ten ticks, 2 to 20, against a limit of 7; a step of 5 takes five, 0 to
  // 20.
  EXPECT_DOUBLE_EQ(r.lo, 0);
  EXPECT_DOUBLE_EQ(r.hi, 20);
  const Range n = RoundedOut(-0.04, 0.93, 6);
  EXPECT_DOUBLE_EQ(n.lo, -0.5);  // a step of 0,2 would need seven ticks
  EXPECT_DOUBLE_EQ(n.hi, 1);
}

}  // namespace
}  // namespace velmora::design
