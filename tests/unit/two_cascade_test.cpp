// Two-cascade stabilizer: worked examples digit for digit, the computed-value
// checks and their deliberate differences between the two directions, and
// every one of the 83 input checks failing exactly at its place.
#include <gtest/gtest.h>

#include "calc/two_cascade.h"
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

// The two-cascade example data set.
const Texts kExample = {{1, "20"},  {2, "0"},      {3, "10"},    {4, "15"},     {5, "10"},  {6, "3"},
                        {7, "20"},  {8, "3"},      {9, "20"},    {13, "-15"},   {22, "50"}, {14, "55"},
                        {15, "-15"}, {21, "45"},   {16, "50"},   {19, "-0.07"}, {17, "0.07"},
                        {20, "-0.095"}, {18, "0.05"}, {10, "12"}, {11, "12"}};

// Pairs an example with a decimal separator, as both the texts typed in and the labels expected
// depend on it.
class TwoCascadeExampleTest : public ::testing::TestWithParam<std::tuple<ExampleCase, std::string>> {};

TEST_P(TwoCascadeExampleTest, LabelsDigitForDigit) {
  const auto& [c, sep] = GetParam();
  const CalculationCommand& cmd = c.inputGiven ? TwoCascadeUinCommand() : TwoCascadeUoutCommand();
  // The rows hold only their differences from kExample, so an empty patch means the example set
  // itself. The patch goes on before WithSeparator, which lets rows write fractions with a point.
  test::ExpectLabels(RunCommand(cmd, WithSeparator(Patched(kExample, c.texts), sep), sep), c.labels, sep, 13);
}

// Checked by hand, the second cascade carries 10 + 3 = 13 to 0 + 20 = 20 mA, so Uст1.опт =
// 20·7/(0.85·20 - 1.1·13) = 51.9 V. The first adds its own 3 and 20 mA, giving 16 to 40 mA and Uвх
// = 51.85·24/(0.85·40 - 1.1·16) = 75.9 V. L3 is the second resistance of 1852 Ω less the 12 Ω of
// rд1. From an input of 20 V the same ratios give 5.27 V, shown as 5,3; feeding back the rounded
// 5.3 gives 20,1 and not 20,0.
const ExampleCase kExamples[] = {
    {"LoadVoltageGiven", false, {},
     {{"L1", "75,9"}, {"L23", "51,9"}, {"L2", "790"}, {"L3", "1840"}, {"L4", "1,26"}, {"L5", "0,59"},
      {"L6", "18,96"}, {"L7", "20,00"}, {"L8", "24,5"}, {"L9", "3,49"}, {"L10", "9,3"}, {"L11", "12,4"},
      {"L12", "2662"}}},
    {"InputVoltageGiven", true, {},
     {{"L1", "5,3"}, {"L23", "13,7"}, {"L2", "208"}, {"L3", "476"}, {"L4", "0,33"}, {"L5", "0,16"},
      {"L6", "4,96"}, {"L7", "5,28"}, {"L8", "24,9"}, {"L9", "0,93"}, {"L10", "9,0"}, {"L11", "12,2"},
      {"L12", "182"}}},
    // The two problems are inverse up to rounding.
    {"BackToTheInput", false, {{1, "5.3"}}, {{"L1", "20,1"}}},
};

// Three examples by two separators make six runs.
INSTANTIATE_TEST_SUITE_P(Worked, TwoCascadeExampleTest,
                         ::testing::Combine(::testing::ValuesIn(kExamples), ::testing::Values(",", ".")),
                         test::ExampleName);

// The texts of a FailureCase are patches to kExample here, so a row names only the fields that
// cause the stop.
class TwoCascadeFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TwoCascadeFailureTest, StopsWithItsMessage) {
  const FailureCase& c = GetParam();
  const CalculationCommand& cmd = c.inputGiven ? TwoCascadeUinCommand() : TwoCascadeUoutCommand();
  test::Run run = RunCommand(cmd, WithSeparator(Patched(kExample, c.texts), ","));
  EXPECT_EQ(run.failure, c.failure);
  // A stop at a computed value must leave no label filled, even though earlier quantities were
  // already worked out.
  EXPECT_TRUE(run.labels.empty());
}

