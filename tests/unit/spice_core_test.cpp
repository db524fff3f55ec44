// The netlist writer and the output parser, without running the simulator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include <set>

#include "calc/examples.h"
#include "design/model.h"
#include "example_texts.h"
#include "spice/netlist.h"
#include "spice/overlay.h"
#include "spice/output.h"
#include "spice/verdict.h"

namespace velmora {
namespace {

using namespace spice;

Design Example(CalculationKind kind, const std::vector<ExampleField>& ex) {
  return *DesignFromFields(kind, test::ExampleReader(ex), ",");
}

// An example with some fields typed over.
Design Edited(CalculationKind kind, const std::vector<ExampleField>& ex, std::vector<std::pair<Field, std::string>> typed) {
  test::FieldTexts patch;
  for (const auto& [field, text] : typed) patch[field] = text;
  return *DesignFromFields(kind, test::FieldReader(test::ExampleTexts(ex, ",", patch)), ",");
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

// The values are the calculation's before the display rounds them (926 Ом,
// 25,9 В, 790 Ом, 1840 Ом on screen).

struct LineCase {
  const char* name;
  CalculationKind kind;
  const std::vector<ExampleField>& (*data)();
  const char* line;  // a line the netlist must hold
};

// The lines an example's netlist holds, each as (case name, line).
struct ExampleLines {
  CalculationKind kind;
  const std::vector<ExampleField>& (*data)();
  std::vector<std::pair<const char*, const char*>> lines;
};

std::vector<LineCase> LineCases() {
  const ExampleLines examples[] = {
      {CalculationKind::OneCascadeUout,
       &OneCascadeExample,
       {{"OneCascadeBallast", "Rg1 in out 925.926"},
        {"OneCascadeSupply", "Vin in 0 DC 25.925928"},
        {"OneCascadeZener", "D1 0 k1 DZ1 temp=40"},
        {"OneCascadeLoadSweep", "dc Iload 0 0.0100000005 5e-04"},
        {"ComputedBallastSaysSo", "* Ballast resistor Rg: the computed value, not rounded to a standard series."}}},
      {CalculationKind::TwoCascadeUout,
       &TwoCascadeExample,
       {{"TwoCascadeFirstBallast", "Rg1 in n1 790.4247"},
        {"TwoCascadeSecondBallast", "Rg2 n1 out 1839.852"},
        {"TwoCascadeVd1AtNodeOne", "Vm1 n1 k1 0"},
        {"TwoCascadeVd2Cold", "alter D2 temp=-15"}}},
      {CalculationKind::TubeUout,
       &TubeExample,
       {{"TubeState", "Vlit lit 0 DC 1"},
        {"TubeStrikeLoad", "alter Rstrike resistance=7142857.142857142"},
        {"TubeDark", "alter Vlit dc=0"},
        {"Ends", "quit 0"}}},
  };
  std::vector<LineCase> cases;
  for (const ExampleLines& e : examples)
    for (const auto& [name, line] : e.lines) cases.push_back({name, e.kind, e.data, line});
  return cases;
}

class NetlistLines : public testing::TestWithParam<LineCase> {};

TEST_P(NetlistLines, HoldsTheLine) {
  const LineCase& c = GetParam();
  const std::string n = WriteNetlist(Example(c.kind, c.data()));
  EXPECT_NE(n.find(std::string("\n") + c.line + "\n"), std::string::npos) << n;
}

INSTANTIATE_TEST_SUITE_P(Spice, NetlistLines, testing::ValuesIn(LineCases()),
                         [](const testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST(SpiceNetlist, ZenerSweepsAtEveryCornerTubeOnlyNominalAndStrike) {
  EXPECT_EQ(SweepPlan(Example(CalculationKind::OneCascadeUout, OneCascadeExample())).size(), 15u);
  const auto tube = SweepPlan(Example(CalculationKind::TubeUout, TubeExample()));
  ASSERT_EQ(tube.size(), 4u);
  EXPECT_EQ(tube.back().kind, SweepKind::Strike);
}

// Each vector of the table has a name of its own, some circuit's netlist
// prints it with its expression, and no circuit prints one twice.
TEST(SpiceNetlist, EveryVectorPrintedOnceUnderItsOwnName) {
  std::set<std::string_view> names;
  for (const VectorRow& row : kVectorTable) EXPECT_TRUE(names.insert(row.name).second) << row.name;
  std::set<Vector> printed;
  for (const Design& d : {Example(CalculationKind::OneCascadeUout, OneCascadeExample()),
                          Example(CalculationKind::TwoCascadeUout, TwoCascadeExample()),
                          Example(CalculationKind::TubeUout, TubeExample())}) {
    const std::string n = WriteNetlist(d);
    for (const Sweep& w : SweepPlan(d)) {
      const std::vector<Vector> vs = VectorsOf(d, w.kind);
      EXPECT_EQ(std::set<Vector>(vs.begin(), vs.end()).size(), vs.size());
      for (Vector v : vs) {
        const std::string line = "\necho \"@vec " + std::string(VectorName(v)) + "\" $&" +
                                 std::string(VectorExpression(v)) + "\n";
        EXPECT_NE(n.find(line), std::string::npos) << line;
        printed.insert(v);
      }
    }
  }
  EXPECT_EQ(printed.size(), kVectorTable.size());
}

// The two Zener diodes are separate parts: at each temperature extreme every
// combination of the ends of their coefficients is simulated, VD1 at
// aст.мин with VD2 at aст.макс included.
TEST(SpiceNetlist, TwoZenersEveryCombinationOfCoefficientsAtEachTemperature) {
  const Design d = Example(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  EXPECT_EQ(SweepPlan(d).size(), 27u);  // Tном and 2 × 4 corners, three sweeps each
  std::vector<std::string> captions;
  for (Corner c : CornersOf(d)) captions.push_back(CornerCaption(d, c));
  const std::vector<std::string> want = {"Tном",
                                         "Tмин, aст1.мин, aст2.мин",
                                         "Tмин, aст1.мин, aст2.макс",
                                         "Tмин, aст1.макс, aст2.мин",
                                         "Tмин, aст1.макс, aст2.макс",
                                         "Tмакс, aст1.мин, aст2.мин",
                                         "Tмакс, aст1.мин, aст2.макс",
                                         "Tмакс, aст1.макс, aст2.мин",
                                         "Tмакс, aст1.макс, aст2.макс"};
  EXPECT_EQ(captions, want);
  // In the netlist: VD1 rising with the temperature while VD2 falls, at Tmax.
  const ZenerModel& z1 = d.zeners[0];
  const ZenerModel& z2 = d.zeners[1];
  const std::string block = "* Tmax, VD1 coefficient at its highest, VD2 coefficient at its lowest\naltermod DZ1 TCV=" +
                            SpiceNumber(z1.Tcv(z1.tcMax)) + "\nalter D1 temp=55\naltermod DZ2 TCV=" +
                            SpiceNumber(z2.Tcv(z2.tcMin)) + "\nalter D2 temp=50\n";
  EXPECT_NE(WriteNetlist(d).find(block), std::string::npos) << WriteNetlist(d);
}

// What is simulated is the design as computed, not as displayed: the
// display rounds Rг to whole ohms and the other nominal voltage to 0,1 V.
struct ExactCase {
  const char* name;
  CalculationKind kind;
  std::vector<std::pair<Field, std::string>> typed;  // over the two-cascade example
  double Design::*quantity;
  double computed;  // as the calculation finds it, before the display rounds it
  double tolerance;
  const char* shown;  // what the window shows for the simulated values
};

class SimulatedValues : public testing::TestWithParam<ExactCase> {};

TEST_P(SimulatedValues, AreTheComputedOnes) {
  const ExactCase& c = GetParam();
  const Design d = Edited(c.kind, TwoCascadeExample(), c.typed);
  EXPECT_NEAR(d.*c.quantity, c.computed, c.tolerance);
  EXPECT_NE(ResistancesSource(d, ",").find(c.shown), std::string::npos) << ResistancesSource(d, ",");
}

INSTANTIATE_TEST_SUITE_P(
    Spice, SimulatedValues,
    testing::Values(
        // Shown as 5,3 V.
        ExactCase{"LoadVoltageOfTheInputGiven", CalculationKind::TwoCascadeUin, {}, &Design::UlNom, 5.2714, 5e-5,
                  "Uн.ном = 5,2714 В"},
        // Both shown as 0 Ом: simulated as short circuits they drove 110 A and
        // more through VD1. By hand: Rг1 = (Uвх.мин − Uст1)/(Iст1.мин + Iн.макс +
        // Iст2.мин) = (8,5 − 8,4026)/0,24 A, Rг2 = (0,85·Uст1 − Uн.ном)/(Iст2.мин +
        // Iн.макс) = (7,1422 − 7,0698)/0,2 A.
        ExactCase{"BallastBelowHalfAnOhm",
                  CalculationKind::TwoCascadeUin,
                  {{Field::Unom, "10"}, {Field::IlMax, "100"}, {Field::Iz1Min, "40"}, {Field::Iz1Max, "400"},
                   {Field::Iz2Min, "100"}, {Field::Iz2Max, "6000"}, {Field::Rd1, "0,001"}, {Field::Rd2, "0,001"}},
                  &Design::Rg1, 0.4058, 2e-4, "Rг1 = 0,40584 Ом, Rг2 = 0,36118 Ом"}),
    [](const testing::TestParamInfo<ExactCase>& i) { return std::string(i.param.name); });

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
    for (Vector v : VectorsOf(d, plan[k].kind)) {
      s += "@vec " + std::string(VectorName(v));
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
  ASSERT_TRUE(ParseSpiceOutput(d, good).result);
  const Outcome<SimulationData> p = ParseSpiceOutput(d, GetParam().spoil(good));
  EXPECT_FALSE(p.result);
  EXPECT_FALSE(p.detail.empty());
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

// A sweep ngspice could not finish comes back cut short; the message names
// it, what it varies and where the solution was lost, in plain words.
TEST(SpiceParser, LostSolutionIsNamed) {
  const Design d = Example(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  std::string cut = GoodOutput(d);
  // Sweep 17 (Uвх at Iн.макс in the sixth corner) stops after 9 points.
  const std::size_t at = cut.find("@sweep 16\n");
  ASSERT_NE(at, std::string::npos);
  std::string sweep = cut.substr(at, cut.find("@sweep 17\n") - at);
  std::string shortened;
  for (std::size_t p = 0; p < sweep.size();) {
    const std::size_t e = sweep.find('\n', p);
    std::string line = sweep.substr(p, e - p);
    if (line.rfind("@vec ", 0) == 0) line = line.substr(0, line.find(" 0.012"));  // points 0..8 are 0,003..0,011
    shortened += line + "\n";
    p = e + 1;
  }
  cut.replace(at, sweep.size(), shortened);
  const Outcome<SimulationData> p = ParseSpiceOutput(d, cut);
  ASSERT_FALSE(p.result);
  EXPECT_EQ(p.detail,
            "ngspice потерял решение. Развёртка 17 из 27 (Uвх от Uвх.мин до Uвх.макс при Iн.макс, Tмакс, aст1.мин, "
            "aст2.мин): решено 9 точек из 21, последняя при Uвх = 0,011 В; дальше решатель не сошёлся.");
}

// ---- Reading ngspice's output as it comes ----------------------------------

// Chunks split anywhere: the collector keeps our lines whole and only them,
// however much the solver says in between.
TEST(SpiceOutputCollector, KeepsOurLinesAndDropsTheNotes) {
  const Design d = Example(CalculationKind::TubeUout, TubeExample());
  const std::string good = GoodOutput(d);
  std::string noisy;
  const std::string note = "Note: Starting dynamic gmin stepping @vec not ours\n";
  for (std::size_t p = 0; p < good.size();) {
    const std::size_t e = good.find('\n', p);
    for (int k = 0; k < 50; ++k) noisy += note;
    noisy += good.substr(p, e + 1 - p);
    p = e + 1;
  }
  for (std::size_t chunk : {1u, 7u, 4096u}) {
    OutputCollector c;
    for (std::size_t p = 0; p < noisy.size(); p += chunk) c.Add(std::string_view(noisy).substr(p, chunk));
    c.Finish();
    ASSERT_TRUE(ParseSpiceOutput(d, c.lines()).result) << chunk;
    EXPECT_LT(c.lines().size(), good.size());  // the first chatter line is gone too
    EXPECT_EQ(c.sweepsSeen(), 4);
    EXPECT_EQ(c.bytesRead(), noisy.size());
  }
  OutputCollector small(100);
  small.Add(good);
  EXPECT_TRUE(small.overflow());
  EXPECT_LE(small.lines().size(), 100u);
}

struct ExcerptCase {
  const char* name;
  std::string bytes;
  std::string excerpt;
};

class ErrorExcerpt : public testing::TestWithParam<ExcerptCase> {};

TEST_P(ErrorExcerpt, EscapesAndCutsAtWords) {
  EXPECT_EQ(EscapedExcerpt(GetParam().bytes, 2, 20), GetParam().excerpt);
}

INSTANTIATE_TEST_SUITE_P(
    Spice, ErrorExcerpt,
    testing::Values(ExcerptCase{"Utf8Kept", "Ошибка: сходимость\n", "Ошибка: сходимость"},
                    ExcerptCase{"RawBytesEscaped", std::string("bad \xff\x01 byte\x1b[0m"), "bad \\xFF\\x01 byte\\x1B[0m"},
                    ExcerptCase{"CutUtf8Escaped", std::string("end \xd0"), "end \\xD0"},
                    ExcerptCase{"LongLineCutAtASpace", "Trying gmin = 1.0000E-03 Note: One successful", "Trying gmin =…"},
                    ExcerptCase{"FirstLinesOnly", "one\ntwo\nthree\n", "one\ntwo\n…"}),
    [](const testing::TestParamInfo<ExcerptCase>& i) { return std::string(i.param.name); });

TEST(SpiceProcess, SignalsByName) {
  EXPECT_EQ(SignalText(11), "SIGSEGV (нарушение защиты памяти)");
  EXPECT_EQ(SignalText(6), "SIGABRT (аварийное завершение)");
  EXPECT_EQ(SignalText(77), "сигнал 77");
}

// A miss is on the border only where the other defensible model of the knee
// would stay inside the window; where it misses further, the miss stands.
struct JudgementCase {
  const char* name;
  Span simulated, alternative;
  Judgement expected;
};

class WindowJudgement : public testing::TestWithParam<JudgementCase> {};

TEST_P(WindowJudgement, BorderOnlyWhereTheOtherModelIsInside) {
  const JudgementCase& c = GetParam();
  WindowCheck w{Quantity::ElementCurrent, "VD1", c.simulated, {0.003, 0.020}, c.alternative, {}};
  EXPECT_EQ(w.judgement(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Spice, WindowJudgement,
    testing::Values(JudgementCase{"Inside", {0.0031, 0.019}, {0.0029, 0.021}, Judgement::Pass},
                    JudgementCase{"LowMissTheOtherModelInside", {0.0029, 0.019}, {0.0030, 0.019}, Judgement::Borderline},
                    JudgementCase{"LowMissTheOtherModelFurther", {0.0029, 0.019}, {0.0010, 0.019}, Judgement::Fail},
                    JudgementCase{"HighMissTheOtherModelInside", {0.004, 0.0201}, {0.004, 0.0199}, Judgement::Borderline},
                    JudgementCase{"OneEndRescuedTheOtherNot", {0.0029, 0.0201}, {0.0031, 0.0202}, Judgement::Fail}),
    [](const testing::TestParamInfo<JudgementCase>& i) { return std::string(i.param.name); });

TEST(SpiceParser, ReadsEverySweepAndTheVerdictJudgesTheWindow) {
  const Design d = Example(CalculationKind::TubeUout, TubeExample());
  const Outcome<SimulationData> p = ParseSpiceOutput(d, GoodOutput(d));
  ASSERT_TRUE(p.result);
  ASSERT_EQ(p.result->sweeps.size(), 4u);
  EXPECT_DOUBLE_EQ(p.result->sweeps[0].at(Vector::I1).back(), 0.023);
  const Verdict v = Evaluate(d, *p.result);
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
  const Outcome<SimulationData> p = ParseSpiceOutput(d, GoodOutput(d));
  ASSERT_TRUE(p.result);
  const std::vector<PlotOverlay> o = DesignOverlays(d, *p.result, "ngspice");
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
  const Outcome<SimulationData> p = ParseSpiceOutput(d, GoodOutput(d));
  ASSERT_TRUE(p.result);
  int tube = 0;
  for (const PlotOverlay& x : DesignOverlays(d, *p.result, "ngspice"))
    if (x.plot == design::PlotId::TubeVoltAmpere) {
      ++tube;
      EXPECT_DOUBLE_EQ(x.points[1].x, 4);      // 0,004 A
      EXPECT_DOUBLE_EQ(x.points[1].y, 0.004);  // V
    }
  EXPECT_EQ(tube, 2);
}

// The window's simulation and the design check's corners put each Zener's
// knee at the same current, the model's reference current in the middle of
// the window, and write the same diode: the examples' supplies swing
// unevenly (−15 %, +10 %), so a knee placed where the element works at the
// nominal supply would sit elsewhere.
class OneZenerLaw : public testing::TestWithParam<test::KindExample> {};

TEST_P(OneZenerLaw, BothNetlistsWriteTheModelsDiodes) {
  const test::KindExample& c = GetParam();
  const auto window = DesignFromFields(c.kind, test::ExampleReader(c.data()), ",");
  const auto model = design::ModelOfFields(c.kind, test::ExampleReader(c.data()), ",");
  ASSERT_TRUE(window);
  ASSERT_TRUE(model);
  ASSERT_EQ(window->zeners.size(), model->elements.size());
  const std::string netlist = WriteNetlist(*window);
  for (std::size_t k = 0; k < model->elements.size(); ++k) {
    const design::Stabilizer& s = model->elements[k];
    const ZenerModel& z = window->zeners[k];
    EXPECT_NEAR(z.I0, (s.Imin + s.Imax) / 2 / 1000, 1e-9 * z.I0) << s.name;
    EXPECT_NEAR(z.I0 * 1000, s.Iref, 1e-9 * s.Iref) << s.name;
    EXPECT_NEAR(z.VoltageAt(z.I0, z.Tnom, 0), s.VoltageAt(s.Iref, s.Tnom, 0), 1e-6 * s.U) << s.name;
    const std::string cards = ZenerCards(ZenerOf(s), k, window->zeners.size() > 1);
    EXPECT_NE(netlist.find(cards), std::string::npos) << s.name << ":\n" << cards;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spice, OneZenerLaw,
    testing::Values(test::KindExample{"OneCascadeLoadGiven", CalculationKind::OneCascadeUout, &OneCascadeExample},
                    test::KindExample{"OneCascadeInputGiven", CalculationKind::OneCascadeUin, &OneCascadeExample},
                    test::KindExample{"TwoCascadeLoadGiven", CalculationKind::TwoCascadeUout, &TwoCascadeExample},
                    test::KindExample{"TwoCascadeInputGiven", CalculationKind::TwoCascadeUin, &TwoCascadeExample}),
    [](const testing::TestParamInfo<test::KindExample>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmora
