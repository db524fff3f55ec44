// Tube stabilizer: worked examples digit for digit, the striking check and
// the other computed-value checks, and each of the 37 input checks failing
// exactly at its place.
#include <gtest/gtest.h>

#include "calc/tube.h"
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

// The worked example of the load-voltage-given tube calculation.
const Texts kWorked = {{1, "150"}, {2, "10"}, {3, "20"}, {4, "10"}, {5, "10"},
                       {6, "5"},   {7, "30"}, {13, "3"}, {19, "120"}};

// Pairs an example with a decimal separator, so the same figures must come out whether the numbers
// are written with a comma or a point.
class TubeExampleTest : public ::testing::TestWithParam<std::tuple<ExampleCase, std::string>> {};

TEST_P(TubeExampleTest, LabelsDigitForDigit) {
  const auto& [c, sep] = GetParam();
  // Field 1 is the load voltage for one command and the input voltage for the other, so a row's
  // texts make sense only together with its inputGiven flag.
  const CalculationCommand& cmd = c.inputGiven ? TubeUinCommand() : TubeUoutCommand();
  test::ExpectLabels(RunCommand(cmd, WithSeparator(c.texts, sep), sep), c.labels, sep, 9);
}

// The first row can be checked by hand. The least total current is 20 + 5 = 25 mA at 0.9 of the
// input, the greatest 10 + 30 = 40 mA at 1.1 of it, so Uвх = 150·(40 - 25)/(0.9·40 - 1.1·25) =
// 264.7 V and Rг = (238.2 - 150) V / 25 mA = 3529 Ω. The tube's 3 V over 25 mA gives 120 Ω, and
// 3529/120·150/264.7 rounds to 17. Backwards feeds 264.7 V in and must return to 150,0.
const ExampleCase kExamples[] = {
    {"LoadVoltageGiven", false, kWorked,
     {{"L1", "264,7"}, {"L2", "3529"}, {"L4", "5,65"}, {"L6", "120"}, {"L8", "40,0"}, {"L9", "11,65"},
      {"L10", "25,8"}, {"L11", "34,9"}, {"L12", "17"}}},
    {"ExampleDataSet", false,
     {{1, "500"}, {2, "0.065"}, {3, "0.07"}, {4, "5"}, {5, "5"}, {6, "0.003"}, {7, "0.1"}, {13, "2"}, {19, "430"}},
     {{"L1", "574,3"}, {"L2", "624220"}, {"L4", "0,02"}, {"L6", "20619"}, {"L8", "0,2"}, {"L9", "0,10"},
      {"L10", "35,2"}, {"L11", "51,2"}, {"L12", "26"}}},
    {"InputVoltageGiven", true, Patched(kWorked, {{1, "300"}, {19, "140"}}),
     {{"L1", "170,0"}, {"L2", "4000"}, {"L4", "6,40"}, {"L6", "120"}, {"L8", "40,0"}, {"L9", "13,20"},
      {"L10", "25,8"}, {"L11", "34,9"}, {"L12", "19"}}},
    {"Backwards", true, Patched(kWorked, {{1, "264.7"}}), {{"L1", "150,0"}}},
};

// Crosses the four examples with two separators, eight runs in all.
INSTANTIATE_TEST_SUITE_P(Worked, TubeExampleTest,
                         ::testing::Combine(::testing::ValuesIn(kExamples), ::testing::Values(",", ".")),
                         test::ExampleName);

class TubeFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The message must match exactly, and no label may be filled: a failed run shows no partial
// results.
TEST_P(TubeFailureTest, StopsWithItsMessage) {
  const FailureCase& c = GetParam();
  const CalculationCommand& cmd = c.inputGiven ? TubeUinCommand() : TubeUoutCommand();
  test::Run run = RunCommand(cmd, WithSeparator(c.texts, ","));
  EXPECT_EQ(run.failure, c.failure);
  EXPECT_TRUE(run.labels.empty());
}

