// The designs cross-checked by ngspice: the example designs and random valid
// designs of every circuit in both directions are simulated over the supply
// and load sweeps at Tном and at the temperature extremes.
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
#include <random>

#include "calc/examples.h"
#include "spice/verdict.h"
#include "spice_harness.h"

namespace velmora {
namespace {

using namespace spice;

// The netlist has ngspice accept a DC solution when successive Newton steps
// agree within RELTOL = 1e-6 of the node voltages and branch currents (plus
// VNTOL 1 nV, ABSTOL 1 fA), and its printed vectors carry 6 significant
// digits, half a unit of the last being 5e-6 relative. So the simulator and
// the hand solution of the same laws may differ by that much.
constexpr double kRelTol = 1e-6 + 5e-6;
constexpr double kVnTol = 1e-9;
constexpr double kAbsTol = 1e-15;
// The hand solution runs at the printed supply voltage, itself rounded to 6
// digits; the load voltage follows the supply with a slope below one.
double VoltageAgreement(double U, double Uin) { return kRelTol * (std::fabs(U) + std::fabs(Uin)) + kVnTol; }
// A node voltage off by its own allowance moves a current through the
// resistance that feeds the node by that much more.
double CurrentAgreement(double I, double U, double R) {
  return kRelTol * std::fabs(I) + kAbsTol + VoltageAgreement(U, U) / R;
}

struct Case {
  std::string name;
  Design design;
};

// The knee of the Zener model lowers its voltage below the straight line
// Uz + rd·(I − I0) of the calculation by e(I) = NBV·Vt·(I/I0 − 1 − ln(I/I0)),
// never above it; through the ballast this raises the current by e/(Rг + rd).
double KneeDrop(const ZenerModel& z, double I) {
  const double x = std::max(I, 1e-30) / z.I0;
  return z.NBV * ThermalVoltage(z.Tnom) * (x - 1 - std::log(x));
}

void CheckAgainstHandModel(const Design& d, const SimulationData& data) {
  for (const SweepData& sd : data.sweeps) {
    if (sd.sweep.kind == SweepKind::Strike) {
      // The dark tube and the load resistor divide the lowest supply.
      const double R = d.UlNom / d.IlMax;
      const double expected = d.UinMin * R / (R + d.Rg1);
      EXPECT_NEAR(sd.at("ut")[0], expected, VoltageAgreement(expected, d.UinMin)) << "striking check";
      continue;
    }
    const auto& uin = sd.at("uin");
    for (std::size_t i = 0; i < uin.size(); ++i) {
      const test::HandPoint h = test::SolveByHand(d, sd.sweep.corner, uin[i], sd.at("il")[i]);
      const std::string where = SweepCaption(d, sd.sweep) + ", point " + std::to_string(i);
      EXPECT_NEAR(sd.at("ul")[i], h.Ul, VoltageAgreement(h.Ul, uin[i])) << where;
      EXPECT_NEAR(sd.at("i1")[i], h.I1, CurrentAgreement(h.I1, uin[i], d.Rg1)) << where;
      if (d.zeners.size() == 2) {
        EXPECT_NEAR(sd.at("i2")[i], h.I2, CurrentAgreement(h.I2, uin[i], d.Rg2)) << where;
      }
    }
  }
}

// What the calculation leaves out, at one simulated point of the nominal corner.
struct Allowance {
  double current;  // A, beyond either end of the element's window
  double voltage;  // V, beyond either end of the promised load voltage
};

Allowance AllowanceAt(const Design& d, double Iel, double Rth, double rd, double knee) {
  // The design is simulated with the values as computed, not as shown, so
  // nothing is lost to the display's rounding: the values are floats, good
  // to a few parts in 10^7 (kFloat of the input current through Rг).
  constexpr double kFloat = 1e-6;
  const double current = knee / (Rth + rd) + kFloat * (d.IlMax + Iel) + kRelTol * Iel + kAbsTol;
  // The computed Uн.мин and Uн.макс follow the supply only; the load current
  // moves the voltage too, by rd‖Rг times its swing from the middle of the
  // range where the element sits at Uн.ном. Add the knee's drop and the
  // current allowance through rd.
  const double loadRegulation = rd * Rth / (rd + Rth) * (d.IlMax - d.IlMin) / 2;
  const double voltage = loadRegulation + knee + rd * current + (kRelTol + kFloat) * d.UlNom;
  return {current, voltage};
}

void CheckPromises(const Design& d, const SimulationData& data) {
  for (const SweepData& sd : data.sweeps) {
    if (sd.sweep.corner != Corner::Nominal || sd.sweep.kind == SweepKind::Strike) continue;
    const auto& ul = sd.at("ul");
    for (std::size_t i = 0; i < ul.size(); ++i) {
      const std::string where = "sweep " + std::to_string(int(sd.sweep.kind)) + ", point " + std::to_string(i);
      if (d.tube) {
        const TubeModel& t = *d.tube;
        const double I = sd.at("i1")[i];
        const Allowance a = AllowanceAt(d, I, d.Rg1, t.rd, 0);
        EXPECT_GE(I, t.Imin - a.current) << where;
        EXPECT_LE(I, t.Imax + a.current) << where;
        EXPECT_GE(ul[i], d.UlLow - a.voltage) << where;
        EXPECT_LE(ul[i], d.UlHigh + a.voltage) << where;
        continue;
      }
      if (d.zeners.size() == 1) {
        const ZenerModel& z = d.zeners[0];
        const double I = sd.at("i1")[i];
        const Allowance a = AllowanceAt(d, I, d.Rg1, z.rd, KneeDrop(z, I));
        EXPECT_GE(I, z.Imin - a.current) << where;
        EXPECT_LE(I, z.Imax + a.current) << where;
        EXPECT_GE(ul[i], d.UlLow - a.voltage) << where;
        EXPECT_LE(ul[i], d.UlHigh + a.voltage) << where;
        continue;
      }
      const ZenerModel& z1 = d.zeners[0];
      const ZenerModel& z2 = d.zeners[1];
      const double I2 = sd.at("i2")[i];
      // The second cascade is sized for a source of Uст1 swinging with the
      // supply by −δпон..+δпов behind rд1. Its window is promised where the
      // simulated source, VD1's voltage plus rд1 times the current it feeds,
      // stays within that swing.
      const double Ifeed = I2 + sd.at("il")[i];
      const double source = ul[i] + d.Rg2 * Ifeed + z1.rd * Ifeed;
      if (source < z1.Uz * d.UinMin / d.UinNom || source > z1.Uz * d.UinMax / d.UinNom) continue;
      // The second cascade's source is VD1 behind rд1, fed through Rг2.
      const Allowance a = AllowanceAt(d, I2, d.Rg2 + z1.rd, z2.rd, KneeDrop(z2, I2));
      EXPECT_GE(I2, z2.Imin - a.current) << where;
      EXPECT_LE(I2, z2.Imax + a.current) << where;
      // The computed Uн.мин and Uн.макс divide the supply's swing by
      // Кстаб1·Кстаб2: they count on VD1 regulating as well.
      const double I1 = sd.at("i1")[i];
      if (I1 < z1.Imin || I1 > z1.Imax) continue;
      EXPECT_GE(ul[i], d.UlLow - a.voltage) << where;
      EXPECT_LE(ul[i], d.UlHigh + a.voltage) << where;
    }
  }
}

void Check(const Design& d, const std::string& output, const std::string& err) {
  const ParsedOutput parsed = ParseSpiceOutput(d, output);
  ASSERT_TRUE(parsed.data) << parsed.error << "\n" << err;
  CheckAgainstHandModel(d, *parsed.data);
  CheckPromises(d, *parsed.data);
}

void Simulate(const Design& d) {
  const test::NgspiceRun run = test::RunNgspice(WriteNetlist(d));
  ASSERT_EQ(run.status, 0) << run.err;
  Check(d, run.out, run.err);
}

std::string FieldText(const std::vector<ExampleField>& ex, int f) {
  for (const ExampleField& e : ex)
    if (FieldNumber(e.field) == f) return ExampleFieldText(e.value, ",");
  return "0";
}

struct ExampleCase {
  const char* name;
  CalculationKind kind;
  const std::vector<ExampleField>& (*data)();
};

class ExampleDesign : public testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleDesign, SimulatesAsPromised) {
  const ExampleCase& c = GetParam();
  const auto d = DesignFromFields(
      c.kind, [&](int f) { return FieldText(c.data(), f); }, ",");
  ASSERT_TRUE(d);
  Simulate(*d);
}

INSTANTIATE_TEST_SUITE_P(
    Spice, ExampleDesign,
    testing::Values(ExampleCase{"OneCascadeLoadGiven", CalculationKind::OneCascadeUout, &OneCascadeExample},
                    ExampleCase{"OneCascadeInputGiven", CalculationKind::OneCascadeUin, &OneCascadeExample},
                    ExampleCase{"TwoCascadeLoadGiven", CalculationKind::TwoCascadeUout, &TwoCascadeExample},
                    ExampleCase{"TwoCascadeInputGiven", CalculationKind::TwoCascadeUin, &TwoCascadeExample},
                    ExampleCase{"TubeLoadGiven", CalculationKind::TubeUout, &TubeExample}),
    [](const testing::TestParamInfo<ExampleCase>& i) { return std::string(i.param.name); });

// The two-cascade example with Uн.ном given: VD1 leaves its window at both
// ends of the supply, as the sizing's premise predicts, and the simulator
// says so; VD2 stays inside.
TEST(SpiceTwoCascadeExample, Vd1LeavesItsWindowAndVd2StaysInside) {
  const auto d = DesignFromFields(
      CalculationKind::TwoCascadeUout, [&](int f) { return FieldText(TwoCascadeExample(), f); }, ",");
  ASSERT_TRUE(d);
  const test::NgspiceRun run = test::RunNgspice(WriteNetlist(*d));
  const ParsedOutput parsed = ParseSpiceOutput(*d, run.out);
  ASSERT_TRUE(parsed.data) << parsed.error;
  const Verdict v = Evaluate(*d, *parsed.data);
  const WindowCheck& vd1 = v.corners[0].checks[0];
  const WindowCheck& vd2 = v.corners[0].checks[1];
  EXPECT_LT(vd1.simulated.lo, 1e-4);              // ideal Zeners: −1,4 mA; a real one stops conducting
  EXPECT_NEAR(vd1.simulated.hi, 0.0225, 0.0005);  // ideal Zeners: 22,7 mA, rд takes a little off
  EXPECT_FALSE(vd1.pass());
  EXPECT_TRUE(vd2.pass());
}

std::optional<ParsedOutput> SimulateAndRead(const Design& d) {
  const test::NgspiceRun run = test::RunNgspice(WriteNetlist(d));
  if (run.status != 0) return std::nullopt;
  return ParseSpiceOutput(d, run.out);
}

// VD1 at aст.мин while VD2 is at aст.макс, both at Tмин: cold, VD1's
// voltage rises and VD2's falls, and Rг2 between them feeds VD2 more than at
// any corner where the two share a coefficient end.
TEST(SpiceTwoCascadeExample, MixedCoefficientsFeedVd2TheMost) {
  const auto d = DesignFromFields(
      CalculationKind::TwoCascadeUout, [&](int f) { return FieldText(TwoCascadeExample(), f); }, ",");
  ASSERT_TRUE(d);
  const auto parsed = SimulateAndRead(*d);
  ASSERT_TRUE(parsed && parsed->data) << (parsed ? parsed->error : "ngspice failed");
  CheckAgainstHandModel(*d, *parsed->data);
  double shared = 0, mixed = 0;
  for (Corner c : CornersOf(*d)) {
    if (c.temperature != Temperature::Cold) continue;
    const double top = Extremes(*parsed->data, c, "i2").hi;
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

// The one-cascade example misses its promised Uн.мин at Tном by about a
// millivolt, and only through the knee of the Zener model: on the straight
// line rд of the calculation the same circuit stays inside. The verdict is
// "на границе", and the uncertainty it states covers the other knee.
TEST(SpiceOneCascadeExample, MissWithinTheKneeUncertaintyIsBorderline) {
  const auto d = DesignFromFields(
      CalculationKind::OneCascadeUout, [&](int f) { return FieldText(OneCascadeExample(), f); }, ",");
  ASSERT_TRUE(d);
  const auto parsed = SimulateAndRead(*d);
  ASSERT_TRUE(parsed && parsed->data) << (parsed ? parsed->error : "ngspice failed");
  const Verdict v = Evaluate(*d, *parsed->data);
  const WindowCheck& load = v.corners[0].checks[1];
  ASSERT_EQ(load.quantity, Quantity::LoadVoltage);
  EXPECT_LT(load.marginLow(), 0);
  EXPECT_EQ(load.judgement(), Judgement::Borderline);
  // The straight-line Zener by hand (no knee: the emission coefficient 0,
  // all of rд in series) at the point of the lowest simulated voltage.
  Design line = *d;
  line.zeners[0].NBV = 0;
  line.zeners[0].RS = line.zeners[0].rd;
  for (const SweepData& sd : parsed->data->sweeps) {
    if (sd.sweep.corner != Corner::Nominal) continue;
    for (std::size_t i = 0; i < sd.at("ul").size(); ++i) {
      if (sd.at("ul")[i] != load.simulated.lo) continue;
      const test::HandPoint h = test::SolveByHand(line, Corner::Nominal, sd.at("uin")[i], sd.at("il")[i]);
      EXPECT_GE(h.Ul, d->UlLow);                                  // inside on the straight line
      EXPECT_NEAR(h.Ul, load.alternative.lo, 1e-5);  // the other model of the verdict is that one
    }
  }
}

// The tube example with a ballast of 1,1 MΩ chosen in the design check: the
// tube's current falls below its holding current at the low end of the
// supply. Every sweep is solved, the tube is seen going out, and the verdict
// says it leaves its window.
TEST(SpiceTubeExample, HeavyBallastSolvesEverySweep) {
  auto d = DesignFromFields(
      CalculationKind::TubeUout, [&](int f) { return FieldText(TubeExample(), f); }, ",");
  ASSERT_TRUE(d);
  UseResistances(*d, 1100000, std::nullopt);
  const auto parsed = SimulateAndRead(*d);
  ASSERT_TRUE(parsed && parsed->data) << (parsed ? parsed->error : "ngspice failed");
  CheckAgainstHandModel(*d, *parsed->data);
  const Verdict v = Evaluate(*d, *parsed->data);
  const WindowCheck& tube = v.corners[0].checks[0];
  EXPECT_LT(tube.simulated.lo, d->tube->Ihold);
  EXPECT_EQ(tube.judgement(), Judgement::Fail);
}

// ---- Random valid designs -------------------------------------------------

struct Dice {
  std::mt19937 gen;
  double operator()(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
};

std::optional<Design> RandomOneCascade(Dice& r, CalculationKind kind) {
  TOneCascadeInput in{};
  in.Unom = float(LoadVoltageGiven(kind) ? r(3, 150) : r(6, 250));
  in.IlMin = float(r(0, 40));
  in.IlMax = float(in.IlMin + r(0.5, 40));
  in.dropPct = float(r(1, 20));
  in.risePct = float(r(1, 20));
  in.IzMin = float(r(0.5, 10));
  in.IzMax = float(in.IzMin + r(10, 150));
  in.Tmin = float(r(-60, 0));
  in.Tnom = float(r(15, 45));
  in.Tmax = float(r(50, 125));
  in.tcMin = float(r(-0.1, 0));
  in.tcMax = float(r(0, 0.1));
  in.rd = float(r(0.5, 40));
  const auto o = LoadVoltageGiven(kind) ? CalculateOneCascadeUoutExact(in) : CalculateOneCascadeUinExact(in);
  if (!o.result || o.result->Rg < 20) return std::nullopt;
  return DesignFromOneCascade(kind, in, *o.result);
}

std::optional<Design> RandomTwoCascade(Dice& r, CalculationKind kind) {
  TTwoCascadeInput in{};
  in.Unom = float(LoadVoltageGiven(kind) ? r(3, 100) : r(15, 250));
  in.IlMin = float(r(0, 30));
  in.IlMax = float(in.IlMin + r(0.5, 30));
  in.dropPct = float(r(1, 20));
  in.risePct = float(r(1, 20));
  in.Iz1Min = float(r(0.5, 10));
  in.Iz1Max = float(in.Iz1Min + r(10, 150));
  in.Iz2Min = float(r(0.5, 10));
  in.Iz2Max = float(in.Iz2Min + r(10, 150));
  in.T1min = float(r(-60, 0));
  in.T1nom = float(r(15, 45));
  in.T1max = float(r(50, 125));
  in.T2min = float(r(-60, 0));
  in.T2nom = float(r(15, 45));
  in.T2max = float(r(50, 125));
  in.tc1Min = float(r(-0.1, 0));
  in.tc1Max = float(r(0, 0.1));
  in.tc2Min = float(r(-0.1, 0));
  in.tc2Max = float(r(0, 0.1));
  in.rd1 = float(r(0.5, 30));
  in.rd2 = float(r(0.5, 30));
  const auto o = LoadVoltageGiven(kind) ? CalculateTwoCascadeUoutExact(in) : CalculateTwoCascadeUinExact(in);
  if (!o.result || o.result->Rg1 < 20 || o.result->Rg2 < 20) return std::nullopt;
  return DesignFromTwoCascade(kind, in, *o.result);
}

std::optional<Design> RandomTube(Dice& r, CalculationKind kind) {
  TTubeInput in{};
  in.Unom = float(LoadVoltageGiven(kind) ? r(70, 400) : r(100, 700));
  in.IlMin = float(r(0, 30));
  in.IlMax = float(in.IlMin + r(0.5, 30));
  in.dropPct = float(r(1, 20));
  in.risePct = float(r(1, 20));
  in.IzMin = float(r(1, 10));
  in.IzMax = float(in.IzMin + r(10, 60));
  in.dU = float(r(0.5, 10));
  const double Ul = LoadVoltageGiven(kind) ? in.Unom : in.Unom * 0.6;
  in.Uign = float(Ul * r(1.02, 1.4));
  const auto o = LoadVoltageGiven(kind) ? CalculateTubeUoutExact(in) : CalculateTubeUinExact(in);
  if (!o.result || o.result->Rg < 20) return std::nullopt;
  return DesignFromTube(kind, in, *o.result);
}

struct RandomCase {
  const char* name;
  CalculationKind kind;
  std::optional<Design> (*make)(Dice&, CalculationKind);
};

// Per direction, so 200 designs per circuit.
constexpr int kRandomDesigns = 100;

class RandomDesigns : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomDesigns, SimulateAsPromised) {
  const RandomCase& c = GetParam();
  Dice dice{std::mt19937(20261215u + unsigned(c.kind))};
  std::vector<Design> designs;
  for (int attempt = 0; designs.size() < kRandomDesigns && attempt < 100 * kRandomDesigns; ++attempt)
    if (auto d = c.make(dice, c.kind)) designs.push_back(*d);
  ASSERT_EQ(designs.size(), std::size_t(kRandomDesigns));
  std::string err;
  const std::vector<std::string> outputs = test::RunNgspiceBatch(designs, &err);
  ASSERT_EQ(outputs.size(), designs.size()) << err;
  for (std::size_t k = 0; k < designs.size(); ++k) {
    SCOPED_TRACE("design " + std::to_string(k) + "\n" + WriteNetlist(designs[k]));
    Check(designs[k], outputs[k], err);
    if (testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spice, RandomDesigns,
    testing::Values(RandomCase{"OneCascadeLoadGiven", CalculationKind::OneCascadeUout, &RandomOneCascade},
                    RandomCase{"OneCascadeInputGiven", CalculationKind::OneCascadeUin, &RandomOneCascade},
                    RandomCase{"TwoCascadeLoadGiven", CalculationKind::TwoCascadeUout, &RandomTwoCascade},
                    RandomCase{"TwoCascadeInputGiven", CalculationKind::TwoCascadeUin, &RandomTwoCascade},
                    RandomCase{"TubeLoadGiven", CalculationKind::TubeUout, &RandomTube},
                    RandomCase{"TubeInputGiven", CalculationKind::TubeUin, &RandomTube}),
    [](const testing::TestParamInfo<RandomCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmora
