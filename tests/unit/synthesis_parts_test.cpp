// "Подобрать стабилитрон": for the three examples the ranking's first part
// gives a design that holds at every corner in ngspice with no allowance;
// a part that cannot hold is never ranked above one that does; and the part
// enters the model as the fields would hold it once applied.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "example_texts.h"

#include "calc/examples.h"
#include "spice/corner_simulation.h"
#include "design/synthesis_model.h"
#include "parts/synthesis_parts.h"

namespace velmora::design {
namespace {

std::vector<parts::Part> Library() {
  std::ifstream in(VELMORA_SHIPPED_PARTS, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::vector<parts::Part> all = parts::ParseParts(s.str()).parts;
  // The user's own tube beside the shipped Zener diodes.
  parts::Part tube;
  tube.kind = parts::PartKind::Tube;
  tube.name = "Своя лампа 500 В";
  tube.uNom = 500;
  tube.izMin = 0.002f;
  tube.izMax = 0.15f;
  tube.deltaU = 2;
  tube.uStrike = 430;
  all.push_back(tube);
  return all;
}

struct RankCase {
  const char* name;
  CalculationKind kind;
  const std::vector<ExampleField>& (*data)();
  double derating;
};

class SynthesisParts : public testing::TestWithParam<RankCase> {};

TEST_P(SynthesisParts, FirstPartHoldsInNgspiceAtEveryCorner) {
  const RankCase& c = GetParam();
  const SynthesisInput in = SynthesisInputOf(c.kind, test::ExampleReader(c.data()), ",");
  ASSERT_TRUE(in.model.has_value()) << in.problem;
  SynthesisRequest req;
  req.derating = c.derating;
  const PartRanking ranking = RankParts(c.kind, *in.model, req, Library());
  ASSERT_FALSE(ranking.best.empty());
  for (size_t i = 1; i < ranking.best.size(); ++i)
    EXPECT_FALSE(ranking.best[i].synthesis.feasible && !ranking.best[i - 1].synthesis.feasible);
  const RankedDesign& first = ranking.best.front();
  ASSERT_TRUE(first.synthesis.feasible) << first.parts.front().part.name;
  EXPECT_EQ(first.parts.size(), in.model->elements.size());
  // The output element at the part's own voltage where the part sets Uн.ном.
  EXPECT_FLOAT_EQ(float(first.model.elements.back().U), *first.parts.front().part.uNom);

  std::vector<Resistor> r;
  for (const ChosenResistor& x : first.synthesis.resistors) r.push_back(x.resistor);
  const auto simulated = SimulateCorners({{&first.model, r, first.synthesis.UinNom}});
  ASSERT_TRUE(simulated.has_value()) << "ngspice failed";
  const std::vector<Corner> corners = AllCorners(first.model);
  ASSERT_EQ(simulated->front().size(), corners.size());
  for (size_t i = 0; i < corners.size(); ++i)
    for (size_t e = 0; e < first.model.elements.size(); ++e) {
      const Stabilizer& z = first.model.elements[e];
      const double I = simulated->front()[i].I[e];
      EXPECT_GE(I, z.Imin) << z.name << " at " << CornerText(first.model, r, corners[i]);
      EXPECT_LE(I, z.Imax) << z.name << " at " << CornerText(first.model, r, corners[i]);
    }
  const TextTable t = RankingTable(first.model, ranking, ",");
  ASSERT_EQ(t.rows.size(), ranking.best.size());
  EXPECT_EQ(t.rows.front().cells.front(), first.parts.front().part.name);
  EXPECT_EQ(t.rows.front().pass, std::optional<bool>(true));
}

INSTANTIATE_TEST_SUITE_P(
    Synthesis, SynthesisParts,
    testing::Values(RankCase{"OneCascade", CalculationKind::OneCascadeUout, &OneCascadeExample, kDefaultDerating},
                    RankCase{"TwoCascade", CalculationKind::TwoCascadeUout, &TwoCascadeExample, kDefaultDerating},
                    RankCase{"Tube", CalculationKind::TubeUout, &TubeExample, kDefaultDerating}),
    [](const testing::TestParamInfo<RankCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmora::design
