// Proof of the resistor range on the worked examples and on random supplies
// and elements, per circuit: every chosen standard set holds in ngspice at
// every corner of its own box (tolerance ends included) within the model's
// stated uncertainty, and every "no resistor" answer of one resistor is
// confirmed over a fine series of values.
#include <gtest/gtest.h>

#include <random>

#include "spice/corner_simulation.h"
#include "circuit_case_name.h"
#include "design/resistor_range.h"
#include "design/resistor_range_text.h"
#include "numbers/number_text.h"
#include "random_inputs.h"

namespace velmora::design {
namespace {

constexpr int kDataSets = 40;  // per circuit, besides the example

using GF = GivenField;

std::string Text(double v) { return ShortestFixed(static_cast<float>(v), ","); }

// A supply, a load and elements as an engineer might have them: supplies
// with and without tolerance, elements of every size.
std::map<GivenField, std::string> RandomGiven(test::Dice& r, Circuit c) {
  std::map<GivenField, std::string> t;
  const bool fixed = r(0, 1) < 0.3;
  t[GF::Drop] = fixed ? "0" : Text(r(0, 15));
  t[GF::Rise] = fixed ? "0" : Text(r(0, 15));
  const double load = r(0, 1) < 0.3 ? 0 : r(0.5, 30);
  const double IlMin = r(0, 1) < 0.5 ? 0 : r(0, 20);
  t[GF::IlMin] = Text(IlMin);
  t[GF::IlMax] = Text(IlMin + load);
  const auto zener = [&](GF u, GF imin, GF imax, GF rd, GF tmin, GF tnom, GF tmax, GF amin, GF amax, double U) {
    t[u] = Text(U);
    const double lo = r(0.5, 10);
    t[imin] = Text(lo);
    t[imax] = Text(lo + load * r(1.2, 4) + r(5, 60));
    t[rd] = Text(r(0.5, 40));
    t[tmin] = Text(r(-40, 0));
    t[tnom] = Text(r(15, 35));
    t[tmax] = Text(r(40, 85));
    t[amin] = Text(r(-0.08, 0.02));
    t[amax] = Text(r(0.02, 0.09));
  };
  if (c == Circuit::Tube) {
    const double U = r(70, 160);
    t[GF::U1] = Text(U);
    t[GF::I1Min] = Text(r(1, 5));
    t[GF::I1Max] = Text(r(20, 40) + load);
    t[GF::TubeDeltaU] = Text(r(1, 5));
    t[GF::TubeIgnition] = Text(U * r(1.1, 1.3));
    t[GF::Uin] = Text(U * r(1.8, 3));
    return t;
  }
  const double U1 = r(3, 100);
  zener(GF::U1, GF::I1Min, GF::I1Max, GF::Rd1, GF::T1Min, GF::T1Nom, GF::T1Max, GF::A1Min, GF::A1Max, U1);
  if (c == Circuit::TwoCascade) {
    const double U2 = U1 * r(0.4, 0.8);
    zener(GF::U2, GF::I2Min, GF::I2Max, GF::Rd2, GF::T2Min, GF::T2Nom, GF::T2Max, GF::A2Min, GF::A2Max, U2);
  }
  t[GF::Uin] = Text(U1 * r(1.3, 3));
  return t;
}

class ResistorRangeProof : public testing::TestWithParam<Circuit> {};

TEST_P(ResistorRangeProof, EveryChosenSetHoldsInNgspiceAndEveryRefusalIsConfirmed) {
  const Circuit c = GetParam();
  test::Dice dice{std::mt19937(7100u + unsigned(c == Circuit::TwoCascade) * 13 + unsigned(c == Circuit::Tube) * 29)};
  std::vector<ModelSpec> models;
  const auto add = [&](const std::map<GivenField, std::string>& t) {
    const Outcome<ModelSpec> m = ModelOfGiven(c, [&t](GivenField f) { return t.at(f); }, ",");
    if (m.ok()) models.push_back(*m);
  };
  add(GivenExample(c, ","));
  ASSERT_EQ(models.size(), 1u) << "the example is refused";
  for (int k = 0; k < kDataSets; ++k) add(RandomGiven(dice, c));

  const ResistorRangeRequest req{Series::E24, 5, 2};
  std::vector<CornerJob> jobs;
  int refused = 0;
  for (const ModelSpec& m : models) {
    const ResistorRange r = RangeOfResistors(m, req);
    if (r.chosen) {
      jobs.push_back({&m, ChosenResistors(m, req, r), m.design.UinNom});
      continue;
    }
    if (r.exists || c == Circuit::TwoCascade) continue;
    ++refused;
    // No value of a fine series, exact, holds: the refusal is the model's.
    for (double ohms : SeriesValues(Series::E192, kLowestOhms, kHighestOhms))
      ASSERT_FALSE(WorstCaseOf(m, {{"Rг", ohms, 0}}, m.design.UinNom).pass()) << ohms << " Ом passes";
  }
  RecordProperty("chosen", int(jobs.size()));
  RecordProperty("refused", refused);
  ASSERT_FALSE(jobs.empty());

  const auto simulated = SimulateCorners(jobs);
  ASSERT_TRUE(simulated.has_value()) << "ngspice failed";
  for (size_t j = 0; j < jobs.size(); ++j) {
    const ModelSpec& m = *jobs[j].model;
    const CornerProof proof = ProveCorners(m, jobs[j].resistors, jobs[j].UinNom, (*simulated)[j]);
    for (const CornerProofElement& e : proof.elements)
      EXPECT_TRUE(e.pass()) << "design " << j << ", " << e.name << ": " << e.min << "…" << e.max << " мА against "
                            << e.allowedMin << "…" << e.allowedMax << " ± " << e.uncertainty;
    EXPECT_EQ(proof.corners, AllCorners(m).size());
  }
}

INSTANTIATE_TEST_SUITE_P(Given, ResistorRangeProof,
                         testing::Values(Circuit::OneCascade, Circuit::TwoCascade, Circuit::Tube),
                         test::CircuitCaseName);

}  // namespace
}  // namespace velmora::design
