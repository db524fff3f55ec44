// One-cascade stabilizer: worked examples digit for digit, the computed-value
// checks, and every input check failing exactly at its place.
#include <gtest/gtest.h>

#include "calc/one_cascade.h"
#include "calc_harness.h"
#include "numbers/messages.h"

namespace velmora {
namespace {

using test::Patched;
using test::RunCommand;
using test::Texts;
using test::WithSeparator;
using test::CheckCase;
using test::ExampleCase;
using test::FailureCase;
using test::Labels;

// The one-cascade example data set.
const Texts kExample = {{1, "10"},  {2, "0"},   {3, "10"},  {4, "15"},   {5, "10"},    {6, "3"},   {7, "20"},
                        {13, "-10"}, {22, "40"}, {14, "60"}, {19, "0"}, {17, "0.08"}, {10, "12"}};

// Each worked example runs once with a comma and once with a point, paired by Combine.
class OneCascadeExampleTest : public ::testing::TestWithParam<std::tuple<ExampleCase, std::string>> {};

TEST_P(OneCascadeExampleTest, LabelsDigitForDigit) {
  const auto& [c, sep] = GetParam();
  // The same field numbers serve both directions; with inputGiven set, field 1 holds the input
  // voltage and the load voltage becomes a result.
  const CalculationCommand& cmd = c.inputGiven ? OneCascadeUinCommand() : OneCascadeUoutCommand();
  // The patch goes in before the separator is converted, so the examples can write their inputs
  // with a point for both runs.
  test::ExpectLabels(RunCommand(cmd, WithSeparator(Patched(kExample, c.texts), sep), sep), c.labels, sep, 10);
}

// The first example can be traced by hand. The current margin is 20 + 0 - (3 + 10) = 7 mA and the
// divisor 0.85·20 - 1.10·13 = 2.7, so L1 = 7·10/2.7 = 25,9 V and L2 = 0.25·25.93·1000/7 = 926 Ω.
// InputGivenBack feeds 25.925928 into the other direction and gets 10,0 V back, with the other
// labels unchanged.
const ExampleCase kExamples[] = {
    {"Example", false, {},
     {{"L1", "25,9"}, {"L2", "926"}, {"L4", "0,38"}, {"L6", "9,87"}, {"L7", "10,19"},
      {"L8", "20,1"}, {"L9", "0,68"}, {"L10", "17,2"}, {"L11", "22,4"}, {"L12", "30"}}},
    // -2.5 % is cut to -2 %.
    {"NegativeCoefficient", false, {{19, "-0.05"}},
     {{"L1", "25,9"}, {"L2", "926"}, {"L4", "0,38"}, {"L6", "9,67"}, {"L7", "10,19"},
      {"L8", "20,4"}, {"L9", "0,69"}, {"L10", "16,7"}, {"L11", "22,4"}, {"L12", "30"}}},
    {"SmallPowers", false,
     {{1, "1"}, {2, "0"}, {3, "0.5"}, {4, "10"}, {5, "10"}, {6, "1"}, {7, "2"}, {13, "20"}, {22, "25"},
      {14, "30"}, {19, "0"}, {17, "0"}, {10, "5"}},
     {{"L1", "3,3"}, {"L2", "1333"}, {"L4", "менее 1 мВт"}, {"L9", "менее 1 мВт"}, {"L12", "80"}}},
    {"InputGiven26", true, {{1, "26"}},
     {{"L1", "10,0"}, {"L2", "929"}, {"L4", "0,38"}, {"L6", "9,90"}, {"L7", "10,22"},
      {"L8", "20,1"}, {"L9", "0,68"}, {"L10", "17,2"}, {"L11", "22,4"}, {"L12", "30"}}},
    {"InputGivenBack", true, {{1, "25.925928"}},
     {{"L1", "10,0"}, {"L2", "926"}, {"L4", "0,38"}, {"L6", "9,87"}, {"L7", "10,19"},
      {"L8", "20,1"}, {"L9", "0,68"}, {"L10", "17,2"}, {"L11", "22,4"}, {"L12", "30"}}},
    {"InputGiven12", true, {{1, "12"}},
     {{"L1", "4,6"}, {"L2", "429"}, {"L4", "0,18"}, {"L6", "4,50"}, {"L7", "4,76"},
      {"L8", "20,3"}, {"L9", "0,32"}, {"L10", "16,8"}, {"L11", "22,4"}, {"L12", "14"}}},
};

INSTANTIATE_TEST_SUITE_P(Worked, OneCascadeExampleTest,
                         ::testing::Combine(::testing::ValuesIn(kExamples), ::testing::Values(",", ".")),
                         test::ExampleName);

class OneCascadeFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(OneCascadeFailureTest, StopsWithItsMessage) {
  const FailureCase& c = GetParam();
  const CalculationCommand& cmd = c.inputGiven ? OneCascadeUinCommand() : OneCascadeUoutCommand();
  test::Run run = RunCommand(cmd, WithSeparator(Patched(kExample, c.texts), ","));
  EXPECT_EQ(run.failure, c.failure);
  // A failure must leave no partial results behind.
  EXPECT_TRUE(run.labels.empty());
}

// ZeroBalance makes the current margin 5 + 10 - (5 + 10) = 0, which leaves nothing to divide by.
// In BigCurrent the divisor is 0.5·20 - 1.5·13 = -9.5. OutOfRangeFirst also has a bad field 2,
// which must not be reported because the first failure ends the run. 1e-50 reads as zero and so
// meets the zero check, while 1e5000 counts as text that is not a number.
INSTANTIATE_TEST_SUITE_P(
    Computed, OneCascadeFailureTest,
    ::testing::Values(
        FailureCase{"ZeroBalance", false, {{4, "0"}, {5, "0"}, {6, "5"}, {7, "5"}, {2, "10"}}, "GEN.CALCFAIL"},
        FailureCase{"ZeroBalanceInputGiven", true, {{4, "0"}, {5, "0"}, {6, "5"}, {7, "5"}, {2, "10"}},
                    "GEN.CALCFAIL"},
        FailureCase{"BigCurrent", false, {{4, "50"}, {5, "50"}}, "ONE.BIG_CURRENT"},
        FailureCase{"KBelow1", false, {{10, "500"}}, "ONE.K_BELOW_1"},
        FailureCase{"ConstantLoad", false, {{2, "10"}}, "ONE.IIN_LT_SUM_MAX"},
        FailureCase{"InputHalfVolt", true, {{1, "0.5"}}, "ONE.K_BELOW_1"},
        FailureCase{"OutOfRangeFirst", false, {{1, "1e39"}, {2, "x"}}, "GEN.CHECKFAIL"},
        FailureCase{"OutOfRangeLater", false, {{10, "-1e39"}}, "GEN.CHECKFAIL"},
        FailureCase{"TinyIsZero", false, {{10, "1e-50"}}, "RD1.ZERO"},
        FailureCase{"HugeExponentIsNonNumeric", false, {{1, "1e5000"}}, "UOUT.NONNUM"}),
    [](const auto& info) { return std::string(info.param.name); });

// The temperature share of 0.02 %/°C over 50 °C: the float 0.02 lies below
// 0.02, the product is 0.99999998 % and is cut to 0, so the result equals
// that of a zero coefficient.
TEST(OneCascadeTest, ShareJustBelowOnePercentIsNone) {
  // The patch repeats the example's temperatures because the case depends on their distance: 40 -
  // (-10) = 50 °C.
  Texts a = Patched(WithSeparator(kExample, ","), {{19, "-0,02"}, {13, "-10"}, {22, "40"}});
  Texts b = Patched(WithSeparator(kExample, ","), {{19, "0"}});
  // The whole label sets are compared, so the tiny coefficient may not show in any result.
  EXPECT_EQ(RunCommand(OneCascadeUoutCommand(), a).labels, RunCommand(OneCascadeUoutCommand(), b).labels);
  EXPECT_EQ(TemperatureShare(-0.02f, 50), 0.0L);
  // 0.08 %/°C over 20 °C is 1.6 %, cut to 1 %. The share is the float 0.01 widened, which differs
  // from the long double 0.01.
  EXPECT_EQ(TemperatureShare(0.08f, 20), static_cast<long double>(0.01f));
}

// Кстаб.ном of exactly 1 fails. With fall and rise of 25 %, Iн 1 mA and
// Iст 2 to 8 mA every quantity is exact: Uвх.ном = 2·Uн.ном = 6 V and
// Rг = 500 Ω, so rд = 250 Ω gives exactly 1, in both directions.
TEST(OneCascadeTest, FactorOfExactlyOneFails) {
  // 25 % is 0.25, exact in binary. The margin is 8 + 1 - (2 + 1) = 6 mA and the divisor 0.75·9 -
  // 1.25·3 = 3, so 3 V at the load gives 6·3/3 = 6 V at the input and 0.5·6·1000/6 = 500 Ω.
  const Texts base = Patched(WithSeparator(kExample, ","),
                             {{2, "1"}, {3, "1"}, {4, "25"}, {5, "25"}, {6, "2"}, {7, "8"}, {19, "0"}, {17, "0"}});
  EXPECT_EQ(RunCommand(OneCascadeUoutCommand(), Patched(base, {{1, "3"}, {10, "250"}})).failure, "ONE.K_BELOW_1");
  EXPECT_EQ(RunCommand(OneCascadeUinCommand(), Patched(base, {{1, "6"}, {10, "250"}})).failure, "ONE.K_BELOW_1");
  // 249,5 Ω gives 250/249.5, about 1.002, just over the limit. The test rules out this one message
  // and makes no claim about the checks that follow.
  EXPECT_NE(RunCommand(OneCascadeUoutCommand(), Patched(base, {{1, "3"}, {10, "249,5"}})).failure, "ONE.K_BELOW_1");
}

// The flag selects the direction, so the whole table runs against both commands.
class OneCascadeInputCheckTest : public ::testing::TestWithParam<std::tuple<bool, CheckCase>> {};

// Each case fails at exactly one row; the log of reads proves that no field
// after the failing check is read.
TEST_P(OneCascadeInputCheckTest, FailsExactlyThere) {
  const auto& [inputGiven, c] = GetParam();
  const CalculationCommand& cmd = inputGiven ? OneCascadeUinCommand() : OneCascadeUoutCommand();
  // Here the patch is applied after the separator conversion, unlike in the worked examples. Its
  // texts reach the reader unchanged, which rows such as "1.5" and "0.0" need in order to fail as
  // non-numbers under a comma.
  test::ExpectStopsExactlyAt(cmd, Patched(WithSeparator(kExample, ","), c.patch), 
                             inputGiven ? test::InputGivenId(c.message, c.row, ".a") : c.message, c.row);
}

// The first number is the position of the check in the plan. A patch must pass all checks before
// that position: row 37 lowers all three temperatures, so that a negative maximum is the first
// thing wrong. Range rows sit just past their limit where they can, as 1000,0001 does, which is
// stored as about 1000.00012. In row 32 the text ends in the letter O, not a zero.
const CheckCase kChecks[] = {
    {1, {{1, "abc"}}, "UOUT.NONNUM"},          {2, {{1, "1000,0001"}}, "UOUT.BIG1000V"},
    {3, {{1, "-1"}}, "UOUT.NEG"},              {4, {{1, "0"}}, "UOUT.ZERO"},
    {5, {{1, "0,4"}}, "UOUT.LOW05V"},          {6, {{2, "x"}}, "ILMIN.NONNUM"},
    {7, {{2, "10000,5"}}, "ILMIN.BIG10A"},     {8, {{2, "-0,1"}}, "ILMIN.NEG"},
    {9, {{3, ""}}, "ILMAX.NONNUM"},            {10, {{3, "15001"}}, "ILMAX.BIG15A"},
    {11, {{3, "-5"}}, "ILMAX.NEG"},            {12, {{3, "0"}}, "ILMAX.ZERO"},
    {13, {{2, "20"}, {3, "10"}}, "ILMAX.LESS_ILMIN"},
    {14, {{4, "1.5"}}, "DROP.NONNUM"},         {15, {{4, "100,5"}}, "DROP.BIG100PCT"},
    {16, {{4, "-1"}}, "DROP.NEG"},             {17, {{5, "1 0"}}, "RISE.NONNUM"},
    {18, {{5, "101"}}, "RISE.BIG100PCT"},      {19, {{5, "-0,5"}}, "RISE.NEG"},
    {20, {{6, "3a"}}, "IZ1MIN.NONNUM"},        {21, {{6, "10001"}}, "IZ1MIN.BIG10A"},
    {22, {{6, "-3"}}, "IZ1MIN.NEG"},           {23, {{6, "0"}}, "IZ1MIN.ZERO"},
    {24, {{7, "?"}}, "IZ1MAX.NONNUM"},         {25, {{7, "15000,01"}}, "IZ1MAX.BIG15A"},
    {26, {{7, "-20"}}, "IZ1MAX.NEG"},          {27, {{7, "0"}}, "IZ1MAX.ZERO"},
    {28, {{6, "20"}, {7, "3"}}, "IZ1MAX.LESS_IZ1MIN"},
    {29, {{13, "-"}}, "T1MIN.NONNUM"},         {30, {{13, "-121"}}, "T1MIN.SMALLM120C"},
    {31, {{13, "81"}}, "T1MIN.BIG80C"},        {32, {{22, "4O"}}, "T1NOM.NONNUM"},
    {33, {{22, "101"}}, "T1NOM.BIG100C"},      {34, {{22, "-31"}}, "T1NOM.SMALLM30C"},
    {35, {{14, "e5"}}, "T1MAX.NONNUM"},        {36, {{14, "201"}}, "T1MAX.BIG200C"},
    {37, {{13, "-20"}, {22, "-10"}, {14, "-5"}}, "T1MAX.NEG"},
    {38, {{13, "10"}, {22, "40"}, {14, "5"}}, "T1MAX.LESS_T1MIN"},
    {39, {{13, "10"}, {22, "10"}, {14, "10"}}, "T1MAX.EQUAL_T1MIN"},
    {40, {{13, "45"}, {22, "40"}, {14, "60"}}, "T1NOM.LESS_T1MIN"},
    {41, {{22, "70"}, {14, "60"}}, "T1MAX.LESS_T1NOM"},
    {42, {{19, "0.0"}}, "TC1MIN.NONNUM"},      {43, {{19, "-5,01"}}, "TC1MIN.SMALLM5PCTC"},
    {44, {{19, "0,01"}}, "TC1MIN.POS"},        {45, {{17, "0,08%"}}, "TC1MAX.NONNUM"},
    {46, {{17, "5,5"}}, "TC1MAX.BIG5PCTC"},    {47, {{17, "-0,1"}}, "TC1MAX.NEG"},
    {48, {{10, "12 Ом"}}, "RD1.NONNUM"},       {49, {{10, "10001"}}, "RD1.BIG10KOHM"},
    {50, {{10, "-12"}}, "RD1.NEG"},            {51, {{10, "0"}}, "RD1.ZERO"},
};

INSTANTIATE_TEST_SUITE_P(Table, OneCascadeInputCheckTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kChecks)),
                         test::CheckName);

