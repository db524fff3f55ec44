// Synthesis: the closed-form band of Uвх.ном and the worst vertices agree
// with the model searched over every vertex; the examples at E24 ±5 % give a
// design that passes every corner, or name the limit that binds.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "circuit_case_name.h"
#include "example_texts.h"

#include "calc/examples.h"
#include "design/synthesis.h"

namespace velmora::design {
namespace {

ModelSpec RandomModel(std::mt19937& g, Circuit c) {
  auto u = [&g](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); };
  ModelSpec m;
  m.design.circuit = c;
  m.design.dDrop = u(0.01, 0.2);
  m.design.dRise = u(0.01, 0.2);
  m.design.IlMin = u(0, 10);
  m.design.IlMax = m.design.IlMin + u(0.5, 20);
  m.UinLimit = 1000;
  const int n = c == Circuit::TwoCascade ? 2 : 1;
  for (int k = 0; k < n; ++k) {
    Stabilizer s;
    s.name = k ? "VD2" : "VD1";
    s.U = k ? u(3, 12) : u(14, 30);
    s.Imin = u(0.5, 5);
    s.Imax = s.Imin + u(10, 60);
    s.Iref = 0.5 * (s.Imin + s.Imax);
    s.rd = u(1, 30);
    s.Tnom = u(15, 40);
    s.Tmin = s.Tmax = s.Tnom;
    if (c != Circuit::Tube) {
      s.Tmin = u(-60, 0);
      s.Tmax = u(50, 125);
      s.aMin = u(-0.1, 0);
      s.aMax = u(0, 0.1);
    }
    m.elements.push_back(s);
  }
  if (c == Circuit::Tube) m.design.Uign = m.elements[0].U * 1.1;
  m.design.resistorNames = n == 2 ? std::vector<std::string_view>{"Rг1", "Rг2"} : std::vector<std::string_view>{"Rг"};
  return m;
}

// Every element in its window at every vertex, and every resistor within
// the largest standard rating at the default derating of 2.
bool Holds(const ModelSpec& m, const std::vector<Resistor>& r, double U) {
  const WorstCase w = WorstCaseOf(m, r, U);
  for (const PartDissipation& d : w.resistors)
    if (d.watts * 2 > kPowerRatings.back()) return false;
  return w.pass();
}

class SynthesisBand : public testing::TestWithParam<Circuit> {};

// Just inside the band every vertex passes, just outside some vertex fails;
// and the least and greatest currents sit at the named vertices.
TEST_P(SynthesisBand, AgreesWithEveryVertexOfTheModel) {
  std::mt19937 g(5 + int(GetParam()));
  auto u = [&g](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); };
  int bands = 0;
  for (int trial = 0; trial < 400 && bands < 40; ++trial) {
    const ModelSpec m = RandomModel(g, GetParam());
    std::vector<Resistor> r = {{std::string(m.design.resistorNames[0]), u(100, 3000), 5}};
    if (m.elements.size() == 2) r.push_back({"Rг2", u(100, 1500), 5});
    const UinInterval b = PassingUin(m, r);
    if (!b.exists || b.hi - b.lo < 1e-6 * b.hi) continue;
    ++bands;
    SCOPED_TRACE("trial " + std::to_string(trial));
    EXPECT_TRUE(Holds(m, r, b.lo * (1 + 1e-9)));
    EXPECT_TRUE(Holds(m, r, b.hi * (1 - 1e-9)));
    EXPECT_FALSE(Holds(m, r, b.lo * (1 - 1e-7)));
    EXPECT_FALSE(Holds(m, r, b.hi * (1 + 1e-7)));
    const WorstCase w = WorstCaseOf(m, r, 0.5 * (b.lo + b.hi));
    for (size_t e = 0; e < m.elements.size(); ++e) {
      const double atLeast = Solve(m, PointOf(m, r, WorstVertex(m, e, true), 0.5 * (b.lo + b.hi))).I[e];
      const double atMost = Solve(m, PointOf(m, r, WorstVertex(m, e, false), 0.5 * (b.lo + b.hi))).I[e];
      EXPECT_NEAR(atLeast, w.elements[e].min, 1e-9);
      EXPECT_NEAR(atMost, w.elements[e].max, 1e-9);
    }
  }
  EXPECT_GE(bands, 10);
}

INSTANTIATE_TEST_SUITE_P(Synthesis, SynthesisBand,
                         testing::Values(Circuit::OneCascade, Circuit::TwoCascade, Circuit::Tube),
                         test::CircuitCaseName);

class SynthesisExample : public testing::TestWithParam<test::KindExample> {};

// E24 ±5 %: a design that the model passes at every vertex, with standard
// values, or the limits that would make one feasible.
TEST_P(SynthesisExample, PassesEveryCornerOrNamesTheBindingLimit) {
  const test::KindExample& c = GetParam();
  const Outcome<ModelSpec> m = ModelOfFields(c.kind, test::ExampleReader(c.data()), ",");
  ASSERT_TRUE(m.ok()) << m.failure;
  for (Objective o : {Objective::MinUin, Objective::MaxMargin}) {
    SynthesisRequest req;
    req.objective = o;
    const Synthesis s = Synthesize(*m.result, req);
    if (!s.feasible) {
      EXPECT_FALSE(s.binding.empty());
      EXPECT_FALSE(AnyFeasible(*m.result, req));
      continue;
    }
    std::vector<Resistor> r;
    for (const ChosenResistor& x : s.resistors) {
      EXPECT_TRUE(IsStandardValue(x.resistor.ohms, Series::E24)) << x.resistor.ohms;
      r.push_back(x.resistor);
    }
    EXPECT_TRUE(Holds(*m.result, r, s.UinNom));
    EXPECT_GE(s.smallestMargin, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Synthesis, SynthesisExample,
    testing::Values(test::KindExample{"OneCascade", CalculationKind::OneCascadeUout, &OneCascadeExample},
                    test::KindExample{"TwoCascade", CalculationKind::TwoCascadeUout, &TwoCascadeExample},
                    test::KindExample{"Tube", CalculationKind::TubeUout, &TubeExample}),
    [](const testing::TestParamInfo<test::KindExample>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmora::design