// Both deviations 0 with D > 0: Uвх.ном = Uн.ном, Rг = 0, Uoff = Uвх.ном.
const Texts kNoDeviation = {{1, "150"}, {2, "10"}, {3, "20"}, {4, "0"}, {5, "0"}, {6, "5"}, {7, "30"}, {13, "4"}};

// The total currents explain most rows. FullFall makes the divisor 0·40 - 1.1·25 negative. Equal
// currents of 20 and 30 mA give 50 mA at both ends: without deviation that is 0/0, hence
// GEN.CALCFAIL, while with 10 % each way it is 0 over a negative number, hence TUBE.BIG_CURRENT.
// kNoDeviation leaves Rг = 0 and so a factor of 0, yet an ignition voltage of 160 against Uoff =
// 150 reports NO_IGNITION, so the striking check must come before the factor check. In OutOfRange
// 1e39 is beyond the largest float, and the expected stop is not the 200 V limit.
INSTANTIATE_TEST_SUITE_P(
    Computed, TubeFailureTest,
    ::testing::Values(
        FailureCase{"AllZero", false, {}, "UOUT.ZERO"},
        FailureCase{"AllZeroInputGiven", true, {}, "UIN.ZERO.b"},
        FailureCase{"FullFall", false, Patched(kWorked, {{4, "100"}}), "TUBE.BIG_CURRENT"},
        FailureCase{"EqualCurrentsZeroBalance", false,
                    Patched(kWorked, {{4, "0"}, {5, "0"}, {2, "20"}, {6, "30"}}), "GEN.CALCFAIL"},
        FailureCase{"EqualCurrentsZeroBalanceInputGiven", true,
                    Patched(kWorked, {{4, "0"}, {5, "0"}, {2, "20"}, {6, "30"}}), "GEN.CALCFAIL"},
        FailureCase{"EqualCurrentsWithDeviation", false, Patched(kWorked, {{2, "20"}, {6, "30"}}),
                    "TUBE.BIG_CURRENT"},
        FailureCase{"NoDeviationNoStabilization", false, Patched(kNoDeviation, {{19, "120"}}), "TUBE.K_BELOW_1.a"},
        FailureCase{"NoDeviationNoIgnition", false, Patched(kNoDeviation, {{19, "160"}}), "TUBE.NO_IGNITION.a"},
        FailureCase{"NoDeviationNoStabilizationInputGiven", true, Patched(kNoDeviation, {{19, "120"}}),
                    "TUBE.K_BELOW_1.b"},
        FailureCase{"NoDeviationNoIgnitionInputGiven", true, Patched(kNoDeviation, {{19, "160"}}),
                    "TUBE.NO_IGNITION.b"},
        // Uoff = Uвх.ном exactly here: equality does not strike.
        FailureCase{"IgnitionEqualToUoff", false, Patched(kNoDeviation, {{19, "150"}}), "TUBE.NO_IGNITION.a"},
        FailureCase{"IgnitionHigh", false, Patched(kWorked, {{19, "500"}}), "TUBE.NO_IGNITION.a"},
        FailureCase{"IgnitionHighInputGiven", true, Patched(kWorked, {{1, "300"}, {19, "500"}}),
                    "TUBE.NO_IGNITION.b"},
        FailureCase{"BigTubeDrop", false, Patched(kWorked, {{13, "150"}}), "TUBE.K_BELOW_1.a"},
        FailureCase{"BigTubeDropInputGiven", true, Patched(kWorked, {{1, "300"}, {13, "150"}}), "TUBE.K_BELOW_1.b"},
        FailureCase{"OutOfRange", false, Patched(kWorked, {{13, "1e39"}}), "GEN.CHECKFAIL"}),
    [](const auto& info) { return std::string(info.param.name); });