// With fall and rise 0 and these currents D2 equals its numerator, so
// Uст1.опт equals Uн.ном; D1 rounds up when stored and Uвх.ном falls just
// below Uн.ном.
const Texts kD1RoundsUp = {{4, "0"},   {5, "0"},      {1, "24.25"}, {2, "9.4"},  {3, "31.2"},
                           {6, "21"},  {7, "31.2"},   {8, "9.7"},   {9, "43.1"}};
// Iн.макс stays at 10 from kExample, so the second cascade carries 10 + 7 = 17 mA at both ends and
// the first 17 + 5 = 22 mA. With no fall or rise, every difference is 0 and the ratios become 0/0.
const Texts kZeroBalance = {{4, "0"}, {5, "0"}, {6, "5"}, {7, "5"}, {8, "7"}, {9, "7"}, {2, "10"}};

// BigCurrent makes both divisors negative, 0.5·20 - 1.5·13 = -9.5 and 0.5·40 - 1.5·16 = -4. The
// signs cancel in Uвх.ном, which comes out positive, so looking at that voltage alone would not
// reveal the bad design. WideLoadRange has 33 mA at one end of the second cascade and 20 at the
// other, which puts the load voltage near 22 V, above Uст1 at about 14.9 V. Rd1TooBig lowers
// Iст1.макс to 4 to raise Rг1 to about 4630 Ω; otherwise 1300 Ω would push the first factor below
// 1.
INSTANTIATE_TEST_SUITE_P(
    Computed, TwoCascadeFailureTest,
    ::testing::Values(
        FailureCase{"D1RoundsUpOnStoring", false, kD1RoundsUp, "TWO.UL_NOT_BELOW_UIN"},
        FailureCase{"ZeroBalance", false, kZeroBalance, "GEN.CALCFAIL"},
        FailureCase{"ZeroBalanceInputGiven", true, kZeroBalance, "GEN.CALCFAIL"},
        FailureCase{"NoDeviationMeansNoRg1", false, {{4, "0"}, {5, "0"}}, "TWO.K1_BELOW_1"},
        FailureCase{"BigCurrent", false, {{4, "50"}, {5, "50"}}, "TWO.IZ1_TOO_BIG"},
        FailureCase{"BigCurrentInputGiven", true, {{4, "50"}, {5, "50"}}, "TWO.IZ1_TOO_BIG"},
        FailureCase{"InputHalfVolt", true, {{1, "0.5"}}, "TWO.K1_BELOW_1"},
        FailureCase{"WideLoadRange", true, {{3, "30"}, {7, "100"}}, "TWO.UL_NOT_BELOW_UZ1"},
        FailureCase{"Rd1TooBig", false, {{7, "4"}, {10, "1300"}}, "TWO.RD1_TOO_BIG"},
        FailureCase{"K2Below1", false, {{11, "3000"}}, "TWO.K2_BELOW_1"},
        FailureCase{"OutOfRange", false, {{9, "1e39"}, {10, "x"}}, "GEN.CHECKFAIL"}),
    [](const auto& info) { return std::string(info.param.name); });

// A share below one percent is none, and a negative coefficient gives a
// positive share.
TEST(TwoCascadeTest, TemperatureShares) {
  // The share is cut down to whole percents: 0.07·14 = 0.98 % gives 0, 0.07·65 = 4.55 % gives 4 %,
  // and 0.095·60 = 5.7 % gives 5 %.
  EXPECT_EQ(TemperatureShare(-0.07f, 14), 0.0L);
  // 0.04f widened to long double differs from 0.04L, so the expected value must start as a float
  // for an exact comparison to hold.
  EXPECT_EQ(TemperatureShare(-0.07f, 65), static_cast<long double>(0.04f));
  EXPECT_EQ(TemperatureShare(-0.095f, 60), static_cast<long double>(0.05f));
  EXPECT_EQ(TemperatureShare(0.05f, 5), 0.0L);
}

// With fall and rise of 25 % and these currents every quantity up to the
// stabilization factors is exact: Uст1.опт = 2·Uн.ном, Uвх.ном = 4·Uн.ном,
// Rг1 = 200·Uн.ном Ω and Rг2Σ = 500·Uн.ном/3 Ω.
const Texts kExactFactors = {{2, "1"}, {3, "1"},   {4, "25"},  {5, "25"}, {6, "2"},  {7, "6"}, {8, "2"},
                             {9, "8"}, {19, "0"}, {17, "0"}, {20, "0"}, {18, "0"}};

