// The synthesis asks the model, not the calculation: data the calculation
// refuses (a constant load, an unloaded regulator, a low-voltage Zener with a
// wide supply) still get a design that holds at every corner, with the
// calculation's message kept beside it; only data the circuit cannot work
// with at all stop it.
#include <gtest/gtest.h>

#include "example_texts.h"

#include "calc/design.h"
#include "calc/examples.h"
#include "design/synthesis.h"
#include "design/synthesis_model.h"

namespace velmora::design {
namespace {

struct RefusedCase {
  const char* name;
  CalculationKind kind;
  const std::vector<ExampleField>& (*data)();
  test::FieldTexts patch;
};

class SynthesisBesideRefusal : public testing::TestWithParam<RefusedCase> {};

TEST_P(SynthesisBesideRefusal, FindsADesignThatHoldsAtEveryCorner) {
  const RefusedCase& c = GetParam();
  const FieldReader fields = test::FieldReader(test::ExampleTexts(c.data(), ",", c.patch));
  const Outcome<SolvedDesign> calculation = DesignOnScreen(c.kind, fields, ",");
  ASSERT_FALSE(calculation.ok()) << "the case must be one the calculation refuses";

  const SynthesisInput in = SynthesisInputOf(c.kind, fields, ",");
  ASSERT_TRUE(in.model.has_value()) << in.problem;
  EXPECT_EQ(in.calculationFailure, calculation.failure);
  EXPECT_FALSE(CalculationNoteText(in).empty());

  SynthesisRequest req;
  const Synthesis s = Synthesize(*in.model, req);
  ASSERT_TRUE(s.feasible);
  std::vector<Resistor> r;
  for (const ChosenResistor& x : s.resistors) r.push_back(x.resistor);
  const WorstCase w = WorstCaseOf(*in.model, r, s.UinNom);
  EXPECT_TRUE(w.pass());
  EXPECT_NEAR(in.model->elements.back().U, std::stod(test::TextOf(test::ExampleTexts(c.data(), ".", c.patch), Field::Unom)),
              1e-6);
}

using F = Field;
// The textbook Zener of 5 V behind 10 V ± 20 %, load 0…10 mA, window 5…80 mA,
// rд 10 Ω, no drift.
const test::FieldTexts kFiveVolt = {{F::Unom, "5"},    {F::IlMin, "0"},  {F::IlMax, "10"},  {F::Drop, "20"},
                                    {F::Rise, "20"},   {F::Iz1Min, "5"}, {F::Iz1Max, "80"}, {F::Rd1, "10"},
                                    {F::Tc1Min, "0"},  {F::Tc1Max, "0"}, {F::T1Min, "0"},   {F::T1Nom, "25"},
                                    {F::T1Max, "50"}};

INSTANTIATE_TEST_SUITE_P(
    Synthesis, SynthesisBesideRefusal,
    testing::Values(
        RefusedCase{"FiveVoltZener", CalculationKind::OneCascadeUout, &OneCascadeExample, kFiveVolt},
        RefusedCase{"OneCascadeConstantLoad", CalculationKind::OneCascadeUout, &OneCascadeExample,
                    {{F::IlMin, "10"}}},
        RefusedCase{"TubeConstantLoad", CalculationKind::TubeUout, &TubeExample, {{F::IlMin, "0,07"}}}),
    [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

// Where the fields give no element voltage the calculation did not solve
// for, or the circuit cannot work, the synthesis says why instead.
TEST(SynthesisInput, SaysWhyWhenThereIsNothingToSynthesize) {
  // Uвх.ном given and refused: the element's voltage was the calculation's to find.
  const SynthesisInput refused = SynthesisInputOf(
      CalculationKind::OneCascadeUin,
      test::FieldReader(test::ExampleTexts(OneCascadeExample(), ",", {{F::Unom, "12"}, {F::Rd1, "5000"}})), ",");
  EXPECT_FALSE(refused.model.has_value());
  EXPECT_FALSE(refused.calculationFailure.empty());
  EXPECT_FALSE(refused.problem.empty());
  // A field the checks refuse is the field's message, nothing more.
  const SynthesisInput bad = SynthesisInputOf(
      CalculationKind::OneCascadeUout, test::FieldReader(test::ExampleTexts(OneCascadeExample(), ",", {{F::Unom, "x"}})),
      ",");
  EXPECT_FALSE(bad.model.has_value());
  EXPECT_FALSE(bad.fieldFailure.empty());
  EXPECT_EQ(SynthesisRefusalText(bad), MessageText(bad.fieldFailure));
}

}  // namespace
}  // namespace velmora::design
