// Proof of the synthesis on random input data, per circuit and
// direction: every design it chooses holds in ngspice at every corner of
// the box, and every "infeasible" answer is confirmed by the model over all
// values of the series.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "design/corner_simulation.h"
#include "design/synthesis.h"
#include "random_inputs.h"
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

// The least and greatest currents at Uвх.ном by the exact piecewise solution
// at the worst vertices.
bool LeastReach(const ModelSpec& m, const std::vector<Resistor>& r, double U) {
  for (size_t e = 0; e < m.elements.size(); ++e)
    if (Solve(m, PointOf(m, r, WorstVertex(m, e, true), U)).I[e] < m.elements[e].Imin) return false;
  if (m.design.circuit == Circuit::Tube) {
    const double Ut = m.elements[0].U;
    if (!(U * (1 - m.design.dDrop) * Ut / (Ut + r[0].High() * m.design.IlMax * 1e-3) > m.design.Uign)) return false;
  }
  return true;
}

// The greatest currents within the windows, and every resistor within the
// largest standard rating over the derating.
bool GreatestWithin(const ModelSpec& m, const std::vector<Resistor>& r, double U, double derating) {
  for (size_t e = 0; e < m.elements.size(); ++e)
    if (Solve(m, PointOf(m, r, WorstVertex(m, e, false), U)).I[e] > m.elements[e].Imax) return false;
  for (const PartDissipation& d : WorstCaseOf(m, r, U).resistors)
    if (d.watts * derating > kPowerRatings.back()) return false;
  return true;
}

// Any pair of the series' values (1 Ω … 100 MΩ) that passes at some
// Uвх.ном up to the cap, or at the given one. The least currents rise with
// Uвх.ном, so the lowest Uвх.ном at which they reach their windows is the
// best chance for the greatest ones and the dissipation.
bool SomeValuePasses(const ModelSpec& m, const SynthesisRequest& req) {
  const std::vector<double> values = SeriesValues(req.series, 1, 1e8);
  const std::vector<double> seconds = m.design.circuit == Circuit::TwoCascade ? values : std::vector<double>{0};
  const double cap = req.givenUin ? *req.givenUin : m.UinLimit;
  for (double r2 : seconds)
    for (double r1 : values) {
      std::vector<Resistor> r = {{"R1", r1, req.tolPct}};
      if (r2 > 0) r.push_back({"R2", r2, req.tolPct});
      if (req.givenUin) {
        if (LeastReach(m, r, cap) && GreatestWithin(m, r, cap, req.derating)) return true;
        continue;
      }
      if (!LeastReach(m, r, cap)) continue;
      double lo = 0, hi = cap;
      for (int i = 0; i < 60; ++i) (LeastReach(m, r, 0.5 * (lo + hi)) ? hi : lo) = 0.5 * (lo + hi);
      if (GreatestWithin(m, r, hi, req.derating)) return true;
    }
  return false;
}

// How far ngspice's element may depart from the model's straight line, V:
// the Zener's knee NBV·Vt·ln(I/I0) against the line's rд·(I − I0) over the
// window at every temperature of the box (equal at I0, apart elsewhere;
// Vt follows the temperature), plus 1 mV for ngspice's fit of the breakdown
// knee to its IBV and the relative tolerance of 1e-6 of the node voltages.
double VoltageAllowance(const ModelSpec& m) {
  double worst = 0;
  for (const Stabilizer& s : m.elements) {
    if (m.design.circuit == Circuit::Tube) {
      worst = std::max(worst, 1e-6 * s.U);
      continue;
    }
    const spice::ZenerModel z = spice::MakeZener(s.name, s.U, s.Iref * 1e-3, s.rd, s.Imin * 1e-3, s.Imax * 1e-3,
                                                 s.Tmin, s.Tnom, s.Tmax, s.aMin, s.aMax);
    double knee = 0;
    for (double T : {s.Tmin, s.Tnom, s.Tmax})
      for (int i = 0; i <= 100; ++i) {
        const double I = s.Imin + (s.Imax - s.Imin) * i / 100;
        knee = std::max(knee, std::fabs(z.VoltageAt(I * 1e-3, T, s.aMax) - s.VoltageAt(I, T, s.aMax)));
      }
    worst = std::max(worst, knee + 1e-6 * s.U);
  }
  return worst + 1e-3;
}

// The element currents' allowance, mA. An offset of at most δ in the
// elements' laws moves no node voltage of this network of monotonic parts
// by more than δ; a ballast resistor's current then moves by at most 2δ/R
// (δ at each end; δ/R for Rг of one cascade, whose far end is the supply).
std::vector<double> CurrentAllowance(const ModelSpec& m, const std::vector<Resistor>& r) {
  const double d = VoltageAllowance(m) * 1e3;  // mV, so that mV/Ω = mA
  if (m.design.circuit != Circuit::TwoCascade) return {d / r[0].Low()};
  const double second = 2 * d / r[1].Low();
  return {d / r[0].Low() + second, second};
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
  int refused = 0;
  for (size_t k = 0; k < models.size(); ++k) {
    SynthesisRequest req;
    req.objective = k % 2 ? Objective::MaxMargin : Objective::MinUin;
    if (GivenOf(kind) == Given::InputVoltage) req.givenUin = models[k].design.UinNom;
    const Synthesis s = Synthesize(models[k], req);
    if (!s.feasible) {
      ++refused;
      EXPECT_FALSE(SomeValuePasses(models[k], req)) << "data set " << k << " was refused but a value passes";
      continue;
    }
    std::vector<Resistor> r;
    for (const ChosenResistor& x : s.resistors) r.push_back(x.resistor);
    jobs.push_back({&models[k], r, s.UinNom});
    jobModel.push_back(k);
  }
  RecordProperty("chosen", int(jobs.size()));
  RecordProperty("refused", refused);
  ASSERT_FALSE(jobs.empty());

  const auto simulated = SimulateCorners(jobs);
  ASSERT_TRUE(simulated.has_value()) << "ngspice failed";
  for (size_t j = 0; j < jobs.size(); ++j) {
    const ModelSpec& m = *jobs[j].model;
    const std::vector<double> allowance = CurrentAllowance(m, jobs[j].resistors);
    const std::vector<Corner> corners = AllCorners(m);
    for (size_t i = 0; i < corners.size(); ++i)
      for (size_t e = 0; e < m.elements.size(); ++e) {
        const double I = (*simulated)[j][i].I[e];
        // Within the window, but for the allowance between the model's
        // straight lines and ngspice's knee (see CurrentAllowance).
        EXPECT_GE(I, m.elements[e].Imin - allowance[e]) << "data set " << jobModel[j] << ", "
                                                        << m.elements[e].name << " at "
                                                        << CornerText(m, jobs[j].resistors, corners[i]);
        EXPECT_LE(I, m.elements[e].Imax + allowance[e]) << "data set " << jobModel[j] << ", "
                                                        << m.elements[e].name << " at "
                                                        << CornerText(m, jobs[j].resistors, corners[i]);
      }
    if (testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Synthesis, SynthesisProof, test::kAllKinds, test::KindCaseName);

}  // namespace
}  // namespace velmora::design