// Кстаб1.ном of exactly 1 (Uн.ном 1, rд1 100) passes when the load voltage is
// given, so the command goes on to a later check, and fails when the input
// voltage is given.
TEST(TwoCascadeTest, FirstFactorOfExactlyOne) {
  // Later patches win, so kExactFactors overrides the example and the last patch overrides both.
  // Zero coefficients remove the temperature shares. WithSeparator turns the example's points into
  // commas to match the patches.
  const Texts base = Patched(Patched(WithSeparator(kExample, ","), kExactFactors), {{10, "100"}, {11, "1"}});
  // The second cascade carries 3 to 9 mA and the first 5 to 15 mA, which gives Uст1 = 2 V, Uвх = 4
  // V and Rг1 = 200 Ω. The factor is 200/100·2/4 = 1. Stopping at a different message shows that
  // equality was let through.
  EXPECT_EQ(RunCommand(TwoCascadeUoutCommand(), Patched(base, {{1, "1"}})).failure, "TWO.IIN_NOT_BELOW_MAXSUM");
  // An input of 4 V describes the same design from the other side, so only the treatment of
  // equality differs between the two results.
  EXPECT_EQ(RunCommand(TwoCascadeUinCommand(), Patched(base, {{1, "4"}})).failure, "TWO.K1_BELOW_1");
  // A resistance of 100,01 Ω brings the factor to about 0.9999, so the load-given check does fire
  // just below 1.
  EXPECT_EQ(RunCommand(TwoCascadeUoutCommand(), Patched(base, {{1, "1"}, {10, "100,01"}})).failure,
            "TWO.K1_BELOW_1");
}

// Кстаб2.ном of exactly 1 (Uн.ном 3, rд1 100, so Rг2 = 400 Ω, and rд2 200)
// fails in both directions; a hair less resistance passes.
TEST(TwoCascadeTest, SecondFactorOfExactlyOne) {
  // Only rд1 is shared here: it is subtracted from the 500 Ω of the second cascade, leaving Rг2 =
  // 400 Ω. The factor is then 400/200·3/6 = 1, while the first factor is 3 and cannot stop the
  // run.
  const Texts base = Patched(Patched(WithSeparator(kExample, ","), kExactFactors), {{10, "100"}});
  EXPECT_EQ(RunCommand(TwoCascadeUoutCommand(), Patched(base, {{1, "3"}, {11, "200"}})).failure, "TWO.K2_BELOW_1");
  EXPECT_EQ(RunCommand(TwoCascadeUinCommand(), Patched(base, {{1, "12"}, {11, "200"}})).failure, "TWO.K2_BELOW_1");
  // With 199,5 Ω the second factor is about 1.0025, and the empty failure means that the run
  // passed every check to its end.
  EXPECT_EQ(RunCommand(TwoCascadeUoutCommand(), Patched(base, {{1, "3"}, {11, "199,5"}})).failure, "");
  EXPECT_EQ(RunCommand(TwoCascadeUinCommand(), Patched(base, {{1, "12"}, {11, "199,5"}})).failure, "");
}

// The bool is inputGiven, so the table covers both directions without being written twice.
class TwoCascadeInputCheckTest : public ::testing::TestWithParam<std::tuple<bool, CheckCase>> {};

TEST_P(TwoCascadeInputCheckTest, FailsExactlyThere) {
  const auto& [inputGiven, c] = GetParam();
  const CalculationCommand& cmd = inputGiven ? TwoCascadeUinCommand() : TwoCascadeUoutCommand();
  // WithSeparator is applied to kExample alone, so patches reach the command as typed, including
  // texts that are not numbers.
  test::ExpectStopsExactlyAt(cmd, Patched(WithSeparator(kExample, ","), c.patch), 
                             inputGiven ? test::InputGivenId(c.message, c.row, ".b") : c.message, c.row);
}

