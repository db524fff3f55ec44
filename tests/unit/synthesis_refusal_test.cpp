// The synthesis refuses only what no value of the series passes: narrow
// bands, a tube whose passing values lie between the strike and the window,
// resistors that dissipate most at their upper tolerance, ideal elements
// and ballasts below an ohm; and each of its designs holds at every vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

#include "circuit_case_name.h"
#include "design/synthesis.h"
#include "design/synthesis_text.h"
#include "synthesis_oracle.h"

namespace velmora::design {
namespace {

Stabilizer Element(std::string name, double U, double Imin, double Imax, double rd) {
  Stabilizer s;
  s.name = std::move(name);
  s.U = U;
  s.Imin = Imin;
  s.Imax = Imax;
  s.Iref = 0.5 * (Imin + Imax);
  s.rd = rd;
  s.Tmin = s.Tnom = s.Tmax = 25;
  return s;
}

// A one-cascade regulator at a fixed temperature.
ModelSpec OneCascade(double U, double Imin, double Imax, double rd, double IlMin, double IlMax, double swing) {
  ModelSpec m;
  m.design.circuit = Circuit::OneCascade;
  m.design.dDrop = m.design.dRise = swing;
  m.design.IlMin = IlMin;
  m.design.IlMax = IlMax;
  m.design.resistorNames = {"Rг"};
  m.design.exactR = {100};  // where the plot of a refusal is centred
  m.UinLimit = 1000;
  m.elements.push_back(Element("VD1", U, Imin, Imax, rd));
  return m;
}

ModelSpec TwoCascade(double U1, double U2, double rd1, double rd2) {
  ModelSpec m = OneCascade(U1, 5, 60, rd1, 0, 10, 0.1);
  m.design.circuit = Circuit::TwoCascade;
  m.design.resistorNames = {"Rг1", "Rг2"};
  m.design.exactR = {100, 100};
  m.UinLimit = 2000;
  m.elements.push_back(Element("VD2", U2, 5, 60, rd2));
  return m;
}

std::vector<Resistor> Chosen(const Synthesis& s) {
  std::vector<Resistor> r;
  for (const ChosenResistor& x : s.resistors) r.push_back(x.resistor);
  return r;
}

// A design for each objective, standard values that hold at every vertex.
void ExpectDesignsHold(const ModelSpec& m, SynthesisRequest req = {}) {
  for (Objective o : {Objective::MinUin, Objective::MaxMargin}) {
    req.objective = o;
    const Synthesis s = Synthesize(m, req);
    ASSERT_TRUE(s.feasible) << (o == Objective::MinUin ? "lowest Uвх.ном" : "largest margin");
    for (const ChosenResistor& x : s.resistors) EXPECT_TRUE(IsStandardValue(x.resistor.ohms, req.series));
    EXPECT_TRUE(test::HoldsEverywhere(m, req, Chosen(s), s.UinNom)) << s.UinNom;
    EXPECT_TRUE(AnyFeasible(m, req));
  }
}

// The lowest value that passes at all opens its band by a hair: the band of
// 100 Ω is made this narrow (share of Uвх.ном) by the Zener's Iст.макс.
struct Narrow {
  const char* name;
  double rd;     // Ω
  double width;  // share of Uвх.ном
};

class SynthesisNarrowBand : public testing::TestWithParam<Narrow> {};

TEST_P(SynthesisNarrowBand, ChoosesInsideTheBandOrTheNextValue) {
  const Narrow& c = GetParam();
  ModelSpec m = OneCascade(5.1, 5, 200, c.rd, 20, 100, 0.1);
  const std::vector<Resistor> r{{"Rг", 100, 5}};
  double lo = 100, hi = 1000;  // Iст.макс, mA: a band too narrow at lo, too wide at hi
  for (int i = 0; i < 200; ++i) {
    m.elements[0].Imax = 0.5 * (lo + hi);
    m.elements[0].Iref = 0.5 * (m.elements[0].Imin + m.elements[0].Imax);
    const UinInterval b = PassingUin(m, r);
    (b.exists && b.hi - b.lo > c.width * b.hi ? hi : lo) = m.elements[0].Imax;
  }
  const UinInterval b = PassingUin(m, r);
  ASSERT_TRUE(b.exists);
  ASSERT_LT(b.hi - b.lo, 2 * c.width * b.hi + 1e-12);
  ExpectDesignsHold(m);
}

// The summary's Uвх.ном lies inside the band it shows, and that band is the
// passing one rounded inwards, however narrow.
TEST_P(SynthesisNarrowBand, ShowsTheChosenUinInsideItsBandRoundedInwards) {
  const Narrow& c = GetParam();
  for (double width : {c.width, 1e-5, 3e-4, 1e-2}) {
    ModelSpec m = OneCascade(5.1, 5, 200, c.rd, 20, 100, 0.1);
    double lo = 100, hi = 1000;
    for (int i = 0; i < 200; ++i) {
      m.elements[0].Imax = 0.5 * (lo + hi);
      m.elements[0].Iref = 0.5 * (m.elements[0].Imin + m.elements[0].Imax);
      const UinInterval b = PassingUin(m, {{"Rг", 100, 5}});
      (b.exists && b.hi - b.lo > width * b.hi ? hi : lo) = m.elements[0].Imax;
    }
    for (Objective o : {Objective::MinUin, Objective::MaxMargin}) {
      SynthesisRequest req;
      req.objective = o;
      const Synthesis s = Synthesize(m, req);
      ASSERT_TRUE(s.feasible);
      const SynthesisText t = DescribeSynthesis(m, req, s, ",");
      const TextTable& summary = t.tables.back();
      auto number = [](std::string text) {  // the process locale may read no point
        for (char& ch : text)
          if (ch == ',') ch = '.';
        double x = std::nan("");
        std::from_chars(text.data(), text.data() + text.size(), x);
        return x;
      };
      const std::string uin = summary.rows[0].cells[1], band = summary.rows[1].cells[1];
      ASSERT_NE(band.find("…"), std::string::npos) << band;
      const double shown = number(uin.substr(0, uin.find(' ')));
      const double bandLo = number(band.substr(0, band.find("…")));
      const double bandHi = number(band.substr(band.find("…") + std::string("…").size()));
      SCOPED_TRACE(uin + " in " + band);
      EXPECT_GE(shown, bandLo);
      EXPECT_LE(shown, bandHi);
      EXPECT_GE(bandLo, s.band.lo) << "rounded outwards";
      EXPECT_LE(bandHi, s.band.hi) << "rounded outwards";
      EXPECT_NE(t.headline.find(uin.substr(0, uin.find(' '))), std::string::npos) << t.headline;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Synthesis, SynthesisNarrowBand,
                         testing::Values(Narrow{"StiffZenerHairBand", 1e-3, 1e-13}, Narrow{"StiffZenerNarrowBand", 1e-3, 1e-9},
                                         Narrow{"SoftZenerHairBand", 5, 1e-13}, Narrow{"SoftZenerNarrowBand", 5, 1e-8}),
                         [](const testing::TestParamInfo<Narrow>& i) { return std::string(i.param.name); });

// Below the band's upper end, the tube strikes only with a Rг large enough
// (its upper end rises with Rг faster than the striking bound) and stays in
// its window only with a Rг small enough (its lower end rises faster still):
// the values that pass lie in between, and neither end of the series passes.
TEST(SynthesisTube, FindsTheValuesBetweenTheStrikeAndTheWindow) {
  ModelSpec m;
  m.design.circuit = Circuit::Tube;
  m.design.dDrop = m.design.dRise = 0.01;
  m.design.IlMin = 20;
  m.design.IlMax = 40;
  m.design.Uign = 152;
  m.design.resistorNames = {"Rг"};
  m.design.exactR = {2000};
  m.UinLimit = 50000;
  m.elements.push_back(Element("VL1", 150, 5, 30, 6.0 * 1000 / 25));
  const SynthesisRequest req;
  const std::vector<double> values = SeriesValues(req.series, kLowestOhms, kHighestOhms);
  auto passes = [&](double ohms) { return test::SetPasses(m, req, {{"Rг", ohms, req.tolPct}}); };
  int passing = 0;
  for (double ohms : values) passing += passes(ohms);
  ASSERT_GT(passing, 0) << "no value passes";
  EXPECT_FALSE(passes(values.front()));
  EXPECT_FALSE(passes(values.back()));
  ExpectDesignsHold(m);
}

// A ballast small beside the element's rд dissipates most at its +tol end
// (I²·R rises with R while R < rд): the band's upper end, set by the largest
// rating, must hold at that end too.
struct Hot {
  const char* name;
  Circuit circuit;
  double r1;  // Ω, beside rд1 of 5 Ω
};

class SynthesisHotResistor : public testing::TestWithParam<Hot> {};

TEST_P(SynthesisHotResistor, BandEndHoldsTheDissipationAtEitherTolerance) {
  const Hot& c = GetParam();
  ModelSpec m = c.circuit == Circuit::TwoCascade ? TwoCascade(30, 10, 5, 5) : OneCascade(20, 5, 4000, 5, 0, 10, 0.1);
  m.elements[0].Imax = 4000;
  m.elements[0].Iref = 0.5 * (m.elements[0].Imin + m.elements[0].Imax);
  std::vector<Resistor> r{{"Rг1", c.r1, 10}};
  if (c.circuit == Circuit::TwoCascade) r.push_back({"Rг2", 560, 10});
  const UinInterval b = PassingUin(m, r);
  ASSERT_TRUE(b.exists);
  const WorstCase w = WorstCaseOf(m, r, b.hi * (1 - 1e-9));
  EXPECT_TRUE(w.resistors[0].corner.resistorHigh[0]) << "the dissipation binds at the +tol end";
  EXPECT_LE(w.resistors[0].watts * kDefaultDerating, kPowerRatings.back() * (1 + 1e-9));
  EXPECT_GT(WorstCaseOf(m, r, b.hi * (1 + 1e-7)).resistors[0].watts * kDefaultDerating, kPowerRatings.back());
  SynthesisRequest req;
  req.tolPct = 10;
  // An ampere-wide window is no Zener ngspice's knee follows: the model's
  // lines alone are studied here.
  req.uncertaintyFloor = false;
  ExpectDesignsHold(m, req);
}

INSTANTIATE_TEST_SUITE_P(Synthesis, SynthesisHotResistor,
                         testing::Values(Hot{"OneCascade", Circuit::OneCascade, 2},
                                         Hot{"TwoCascade", Circuit::TwoCascade, 2}),
                         [](const testing::TestParamInfo<Hot>& i) { return std::string(i.param.name); });

// Elements whose slope vanishes (rд or ΔUн of 10⁻³⁰, which the checks
// accept) are ideal: a design exists as for any stiff element.
TEST(SynthesisIdealElement, VanishingSlopeLeavesABand) {
  {
    SCOPED_TRACE("one cascade");
    ExpectDesignsHold(OneCascade(9.1, 5, 60, 1e-30, 0, 10, 0.1));
  }
  {
    SCOPED_TRACE("two cascades");
    ExpectDesignsHold(TwoCascade(20, 10, 1e-30, 1e-30));
  }
  ModelSpec tube = OneCascade(150, 5, 30, 1e-30 * 1000 / 25, 0, 10, 0.1);
  tube.design.circuit = Circuit::Tube;
  tube.design.Uign = 165;
  tube.elements[0].name = "VL1";
  tube.UinLimit = 50000;
  ExpectDesignsHold(tube);
}

// A 3,3 V Zener under an ampere of load: only ballasts below an ohm pass,
// which the design check offers down to 0,01 Ω.
TEST(SynthesisLowOhms, ChoosesBallastsBelowAnOhm) {
  const ModelSpec m = OneCascade(3.3, 50, 2500, 0.2, 500, 1500, 0.05);
  ExpectDesignsHold(m);
  const Synthesis s = Synthesize(m, {});
  ASSERT_TRUE(s.feasible);
  EXPECT_LT(s.resistors[0].resistor.ohms, 1);
  EXPECT_GE(s.resistors[0].resistor.ohms, kLowestOhms);
}

// The plotted band of one resistor runs off the plot's edge where the
// values beyond it pass too, and stops where they do not.
TEST(SynthesisPlot, BandRunsOnPastThePlottedRangeOnlyWhereValuesPass) {
  const ModelSpec m = OneCascade(10, 3, 60, 10, 0, 10, 0.1);
  for (Objective o : {Objective::MinUin, Objective::MaxMargin}) {
    SynthesisRequest req;
    req.objective = o;
    const Synthesis s = Synthesize(m, req);
    ASSERT_TRUE(s.feasible);
    const RegionPlot p = RegionPlotOf(m, req, s, ",");
    ASSERT_FALSE(p.runs.empty());
    ASSERT_EQ(p.runContinues.size(), p.runs.size());
    const std::vector<double> all = SeriesValues(req.series, kLowestOhms, kHighestOhms);
    const auto first = std::find(all.begin(), all.end(), s.bands.front().ohms);
    const auto last = std::find(all.begin(), all.end(), s.bands.back().ohms);
    ASSERT_TRUE(first != all.begin() && last + 1 != all.end());
    const bool belowPasses = PassingUin(m, {{"Rг", *(first - 1), req.tolPct}}, req).exists;
    const bool abovePasses = PassingUin(m, {{"Rг", *(last + 1), req.tolPct}}, req).exists;
    EXPECT_EQ(p.runContinues.front().first, belowPasses && s.bands.front().band.exists);
    EXPECT_EQ(p.runContinues.back().second, abovePasses && s.bands.back().band.exists);
    // Larger ballasts pass up to the cap: the band goes on to the right.
    EXPECT_TRUE(p.runContinues.back().second);
    for (size_t k = 0; k + 1 < p.runs.size(); ++k) EXPECT_FALSE(p.runContinues[k].second);
  }
}

// Random requests, stiff and soft elements, narrow and wide windows, light
// and heavy loads: the synthesis refuses exactly what no pair of values of
// the series passes, and what it chooses holds at every vertex.
class SynthesisRandomRequests : public testing::TestWithParam<Circuit> {};

TEST_P(SynthesisRandomRequests, RefusesOnlyWhatNoValuePasses) {
  const Circuit circuit = GetParam();
  std::mt19937 g(77 + int(circuit));
  auto u = [&g](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); };
  auto logU = [&u](double lo, double hi) { return std::exp(u(std::log(lo), std::log(hi))); };
  const int requests = circuit == Circuit::TwoCascade ? 60 : 300;
  int chosen = 0, refused = 0;
  for (int k = 0; k < requests; ++k) {
    const double scale = logU(0.01, 100);  // mA: microamperes to amperes
    ModelSpec m = OneCascade(u(3, 30), scale * u(0.5, 5), 0, logU(1e-3, 100), 0, 0, 0);
    m.design.circuit = circuit;
    m.design.dDrop = u(0.01, 0.25);
    m.design.dRise = u(0.01, 0.25);
    m.design.IlMin = scale * u(0, 10);
    m.design.IlMax = m.design.IlMin + scale * u(0, 20);
    Stabilizer& z = m.elements[0];
    z.Imax = z.Imin + scale * logU(1, 100);
    z.Iref = 0.5 * (z.Imin + z.Imax);
    if (circuit == Circuit::Tube) {
      z.U = u(70, 160);
      z.rd = logU(1e-3, 20) * 1000 / (z.Imax - z.Imin);
      m.design.Uign = z.U * u(1.01, 1.4);
      m.UinLimit = 50000;
    } else {
      z.Tmin = u(-60, 0), z.Tmax = u(50, 125), z.aMin = u(-0.1, 0), z.aMax = u(0, 0.1);
    }
    if (circuit == Circuit::TwoCascade) {
      z.U += 10;
      Stabilizer z2 = z;
      z2.name = "VD2";
      z2.U = u(3, z.U - 2);
      z2.rd = logU(1e-3, 100);
      m.elements.push_back(z2);
      m.design.resistorNames = {"Rг1", "Rг2"};
      m.design.exactR = {100, 100};
      m.UinLimit = 2000;
    }
    SynthesisRequest req;
    req.series = Series::E6;
    req.tolPct = 5;
    req.objective = k % 2 ? Objective::MaxMargin : Objective::MinUin;
    // The search against the oracle on the model's lines alone: windows of
    // amperes are no Zener ngspice's knee follows within a margin (the floor
    // of its uncertainty is proven in ngspice by the synthesis proof).
    req.uncertaintyFloor = false;
    const Synthesis s = Synthesize(m, req);
    SCOPED_TRACE("request " + std::to_string(k));
    if (s.feasible) {
      ++chosen;
      EXPECT_TRUE(test::HoldsEverywhere(m, req, Chosen(s), s.UinNom));
    } else {
      ++refused;
      EXPECT_FALSE(test::SomeValuePasses(m, req));
    }
  }
  RecordProperty("chosen", chosen);
  RecordProperty("refused", refused);
  EXPECT_GT(chosen, requests / 10);
  EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Synthesis, SynthesisRandomRequests,
                         testing::Values(Circuit::OneCascade, Circuit::TwoCascade, Circuit::Tube),
                         test::CircuitCaseName);

}  // namespace
}  // namespace velmora::design
