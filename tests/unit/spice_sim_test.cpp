// The example designs cross-checked by ngspice: simulated over the supply
// and load sweeps at Tном and at the temperature extremes (random designs:
// spice_random_test.cpp, with the same checks from spice_checks.h).
//
// What is asserted:
//  * everywhere, the simulator agrees with a hand solution of the same
//    circuit (spice_harness.h), so the netlist is the circuit we mean;
//  * at Tном, for the one-cascade and the tube circuits, what the calculation
//    promises: the element's current within [Iст.мин, Iст.макс] and the load
//    voltage within the computed extremes, each within a tolerance made of
//    the terms the calculation leaves out, written next to the assertion;
//  * for two cascades, the window of VD2 wherever its source (VD1 behind
//    rд1) swings no more than the second cascade is sized for, and the load
//    voltage where VD1 also regulates. VD1's own window is not promised by
//    the sizing (it treats the second cascade's input as swinging with the
//    supply while VD1 holds it), and the temperature shift of Uст is left out
//    of the current balance: there the hand model is the reference.
#include <gtest/gtest.h>

#include <algorithm>

#include "calc/examples.h"
#include "example_texts.h"
#include "spice_checks.h"

namespace velmora {
namespace {

using namespace spice;
using namespace test;


// The design of an example data set calculated as `kind`.
Outcome<Design> ExampleDesignOf(CalculationKind kind, const std::vector<ExampleField>& data) {
  return DesignFromFields(kind, test::ExampleReader(data), ",");
}

// ngspice's run of a design, read; without data when ngspice failed.
Outcome<SimulationData> SimulateAndRead(const Design& d) {
  const test::NgspiceRun run = test::RunNgspice(WriteNetlist(d));
  if (run.status != 0) return Outcome<SimulationData>::Fail(msg::SIM_OUTPUT_UNREAD, "ngspice failed: " + run.err);
  return ParseSpiceOutput(d, run.out);
}

void Simulate(const Design& d) {
  const test::NgspiceRun run = test::RunNgspice(WriteNetlist(d));
  ASSERT_EQ(run.status, 0) << run.err;
  Check(d, run.out, run.err);
}

class ExampleDesign : public testing::TestWithParam<test::KindExample> {};

TEST_P(ExampleDesign, SimulatesAsPromised) {
  const test::KindExample& c = GetParam();
  const auto d = ExampleDesignOf(c.kind, c.data());
  ASSERT_TRUE(d);
  Simulate(*d);
}

INSTANTIATE_TEST_SUITE_P(
    Spice, ExampleDesign,
    testing::Values(test::KindExample{"OneCascadeLoadGiven", CalculationKind::OneCascadeUout, &OneCascadeExample},
                    test::KindExample{"OneCascadeInputGiven", CalculationKind::OneCascadeUin, &OneCascadeExample},
                    test::KindExample{"TwoCascadeLoadGiven", CalculationKind::TwoCascadeUout, &TwoCascadeExample},
                    test::KindExample{"TwoCascadeInputGiven", CalculationKind::TwoCascadeUin, &TwoCascadeExample},
                    test::KindExample{"TubeLoadGiven", CalculationKind::TubeUout, &TubeExample}),
    [](const testing::TestParamInfo<test::KindExample>& i) { return std::string(i.param.name); });

// The two-cascade example with Uн.ном given: VD1 leaves its window at both
// ends of the supply, as the sizing's premise predicts, and the simulator
// says so; VD2 stays inside.
TEST(SpiceTwoCascadeExample, Vd1LeavesItsWindowAndVd2StaysInside) {
  const auto d = ExampleDesignOf(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  ASSERT_TRUE(d);
  const Outcome<SimulationData> parsed = SimulateAndRead(*d);
  ASSERT_TRUE(parsed) << parsed.detail;
  const Verdict v = Evaluate(*d, *parsed);
  const WindowCheck& vd1 = v.corners[0].checks[0];
  const WindowCheck& vd2 = v.corners[0].checks[1];
  EXPECT_LT(vd1.simulated.lo, 1e-4);              // ideal Zeners: −1,4 mA; a real one stops conducting
  EXPECT_NEAR(vd1.simulated.hi, 0.0225, 0.0005);  // ideal Zeners: 22,7 mA, rд takes a little off
  EXPECT_FALSE(vd1.pass());
  EXPECT_TRUE(vd2.pass());
}

// VD1 at aст.мин while VD2 is at aст.макс, both at Tмин: cold, VD1's
// voltage rises and VD2's falls, and Rг2 between them feeds VD2 more than at
// any corner where the two share a coefficient end.
TEST(SpiceTwoCascadeExample, MixedCoefficientsFeedVd2TheMost) {
  const auto d = ExampleDesignOf(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  ASSERT_TRUE(d);
  const Outcome<SimulationData> parsed = SimulateAndRead(*d);
  ASSERT_TRUE(parsed) << parsed.detail;
  CheckAgainstHandModel(*d, *parsed);
  double shared = 0, mixed = 0;
  for (Corner c : CornersOf(*d)) {
    if (c.temperature != Temperature::Cold) continue;
    const double top = Extremes(*parsed, c, Vector::I2).hi;
    if (c.tcHigh[0] == c.tcHigh[1]) shared = std::max(shared, top);
    else if (!c.tcHigh[0]) mixed = top;
  }
  // The hand model's own figure: the extra drift of Uст1 − Uст2 through Rг2.
  const ZenerModel& z1 = d->zeners[0];
  const ZenerModel& z2 = d->zeners[1];
  const double extra = std::min((z1.tcMax - z1.tcMin) / 100 * z1.Uz * (z1.Tnom - z1.Tmin),
                                (z2.tcMax - z2.tcMin) / 100 * z2.Uz * (z2.Tnom - z2.Tmin)) /
                       (d->Rg2 + z1.rd + z2.rd);
  EXPECT_GT(mixed - shared, 0.5 * extra) << "mixed " << mixed << " A, shared " << shared << " A";
}

// The one-cascade example at Tном: with its Zener's reference current in the
// middle of the window (as the design check's model has it), the load
// voltage at the low end of the supply sits about 10 mV above the promised
// Uн.мин, on the knee of the simulation and on the straight line rд of the
// calculation alike; the verdict's other model is that straight line.
TEST(SpiceOneCascadeExample, LoadVoltageHoldsAtTnomOnEitherKnee) {
  const auto d = ExampleDesignOf(CalculationKind::OneCascadeUout, OneCascadeExample());
  ASSERT_TRUE(d);
  const Outcome<SimulationData> parsed = SimulateAndRead(*d);
  ASSERT_TRUE(parsed) << parsed.detail;
  const Verdict v = Evaluate(*d, *parsed);
  const WindowCheck& load = v.corners[0].checks[1];
  ASSERT_EQ(load.quantity, Quantity::LoadVoltage);
  EXPECT_GT(load.marginLow(), 0.005);
  EXPECT_EQ(load.judgement(), Judgement::Pass);
  // The straight-line Zener by hand (no knee: the emission coefficient 0,
  // all of rд in series) at the point of the lowest simulated voltage.
  Design line = *d;
  line.zeners[0].NBV = 0;
  line.zeners[0].RS = line.zeners[0].rd;
  int points = 0;
  for (const SweepData& sd : parsed->sweeps) {
    if (sd.sweep.corner != Corner::Nominal) continue;
    for (std::size_t i = 0; i < sd.at(Vector::Ul).size(); ++i) {
      if (sd.at(Vector::Ul)[i] != load.simulated.lo) continue;
      const test::HandPoint h = test::SolveByHand(line, Corner::Nominal, sd.at(Vector::Uin)[i], sd.at(Vector::Il)[i]);
      EXPECT_GE(h.Ul, d->UlLow);                     // inside on the straight line
      EXPECT_NEAR(h.Ul, load.alternative.lo, 1e-5);  // the other model of the verdict is that one
      ++points;
    }
  }
  EXPECT_GT(points, 0);
}

// The tube example with a ballast of 1,1 MΩ chosen in the design check: the
// tube's current falls below its holding current at the low end of the
// supply. Every sweep is solved, the tube is seen going out, and the verdict
// says it leaves its window.
TEST(SpiceTubeExample, HeavyBallastSolvesEverySweep) {
  auto d = ExampleDesignOf(CalculationKind::TubeUout, TubeExample());
  ASSERT_TRUE(d);
  UseResistances(*d, 1100000, std::nullopt);
  const Outcome<SimulationData> parsed = SimulateAndRead(*d);
  ASSERT_TRUE(parsed) << parsed.detail;
  CheckAgainstHandModel(*d, *parsed);
  const Verdict v = Evaluate(*d, *parsed);
  const WindowCheck& tube = v.corners[0].checks[0];
  EXPECT_LT(tube.simulated.lo, d->tube->Ihold);
  EXPECT_EQ(tube.judgement(), Judgement::Fail);
}

}  // namespace
}  // namespace velmora