// Rows follow the order of checking, not the field numbers: nominal temperature 22 comes between
// the limits 13 and 14. A patch must leave the earlier checks satisfied, so some rows move several
// fields. Row 46 lowers the other two temperatures to -20 and -10 so that -5 is wrong only for
// being negative. In row 47 the maximum of 5 is below both the minimum of 10 and the nominal of
// 40, and the comparison with the minimum must win because it comes first.
const CheckCase kChecks[] = {
    {1, {{1, "abc"}}, "UOUT.NONNUM"},         {2, {{1, "2000,001"}}, "UOUT.BIG2000V"},
    {3, {{1, "-1"}}, "UOUT.NEG"},             {4, {{1, "0"}}, "UOUT.ZERO"},
    {5, {{1, "0,3"}}, "UOUT.LOW05V"},         {6, {{2, "x"}}, "ILMIN.NONNUM"},
    {7, {{2, "10001"}}, "ILMIN.BIG10A"},      {8, {{2, "-1"}}, "ILMIN.NEG"},
    {9, {{3, ""}}, "ILMAX.NONNUM"},           {10, {{3, "15001"}}, "ILMAX.BIG15A"},
    {11, {{3, "-1"}}, "ILMAX.NEG"},           {12, {{3, "0"}}, "ILMAX.ZERO"},
    {13, {{2, "11"}}, "ILMAX.LESS_ILMIN"},    {14, {{4, "a"}}, "DROP.NONNUM"},
    {15, {{4, "101"}}, "DROP.BIG100PCT"},     {16, {{4, "-1"}}, "DROP.NEG"},
    {17, {{5, "a"}}, "RISE.NONNUM"},          {18, {{5, "101"}}, "RISE.BIG100PCT"},
    {19, {{5, "-1"}}, "RISE.NEG"},            {20, {{6, "a"}}, "IZ1MIN.NONNUM"},
    {21, {{6, "10001"}}, "IZ1MIN.BIG10A"},    {22, {{6, "-1"}}, "IZ1MIN.NEG"},
    {23, {{6, "0"}}, "IZ1MIN.ZERO"},          {24, {{7, "a"}}, "IZ1MAX.NONNUM"},
    {25, {{7, "15001"}}, "IZ1MAX.BIG15A"},    {26, {{7, "-1"}}, "IZ1MAX.NEG"},
    {27, {{7, "0"}}, "IZ1MAX.ZERO"},          {28, {{7, "2"}}, "IZ1MAX.LESS_IZ1MIN"},
    {29, {{8, "a"}}, "IZ2MIN.NONNUM"},        {30, {{8, "10001"}}, "IZ2MIN.BIG10A"},
    {31, {{8, "-1"}}, "IZ2MIN.NEG"},          {32, {{8, "0"}}, "IZ2MIN.ZERO"},
    {33, {{9, "a"}}, "IZ2MAX.NONNUM"},        {34, {{9, "15001"}}, "IZ2MAX.BIG15A"},
    {35, {{9, "-1"}}, "IZ2MAX.NEG"},          {36, {{9, "0"}}, "IZ2MAX.ZERO"},
    {37, {{9, "2"}}, "IZ2MAX.LESS_IZ2MIN"},   {38, {{13, "a"}}, "T1MIN.NONNUM"},
    {39, {{13, "-121"}}, "T1MIN.SMALLM120C"}, {40, {{13, "81"}}, "T1MIN.BIG80C"},
    {41, {{22, "a"}}, "T1NOM.NONNUM"},        {42, {{22, "101"}}, "T1NOM.BIG100C"},
    {43, {{22, "-31"}}, "T1NOM.SMALLM30C"},   {44, {{14, "a"}}, "T1MAX.NONNUM"},
    {45, {{14, "201"}}, "T1MAX.BIG200C"},     {46, {{13, "-20"}, {22, "-10"}, {14, "-5"}}, "T1MAX.NEG"},
    {47, {{13, "10"}, {22, "40"}, {14, "5"}}, "T1MAX.LESS_T1MIN"},
    {48, {{13, "10"}, {22, "10"}, {14, "10"}}, "T1MAX.EQUAL_T1MIN"},
    {49, {{13, "51"}, {14, "60"}}, "T1NOM.LESS_T1MIN"},
    {50, {{22, "56"}}, "T1MAX.LESS_T1NOM"},   {51, {{15, "a"}}, "T2MIN.NONNUM"},
    {52, {{15, "-121"}}, "T2MIN.SMALLM120C"}, {53, {{15, "81"}}, "T2MIN.BIG80C"},
    {54, {{21, "a"}}, "T2NOM.NONNUM"},        {55, {{21, "101"}}, "T2NOM.BIG100C"},
    {56, {{21, "-31"}}, "T2NOM.SMALLM30C"},   {57, {{16, "a"}}, "T2MAX.NONNUM"},
    {58, {{16, "201"}}, "T2MAX.BIG200C"},     {59, {{15, "-20"}, {21, "-10"}, {16, "-5"}}, "T2MAX.NEG"},
    {60, {{15, "10"}, {21, "40"}, {16, "5"}}, "T2MAX.LESS_T2MIN"},
    {61, {{15, "10"}, {21, "10"}, {16, "10"}}, "T2MAX.EQUAL_T2MIN"},
    {62, {{15, "46"}, {16, "60"}}, "T2NOM.LESS_T2MIN"},
    {63, {{21, "51"}}, "T2MAX.LESS_T2NOM"},   {64, {{19, "a"}}, "TC1MIN.NONNUM"},
    {65, {{19, "-5,5"}}, "TC1MIN.SMALLM5PCTC"}, {66, {{19, "0,01"}}, "TC1MIN.POS"},
    {67, {{17, "a"}}, "TC1MAX.NONNUM"},       {68, {{17, "5,5"}}, "TC1MAX.BIG5PCTC"},
    {69, {{17, "-0,1"}}, "TC1MAX.NEG"},       {70, {{20, "a"}}, "TC2MIN.NONNUM"},
    {71, {{20, "-5,5"}}, "TC2MIN.SMALLM5PCTC"}, {72, {{20, "0,01"}}, "TC2MIN.POS"},
    {73, {{18, "a"}}, "TC2MAX.NONNUM"},       {74, {{18, "5,5"}}, "TC2MAX.BIG5PCTC"},
    {75, {{18, "-0,1"}}, "TC2MAX.NEG"},       {76, {{10, "a"}}, "RD1.NONNUM"},
    {77, {{10, "10001"}}, "RD1.BIG10KOHM"},   {78, {{10, "-1"}}, "RD1.NEG"},
    {79, {{10, "0"}}, "RD1.ZERO"},            {80, {{11, "a"}}, "RD2.NONNUM"},
    {81, {{11, "10001"}}, "RD2.BIG10KOHM"},   {82, {{11, "-1"}}, "RD2.NEG"},
    {83, {{11, "0"}}, "RD2.ZERO"},
};

