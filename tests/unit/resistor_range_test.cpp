// The resistor range of a given supply and given elements, against the
// textbook problems worked by hand at their worst corners, and the data's
// own physical checks.
#include <gtest/gtest.h>

#include <map>

#include "circuit_case_name.h"
#include "design/resistor_range.h"
#include "design/resistor_range_text.h"
#include "numbers/messages.h"

namespace velmora::design {
namespace {

using GF = GivenField;
using Texts = std::map<GivenField, std::string>;

// A Zener that holds its voltage whatever the current within the hand
// calculation's digits: 1 mΩ moves 10 V by 0,1 mV over 100 mA, and the
// ends of a range by no more than 0,002 Ом.
const Texts kStiffZener = {{GF::Rd1, "0,001"}, {GF::T1Min, "25"},  {GF::T1Nom, "25"},
                           {GF::T1Max, "25"},  {GF::A1Min, "0"},   {GF::A1Max, "0"}};

Texts With(Texts base, const Texts& more) {
  for (const auto& [f, t] : more) base[f] = t;
  return base;
}

Outcome<ModelSpec> Model(Circuit c, const Texts& t) {
  return ModelOfGiven(c, [&t](GivenField f) { const auto it = t.find(f); return it == t.end() ? std::string() : it->second; }, ",");
}

// The model of data the checks accept; the test stops at a refusal.
#define ASSERT_MODEL(var, circuit, ...)                            \
  const Outcome<ModelSpec> var##Outcome = Model(circuit, __VA_ARGS__); \
  ASSERT_TRUE(var##Outcome.ok()) << GivenRefusalText(var##Outcome); \
  const ModelSpec& var = *var##Outcome.result

// 10 V out, load 0…100 mA, supply 20…25 V, at least 10 mA in the Zener.
// At Uвх.мин and Iн.макс the resistor must still pass the load and the
// Zener's least current: Rг ≤ (20 − 10) В / (100 + 10) мА = 90,909 Ом.
// With Iст.макс = 200 mA, at Uвх.макс and no load everything goes into the
// Zener: Rг ≥ (25 − 10) В / 200 мА = 75 Ом.
// At Rг = 90,909 Ом and 25 V: the resistor drops 15 V, 15² / 90,909 =
// 2,475 W; unloaded, the Zener takes 15 / 90,909 = 165 mA, 10 V × 165 mA =
// 1,65 W; the supply gives 25 V × 165 mA = 4,125 W at that one corner.
TEST(ResistorRangeTextbook, FixedZenerOnAVaryingSupplyGivesTheResistorAndItsDissipations) {
  ASSERT_MODEL(m, Circuit::OneCascade, With(kStiffZener, {{GF::Uin, "20"}, {GF::Drop, "0"}, {GF::Rise, "25"},
                                                                  {GF::IlMin, "0"}, {GF::IlMax, "100"}, {GF::U1, "10"},
                                                                  {GF::I1Min, "10"}, {GF::I1Max, "200"}}));
  const ResistorRange r = RangeOfResistors(m, {Series::E24, 5, 2});
  ASSERT_TRUE(r.exists);
  EXPECT_NEAR(r.range.hi.ohms, 10.0 / 0.110, 1e-3);
  EXPECT_EQ(r.range.hi.limit, "Iст.мин");
  EXPECT_NEAR(r.range.lo.ohms, 15.0 / 0.200, 1e-3);
  EXPECT_EQ(r.range.lo.limit, "Iст.макс");

  const CircuitFigures f = FiguresOf(m, {{"Rг", 10.0 / 0.110, 0}}, m.design.UinNom, 2);
  EXPECT_NEAR(f.resistors[0].watts, 2.475, 1e-4);
  EXPECT_NEAR(f.elements[0].watts, 1.65, 1e-4);
  EXPECT_NEAR(f.elements[0].needed, 3.3, 1e-3);
  EXPECT_NEAR(f.supplyWatts, 4.125, 1e-4);
  EXPECT_NEAR(f.worst.elements[0].max, 165, 1e-2);
  EXPECT_NEAR(f.worst.elements[0].min, 10, 1e-2);
}

// A fixed 20 V supply (no tolerance at all), 10 V, load 0…20 mA, window
// 10…100 mA. Unloaded the Zener takes all: Rг ≥ (20 − 10) / 100 мА = 100 Ом;
// at 20 mA of load it keeps 10 mA: Rг ≤ 10 / 30 мА = 333,33 Ом. With ±5 % a
// value passes when 0,95·R ≥ 100 and 1,05·R ≤ 333,33, i.e. within
// 105,3…317,5 Ом: of E24 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300.
TEST(ResistorRangeTextbook, FixedSupplyGivesTheRangeAndTheStandardValuesWithTheirTolerance) {
  ASSERT_MODEL(m, Circuit::OneCascade, With(kStiffZener, {{GF::Uin, "20"}, {GF::Drop, "0"}, {GF::Rise, "0"},
                                                                  {GF::IlMin, "0"}, {GF::IlMax, "20"}, {GF::U1, "10"},
                                                                  {GF::I1Min, "10"}, {GF::I1Max, "100"}}));
  const ResistorRange r = RangeOfResistors(m, {Series::E24, 5, 2});
  ASSERT_TRUE(r.exists);
  EXPECT_NEAR(r.range.lo.ohms, 100, 2e-3);
  EXPECT_NEAR(r.range.hi.ohms, 1000.0 / 3, 2e-3);
  std::vector<double> values;
  for (const StandardSet& s : r.standards) values.push_back(s.ohms[0]);
  EXPECT_EQ(values, (std::vector<double>{110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300}));
  // The largest least margin: 150 Ом ±5 % leaves 10/0,1575 − 20 − 10 =
  // 33,5 mA above Iст.мин and 100 − 10/0,1425 = 29,8 mA below Iст.макс;
  // 160 Ом leaves 29,5 and 34,2 mA, 130 Ом 43,2 and 19,0 mA.
  ASSERT_TRUE(r.chosen);
  EXPECT_EQ(r.standards[*r.chosen].ohms[0], 150);
  const ResistorRangeText t = DescribeResistorRange(m, {Series::E24, 5, 2}, r, ",");
  EXPECT_NE(t.headline.find("от 100 Ом до 333,33 Ом"), std::string::npos) << t.headline;
  EXPECT_NE(t.headline.find("Rг = 150 Ом ±5 %"), std::string::npos) << t.headline;
}

// The circuit's own regulation, by its equations: 10 V Zener with rд = 10 Ом
// (its line through 10 V at the middle of 5…80 mA, E = 10 − 10·0,0425 =
// 9,575 V), Rг = 200 Ом, supply 20 V ± 10 %, load 0…20 mA.
// Line: ΔUн = ΔUвх·rд/(Rг + rд) = ±2 В · 10/210 = ±95,24 мВ.
// Load: ΔUн = −ΔIн·(Rг ∥ rд) = −20 мА · 9,524 Ом = −190,48 мВ.
// Кстаб = (Rг + rд)/rд · Uн/Uвх; at 20 V and 20 mA the node gives
// Uн = (20/200 − 0,020 + 9,575/10)/(1/200 + 1/10) = 9,8810 В, Кстаб = 10,375.
TEST(ResistorRangeTextbook, LineAndLoadRegulationAndStabilizationFactorOfTheRealCircuit) {
  ASSERT_MODEL(m, Circuit::OneCascade, With(kStiffZener, {{GF::Uin, "20"}, {GF::Drop, "10"}, {GF::Rise, "10"},
                                                                  {GF::IlMin, "0"}, {GF::IlMax, "20"}, {GF::U1, "10"},
                                                                  {GF::I1Min, "5"}, {GF::I1Max, "80"}, {GF::Rd1, "10"}}));
  const CircuitFigures f = FiguresOf(m, {{"Rг", 200, 0}}, 20, 2);
  EXPECT_NEAR(f.lineHigh, 2.0 * 10 / 210, 1e-6);
  EXPECT_NEAR(f.lineLow, -2.0 * 10 / 210, 1e-6);
  EXPECT_NEAR(f.loadLow, -0.020 * 2000.0 / 210, 1e-6);
  EXPECT_NEAR(f.loadHigh, 0, 1e-12);
  EXPECT_NEAR(f.driftLow, 0, 1e-12);
  ASSERT_TRUE(f.kst);
  EXPECT_NEAR(*f.kst, 21.0 * 9.880952 / 20, 1e-4);
  // Every corner's Uн is the reference plus its three parts: the network is
  // linear while the Zener conducts.
  for (const CornerShare& s : f.corners) EXPECT_NEAR(s.Ul, f.UlRef + s.line + s.load + s.temperature, 1e-9) << s.text;
}

// The tube: 150 V burning, ΔUн = 3 V over 5…30 mA (rд = 120 Ом, the line
// through 150 V at 17,5 mA, 147,9 V at zero), load 0…10 mA, 300 V ± 10 %.
// At 270 V and 10 mA the tube keeps 5 mA at 148,5 V: Rг ≤ 121,5/15 мА = 8100 Ом.
// At 330 V unloaded it takes at most 30 mA at 151,5 V: Rг ≥ 178,5/30 мА = 5950 Ом.
// Dark, 270 V divides between Rг and the load drawn as 150 V/10 mA: it
// strikes while 270·150/(150 + 0,01·Rг) > 180, i.e. Rг < 7500 Ом: the strike,
// not the window, sets the upper end.
TEST(ResistorRangeTextbook, TheTubesStrikeSetsTheUpperEnd) {
  ASSERT_MODEL(m, Circuit::Tube, {{GF::Uin, "300"}, {GF::Drop, "10"}, {GF::Rise, "10"}, {GF::IlMin, "0"},
                                         {GF::IlMax, "10"}, {GF::U1, "150"}, {GF::I1Min, "5"}, {GF::I1Max, "30"},
                                         {GF::TubeDeltaU, "3"}, {GF::TubeIgnition, "180"}});
  const ResistorRange r = RangeOfResistors(m, {Series::E24, 5, 2});
  ASSERT_TRUE(r.exists);
  EXPECT_NEAR(r.range.lo.ohms, 5950, 1e-3);
  EXPECT_NEAR(r.range.hi.ohms, 7500, 1e-3);
  EXPECT_EQ(r.range.hi.limit, "Uвх.разр");
  // Only 6,8 кОм keeps its ±5 % within 5950…7500 Ом.
  ASSERT_EQ(r.standards.size(), 1u);
  EXPECT_EQ(r.standards[0].ohms[0], 6800);
}

// Two near-ideal Zeners, 15 V and 9,1 V, supply 30 V ± 10 %, load 0…10 mA,
// windows 5…50 and 5…40 mA. VD1 holds 15 V, so Rг2 passes (15 − 9,1)/Rг2
// whatever the supply: VD2 stays in 5…40 mA for 5,9 В/40 мА = 147,5 Ом ≤
// Rг2 ≤ 5,9 В/15 мА = 393,33 Ом. At Rг2 = 147,5 Ом it draws 40 mA from VD1:
// Rг1 ≤ 12 В/45 мА = 266,67 Ом, Rг1 ≥ 18 В/90 мА = 200 Ом; at 393,33 Ом it
// draws 15 mA: Rг1 ≤ 12/20 = 600 Ом, Rг1 ≥ 18/65 = 276,92 Ом.
TEST(ResistorRangeTextbook, TwoCascadesGiveTheRegionOfBothResistors) {
  const Texts stiff2 = {{GF::Rd2, "0,001"}, {GF::T2Min, "25"}, {GF::T2Nom, "25"},
                        {GF::T2Max, "25"},  {GF::A2Min, "0"},  {GF::A2Max, "0"}};
  ASSERT_MODEL(m, Circuit::TwoCascade, With(With(kStiffZener, stiff2), {{GF::Uin, "30"}, {GF::Drop, "10"}, {GF::Rise, "10"},
                                                               {GF::IlMin, "0"}, {GF::IlMax, "10"}, {GF::U1, "15"},
                                                               {GF::I1Min, "5"}, {GF::I1Max, "50"}, {GF::U2, "9,1"},
                                                               {GF::I2Min, "5"}, {GF::I2Max, "40"}}));
  const ResistorRange r = RangeOfResistors(m, {Series::E24, 5, 2});
  ASSERT_TRUE(r.exists);
  EXPECT_NEAR(r.r2Lo, 147.5, 0.01);
  EXPECT_NEAR(r.r2Hi, 5.9 / 0.015, 0.01);
  EXPECT_NEAR(r.r1Lo, 200, 0.01);
  EXPECT_NEAR(r.r1Hi, 600, 0.01);
  // Inside the region VD1 sets both ends of Rг1 for each Rг2: it must keep
  // 5 mA at 27 V with (15 − 9,1)/Rг2 drawn, Rг1 ≤ 12 В/(5 мА + 5,9 В/Rг2),
  // and take at most 50 mA at 33 V, Rг1 ≥ 18 В/(50 мА + 5,9 В/Rг2).
  ASSERT_FALSE(r.slices.empty());
  for (const RangeSlice& s : r.slices) {
    EXPECT_NEAR(s.hi.ohms, 12 / (0.005 + 5.9 / s.r2), 0.01) << s.r2;
    EXPECT_NEAR(s.lo.ohms, 18 / (0.050 + 5.9 / s.r2), 0.01) << s.r2;
    EXPECT_EQ(s.lo.element, "VD1");
    EXPECT_EQ(s.hi.element, "VD1");
  }
  // Every pair offered passes with its tolerance; the chosen one too.
  ASSERT_TRUE(r.chosen);
  for (const StandardSet& s : r.standards)
    EXPECT_TRUE(WorstCaseOf(m, {{"Rг1", s.ohms[0], 5}, {"Rг2", s.ohms[1], 5}}, 30).pass());
}

// Every slice's ends are where the model's verdict turns: just inside passes,
// just outside fails (the worked examples, with drift and slopes).
class ResistorRangeEnds : public testing::TestWithParam<Circuit> {};

TEST_P(ResistorRangeEnds, EachEndIsWhereTheWorstCaseTurns) {
  Texts t;
  for (const auto& [f, text] : GivenExample(GetParam(), ",")) t[f] = text;
  ASSERT_MODEL(m, GetParam(), t);
  const ResistorRange r = RangeOfResistors(m, {Series::E24, 5, 2});
  ASSERT_TRUE(r.exists);
  ASSERT_TRUE(r.chosen);
  std::vector<RangeSlice> slices = r.slices;
  if (slices.empty()) slices.push_back(r.range);
  for (const RangeSlice& s : slices) {
    const auto passes = [&](double r1) {
      std::vector<Resistor> set = {{"R1", r1, 0}};
      if (GetParam() == Circuit::TwoCascade) set.push_back({"R2", s.r2, 0});
      return WorstCaseOf(m, set, m.design.UinNom).pass();
    };
    EXPECT_TRUE(passes(s.lo.ohms * (1 + 1e-9)));
    EXPECT_FALSE(passes(s.lo.ohms * (1 - 1e-6)));
    EXPECT_TRUE(passes(s.hi.ohms * (1 - 1e-9)));
    EXPECT_FALSE(passes(s.hi.ohms * (1 + 1e-6)));
  }
  const ResistorRangeText text = DescribeResistorRange(m, {Series::E24, 5, 2}, r, ",");
  EXPECT_NE(text.headline.find("Выбран"), std::string::npos) << text.headline;
}

INSTANTIATE_TEST_SUITE_P(Examples, ResistorRangeEnds,
                         testing::Values(Circuit::OneCascade, Circuit::TwoCascade, Circuit::Tube),
                         test::CircuitCaseName);

// What the data themselves rule out, before any resistor is looked for.
struct RefusalCase {
  const char* name;
  Circuit circuit;
  Texts change;
  MessageId message;
};

class GivenRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(GivenRefusal, IsRefusedWithItsMessage) {
  Texts t;
  for (const auto& [f, text] : GivenExample(GetParam().circuit, ",")) t[f] = text;
  const Outcome<ModelSpec> m = Model(GetParam().circuit, With(t, GetParam().change));
  ASSERT_FALSE(m.ok());
  EXPECT_EQ(m.failure, GetParam().message);
  EXPECT_FALSE(GivenRefusalText(m).empty());
  EXPECT_EQ(GivenRefusalText(m).find('{'), std::string::npos) << GivenRefusalText(m);
}

const RefusalCase kRefusals[] = {
    {"NotANumber", Circuit::OneCascade, {{GF::Rd1, "десять"}}, msg::GIVEN_NONNUM},
    {"NoSupply", Circuit::OneCascade, {{GF::Uin, "0"}}, msg::GIVEN_UIN},
    {"NegativeDrop", Circuit::OneCascade, {{GF::Drop, "-1"}}, msg::GIVEN_DROP},
    {"LoadReversed", Circuit::OneCascade, {{GF::IlMin, "30"}}, msg::GIVEN_LOAD},
    {"WindowReversed", Circuit::OneCascade, {{GF::I1Min, "90"}}, msg::GIVEN_WINDOW},
    {"FlatZener", Circuit::OneCascade, {{GF::Rd1, "0"}}, msg::GIVEN_SLOPE},
    {"TemperaturesOutOfOrder", Circuit::OneCascade, {{GF::T1Nom, "80"}}, msg::GIVEN_TEMPERATURES},
    {"CoefficientsReversed", Circuit::OneCascade, {{GF::A1Min, "0,1"}}, msg::GIVEN_COEFFICIENTS},
    {"SupplyBelowZener", Circuit::OneCascade, {{GF::Uin, "10,5"}}, msg::GIVEN_SUPPLY_BELOW},
    {"LoadWiderThanWindow", Circuit::OneCascade, {{GF::IlMax, "100"}}, msg::GIVEN_LOAD_TOO_WIDE},
    {"SecondAboveFirst", Circuit::TwoCascade, {{GF::U2, "16"}}, msg::GIVEN_CASCADE_ORDER},
    {"SupplyBelowFirstZener", Circuit::TwoCascade, {{GF::Uin, "16"}}, msg::GIVEN_SUPPLY_BELOW},
    {"TubeNeverStrikes", Circuit::Tube, {{GF::TubeIgnition, "280"}}, msg::GIVEN_NO_STRIKE},
    {"TubeFlat", Circuit::Tube, {{GF::TubeDeltaU, "0"}}, msg::GIVEN_SLOPE},
};

INSTANTIATE_TEST_SUITE_P(Data, GivenRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

// A window the resistor cannot meet: the answer names both ends that cross.
// 20 V ± 10 %, 10 V, load 0…20 mA, window 10…35 mA: unloaded at 22 V the
// Zener takes all, Rг ≥ 12 В/35 мА = 342,86 Ом; at 18 V and 20 mA it must
// keep 10 mA, Rг ≤ 8 В/30 мА = 266,67 Ом.
TEST(ResistorRangeTextbook, CrossingEndsAreNamedWhenNoResistorHolds) {
  ASSERT_MODEL(m, Circuit::OneCascade, With(kStiffZener, {{GF::Uin, "20"}, {GF::Drop, "10"}, {GF::Rise, "10"},
                                                                  {GF::IlMin, "0"}, {GF::IlMax, "20"}, {GF::U1, "10"},
                                                                  {GF::I1Min, "10"}, {GF::I1Max, "35"}}));
  const ResistorRange r = RangeOfResistors(m, {});
  ASSERT_FALSE(r.exists);
  ASSERT_TRUE(r.needLo && r.needHi);
  EXPECT_NEAR(r.needLo->ohms, 12 / 0.035, 2e-3);
  EXPECT_NEAR(r.needHi->ohms, 8 / 0.030, 2e-3);
  EXPECT_TRUE(r.standards.empty());
  const ResistorRangeText t = DescribeResistorRange(m, {}, r, ",");
  EXPECT_NE(t.headline.find("не меньше 342,86 Ом"), std::string::npos) << t.headline;
  EXPECT_NE(t.headline.find("не больше 266,67 Ом"), std::string::npos) << t.headline;
}

}  // namespace
}  // namespace velmora::design
