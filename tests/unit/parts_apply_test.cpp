// A part's data into the fields of the circuit on screen: which fields each
// element fills in each layout, unknown values left alone, coefficients
// widened to the fields' rules, the overwrite question, the record of applied
// parts, and a one-cascade calculation on BZX79-C10's data.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "calc_harness.h"
#include "part_with.h"
#include "parts/apply.h"

namespace velmora::parts {
namespace {

using Fields = std::map<Field, std::string>;
using F = Field;

using test::PartWith;

// Both coefficient bounds are above zero, so applying this part widens the lower one. pmax has no
// field to go to, but it must survive in the record of applied parts.
Part Bzx79C10() {
  return PartWith(PartKind::Zener, "BZX79-C10", "BZX79-C",
                  {{&Part::uNom, 10.0f}, {&Part::izMin, 1.0f}, {&Part::izMax, 50.0f}, {&Part::pmax, 0.5f},
                   {&Part::rd, 20.0f}, {&Part::tcMin, 0.03f}, {&Part::tcMax, 0.1f}});
}

// A low-voltage diode: both bounds below zero, one of them unknown.
Part NegativeTc() {
  return PartWith(PartKind::Zener, "LOW", "",
                  {{&Part::uNom, 3.3f}, {&Part::izMin, 5.0f}, {&Part::izMax, 120.0f}, {&Part::rd, 95.0f},
                   {&Part::tcMin, -0.08f}});
}

// A tube has a voltage change and a striking voltage in place of the resistance and coefficients
// of a diode.
Part Tube() {
  return PartWith(PartKind::Tube, "СГ1П", "",
                  {{&Part::uNom, 150.0f}, {&Part::izMin, 5.0f}, {&Part::izMax, 30.0f}, {&Part::deltaU, 2.5f},
                   {&Part::uStrike, 175.0f}});
}

// Turns the list of writes into a map, so that the tests do not depend on the order in which the
// plan lists them.
Fields Writes(const ApplyPlan& plan) {
  Fields f;
  for (const FieldWrite& w : plan.writes) f[w.field] = w.text;
  return f;
}

struct PlanCase {
  const char* name;
  Part part;
  CalculationKind onScreen;
  Element element;
  // The complete set: a field written but not listed here fails the case as well.
  Fields writes;
  std::vector<std::string_view> missing;
  // Just the number of widened bounds; their wording is checked in separate tests.
  size_t adjusted;
};

// GoogleTest finds this by argument-dependent lookup and prints the name, where it would otherwise
// dump the bytes of the struct.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PlanApplyTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanApplyTest, FillsTheElementsFields) {
  const PlanCase& c = GetParam();
  const ApplyPlan plan = PlanApply(c.part, c.onScreen, c.element, ",");
  // Checked first, with its text printed, because a refused plan has no writes and would make the
  // comparisons below hard to read.
  EXPECT_TRUE(plan.refusal.empty()) << plan.refusal;
  EXPECT_EQ(Writes(plan), c.writes);
  EXPECT_EQ(plan.missing, c.missing);
  EXPECT_EQ(plan.adjusted.size(), c.adjusted);
}

using K = CalculationKind;
using E = Element;

// The nominal voltage is filled just where the load voltage is an input and the element sits at
// the load: VD1 in one cascade, VD2 in two, VL1 for the tube. In the input-given layouts it stays
// out, so the part does not touch the voltage. VD1 and VD2 take the same data into separate field
// sets, Iz1Min against Iz2Min for example. With nothing on screen the plan equals that of the
// one-cascade input-given layout.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PlanApplyTest,
    ::testing::Values(
        // The positive coefficient range 0.03..0.1 becomes 0..0.1: aст.мин must not be above zero.
        PlanCase{"OneCascadeLoadGiven", Bzx79C10(), K::OneCascadeUout, E::VD1,
                 {{F::Unom, "10"}, {F::Iz1Min, "1"}, {F::Iz1Max, "50"}, {F::Rd1, "20"}, {F::Tc1Max, "0,1"},
                  {F::Tc1Min, "0"}},
                 {},
                 1},
        PlanCase{"OneCascadeInputGivenLeavesUin", Bzx79C10(), K::OneCascadeUin, E::VD1,
                 {{F::Iz1Min, "1"}, {F::Iz1Max, "50"}, {F::Rd1, "20"}, {F::Tc1Max, "0,1"}, {F::Tc1Min, "0"}}, {}, 1},
        PlanCase{"NothingOnScreenIsTheOneCascadeFieldSet", Bzx79C10(), K::None, E::VD1,
                 {{F::Iz1Min, "1"}, {F::Iz1Max, "50"}, {F::Rd1, "20"}, {F::Tc1Max, "0,1"}, {F::Tc1Min, "0"}}, {}, 1},
        PlanCase{"TwoCascadeVd1SetsNoVoltage", Bzx79C10(), K::TwoCascadeUout, E::VD1,
                 {{F::Iz1Min, "1"}, {F::Iz1Max, "50"}, {F::Rd1, "20"}, {F::Tc1Max, "0,1"}, {F::Tc1Min, "0"}}, {}, 1},
        PlanCase{"TwoCascadeVd2SetsTheLoadVoltage", Bzx79C10(), K::TwoCascadeUout, E::VD2,
                 {{F::Unom, "10"}, {F::Iz2Min, "1"}, {F::Iz2Max, "50"}, {F::Rd2, "20"}, {F::Tc2Max, "0,1"},
                  {F::Tc2Min, "0"}},
                 {},
                 1},
        PlanCase{"TwoCascadeVd2InputGiven", Bzx79C10(), K::TwoCascadeUin, E::VD2,
                 {{F::Iz2Min, "1"}, {F::Iz2Max, "50"}, {F::Rd2, "20"}, {F::Tc2Max, "0,1"}, {F::Tc2Min, "0"}}, {}, 1},
        // Unknown aст.макс is left as it is and named; the negative bound goes in as printed,
        // and no upper bound is invented from it.
        PlanCase{"UnknownValueNotFilled", NegativeTc(), K::OneCascadeUout, E::VD1,
                 {{F::Unom, "3,3"}, {F::Iz1Min, "5"}, {F::Iz1Max, "120"}, {F::Rd1, "95"}, {F::Tc1Min, "-0,08"}},
                 {"aст.макс"},
                 0},
        PlanCase{"TubeLoadGiven", Tube(), K::TubeUout, E::VL1,
                 {{F::Unom, "150"}, {F::Iz1Min, "5"}, {F::Iz1Max, "30"}, {F::TubeDeltaU, "2,5"},
                  {F::TubeIgnition, "175"}},
                 {},
                 0},
        PlanCase{"TubeInputGiven", Tube(), K::TubeUin, E::VL1,
                 {{F::Iz1Min, "5"}, {F::Iz1Max, "30"}, {F::TubeDeltaU, "2,5"}, {F::TubeIgnition, "175"}}, {}, 0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(PlanApply, NegativeMaximumCoefficientWidenedToZero) {
  Part p = NegativeTc();
  // Both bounds are now negative, the mirror image of the BZX79-C10 case: -0.08..-0.05 has to
  // become -0.08..0, because the upper bound may not lie below zero.
  p.tcMax = -0.05f;
  const ApplyPlan plan = PlanApply(p, K::OneCascadeUout, E::VD1, ",");
  EXPECT_EQ(Writes(plan).at(F::Tc1Max), "0");
  EXPECT_EQ(Writes(plan).at(F::Tc1Min), "-0,08");
  ASSERT_EQ(plan.adjusted.size(), 1u);
  // The note must quote the part's own value, since the field shows just the 0 that replaced it.
  EXPECT_NE(plan.adjusted[0].find("-0,05"), std::string::npos) << plan.adjusted[0];
}

TEST(PlanApply, SeparatorOfTheWindow) {
  // The coefficient is the text to look at, because 0.1 has a decimal part while the other values
  // of this part are whole numbers.
  EXPECT_EQ(Writes(PlanApply(Bzx79C10(), K::OneCascadeUout, E::VD1, ".")).at(F::Tc1Max), "0.1");
}

struct RefusalCase {
  const char* name;
  Part part;
  CalculationKind onScreen;
  Element element;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A refusal carries a reason and no writes, so a caller that applies the writes without looking at
// the reason still changes nothing.
TEST_P(RefusalTest, WritesNothing) {
  const ApplyPlan plan = PlanApply(GetParam().part, GetParam().onScreen, GetParam().element, ",");
  EXPECT_FALSE(plan.refusal.empty());
  EXPECT_TRUE(plan.writes.empty());
}

// There are two grounds for refusal: the layout has no such element, as with VD2 in one cascade,
// or the kind of part does not suit the layout or element, as with a diode in the tube circuit.
INSTANTIATE_TEST_SUITE_P(Mismatches, RefusalTest,
                         ::testing::Values(RefusalCase{"Vd2InOneCascade", Bzx79C10(), K::OneCascadeUout, E::VD2},
                                           RefusalCase{"ZenerIntoTube", Bzx79C10(), K::TubeUout, E::VL1},
                                           RefusalCase{"ZenerAsVd1OnTubeScreen", Bzx79C10(), K::TubeUout, E::VD1},
                                           RefusalCase{"TubeIntoOneCascade", Tube(), K::OneCascadeUout, E::VD1},
                                           RefusalCase{"TubeIntoTwoCascadeVd2", Tube(), K::TwoCascadeUin, E::VD2}),
                         [](const auto& c) { return std::string(c.param.name); });

struct OverwriteCase {
  const char* name;
  const char* current;
  const char* next;
  // True when replacing current by next would lose something the user typed.
  bool asks;
};

void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }

class WouldOverwriteTest : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(WouldOverwriteTest, AsksOnlyForTypedData) {
  EXPECT_EQ(WouldOverwrite(GetParam().current, GetParam().next, ","), GetParam().asks);
}

// Blank and zero fields count as not filled in, and zero is judged by value, so 0,00 is one too.
// Otherwise the texts are compared: 10,0 against 10 asks although the values are equal, and text
// that is not a number asks as well.
INSTANTIATE_TEST_SUITE_P(Texts, WouldOverwriteTest,
                         ::testing::Values(OverwriteCase{"Zero", "0", "10", false},
                                           OverwriteCase{"ZeroWithDecimals", "0,00", "10", false},
                                           OverwriteCase{"Empty", "", "10", false},
                                           OverwriteCase{"Blanks", "  ", "10", false},
                                           OverwriteCase{"SameText", "10", "10", false},
                                           OverwriteCase{"OtherNumber", "12", "10", true},
                                           OverwriteCase{"SameValueOtherText", "10,0", "10", true},
                                           OverwriteCase{"NotANumber", "abc", "10", true}),
                         [](const auto& c) { return std::string(c.param.name); });

// The question names every field the part changes, from the plan that
// writes them; it is asked only when one of them holds typed data.
struct ReplacedCase {
  const char* name;
  Fields screen;  // a field not named is blank
  // Compared as a list, so the order in which the fields are named matters too.
  std::vector<std::string_view> symbols;
  bool ask;
};

void PrintTo(const ReplacedCase& c, std::ostream* os) { *os << c.name; }

class ReplacedByTest : public ::testing::TestWithParam<ReplacedCase> {};

TEST_P(ReplacedByTest, NamesEveryFieldThePartChanges) {
  const ReplacedCase& c = GetParam();
  // This plan writes 3,3, 5, 120, 95 and -0,08 but nothing into aст.макс, whose value the part
  // lacks. That is why the example's 0,08 in that field is not named.
  const ApplyPlan plan = PlanApply(NegativeTc(), K::OneCascadeUout, E::VD1, ",");
  // ReplacedBy gets the screen as a function from field to text. Fields a case does not list read
  // as empty.
  auto text = [&c](Field f) { return c.screen.count(f) ? c.screen.at(f) : std::string(); };
  const Replacement r = ReplacedBy(plan, text, ",");
  EXPECT_EQ(r.symbols, c.symbols);
  EXPECT_EQ(r.ask, c.ask);
}

// Naming and asking are separate. A zero that gets another value is named but does not trigger the
// question, and one typed value, such as 90 giving way to 95, is enough to ask about the whole
// plan.
INSTANTIATE_TEST_SUITE_P(
    Screens, ReplacedByTest,
    ::testing::Values(
        // The one-cascade example: its zero aст.мин becomes −0,08 and is named.
        ReplacedCase{"ExampleWithZeroCoefficient",
                     {{F::Unom, "10"}, {F::Iz1Min, "3"}, {F::Iz1Max, "20"}, {F::Rd1, "12"}, {F::Tc1Min, "0"},
                      {F::Tc1Max, "0,08"}},
                     {"Uн.ном", "Iст.мин", "Iст.макс", "rд", "aст.мин"},
                     true},
        // A cleared form: zeros are replaced and named, but nothing typed is lost.
        ReplacedCase{"ZerosOnly",
                     {{F::Unom, "0"}, {F::Iz1Min, "0"}, {F::Iz1Max, "0"}, {F::Rd1, "0"}, {F::Tc1Min, "0"}},
                     {"Uн.ном", "Iст.мин", "Iст.макс", "rд", "aст.мин"},
                     false},
        // Blank fields and fields that already hold the part's texts are not replaced.
        ReplacedCase{"BlankAndSame", {{F::Unom, "3,3"}, {F::Iz1Max, "120"}, {F::Rd1, "90"}}, {"rд"}, true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ApplySummary, NamesTheFieldsNotFilledAndTheWidenedOnes) {
  const ApplyPlan full = PlanApply(Tube(), K::TubeUout, E::VL1, ",");
  // With all fields filled and nothing widened the summary is empty, so there is nothing to tell
  // the user.
  EXPECT_EQ(ApplySummary(Tube(), E::VL1, full), "");
  const ApplyPlan partial = PlanApply(NegativeTc(), K::OneCascadeUout, E::VD1, ",");
  const std::string text = ApplySummary(NegativeTc(), E::VD1, partial);
  EXPECT_NE(text.find("Не заполнены"), std::string::npos) << text;
  EXPECT_NE(text.find("aст.макс"), std::string::npos) << text;
  // The summary gives both the value written and the one it came from: aст.мин was +0,03 and went
  // in as 0.
  const std::string widened = ApplySummary(Bzx79C10(), E::VD1, PlanApply(Bzx79C10(), K::OneCascadeUout, E::VD1, ","));
  EXPECT_NE(widened.find("aст.мин = 0"), std::string::npos) << widened;
  EXPECT_NE(widened.find("+0,03"), std::string::npos) << widened;
  // A part that has just a name fills no field. The summary is then one sentence of its own,
  // compared in full, instead of a list of unfilled fields.
  Part empty;
  empty.name = "EMPTY";
  EXPECT_EQ(ApplySummary(empty, E::VD1, PlanApply(empty, K::OneCascadeUout, E::VD1, ",")),
            "У компонента EMPTY нет данных ни для одного поля VD1: поля не изменены.");
}

TEST(AppliedParts, RecordLastsWhileTheFieldsHoldThePartsTexts) {
  // The first six texts are exactly what the plan writes for VD1. Iz2Min belongs to the other
  // diode and serves as the unrelated field.
  Fields screen = {{F::Unom, "10"},    {F::Iz1Min, "1"},  {F::Iz1Max, "50"}, {F::Rd1, "20"},
                   {F::Tc1Max, "0,1"}, {F::Tc1Min, "0"}, {F::Iz2Min, "3"}};
  // Captures the screen by reference, so the edits made further down are seen by the next
  // Revalidate without building a new function.
  auto text = [&](Field f) { return screen.count(f) ? screen[f] : std::string("0"); };
  AppliedParts applied;
  applied.Record(E::VD1, Bzx79C10(), PlanApply(Bzx79C10(), K::OneCascadeUout, E::VD1, ","));
  ASSERT_NE(applied.For(E::VD1), nullptr);
  // The record holds the whole part, including values that have no field on screen.
  EXPECT_EQ(applied.For(E::VD1)->part.pmax, 0.5f);
  EXPECT_EQ(applied.For(E::VD2), nullptr);

  screen[F::Iz2Min] = "4";  // a field the part did not fill
  // The record must survive, because a field outside the applied plan says nothing about the part.
  applied.Revalidate(text);
  ASSERT_NE(applied.For(E::VD1), nullptr);

  // One differing field is enough to drop the record: with 45 in place of 50 the circuit no longer
  // holds the part's data.
  screen[F::Iz1Max] = "45";  // edited by hand
  applied.Revalidate(text);
  EXPECT_EQ(applied.For(E::VD1), nullptr);
}

TEST(AppliedParts, ANewPartReplacesTheElementsRecord) {
  AppliedParts applied;
  applied.Record(E::VD2, Bzx79C10(), PlanApply(Bzx79C10(), K::TwoCascadeUout, E::VD2, ","));
  applied.Record(E::VD2, NegativeTc(), PlanApply(NegativeTc(), K::TwoCascadeUout, E::VD2, ","));
  // Records are kept per element, so the second part takes the place of the first instead of being
  // added to it.
  ASSERT_EQ(applied.All().size(), 1u);
  EXPECT_EQ(applied.For(E::VD2)->part.name, "LOW");
  // A part that filled nothing is no record.
  applied.Record(E::VD2, Part{}, PlanApply(Part{}, K::TwoCascadeUout, E::VD2, ","));
  // Recording an empty plan also removes what was there before, so LOW does not remain as the part
  // of VD2.
  EXPECT_TRUE(applied.All().empty());
}

// BZX79-C10 put into the one-cascade example computes: the fields the part
// fills pass every input check and the computed-value checks.
TEST(ApplyThenCalculate, Bzx79C10InTheOneCascadeExample) {
  // The same data as the one-cascade example, with 3 to 20 mA and 12 Ω, which the part then
  // replaces by its own 1 to 50 mA and 20 Ω. The load and temperature fields stay as they are.
  test::Texts texts = {{F::Unom, "10"},   {F::IlMin, "0"},  {F::IlMax, "10"},  {F::Drop, "15"},   {F::Rise, "10"},
                       {F::Iz1Min, "3"},  {F::Iz1Max, "20"}, {F::T1Min, "-10"}, {F::T1Nom, "40"}, {F::T1Max, "60"},
                       {F::Tc1Min, "0"},  {F::Tc1Max, "0,08"}, {F::Rd1, "12"}};
  // Writes the planned texts just as they are, so the calculation reads what the fields would
  // hold, including aст.мин widened to 0. With the unwidened 0,03 the check against a positive
  // minimum would stop the run.
  for (const FieldWrite& w : PlanApply(Bzx79C10(), K::OneCascadeUout, E::VD1, ",").writes)
    texts[w.field] = w.text;
  const test::Run run = test::RunCommand(K::OneCascadeUout, texts, ",");
  // An ASSERT, because a failed run has no labels and at() would then throw. The quantities used
  // below are ΔI = 50 + 0 - (1 + 10) = 39 mA and D = 0.85·50 - 1.10·11 = 30.4.
  ASSERT_EQ(run.failure, "");
  // Uвх.ном = ΔI·Uн.ном/D = 39·10/30.4 = 12.83 V; Rг = 0.25·12.83·1000/39 = 82.2 Ω.
  EXPECT_EQ(run.labels.at("L1"), "12,8");
  // Resistance is shown without decimals, so 82.2 appears as 82.
  EXPECT_EQ(run.labels.at("L2"), "82");
}

}  // namespace
}  // namespace velmora::parts