// Eighty-three rows in two directions make 166 runs, so a row must be valid for either command.
INSTANTIATE_TEST_SUITE_P(Table, TwoCascadeInputCheckTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kChecks)),
                         test::CheckName);

// Compares ids in order, so a check inserted, removed or swapped in the load-given plan fails here
// even if no row of the table happens to notice it.
TEST(TwoCascadeInputCheckTest, PlanHasTheEightyThreeRowsInOrder) {
  std::vector<std::string_view> ids, expected;
  for (const CheckStep& s : CheckPlanOf(CalculationKind::TwoCascadeUout)) ids.push_back(s.message);
  for (const CheckCase& c : kChecks) expected.push_back(c.message);
  EXPECT_EQ(ids, expected);
}

TEST(TwoCascadeInputCheckTest, LimitsAreInclusive) {
  const Texts base = WithSeparator(kExample, ",");
  // 2000 passes the voltage checks (the computation then decides).
  EXPECT_NE(RunCommand(TwoCascadeUoutCommand(), Patched(base, {{1, "2000"}})).failure, "UOUT.BIG2000V");
  // One ten-thousandth above the limit must already fail, which shows that the text is not rounded
  // to 2000 before it is compared.
  EXPECT_EQ(RunCommand(TwoCascadeUoutCommand(), Patched(base, {{1, "2000,0001"}})).failure, "UOUT.BIG2000V");
  // As with 2000, only this one message is excluded; a load of half a volt may still fail in the
  // computation.
  EXPECT_NE(RunCommand(TwoCascadeUoutCommand(), Patched(base, {{1, "0,5"}})).failure, "UOUT.LOW05V");
  // Field 11 is unreadable too, but its check comes much later, so the negative input voltage must
  // be the one reported, under its UIN name.
  EXPECT_EQ(RunCommand(TwoCascadeUinCommand(), Patched(base, {{1, "-1"}, {11, "x"}})).failure, "UIN.NEG");
  // Equal temperatures at the ends pass; coefficients of 0 pass.
  EXPECT_EQ(RunCommand(TwoCascadeUoutCommand(), Patched(base, {{22, "-15"}, {19, "0"}, {18, "0"}})).failure, "");
}

}  // namespace
}  // namespace velmora
