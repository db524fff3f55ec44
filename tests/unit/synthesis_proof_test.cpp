// Proof of the synthesis on random input data, per circuit and
// direction, with and without a margin asked of each window: every design it
// chooses holds in ngspice at every corner of the box with no allowance (the
// model's uncertainty is the least margin it keeps), each element at least
// the margin asked less that uncertainty from its window's ends; and every
// "infeasible" answer is confirmed by the model over all values of the series.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "spice/corner_simulation.h"
#include "design/synthesis.h"
#include "random_inputs.h"
#include "synthesis_oracle.h"
#include "spice/design.h"

namespace velmora::design {
namespace {

constexpr int kDataSets = 200;  // per circuit and direction

// A set of input data the calculation accepts, as the physical model sees it.
std::optional<ModelSpec> RandomDataSet(test::Dice& r, CalculationKind kind) {
  return test::WithRandomInput(r, kind, [kind](const auto& in) -> std::optional<ModelSpec> {
    const auto s = SolveCircuit(in, GivenOf(kind));
    if (!s.ok()) return std::nullopt;
    // The model reads the unrounded solution; the shown record is left unrounded.
    return ModelOf(CircuitDesign{kind, in, s.result->exact, *s.result});
  });
}

class SynthesisProof : public testing::TestWithParam<CalculationKind> {};

TEST_P(SynthesisProof, EveryChosenDesignHoldsInNgspiceAndEveryRefusalIsConfirmed) {
  const CalculationKind kind = GetParam();
  const Circuit circuit = CircuitOf(kind);
  test::Dice dice{std::mt19937(9000u + unsigned(GivenOf(kind)) * 7 + unsigned(circuit == Circuit::TwoCascade) * 3 +
                               unsigned(circuit == Circuit::Tube))};
  std::vector<ModelSpec> models;
  for (int attempt = 0; models.size() < kDataSets && attempt < 100 * kDataSets; ++attempt)
    if (auto m = RandomDataSet(dice, kind)) models.push_back(*m);
  ASSERT_EQ(models.size(), size_t(kDataSets));

  std::vector<CornerJob> jobs;
  std::vector<size_t> jobModel;
  std::vector<SynthesisRequest> jobRequest;
  int refused = 0;
  for (size_t k = 0; k < models.size(); ++k) {
    SynthesisRequest req;
    req.objective = k % 2 ? Objective::MaxMargin : Objective::MinUin;
    req.marginShare = (k / 2) % 3 == 0 ? 0 : (k / 2) % 3 == 1 ? 0.05 : 0.15;
    if (GivenOf(kind) == Given::InputVoltage) req.givenUin = models[k].design.UinNom;
    const Synthesis s = Synthesize(models[k], req);
    if (!s.feasible) {
      ++refused;
      EXPECT_FALSE(test::SomeValuePasses(models[k], req)) << "data set " << k << " was refused but a value passes";
      continue;
    }
    std::vector<Resistor> r;
    for (const ChosenResistor& x : s.resistors) r.push_back(x.resistor);
    jobs.push_back({&models[k], r, s.UinNom});
    jobModel.push_back(k);
    jobRequest.push_back(req);
  }
  RecordProperty("chosen", int(jobs.size()));
  RecordProperty("refused", refused);
  // With Uвх.ном given the calculation sets the Zener voltage in the tightest
  // ratio to it, which leaves no room for the margin the model's uncertainty
  // asks: every such data set is refused, and each refusal was confirmed
  // above over the whole series.
  if (GivenOf(kind) == Given::InputVoltage && jobs.empty()) return;
  ASSERT_FALSE(jobs.empty());

  const auto simulated = SimulateCorners(jobs);
  ASSERT_TRUE(simulated.has_value()) << "ngspice failed";
  for (size_t j = 0; j < jobs.size(); ++j) {
    const ModelSpec& m = *jobs[j].model;
    const std::vector<double> uncertainty = ModelUncertainty(m, jobs[j].resistors);
    const std::vector<double> need = RequiredMargins(m, jobRequest[j], jobs[j].resistors);
    const std::vector<Corner> corners = AllCorners(m);
    for (size_t i = 0; i < corners.size(); ++i)
      for (size_t e = 0; e < m.elements.size(); ++e) {
        const double I = (*simulated)[j][i].I[e];
        const double kept = need[e] - uncertainty[e];  // ngspice keeps this much at the least, never below zero
        ASSERT_GE(kept, 0);
        EXPECT_GE(I, m.elements[e].Imin + kept) << "data set " << jobModel[j] << ", " << m.elements[e].name
                                                << " at " << CornerText(m, jobs[j].resistors, corners[i]);
        EXPECT_LE(I, m.elements[e].Imax - kept) << "data set " << jobModel[j] << ", " << m.elements[e].name
                                                << " at " << CornerText(m, jobs[j].resistors, corners[i]);
      }
    if (testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Synthesis, SynthesisProof,
                         testing::Values(CalculationKind::OneCascadeUout, CalculationKind::OneCascadeUin,
                                         CalculationKind::TwoCascadeUin, CalculationKind::TubeUout,
                                         CalculationKind::TubeUin),
                         test::KindCaseName);
// Two cascades with Uн.ном given: confirming each refusal over every pair of
// the series for both resistors, with the margins, runs far longer than the
// suite's time; run it by hand with --gtest_also_run_disabled_tests.
INSTANTIATE_TEST_SUITE_P(DISABLED_SlowSynthesis, SynthesisProof, testing::Values(CalculationKind::TwoCascadeUout),
                         test::KindCaseName);

}  // namespace
}  // namespace velmora::design