// Кстаб.ном of exactly 1 fails. With fall and rise of 25 %, Iн 1 mA and
// Iст 2 to 8 mA every quantity is exact: Uвх.ном = 2·Uн.ном = 6 V and
// Rг = 500 Ω; ΔUн 1.5 V gives rд = 250 Ω and a factor of exactly 1.
TEST(TubeTest, FactorOfExactlyOneFails) {
  // The ignition voltage is set to 1, the least the input checks accept, so that the tube strikes
  // and the run reaches the factor check.
  const Texts base = {{2, "1"}, {3, "1"}, {4, "25"}, {5, "25"}, {6, "2"}, {7, "8"}, {19, "1"}};
  EXPECT_EQ(RunCommand(TubeUoutCommand(), Patched(base, {{1, "3"}, {13, "1,5"}})).failure, "TUBE.K_BELOW_1.a");
  EXPECT_EQ(RunCommand(TubeUinCommand(), Patched(base, {{1, "6"}, {13, "1,5"}})).failure, "TUBE.K_BELOW_1.b");
  // With 1.49 V rд is about 248.3 Ω and the factor about 1.007. EXPECT_NE shows only that this
  // check lets it through, not that the whole run succeeds.
  EXPECT_NE(RunCommand(TubeUoutCommand(), Patched(base, {{1, "3"}, {13, "1,49"}})).failure, "TUBE.K_BELOW_1.a");
}

// The bool is inputGiven: a row is run through both commands, since they share the order of
// checks.
class TubeInputCheckTest : public ::testing::TestWithParam<std::tuple<bool, CheckCase>> {};

TEST_P(TubeInputCheckTest, FailsExactlyThere) {
  const auto& [inputGiven, c] = GetParam();
  const CalculationCommand& cmd = inputGiven ? TubeUinCommand() : TubeUoutCommand();
  // kWorked has no decimal fractions, so it needs no WithSeparator; the patches are already
  // written with commas. For the input-given command the id is translated by InputGivenId, so
  // kChecks holds only the load-given ids.
  test::ExpectStopsExactlyAt(cmd, Patched(kWorked, c.patch), 
                             inputGiven ? test::InputGivenId(c.message, c.row, ".b") : c.message, c.row);
}

// The first number is the place in the check plan, and the patch breaks kWorked so that this check
// is the first to fail. Some rows break a later field as well, to show that the earlier one wins:
// row 13 puts Iн.макс at 9, under the 10 of Iн.мин, and leaves field 4 unreadable. Row 28 needs
// only 4 against an Iст.мин of 5.
const CheckCase kChecks[] = {
    {1, {{1, "abc"}}, "UOUT.NONNUM"},       {2, {{1, "50000,01"}}, "UOUT.BIG50KV"},
    {3, {{1, "-5"}, {2, "x"}}, "UOUT.NEG"}, {4, {{1, "0"}}, "UOUT.ZERO"},
    {5, {{1, "0,5"}}, "UOUT.LOW1V"},        {6, {{2, "x"}}, "ILMIN.NONNUM"},
    {7, {{2, "5001"}}, "ILMIN.BIG5A"},      {8, {{2, "-1"}}, "ILMIN.NEG"},
    {9, {{3, "x"}}, "ILMAX.NONNUM"},        {10, {{3, "10001"}}, "ILMAX.BIG10A"},
    {11, {{3, "-1"}}, "ILMAX.NEG"},         {12, {{3, "0"}, {2, "0"}}, "ILMAX.ZERO"},
    {13, {{3, "9"}, {4, "x"}}, "ILMAX.LESS_ILMIN"},
    {14, {{4, "x"}}, "DROP.NONNUM"},        {15, {{4, "101"}}, "DROP.BIG100PCT"},
    {16, {{4, "-1"}}, "DROP.NEG"},          {17, {{5, "x"}}, "RISE.NONNUM"},
    {18, {{5, "101"}}, "RISE.BIG100PCT"},   {19, {{5, "-1"}}, "RISE.NEG"},
    {20, {{6, "x"}}, "ILAMPMIN.NONNUM"},    {21, {{6, "10001"}}, "ILAMPMIN.BIG10A"},
    {22, {{6, "-1"}}, "ILAMPMIN.NEG"},      {23, {{6, "0"}}, "ILAMPMIN.ZERO"},
    {24, {{7, "x"}}, "ILAMPMAX.NONNUM"},    {25, {{7, "15001"}}, "ILAMPMAX.BIG15A"},
    {26, {{7, "-1"}}, "ILAMPMAX.NEG"},      {27, {{7, "0"}}, "ILAMPMAX.ZERO"},
    {28, {{7, "4"}}, "ILAMPMAX.LESS_ILAMPMIN"},
    {29, {{13, "x"}}, "DULAMP.NONNUM"},     {30, {{13, "201"}}, "DULAMP.BIG200V"},
    {31, {{13, "-1"}}, "DULAMP.NEG"},       {32, {{13, "0"}}, "DULAMP.ZERO"},
    {33, {{19, "x"}}, "UIGN.NONNUM"},       {34, {{19, "55001"}}, "UIGN.BIG55KV"},
    {35, {{19, "-1"}}, "UIGN.NEG"},         {36, {{19, "0"}}, "UIGN.ZERO"},
    {37, {{19, "0,5"}}, "UIGN.LOW1V"},
};

