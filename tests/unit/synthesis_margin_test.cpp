// The margin an engineer can trust: every design keeps at least the model's
// own uncertainty (so that "годен" here is "годен" in ngspice) and the share
// of each window asked for; Uвх.ном stays under its ceiling; every resistor
// within its rating's limiting voltage as well as its power; and when nothing
// passes, each limit that binds is named with its figure, the smallest move
// first.
#include <gtest/gtest.h>

#include <algorithm>

#include "example_texts.h"

#include "calc/examples.h"
#include "design/synthesis.h"
#include "design/synthesis_model.h"
#include "design/synthesis_text.h"
#include "design/zener_law.h"

namespace velmora::design {
namespace {

ModelSpec ExampleModel(CalculationKind kind, const std::vector<ExampleField>& data, const test::FieldTexts& patch = {}) {
  const SynthesisInput in = SynthesisInputOf(kind, test::FieldReader(test::ExampleTexts(data, ",", patch)), ",");
  EXPECT_TRUE(in.model.has_value()) << in.problem;
  return *in.model;
}

std::vector<Resistor> Chosen(const Synthesis& s) {
  std::vector<Resistor> r;
  for (const ChosenResistor& x : s.resistors) r.push_back(x.resistor);
  return r;
}

struct MarginCase {
  const char* name;
  Objective objective;
  double share;  // of the largest margin any design of the example keeps
};

class SynthesisMargin : public testing::TestWithParam<MarginCase> {};

// Each element at every corner keeps both its share of the window and the
// model's uncertainty from each end.
TEST_P(SynthesisMargin, EveryElementKeepsTheMarginAskedAndTheModelsUncertainty) {
  const ModelSpec m = ExampleModel(CalculationKind::OneCascadeUout, OneCascadeExample());
  SynthesisRequest req;
  req.objective = Objective::MaxMargin;
  req.uinCeiling = m.UinLimit;
  const double largest = Synthesize(m, req).smallestMargin;
  ASSERT_GT(largest, 0.01);
  req.uinCeiling.reset();
  req.objective = GetParam().objective;
  req.marginShare = GetParam().share * largest;
  const Synthesis s = Synthesize(m, req);
  ASSERT_TRUE(s.feasible);
  const std::vector<Resistor> r = Chosen(s);
  const std::vector<double> uncertainty = ModelUncertainty(m, r);
  const WorstCase w = WorstCaseOf(m, r, s.UinNom);
  for (size_t e = 0; e < m.elements.size(); ++e) {
    const Stabilizer& z = m.elements[e];
    const double atLeast = std::max(req.marginShare * (z.Imax - z.Imin), uncertainty[e]);
    EXPECT_GT(atLeast, 0);
    EXPECT_GE(w.elements[e].marginLow(), atLeast) << z.name;
    EXPECT_GE(w.elements[e].marginHigh(), atLeast) << z.name;
    EXPECT_NEAR(s.requiredMargins[e], atLeast, 1e-12);
  }
  // The verdict carries the margin in mA and in % of the window.
  const SynthesisText t = DescribeSynthesis(m, req, s, ",");
  EXPECT_NE(t.headline.find("наименьший запас"), std::string::npos) << t.headline;
  EXPECT_NE(t.headline.find("мА"), std::string::npos) << t.headline;
  EXPECT_NE(t.headline.find("% окна"), std::string::npos) << t.headline;
}

INSTANTIATE_TEST_SUITE_P(Synthesis, SynthesisMargin,
                         testing::Values(MarginCase{"LowestUinUncertaintyOnly", Objective::MinUin, 0},
                                         MarginCase{"LowestUinHalfTheLargest", Objective::MinUin, 0.5},
                                         MarginCase{"LargestMarginUncertaintyOnly", Objective::MaxMargin, 0},
                                         MarginCase{"LargestMarginHalfTheLargest", Objective::MaxMargin, 0.5}),
                         [](const testing::TestParamInfo<MarginCase>& i) { return std::string(i.param.name); });

// The largest margin no longer runs off to hundreds of volts: by default
// Uвх.ном stays within 1,5 times the lowest at which any design holds, or
// under the ceiling set; a ceiling below the lowest is named with its figure.
TEST(SynthesisCeiling, LargestMarginStaysUnderTheCeiling) {
  const ModelSpec m = ExampleModel(CalculationKind::OneCascadeUout, OneCascadeExample());
  SynthesisRequest req;
  const Synthesis lowest = Synthesize(m, req);
  ASSERT_TRUE(lowest.feasible);
  req.objective = Objective::MaxMargin;
  const Synthesis free = Synthesize(m, req);
  ASSERT_TRUE(free.feasible);
  ASSERT_TRUE(free.uinCeiling.has_value());
  EXPECT_NEAR(*free.uinCeiling, kCeilingOverLowest * lowest.UinNom, 1e-9);
  EXPECT_LE(free.UinNom, kCeilingOverLowest * lowest.UinNom);
  EXPECT_GE(free.smallestMargin, lowest.smallestMargin);
  req.uinCeiling = 1.1 * lowest.UinNom;
  const Synthesis capped = Synthesize(m, req);
  ASSERT_TRUE(capped.feasible);
  EXPECT_LE(capped.UinNom, 1.1 * lowest.UinNom);
  EXPECT_LE(capped.smallestMargin, free.smallestMargin);
  req.uinCeiling = 0.9 * lowest.UinNom;
  const Synthesis refused = Synthesize(m, req);
  ASSERT_FALSE(refused.feasible);
  const auto it = std::find_if(refused.binding.begin(), refused.binding.end(),
                               [](const Binding& b) { return b.kind == Limit::UinCeiling; });
  ASSERT_NE(it, refused.binding.end());
  // The ceiling named frees a design, one a little lower none.
  EXPECT_LE(it->needed, lowest.UinNom);
  req.uinCeiling = it->needed * 1.0002;
  EXPECT_TRUE(AnyFeasible(m, req));
  req.uinCeiling = it->needed * 0.999;
  EXPECT_FALSE(AnyFeasible(m, req));
}

// A resistor's rating carries its voltage too: 200 V across a resistor that
// dissipates 10 mW needs the 0,25 W size, and above the largest limiting
// voltage there is no standard resistor.
TEST(SynthesisRating, LimitingVoltageChoosesTheSizeAsWellAsThePower) {
  EXPECT_EQ(ResistorRating(0.01, 100, 2), 0.125);
  EXPECT_EQ(ResistorRating(0.01, 200, 2), 0.25);
  EXPECT_EQ(ResistorRating(0.3, 100, 2), 1);
  EXPECT_EQ(ResistorRating(0.01, 1200, 2), std::nullopt);
  // The tube example's Rг carries hundreds of volts at the largest margin:
  // its size is chosen by them.
  const ModelSpec m = ExampleModel(CalculationKind::TubeUout, TubeExample());
  SynthesisRequest req;
  req.objective = Objective::MaxMargin;
  const Synthesis s = Synthesize(m, req);
  ASSERT_TRUE(s.feasible);
  const ChosenResistor& r = s.resistors[0];
  ASSERT_TRUE(r.rating.has_value());
  const size_t size = static_cast<size_t>(std::find(kPowerRatings.begin(), kPowerRatings.end(), *r.rating) -
                                          kPowerRatings.begin());
  EXPECT_GE(kLimitingVolts[size], r.volts);
  EXPECT_GT(r.volts, 150);  // more than the smallest size carries
}

// The two-cascade example at E24 ±5 % with a power margin of 2 holds with no
// set of resistors; a smaller derating frees it. Under a ceiling of three
// times the load voltage the same derating needs a higher Uвх.ном as well:
// both are named, with that Uвх.ном.
TEST(SynthesisBinding, NamesTheDeratingAndTheUinItNeeds) {
  const ModelSpec m = ExampleModel(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  for (const bool ceiling : {false, true}) {
    SCOPED_TRACE(ceiling ? "under a ceiling" : "no ceiling");
    SynthesisRequest req;
    if (ceiling) req.uinCeiling = 3 * m.elements.back().U;
    const Synthesis s = Synthesize(m, req);
    ASSERT_FALSE(s.feasible);
    const auto it = std::find_if(s.binding.begin(), s.binding.end(),
                                 [](const Binding& b) { return b.kind == Limit::Derating; });
    ASSERT_NE(it, s.binding.end());
    EXPECT_GE(it->needed, kMinDerating);
    EXPECT_LT(it->needed, req.derating);
    EXPECT_EQ(it->uinToo.has_value(), ceiling);
    // Worked the other way: at that derating (and that Uвх.ном) a design holds.
    SynthesisRequest freed = req;
    freed.derating = it->needed;
    freed.uinCeiling = m.UinLimit;
    const Synthesis f = Synthesize(m, freed);
    ASSERT_TRUE(f.feasible);
    if (ceiling) {
      EXPECT_NEAR(f.UinNom, *it->uinToo, 1e-9);
      EXPECT_GT(f.UinNom, *req.uinCeiling);
    }
    // Best first: no limit listed after one that moves less.
    for (size_t i = 1; i < s.binding.size(); ++i) EXPECT_LE(s.binding[i - 1].Move(), s.binding[i].Move());
    const SynthesisText t = DescribeSynthesis(m, req, s, ",");
    EXPECT_EQ(t.binding.size(), s.binding.size());
  }
}

// A tube whose ballast would dissipate more than any standard resistor
// carries says so, with the power, instead of asking for a larger current.
TEST(SynthesisBinding, NamesTheResistorsPowerBeyondTheLargestRating) {
  const ModelSpec m = ExampleModel(CalculationKind::TubeUout, TubeExample(),
                                   {{Field::IlMin, "60"}, {Field::IlMax, "70"}, {Field::Iz1Min, "5"},
                                    {Field::Iz1Max, "100"}, {Field::Drop, "10"}, {Field::Rise, "10"}});
  SynthesisRequest req;
  const Synthesis s = Synthesize(m, req);
  ASSERT_FALSE(s.feasible);
  const auto it = std::find_if(s.binding.begin(), s.binding.end(),
                               [](const Binding& b) { return b.kind == Limit::Rating; });
  ASSERT_NE(it, s.binding.end());
  EXPECT_GT(it->needed, kPowerRatings.back());
  EXPECT_EQ(it->element, "Rг");
  // Just above the figure named a design holds; just below, none.
  SynthesisRequest above = req, below = req;
  above.largestRating = it->needed * 1.01;
  below.largestRating = it->needed * 0.99;
  if (it->uinToo) above.uinCeiling = below.uinCeiling = m.UinLimit;
  EXPECT_TRUE(AnyFeasible(m, above));
  EXPECT_FALSE(AnyFeasible(m, below));
  const SynthesisText t = DescribeSynthesis(m, req, s, ",");
  EXPECT_TRUE(std::any_of(t.binding.begin(), t.binding.end(),
                          [](const std::string& line) { return line.find("Вт") != std::string::npos; }));
}

}  // namespace
}  // namespace velmora::design
