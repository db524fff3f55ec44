// The netlist writer and the output parser, without running the simulator.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/examples.h"
#include "spice/netlist.h"
#include "spice/overlay.h"
#include "spice/output.h"
#include "spice/verdict.h"

namespace velmora {
namespace {

using namespace spice;

std::string FieldText(const std::vector<ExampleField>& ex, int f) {
  for (const ExampleField& e : ex)
    if (FieldNumber(e.field) == f) return ExampleFieldText(e.value, ",");
  return "0";
}

Design Example(CalculationKind kind, const std::vector<ExampleField>& ex) {
  return *DesignFromFields(
      kind, [&](int f) { return FieldText(ex, f); }, ",");
}

// ---- Zener model ----------------------------------------------------------

struct ZenerCase {
  const char* name;
  double Uz, I0, rd;
  double expectedRd;  // the dynamic resistance at I0 the model shows
};

class ZenerModelLaw : public testing::TestWithParam<ZenerCase> {};

TEST_P(ZenerModelLaw, DynamicResistanceAtTheWorkingCurrent) {
  const ZenerCase& c = GetParam();
  const ZenerModel z = MakeZener("VD1", c.Uz, c.I0, c.rd, c.I0 / 4, c.I0 * 2, -10, 25, 60, 0, 0.08);
  const double h = c.I0 * 1e-6;
  const double slope = (z.VoltageAt(c.I0 + h, 25, 0) - z.VoltageAt(c.I0 - h, 25, 0)) / (2 * h);
  EXPECT_NEAR(slope, c.expectedRd, 1e-6 * c.expectedRd);
  EXPECT_DOUBLE_EQ(z.VoltageAt(c.I0, 25, 0), c.Uz);
}

INSTANTIATE_TEST_SUITE_P(Spice, ZenerModelLaw,
                         testing::Values(ZenerCase{"TenVoltsTwelveOhms", 10, 0.012, 12, 12},
                                         ZenerCase{"FiftyVoltsHalfOhm", 51.9, 0.040, 0.5, 0.5},
                                         // 5 µA through 2 Ω: no junction is that steep; the knee's
                                         // least emission coefficient 0.1 sets 0.1·Vt/I0.
                                         ZenerCase{"MicroampsFloor", 5, 5e-6, 2, 0.1 * 0.025692579 / 5e-6}),
                         [](const testing::TestParamInfo<ZenerCase>& i) { return std::string(i.param.name); });

// ngspice (TLEV=1) lowers BV by TCV·BV per kelvin, so a voltage that rises
// with temperature needs a negative TCV; measured on ngspice 39 by the
// simulation tests, which follow a shift through the hand model.
TEST(SpiceZenerModel, PositiveCoefficientIsNegativeTcvScaledToTheJunction) {
  const ZenerModel z = MakeZener("VD1", 10, 0.012, 12, 0.003, 0.02, -10, 40, 60, 0, 0.08);
  EXPECT_NEAR(z.Tcv(0.08), -8e-4 * 10 / z.BV, 1e-12);
  EXPECT_NEAR(z.VoltageAt(z.I0, 60, 0.08), 10 * (1 + 8e-4 * 20), 1e-9);
  EXPECT_EQ(z.Tcv(0), 0);
}

// ---- Netlist --------------------------------------------------------------

struct LineCase {
  const char* name;
  CalculationKind kind;
  const std::vector<ExampleField>& (*data)();
  const char* line;  // a line the netlist must hold
};

class NetlistLines : public testing::TestWithParam<LineCase> {};

TEST_P(NetlistLines, HoldsTheLine) {
  const LineCase& c = GetParam();
  const std::string n = WriteNetlist(Example(c.kind, c.data()));
  EXPECT_NE(n.find(std::string("\n") + c.line + "\n"), std::string::npos) << n;
}

INSTANTIATE_TEST_SUITE_P(
    Spice, NetlistLines,
    testing::Values(
        LineCase{"OneCascadeBallast", CalculationKind::OneCascadeUout, &OneCascadeExample, "Rg1 in out 926"},
        LineCase{"OneCascadeSupply", CalculationKind::OneCascadeUout, &OneCascadeExample, "Vin in 0 DC 25.9"},
        LineCase{"OneCascadeZener", CalculationKind::OneCascadeUout, &OneCascadeExample, "D1 0 k1 DZ1 temp=40"},
        LineCase{"OneCascadeLoadSweep", CalculationKind::OneCascadeUout, &OneCascadeExample,
                 "dc Iload 0 0.0100000005 5e-04"},
        LineCase{"TwoCascadeFirstBallast", CalculationKind::TwoCascadeUout, &TwoCascadeExample, "Rg1 in n1 790"},
        LineCase{"TwoCascadeSecondBallast", CalculationKind::TwoCascadeUout, &TwoCascadeExample, "Rg2 n1 out 1840"},
        LineCase{"TwoCascadeVd1AtNodeOne", CalculationKind::TwoCascadeUout, &TwoCascadeExample, "Vm1 n1 k1 0"},
        LineCase{"TwoCascadeVd2Cold", CalculationKind::TwoCascadeUout, &TwoCascadeExample, "alter D2 temp=-15"},
        LineCase{"TubeState", CalculationKind::TubeUout, &TubeExample, "Vlit lit 0 DC 1"},
        LineCase{"TubeStrikeLoad", CalculationKind::TubeUout, &TubeExample,
                 "alter Rstrike resistance=7142857.142857142"},
        LineCase{"TubeDark", CalculationKind::TubeUout, &TubeExample, "alter Vlit dc=0"},
        LineCase{"Ends", CalculationKind::TubeUout, &TubeExample, "quit 0"},
        LineCase{"ComputedBallastSaysSo", CalculationKind::OneCascadeUout, &OneCascadeExample,
                 "* Ballast resistor Rg: the computed value, not rounded to a standard series."}),
    [](const testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST(SpiceNetlist, ZenerSweepsAtEveryCornerTubeOnlyNominalAndStrike) {
  EXPECT_EQ(SweepPlan(Example(CalculationKind::OneCascadeUout, OneCascadeExample())).size(), 15u);
  const auto tube = SweepPlan(Example(CalculationKind::TubeUout, TubeExample()));
  ASSERT_EQ(tube.size(), 4u);
  EXPECT_EQ(tube.back().kind, SweepKind::Strike);
}

TEST(SpiceNetlist, NumbersAreLocaleFreeAndExact) {
  EXPECT_EQ(SpiceNumber(0.1), "0.1");
  EXPECT_EQ(SpiceNumber(-1.5e-12), "-1.5e-12");
  EXPECT_EQ(SpiceNumber(926), "926");
}

// ---- Output parser --------------------------------------------------------

// What a well-behaved run prints for a design: every vector a ramp.
std::string GoodOutput(const Design& d) {
  std::string s = "Circuit: * Velmora\nDoing analysis at TEMP = 27\n";
  const auto plan = SweepPlan(d);
  for (std::size_t k = 0; k < plan.size(); ++k) {
    s += "@sweep " + std::to_string(k) + "\n";
    const int n = plan[k].kind == SweepKind::Strike ? 1 : kSweepPoints;
    for (std::string_view v : VectorsOf(d, plan[k].kind)) {
      s += "@vec " + std::string(v);
      for (int i = 0; i < n; ++i) s += " " + SpiceNumber((i + 3) / 1000.0);
      s += "\n";
    }
  }
  return s + "@done\n";
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const auto p = s.find(from);
  return p == std::string::npos ? s : s.replace(p, from.size(), to);
}

struct BadOutput {
  const char* name;
  std::string (*spoil)(const std::string&);
};

class ParserRefuses : public testing::TestWithParam<BadOutput> {};

TEST_P(ParserRefuses, MalformedOutput) {
  const Design d = Example(CalculationKind::TubeUout, TubeExample());
  const std::string good = GoodOutput(d);
  ASSERT_TRUE(ParseSpiceOutput(d, good).data);
  const ParsedOutput p = ParseSpiceOutput(d, GetParam().spoil(good));
  EXPECT_FALSE(p.data);
  EXPECT_FALSE(p.error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Spice, ParserRefuses,
    testing::Values(
        BadOutput{"Empty", [](const std::string&) { return std::string(); }},
        BadOutput{"OnlyChatter", [](const std::string&) { return std::string("Error: no such vector\n"); }},
        BadOutput{"CutShort", [](const std::string& s) { return s.substr(0, s.find("@sweep 2")); }},
        BadOutput{"NoDone", [](const std::string& s) { return Replace(s, "@done\n", ""); }},
        BadOutput{"SweepsOutOfOrder", [](const std::string& s) { return Replace(s, "@sweep 1", "@sweep 2"); }},
        BadOutput{"MissingVector", [](const std::string& s) { return Replace(s, "@vec il", "@vec xx"); }},
        BadOutput{"NotANumber", [](const std::string& s) { return Replace(s, " 0.003", " 0,003"); }},
        BadOutput{"NaN", [](const std::string& s) { return Replace(s, " 0.003", " nan"); }},
        BadOutput{"UnequalLengths", [](const std::string& s) { return Replace(s, " 0.023\n", "\n"); }},
        BadOutput{"EmptyVector", [](const std::string& s) { return Replace(s, "@vec ut 0.003", "@vec ut"); }},
        BadOutput{"TrailingLines", [](const std::string& s) { return s + "@sweep 9\n"; }}),
    [](const testing::TestParamInfo<BadOutput>& i) { return std::string(i.param.name); });

TEST(SpiceParser, ReadsEverySweepAndTheVerdictJudgesTheWindow) {
  const Design d = Example(CalculationKind::TubeUout, TubeExample());
  const ParsedOutput p = ParseSpiceOutput(d, GoodOutput(d));
  ASSERT_TRUE(p.data);
  ASSERT_EQ(p.data->sweeps.size(), 4u);
  EXPECT_DOUBLE_EQ(p.data->sweeps[0].at("i1").back(), 0.023);
  const Verdict v = Evaluate(d, *p.data);
  // The ramp's 3..23 mA is far above the tube's 0,003..0,1 mA window.
  ASSERT_EQ(v.corners.size(), 1u);
  EXPECT_FALSE(v.corners[0].checks[0].pass());
  EXPECT_NEAR(v.corners[0].checks[0].marginHigh(), 0.0001 - 0.023, 1e-9);
  ASSERT_TRUE(v.strike);
  EXPECT_FALSE(v.strike->pass());  // 3 mV across the dark tube does not strike it
}

// The values chosen in the design check replace the computed ones, and the
// netlist says which were used.
TEST(SpiceNetlist, StandardResistancesOfTheDesignCheck) {
  Design d = Example(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  UseResistances(d, 820, 1800);
  const std::string n = WriteNetlist(d);
  EXPECT_NE(n.find("\nRg1 in n1 820\n"), std::string::npos) << n;
  EXPECT_NE(n.find("\nRg2 n1 out 1800\n"), std::string::npos) << n;
  EXPECT_NE(n.find("\n* Ballast resistors Rg1, Rg2: standard values chosen in the design check.\n"),
            std::string::npos)
      << n;
}

// The nominal sweeps over the design plots: the currents in mA, as the plots
// draw them; the corners and the striking check are not drawn.
TEST(SpiceOverlays, NominalSweepsInThePlotsUnits) {
  using design::PlotId;
  const Design d = Example(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  const ParsedOutput p = ParseSpiceOutput(d, GoodOutput(d));
  ASSERT_TRUE(p.data);
  const std::vector<PlotOverlay> o = DesignOverlays(d, *p.data, "ngspice");
  std::vector<std::pair<PlotId, std::string>> got;
  for (const PlotOverlay& x : o) got.emplace_back(x.plot, x.name);
  const std::vector<std::pair<PlotId, std::string>> want = {
      {PlotId::ElementCurrent, "ngspice, Iн.мин"},       {PlotId::SecondElementCurrent, "ngspice, Iн.мин"},
      {PlotId::LoadVsInput, "ngspice, Iн.мин"},          {PlotId::ElementCurrent, "ngspice, Iн.макс"},
      {PlotId::SecondElementCurrent, "ngspice, Iн.макс"}, {PlotId::LoadVsInput, "ngspice, Iн.макс"},
      {PlotId::LoadVsLoadCurrent, "ngspice, Uвх.ном"}};
  EXPECT_EQ(got, want);
  // GoodOutput ramps every vector 0,003..0,023: volts stay, amperes become mA.
  ASSERT_EQ(o[0].points.size(), std::size_t(kSweepPoints));
  EXPECT_DOUBLE_EQ(o[0].points[0].x, 0.003);
  EXPECT_DOUBLE_EQ(o[0].points[0].y, 3);
  EXPECT_DOUBLE_EQ(o[2].points.back().y, 0.023);
  EXPECT_DOUBLE_EQ(o[6].points.back().x, 23);
  EXPECT_DOUBLE_EQ(o[6].points.back().y, 0.023);
}

TEST(SpiceOverlays, TubeVoltageAgainstItsCurrent) {
  const Design d = Example(CalculationKind::TubeUout, TubeExample());
  const ParsedOutput p = ParseSpiceOutput(d, GoodOutput(d));
  ASSERT_TRUE(p.data);
  int tube = 0;
  for (const PlotOverlay& x : DesignOverlays(d, *p.data, "ngspice"))
    if (x.plot == design::PlotId::TubeVoltAmpere) {
      ++tube;
      EXPECT_DOUBLE_EQ(x.points[1].x, 4);      // 0,004 A
      EXPECT_DOUBLE_EQ(x.points[1].y, 0.004);  // V
    }
  EXPECT_EQ(tube, 2);
}

}  // namespace
}  // namespace velmora