INSTANTIATE_TEST_SUITE_P(Table, TubeInputCheckTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kChecks)),
                         test::CheckName);

// Ties kChecks to the real plan: a check added, dropped or moved in the plan fails here until the
// table follows. Only the load-given plan is compared.
TEST(TubeInputCheckTest, PlanHasTheThirtySevenRowsInOrder) {
  std::vector<std::string_view> ids, expected;
  for (const CheckStep& s : CheckPlanOf(CalculationKind::TubeUout)) ids.push_back(s.message);
  for (const CheckCase& c : kChecks) expected.push_back(c.message);
  EXPECT_EQ(ids, expected);
}

TEST(TubeInputCheckTest, LimitsAreInclusive) {
  // Only UOUT.LOW1V is ruled out, because at 1 V with the other fields unchanged the computation
  // may still stop the run.
  EXPECT_NE(RunCommand(TubeUoutCommand(), Patched(kWorked, {{1, "1"}})).failure, "UOUT.LOW1V");
  // An unreadable field 2 serves as a marker: reaching its message proves that field 1 passed at
  // exactly 50000.
  EXPECT_EQ(RunCommand(TubeUoutCommand(), Patched(kWorked, {{1, "50000"}, {2, "x"}})).failure, "ILMIN.NONNUM");
  EXPECT_EQ(RunCommand(TubeUinCommand(), Patched(kWorked, {{1, "50000"}, {2, "x"}})).failure, "ILMIN.NONNUM");
  EXPECT_EQ(RunCommand(TubeUinCommand(), Patched(kWorked, {{1, "0,5"}})).failure, "UIN.LOW1V");
  // Getting as far as the striking check proves that 55000 passed its input limit.
  EXPECT_EQ(RunCommand(TubeUoutCommand(), Patched(kWorked, {{19, "55000"}})).failure, "TUBE.NO_IGNITION.a");
  // Iн.мин = 0 and Iн.мин = Iн.макс, Iст.мин = Iст.макс pass the input checks.
  EXPECT_NE(RunCommand(TubeUoutCommand(), Patched(kWorked, {{2, "0"}})).failure.rfind("ILMIN", 0), 0u);
  // Both pairs are equal here, so a stop at a computed-value check means neither LESS check fired.
  EXPECT_EQ(RunCommand(TubeUoutCommand(), Patched(kWorked, {{2, "20"}, {6, "30"}})).failure, "TUBE.BIG_CURRENT");
}

}  // namespace
}  // namespace velmora
