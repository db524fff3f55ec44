// The three circuits through the calculation command: worked examples digit
// for digit with either separator, the computed-value failures, and every
// input check failing exactly at its place in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "calc_harness.h"
#include "numbers/messages.h"

namespace velmora {
namespace {

using test::CircuitCases;
using test::Patched;
using test::RunCommand;
using test::Texts;
using test::WithSeparator;

const char* Direction(bool inputGiven) { return inputGiven ? "InputGiven" : "LoadGiven"; }

// A case of one circuit's table, with its circuit.
template <class Case>
struct InCircuit {
  const CircuitCases* circuit;
  const Case* item;
};

// The cases of one table of every circuit.
template <class Case>
std::vector<InCircuit<Case>> AllOf(std::vector<Case> CircuitCases::*table) {
  std::vector<InCircuit<Case>> all;
  for (const CircuitCases& c : test::AllCircuitCases())
    for (const Case& k : c.*table) all.push_back({&c, &k});
  return all;
}

// --- Worked examples ---------------------------------------------------------

using Example = InCircuit<test::ExampleCase>;

class WorkedExampleTest : public ::testing::TestWithParam<std::tuple<Example, std::string>> {};

TEST_P(WorkedExampleTest, LabelsDigitForDigit) {
  const auto& [ex, sep] = GetParam();
  const CircuitCases& c = *ex.circuit;
  const test::Run run = RunCommand(test::KindOf(c.circuit, ex.item->inputGiven),
                                   test::TypedTexts(c, *ex.item, sep), sep);
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.labels.size(), ResultLabelsOf(c.circuit).size());
  for (const auto& [label, text] : ex.item->labels)
    EXPECT_EQ(run.labels.at(label), test::ShownText(*ex.item, label, sep)) << label;
}

INSTANTIATE_TEST_SUITE_P(Circuits, WorkedExampleTest,
                         ::testing::Combine(::testing::ValuesIn(AllOf(&CircuitCases::examples)), ::testing::Values(",", ".")),
                         [](const auto& c) {
                           const Example& e = std::get<0>(c.param);
                           return std::string(e.circuit->name) + "_" + e.item->name +
                                  (std::get<1>(c.param) == "," ? "_comma" : "_point");
                         });

// --- Computed-value failures -------------------------------------------------

using Failure = InCircuit<test::FailureCase>;

class ComputedFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(ComputedFailureTest, StopsWithItsMessage) {
  const auto& [circuit, f] = GetParam();
  const test::Run run =
      RunCommand(test::KindOf(circuit->circuit, f->inputGiven), WithSeparator(Patched(circuit->base, f->texts), ","));
  EXPECT_EQ(run.failure, f->failure);
  EXPECT_TRUE(run.labels.empty());
}

INSTANTIATE_TEST_SUITE_P(Circuits, ComputedFailureTest, ::testing::ValuesIn(AllOf(&CircuitCases::failures)), [](const auto& c) {
  return std::string(c.param.circuit->name) + "_" + c.param.item->name;
});

// --- Input checks ------------------------------------------------------------

struct Check {
  const CircuitCases* circuit;
  bool inputGiven;
  const test::CheckCase* check;
};

std::vector<Check> AllChecks() {
  std::vector<Check> all;
  for (const CircuitCases& c : test::AllCircuitCases())
    for (bool inputGiven : {false, true})
      for (const test::CheckCase& k : c.checks) all.push_back({&c, inputGiven, &k});
  return all;
}

class InputCheckTest : public ::testing::TestWithParam<Check> {};

// The case fails at its check, and the log of reads proves that no field
// after that check is read.
TEST_P(InputCheckTest, FailsExactlyThere) {
  const auto& [circuit, inputGiven, k] = GetParam();
  const CalculationKind kind = test::KindOf(circuit->circuit, inputGiven);
  const std::string expected = inputGiven ? test::InputGivenId(k->message, circuit->variantSuffix) : k->message;
  const test::Run run = RunCommand(kind, Patched(WithSeparator(circuit->base, ","), k->patch));
  EXPECT_EQ(run.failure, expected);
  EXPECT_EQ(run.reads, test::ReadsUntil(CheckPlanOf(kind), expected));
  EXPECT_TRUE(run.labels.empty());
}

INSTANTIATE_TEST_SUITE_P(Circuits, InputCheckTest, ::testing::ValuesIn(AllChecks()), [](const auto& c) {
  return std::string(c.param.circuit->name) + "_" + Direction(c.param.inputGiven) + "_" +
         test::IdName(c.param.check->message);
});

class CheckPlanTest : public ::testing::TestWithParam<CircuitCases> {};

// The table of cases covers every check of the plan, in the order they run.
TEST_P(CheckPlanTest, RunsEveryCheckInTableOrder) {
  std::vector<std::string_view> ids, expected;
  for (const CheckStep& s : CheckPlanOf(test::KindOf(GetParam().circuit, false))) ids.push_back(s.message);
  for (const test::CheckCase& c : GetParam().checks) expected.push_back(c.message);
  EXPECT_EQ(ids, expected);
}

// A plan keeps field numbers and hands them to the field reader as fields:
// a step whose number is no input field (a check written without its field
// and never given one) would ask the window for a field it does not have.
// A comparison runs only on fields already read.
TEST_P(CheckPlanTest, NamesOnlyInputFieldsAndComparesFieldsAlreadyRead) {
  const auto isField = [](int n) {
    return std::any_of(kAllFields.begin(), kAllFields.end(), [n](Field f) { return FieldNumber(f) == n; });
  };
  for (bool inputGiven : {false, true}) {
    std::set<int> read;
    for (const CheckStep& s : CheckPlanOf(test::KindOf(GetParam().circuit, inputGiven))) {
      EXPECT_TRUE(isField(s.field)) << s.message << " field " << s.field;
      if (s.kind == CheckKind::Read) read.insert(s.field);
      EXPECT_TRUE(read.count(s.field)) << s.message;
      const bool crossField =
          s.kind == CheckKind::FieldLess || s.kind == CheckKind::FieldGreater || s.kind == CheckKind::FieldEqual;
      if (crossField) {
        EXPECT_TRUE(read.count(s.other)) << s.message << " other " << s.other;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Circuits, CheckPlanTest, ::testing::ValuesIn(test::AllCircuitCases()),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace velmora
