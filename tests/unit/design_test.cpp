// The design on screen: the input record as checked and the result record
// as shown, for each circuit; failures name the message the window shows.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "calc/design.h"
#include "circuit_cases.h"

namespace velmora {
namespace {

using test::Patched;
using test::Texts;

Outcome<SolvedDesign> DesignOf(CalculationKind kind, const Texts& texts, std::string_view sep = ".") {
  return DesignOnScreen(kind, test::FieldReader(texts), sep);
}

const Texts& Base(Circuit c) { return test::CasesOf(c).base; }

// A member of a record and what it should hold.
struct Held {
  const char* member;
  float value, expected;
};

// A label's text as the number the record keeps, rounded as shown.
float Shown(const test::ExampleCase& e, const char* label) {
  std::string text = e.labels.at(label);
  if (const size_t p = text.find(','); p != std::string::npos) text[p] = '.';
  float v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// A circuit's base texts calculated in one direction: the input record as
// read and the result record as the worked example shows it.
struct DesignCase {
  const char* name;
  CalculationKind kind;
  Circuit circuit;
  const char* example;  // of the circuit cases, with no patch of the base
  std::vector<Held> (*held)(const SolvedDesign&, const test::ExampleCase&);
};

const DesignCase kDesignCases[] = {
    {"OneCascadeLoadVoltageGiven", CalculationKind::OneCascadeUout, Circuit::OneCascade, "Example",
     [](const SolvedDesign& s, const test::ExampleCase& e) -> std::vector<Held> {
       const auto& d = std::get<OneCascadeDesign>(s);
       return {{"Unom", d.input.Unom, 10.0f},         {"tcMax", d.input.tcMax, 0.08f},
               {"Tnom", d.input.Tnom, 40.0f},         {"rd", d.input.rd, 12.0f},
               {"U", d.result.U, Shown(e, "L1")},     {"Rg", d.result.Rg, Shown(e, "L2")},
               {"PRgMax", d.result.PRgMax, Shown(e, "L4")}, {"Kst", d.result.Kst, Shown(e, "L12")}};
     }},
    {"TwoCascadeInputVoltageGiven", CalculationKind::TwoCascadeUin, Circuit::TwoCascade, "InputVoltageGiven",
     [](const SolvedDesign& s, const test::ExampleCase& e) -> std::vector<Held> {
       const auto& d = std::get<TwoCascadeDesign>(s);
       return {{"tc2Min", d.input.tc2Min, -0.095f},        {"T2nom", d.input.T2nom, 45.0f},
               {"U", d.result.U, Shown(e, "L1")},          {"Uz1Opt", d.result.Uz1Opt, Shown(e, "L23")},
               {"Rg2", d.result.Rg2, Shown(e, "L3")},      {"Kst", d.result.Kst, Shown(e, "L12")}};
     }},
    {"TubeLoadVoltageGiven", CalculationKind::TubeUout, Circuit::Tube, "LoadVoltageGiven",
     [](const SolvedDesign& s, const test::ExampleCase& e) -> std::vector<Held> {
       const auto& d = std::get<TubeDesign>(s);
       return {{"dU", d.input.dU, 3.0f},           {"Uign", d.input.Uign, 120.0f},
               {"U", d.result.U, Shown(e, "L1")},  {"rd", d.result.rd, Shown(e, "L6")},
               {"PsMax", d.result.PsMax, Shown(e, "L9")}};
     }},
};

class DesignOnScreenCase : public testing::TestWithParam<DesignCase> {};

TEST_P(DesignOnScreenCase, RecordsAsReadAndShown) {
  const DesignCase& c = GetParam();
  const test::ExampleCase& example = test::ExampleOf(c.circuit, c.example);
  ASSERT_TRUE(example.texts.empty());
  const Outcome<SolvedDesign> d = DesignOf(c.kind, Base(c.circuit));
  ASSERT_TRUE(d.ok()) << d.failure;
  const std::vector<Held> held = c.held(*d.result, example);
  for (const Held& h : held) EXPECT_EQ(h.value, h.expected) << h.member;
}

INSTANTIATE_TEST_SUITE_P(Circuits, DesignOnScreenCase, testing::ValuesIn(kDesignCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DesignOnScreenTest, FailedCheckNamesItsMessage) {
  const Outcome<SolvedDesign> d =
      DesignOf(CalculationKind::OneCascadeUin, Patched(Base(Circuit::OneCascade), {{Field::Rd1, "0"}}));
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.failure, "RD1.ZERO");
}

TEST(DesignOnScreenTest, FailedComputationNamesItsMessage) {
  const Outcome<SolvedDesign> d =
      DesignOf(CalculationKind::OneCascadeUout, Patched(Base(Circuit::OneCascade), {{Field::Rd1, "500"}}));
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.failure, "ONE.K_BELOW_1");
}

TEST(DesignOnScreenTest, NothingCalculatedIsNoDesign) {
  bool read = false;
  const Outcome<SolvedDesign> d = DesignOnScreen(
      CalculationKind::None, [&](Field) { read = true; return std::string("1"); }, ",");
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.failure, "");
  EXPECT_FALSE(read);
}

}  // namespace
}  // namespace velmora