TEST(OneCascadeInputCheckTest, PlanHasTheFiftyOneRowsInOrder) {
  auto rowsOf = [](const CheckPlan& p) {
    std::vector<std::string_view> ids;
    for (const CheckStep& s : p) ids.push_back(s.message);
    return ids;
  };
  // The expected order comes from kChecks itself, so adding, dropping or moving a check in the
  // plan means changing the table and its row numbers as well.
  std::vector<std::string_view> expected;
  for (const CheckCase& c : kChecks) expected.push_back(c.message);
  EXPECT_EQ(rowsOf(CheckPlanOf(CalculationKind::OneCascadeUout)), expected);
}

TEST(OneCascadeInputCheckTest, LimitsAreInclusive) {
  // An empty failure means that 0,5 V passed its check and the whole calculation finished.
  EXPECT_EQ(RunCommand(OneCascadeUoutCommand(), Patched(WithSeparator(kExample, ","), {{1, "0,5"}})).failure, "");
  // 1000 V might still be stopped by a computed-value check. A bad rд, which is read last, ends
  // the run earlier and proves that all fields before it were accepted.
  EXPECT_EQ(RunCommand(OneCascadeUoutCommand(), Patched(WithSeparator(kExample, ","), {{1, "1000"}, {10, "x"}})).failure,
            "RD1.NONNUM");
}

}  // namespace
}  // namespace velmora
