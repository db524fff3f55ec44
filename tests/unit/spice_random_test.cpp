// Random valid designs of every circuit in both directions, simulated over
// the supply and load sweeps at Tном and at the temperature extremes and
// checked as the examples are (spice_checks.h). They take a minute and read
// numbers only through the netlist writer and the output parser, so they run
// under the Russian locale only.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "calc/solved.h"
#include "random_inputs.h"
#include "spice_checks.h"

namespace velmora {
namespace {

using namespace spice;

// A design the calculation accepts, with ballast resistors of at least 20 Ω.
template <auto RandomInput>
std::optional<Design> RandomDesign(test::Dice& r, CalculationKind kind) {
  const Given given = LoadVoltageGiven(kind) ? Given::LoadVoltage : Given::InputVoltage;
  const auto in = RandomInput(r, given);
  const auto s = SolveCircuit(in, given);
  if (!s.ok()) return std::nullopt;
  const Design d = DesignFrom(kind, in, *s.result);
  if (d.Rg1 < 20 || (d.circuit() == Circuit::TwoCascade && d.Rg2 < 20)) return std::nullopt;
  return d;
}

struct RandomCase {
  const char* name;
  CalculationKind kind;
  std::optional<Design> (*make)(test::Dice&, CalculationKind);
};

// Per direction, so 200 designs per circuit.
constexpr int kRandomDesigns = 100;

class RandomDesigns : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomDesigns, SimulateAsPromised) {
  const RandomCase& c = GetParam();
  test::Dice dice{std::mt19937(20261215u + unsigned(c.kind))};
  std::vector<Design> designs;
  for (int attempt = 0; designs.size() < kRandomDesigns && attempt < 100 * kRandomDesigns; ++attempt)
    if (auto d = c.make(dice, c.kind)) designs.push_back(*d);
  ASSERT_EQ(designs.size(), std::size_t(kRandomDesigns));
  std::string err;
  const std::vector<std::string> outputs = test::RunNgspiceBatch(designs, &err);
  ASSERT_EQ(outputs.size(), designs.size()) << err;
  for (std::size_t k = 0; k < designs.size(); ++k) {
    SCOPED_TRACE("design " + std::to_string(k) + "\n" + WriteNetlist(designs[k]));
    test::Check(designs[k], outputs[k], err);
    if (testing::Test::HasFailure()) return;
  }
}

constexpr auto RandomOneCascade = &RandomDesign<test::RandomOneCascadeInput>;
constexpr auto RandomTwoCascade = &RandomDesign<test::RandomTwoCascadeInput>;
constexpr auto RandomTube = &RandomDesign<test::RandomTubeInput>;

INSTANTIATE_TEST_SUITE_P(
    Spice, RandomDesigns,
    testing::Values(RandomCase{"OneCascadeLoadGiven", CalculationKind::OneCascadeUout, RandomOneCascade},
                    RandomCase{"OneCascadeInputGiven", CalculationKind::OneCascadeUin, RandomOneCascade},
                    RandomCase{"TwoCascadeLoadGiven", CalculationKind::TwoCascadeUout, RandomTwoCascade},
                    RandomCase{"TwoCascadeInputGiven", CalculationKind::TwoCascadeUin, RandomTwoCascade},
                    RandomCase{"TubeLoadGiven", CalculationKind::TubeUout, RandomTube},
                    RandomCase{"TubeInputGiven", CalculationKind::TubeUin, RandomTube}),
    [](const testing::TestParamInfo<RandomCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmora
