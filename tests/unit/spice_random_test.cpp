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

#include "random_inputs.h"
#include "spice_checks.h"

namespace velmora {
namespace {

using namespace spice;

// A design the calculation accepts, with ballast resistors of at least 20 Ω.
std::optional<Design> RandomDesign(test::Dice& r, CalculationKind kind) {
  return test::WithRandomInput(r, kind, [kind](const auto& in) -> std::optional<Design> {
    const auto s = SolveCircuit(in, GivenOf(kind));
    if (!s.ok()) return std::nullopt;
    const Design d = DesignFrom(kind, in, *s.result);
    if (d.Rg1 < 20 || (d.circuit() == Circuit::TwoCascade && d.Rg2 < 20)) return std::nullopt;
    return d;
  });
}

// Per direction, so 200 designs per circuit.
constexpr int kRandomDesigns = 100;

class RandomDesigns : public testing::TestWithParam<CalculationKind> {};

TEST_P(RandomDesigns, SimulateAsPromised) {
  const CalculationKind kind = GetParam();
  test::Dice dice{std::mt19937(20261215u + unsigned(kind))};
  std::vector<Design> designs;
  for (int attempt = 0; designs.size() < kRandomDesigns && attempt < 100 * kRandomDesigns; ++attempt)
    if (auto d = RandomDesign(dice, kind)) designs.push_back(*d);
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

INSTANTIATE_TEST_SUITE_P(Spice, RandomDesigns, test::kAllKinds, test::KindCaseName);

}  // namespace
}  // namespace velmora
