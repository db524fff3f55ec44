// The design check on the three example designs: standard series, worst-case
// currents of the chosen resistors, the range of Uвх.ном they allow and the
// dissipation. Expected values are worked by hand from the balance at the
// extremes (constant element voltage), written as the window shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "calc/examples.h"
#include "circuit_cases.h"
#include "example_texts.h"
#include "design/worst_case.h"
#include "design/curves.h"
#include "design/model_check.h"
#include "design/synthesis.h"
#include "design/series.h"
#include "design/texts.h"

namespace velmora::design {
namespace {

const std::string kSep = ",";

SolvedDesign ExampleOnScreen(CalculationKind kind, const std::vector<ExampleField>& data,
                             const test::FieldTexts& patch = {}) {
  const Outcome<SolvedDesign> out = DesignOnScreen(kind, test::FieldReader(test::ExampleTexts(data, kSep, patch)), kSep);
  EXPECT_TRUE(out) << out.failure;
  return *out;
}

Operating Example(CalculationKind kind, const std::vector<ExampleField>& data,
                  const test::FieldTexts& patch = {}) {
  return OperatingOf(ExampleOnScreen(kind, data, patch));
}

// The exact design of each calculation on its example data: the given
// voltage kept, the computed ones unrounded (the main window shows them to
// one decimal).
struct OperatingCase {
  const char* name;
  CalculationKind kind;
  const std::vector<ExampleField>& (*data)();
  const char* uin;                    // Uвх.ном, V
  std::vector<const char*> elements;  // element voltages, V
};

class OperatingOfExample : public testing::TestWithParam<OperatingCase> {};

TEST_P(OperatingOfExample, KeepsTheGivenVoltageAndFindsTheOthers) {
  const OperatingCase& c = GetParam();
  const Operating op = Example(c.kind, c.data());
  EXPECT_EQ(Number(op.UinNom, 3, kSep), c.uin);
  ASSERT_EQ(op.elements.size(), c.elements.size());
  for (size_t e = 0; e < c.elements.size(); ++e) EXPECT_EQ(Number(op.elements[e].U, 3, kSep), c.elements[e]);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OperatingOfExample,
    testing::Values(
        // 7·10/2,7 and 10·2,7/7.
        OperatingCase{"OneCascadeUout", CalculationKind::OneCascadeUout, &OneCascadeExample, "25,926", {"10,000"}},
        OperatingCase{"OneCascadeUin", CalculationKind::OneCascadeUin, &OneCascadeExample, "10,000", {"3,857"}},
        // Uст1 = 7·20/2,7, Uвх = 24·Uст1/16,4; backwards Uст1 = 20·16,4/24, Uн = Uст1·2,7/7.
        OperatingCase{"TwoCascadeUout", CalculationKind::TwoCascadeUout, &TwoCascadeExample, "75,881",
                      {"51,852", "20,000"}},
        OperatingCase{"TwoCascadeUin", CalculationKind::TwoCascadeUin, &TwoCascadeExample, "20,000",
                      {"13,667", "5,271"}},
        // 500·(0,1 + 0,065 − 0,003 − 0,07)/(0,95·0,165 − 1,05·0,073) and back from 500 V.
        OperatingCase{"TubeUout", CalculationKind::TubeUout, &TubeExample, "574,282", {"500,000"}},
        OperatingCase{"TubeUin", CalculationKind::TubeUin, &TubeExample, "500,000", {"435,326"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(StandardSeries, DecadesHoldTheValuesOfTheStandard) {
  const std::map<Series, size_t> counts = {{Series::E6, 6},   {Series::E12, 12}, {Series::E24, 24},
                                           {Series::E48, 48}, {Series::E96, 96}, {Series::E192, 192}};
  for (const auto& [s, n] : counts) EXPECT_EQ(SeriesDecade(s).size(), n) << SeriesName(s);
  EXPECT_EQ(SeriesDecade(Series::E96)[1], 102);
  EXPECT_EQ(SeriesDecade(Series::E96)[95], 976);
  EXPECT_EQ(SeriesDecade(Series::E48)[47], 953);
  EXPECT_EQ(SeriesDecade(Series::E192)[185], 920);
}

struct NeighbourCase {
  const char* name;
  Series series;
  double ohms, below, above;
};

class Neighbours : public testing::TestWithParam<NeighbourCase> {};

TEST_P(Neighbours, AreTheStandardValuesAroundTheComputedOne) {
  const NeighbourCase& c = GetParam();
  const auto n = StandardNeighbours(c.ohms, c.series);
  ASSERT_TRUE(n);
  EXPECT_DOUBLE_EQ(n->below, c.below);
  EXPECT_DOUBLE_EQ(n->above, c.above);
}

const NeighbourCase kNeighbourCases[] = {
    {"E24_926", Series::E24, 926, 910, 1000},
    {"E24_exact_1000", Series::E24, 1000, 1000, 1100},
    {"E6_1840", Series::E6, 1840, 1500, 2200},
    {"E96_926", Series::E96, 926, 909, 931},
    {"E192_624220", Series::E192, 624220, 619000, 626000},
    {"E12_4_7", Series::E12, 4.75, 4.7, 5.6},
    // Below 1 Ω and above 100 MΩ the series go on by decades.
    {"E24_0_406", Series::E24, 0.406, 0.39, 0.43},
    {"E24_lowest", Series::E24, 0.01, 0.01, 0.011},
    {"E24_0_0123", Series::E24, 0.0123, 0.012, 0.013},
    {"E192_0_0123", Series::E192, 0.0123, 0.0123, 0.0124},
    {"E24_1_962", Series::E24, 1.962, 1.8, 2.0},
    {"E24_144_9M", Series::E24, 144.9e6, 130e6, 150e6},
    {"E96_2_37G", Series::E96, 2.37e9, 2.37e9, 2.43e9},
    {"E6_highest", Series::E6, 1e10, 1e10, 1.5e10},
};

INSTANTIATE_TEST_SUITE_P(Series, Neighbours, testing::ValuesIn(kNeighbourCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(PowerRatings, SmallestThatCarriesTheDeratedPower) {
  EXPECT_EQ(PowerRating(0.06, 2), 0.125);
  EXPECT_EQ(PowerRating(0.0625, 2), 0.125);  // exactly at the rating passes
  EXPECT_EQ(PowerRating(0.3, 2), 1.0);
  EXPECT_EQ(PowerRating(4.6, 2), 10.0);
  EXPECT_EQ(PowerRating(5.1, 2), std::nullopt);
}

// The one-cascade example (Uн.ном 10 V, Iн 0…10 mA, −15/+10 %, Iст 3…20 mA)
// gives Uвх.ном = 7·10/2,7 = 25,926 V and Rг = 926 Ω.
struct OneCase {
  const char* name;
  double ohms, tolPct;
  const char* span;   // worst case at the computed Uвх.ном
  bool pass;
  const char* range;  // of Uвх.ном
};

class OneCascadeCandidate : public testing::TestWithParam<OneCase> {};

TEST_P(OneCascadeCandidate, WorstCaseAndRangeOfInputVoltage) {
  const OneCase& c = GetParam();
  const Operating op = Example(CalculationKind::OneCascadeUout, OneCascadeExample());
  ASSERT_EQ(op.computedR.at(0), 926);
  EXPECT_EQ(Number(op.UinNom, 1, kSep), test::ShownText(test::ExampleOf(Circuit::OneCascade, "Example"), "L1", kSep));
  const Candidate k = CheckCandidate(op, {{926, c.tolPct}}, 0, c.ohms);
  EXPECT_EQ(SpanText(k.spans.at(0), kSep), c.span);
  EXPECT_EQ(k.pass, c.pass);
  EXPECT_EQ(RangeText(k.range, kSep), c.range);
}

const char* const kNone = "нет: ни при каком Uвх.ном";

INSTANTIATE_TEST_SUITE_P(
    Example, OneCascadeCandidate,
    testing::Values(OneCase{"R910_exact", 910, 0, "3,23…20,35 мА", false, kNone},
                    OneCase{"R1000_exact", 1000, 0, "2,04…18,52 мА", false, "27,06…27,27 В"},
                    OneCase{"R1000_1pct", 1000, 1, "1,92…18,71 мА", false, kNone},
                    OneCase{"R1100_1pct", 1100, 1, "0,83…17,01 мА", false, "28,76…28,89 В"},
                    OneCase{"R910_5pct", 910, 5, "2,60…21,42 мА", false, kNone},
                    OneCase{"R1000_5pct", 1000, 5, "1,46…19,49 мА", false, kNone},
                    OneCase{"R1100_5pct", 1100, 5, "0,42…17,72 мА", false, kNone}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(OneCascadeCheck, VerdictNamesTheSideAndTheMargin) {
  const Operating op = Example(CalculationKind::OneCascadeUout, OneCascadeExample());
  const auto at910 = CheckCandidate(op, {{926, 0}}, 0, 910).spans.at(0);
  EXPECT_EQ(VerdictText(at910, kSep), "не годен: выше Iст.макс на 0,35 мА");
  const auto at1000 = CheckCandidate(op, {{926, 0}}, 0, 1000).spans.at(0);
  EXPECT_EQ(VerdictText(at1000, kSep), "не годен: ниже Iст.мин на 0,96 мА");
}

TEST(OneCascadeCheck, DriftOfTheZenerVoltageMovesTheCurrentOutOfItsWindow) {
  // aст.макс 0,08 %/°C over 40…60 °C raises Uст by 1,6 % to 10,16 V: the
  // least current at 926 Ω falls to (22,037 − 10,16)/926 − 10 = 2,83 mA.
  const Operating op = Example(CalculationKind::OneCascadeUout, OneCascadeExample());
  EXPECT_EQ(Number(op.elements[0].Uhigh, 2, kSep), "10,16");
  EXPECT_EQ(op.elements[0].Ulow, op.elements[0].U);  // aст.мин 0
  const DesignCheck d = CheckDesign(op, {{926, 0}});
  EXPECT_EQ(SpanText(d.nominal[0], kSep), "3,00…20,00 мА");  // the exact design, no margin
  EXPECT_EQ(Number(d.drift[0].min, 2, kSep), "2,83");
  EXPECT_FALSE(d.drift[0].pass());
}

TEST(OneCascadeCurves, FollowTheChosenResistor) {
  const Operating op = Example(CalculationKind::OneCascadeUout, OneCascadeExample());
  const std::vector<Plot> plots = DesignPlots(op, {{910, 0}}, kSep);
  const Plot& current = plots.at(0);
  ASSERT_EQ(current.id, PlotId::ElementCurrent);
  ASSERT_TRUE(current.band);
  EXPECT_EQ(current.band->from, 3);
  EXPECT_EQ(current.band->to, 20);
  // The Iн.макс curve starts where the check's minimum is: 3,23 mA at Uвх.мин.
  const Curve& atIlMax = current.curves.at(1);
  EXPECT_EQ(atIlMax.name, "Iн.макс");
  EXPECT_EQ(Number(atIlMax.points.front().x, 2, kSep), "22,04");
  EXPECT_EQ(Number(atIlMax.points.front().y, 2, kSep), "3,23");
  // The Iн.мин curve ends at the check's maximum: 20,35 mA at Uвх.макс.
  EXPECT_EQ(Number(current.curves.at(0).points.back().y, 2, kSep), "20,35");
}

TEST(OneCascadeCurves, LoadVoltageWithTheDifferentialResistance) {
  // VD1 as 10 V at 11,5 mA (the middle of 3…20 mA) with rд 12 Ω: at 25,926 V,
  // 926 Ω and 10 mA, Uн = (25,926/926 + 9,862/12 − 0,010)/(1/926 + 1/12) = 9,949 V.
  const Operating op = Example(CalculationKind::OneCascadeUout, OneCascadeExample());
  EXPECT_EQ(Number(LoadVoltage(op, {{926, 0}}, op.UinNom, 10), 3, kSep), "9,949");
  // With the Zener open (a load that takes more than Rг brings) Uн = Uвх − Rг·Iн.
  EXPECT_EQ(Number(LoadVoltage(op, {{926, 0}}, 20, 20), 3, kSep), "1,480");
}

// The two-cascade example with Uн.ном given: Uст1 = 7·20/2,7 = 51,852 V,
// Uвх.ном = 24·51,852/16,4 = 75,881 V, Rг1 790 Ω, Rг2 1840 Ω. VD1 holds the
// input of the second cascade, so Rг2 draws (51,852 − 20)/1840 = 17,31 mA
// at every input voltage.
TEST(TwoCascadeCheck, FirstZenerLeavesItsWindowAtBothEndsOfTheInput) {
  const Operating op = Example(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  ASSERT_EQ(op.computedR, (std::vector<double>{790, 1840}));
  EXPECT_EQ(Number(op.elements[0].U, 2, kSep), "51,85");
  const DesignCheck d = CheckDesign(op, {{790, 0}, {1840, 0}});
  // VD1: (64,499 − 51,852)/790 − 17,31 and (83,469 − 51,852)/790 − 17,31.
  EXPECT_EQ(SpanText(d.nominal[0], kSep), "-1,30…22,71 мА");
  EXPECT_EQ(VerdictText(d.nominal[0], kSep), "не годен: ниже Iст.мин на 4,30 мА, выше Iст.макс на 2,71 мА");
  // VD2: 17,31 − 10 and 17,31 − 0.
  EXPECT_EQ(SpanText(d.nominal[1], kSep), "7,31…17,31 мА");
  EXPECT_TRUE(d.nominal[1].pass());
  EXPECT_EQ(RangeText(d.range, kSep), kNone);
}

TEST(TwoCascadeCheck, ALargerFirstResistorHasANarrowRangeOfInputVoltage) {
  // Rг1 1400 Ω: (51,852 + (3 + 17,311)·1,4)/0,85 = 94,455 V to
  // (51,852 + (20 + 17,311)·1,4)/1,1 = 94,625 V.
  const Operating op = Example(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  const Candidate k = CheckCandidate(op, {{790, 0}, {1840, 0}}, 0, 1400);
  EXPECT_EQ(RangeText(k.range, kSep), "94,46…94,62 В");
  EXPECT_FALSE(k.pass);  // at the computed 75,9 V the first Zener starves
  // Rг2 1500 Ω ±10 %: VD2 gets 31,852/1,65 − 10 = 9,30 to 31,852/1,35 = 23,59 mA
  // whatever the input, so no input voltage helps.
  const Candidate k2 = CheckCandidate(op, {{1400, 0}, {1840, 10}}, 1, 1500);
  EXPECT_EQ(SpanText(k2.spans[1], kSep), "9,30…23,59 мА");
  EXPECT_FALSE(k2.range.exists);
}

// The tube example with Uн.ном given: Uвх.ном = 15000/8500·150 = 264,706 V,
// Rг 3529 Ω, Iст 5…30 mA, Iн 10…20 mA.
TEST(TubeCheck, CurrentsRangeStrikingAndDissipation) {
  using F = Field;
  const std::vector<ExampleField> worked = {{F::Unom, 150},  {F::IlMin, 10}, {F::IlMax, 20},
                                            {F::Drop, 10},   {F::Rise, 10},  {F::Iz1Min, 5},
                                            {F::Iz1Max, 30}, {F::TubeDeltaU, 3}, {F::TubeIgnition, 120}};
  const Operating op = Example(CalculationKind::TubeUout, worked);
  ASSERT_EQ(op.computedR.at(0), 3529);
  // 3600 Ω exact: (238,235 − 150)/3,6 − 20 and (291,176 − 150)/3,6 − 10.
  const Candidate k = CheckCandidate(op, {{3529, 0}}, 0, 3600);
  EXPECT_EQ(SpanText(k.spans[0], kSep), "4,51…29,22 мА");
  EXPECT_EQ(RangeText(k.range, kSep), "266,67…267,27 В");  // 240/0,9 and 294/1,1
  // At the computed 3529 Ω the tube carries at most 30,00 mA at 150 V.
  const DesignCheck d = CheckDesign(op, {{3529, 0}});
  EXPECT_EQ(WattsText(d.elements[0].watts, kSep), "4,50 Вт");
  // Rг 3600 Ω +5 %: 238,235·150/(150 + 3780·0,02) = 158,40 V before the strike, above 120 V.
  const DesignCheck s = CheckDesign(op, {{3600, 5}});
  ASSERT_TRUE(s.strike);
  EXPECT_EQ(Number(s.strike->Uoff, 2, kSep), "158,40");
  EXPECT_TRUE(s.strike->strikes());
  // Rг: (291,176 − 150)²/3420 = 5,83 W, so 10 W with a derating of 1,5 and none with 2.
  EXPECT_EQ(WattsText(s.resistors[0].watts, kSep), "5,83 Вт");
  EXPECT_EQ(CheckDesign(op, {{3600, 5}}, 1.5).resistors[0].rating, 10.0);
  EXPECT_EQ(s.resistors[0].rating, std::nullopt);
}

// A library part's rating against the worst case, with the derating factor.
struct RatedCase {
  const char* name;
  double watts;
  std::optional<double> rated;
  double derating;
  RatedVerdict verdict;
  const char* text;
};

class RatedPowerOfAPart : public ::testing::TestWithParam<RatedCase> {};

TEST_P(RatedPowerOfAPart, ComparedWithTheWorstCase) {
  const RatedCase& c = GetParam();
  const RatedPower p{c.watts, c.rated, c.derating};
  EXPECT_EQ(p.verdict(), c.verdict);
  EXPECT_EQ(RatedPowerText(p, kSep), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, RatedPowerOfAPart,
    ::testing::Values(
        RatedCase{"QuarterOfTheRating", 0.125, 0.5, 2, RatedVerdict::WithMargin, "годна: запас ×4,00 (нужен ×2,0)"},
        RatedCase{"ExactlyHalf", 0.25, 0.5, 2, RatedVerdict::WithMargin, "годна: запас ×2,00 (нужен ×2,0)"},
        RatedCase{"WithinButCloserThanTheDerating", 0.4, 0.5, 2, RatedVerdict::NoMargin,
                  "на пределе: запас ×1,25, меньше нужного ×2,0"},
        RatedCase{"AtTheRating", 0.5, 0.5, 1.5, RatedVerdict::NoMargin, "на пределе: запас ×1,00, меньше нужного ×1,5"},
        RatedCase{"AboveTheRating", 0.6, 0.5, 2, RatedVerdict::Exceeded,
                  "не годна: наихудшая мощность выше номинальной в 1,20 раза"},
        RatedCase{"NoDissipation", 0, 0.5, 2, RatedVerdict::WithMargin, "годна: рассеяния нет (нужен ×2,0)"},
        RatedCase{"RatingUnknown", 0.123, std::nullopt, 2, RatedVerdict::Unknown,
                  "номинальная мощность детали в библиотеке не указана: сверьте 0,123 Вт с её паспортом"}),
    [](const ::testing::TestParamInfo<RatedCase>& i) { return std::string(i.param.name); });

TEST(PartRating, WrittenAsOnThePart) {
  EXPECT_EQ(PartWattsText(0.5, kSep), "0,5 Вт");
  EXPECT_EQ(PartWattsText(0.125, kSep), "0,125 Вт");
  EXPECT_EQ(PartWattsText(1.3, "."), "1.3 Вт");
  EXPECT_EQ(PartWattsText(5, kSep), "5 Вт");
}

// No standard value is offered outside the span of the series: no value
// from the edge of the list stands in for both neighbours.
struct OutsideCase {
  const char* name;
  double ohms;
};

class NoNeighbours : public testing::TestWithParam<OutsideCase> {};

TEST_P(NoNeighbours, OutsideTheSpanOfTheSeries) {
  for (Series s : kAllSeries) EXPECT_EQ(StandardNeighbours(GetParam().ohms, s), std::nullopt) << SeriesName(s);
}

INSTANTIATE_TEST_SUITE_P(Values, NoNeighbours,
                         testing::Values(OutsideCase{"BelowLowest", 0.0099}, OutsideCase{"Zero", 0},
                                         OutsideCase{"Negative", -1}, OutsideCase{"AboveHighest", 1.01e10},
                                         OutsideCase{"Tera", 1e12}, OutsideCase{"NotANumber", std::nan("")}),
                         [](const auto& c) { return std::string(c.param.name); });

// Resistances as the check writes and reads them, beyond 1 Ω … 100 MΩ too.
struct OhmsTextCase {
  const char* name;
  double ohms;
  const char* shown;  // Ohms()
  const char* plain;  // PlainOhms(), as it can be typed back
};

class ResistanceTexts : public testing::TestWithParam<OhmsTextCase> {};

TEST_P(ResistanceTexts, KeepTheDigitsOfTheStandardValue) {
  const OhmsTextCase& c = GetParam();
  EXPECT_EQ(Ohms(c.ohms, kSep), c.shown);
  EXPECT_EQ(PlainOhms(c.ohms, kSep), c.plain);
  const std::optional<double> back = ReadOhms(c.plain, kSep);
  ASSERT_TRUE(back);
  EXPECT_EQ(PlainOhms(*back, kSep), c.plain);  // the typed text is the same value
}

INSTANTIATE_TEST_SUITE_P(
    Values, ResistanceTexts,
    testing::Values(OhmsTextCase{"Lowest", 0.01, "0,01 Ом", "0,01"},
                    OhmsTextCase{"E24_0_011", 0.011, "0,011 Ом", "0,011"},
                    OhmsTextCase{"E192_0_406", 0.406, "0,406 Ом", "0,406"},
                    OhmsTextCase{"E24_1_8", 1.8, "1,80 Ом", "1,80"},
                    OhmsTextCase{"Computed_1_962", 1.962, "1,96 Ом", "1,96"},
                    OhmsTextCase{"E192_10_2", 10.2, "10 Ом", "10,2"},
                    OhmsTextCase{"E24_910", 910, "910 Ом", "910"},
                    OhmsTextCase{"E24_150M", 150e6, "150,00 МОм", "150000000"},
                    OhmsTextCase{"E96_2_37G", 2.37e9, "2,370 ГОм", "2370000000"},
                    OhmsTextCase{"Highest", 1e10, "10,00 ГОм", "10000000000"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ResistanceTexts, TypedValuesOutsideTheSeriesOrNotNumbersAreRefused) {
  for (const char* t : {"1,5k", "abc", "", "0,005", "0", "-10", "20000000000"})
    EXPECT_EQ(ReadOhms(t, kSep), std::nullopt) << t;
  EXPECT_EQ(OhmsHint(kSep), "Введите сопротивление в омах: число от 0,01 до 10000000000");
}

// The standard power rating is written with the separator of every other
// number beside it.
struct RatingCase {
  const char* name;
  double rating;
  const char* sep;
  const char* text;
};

class RatingTexts : public testing::TestWithParam<RatingCase> {};

TEST_P(RatingTexts, UseTheDecimalSeparator) {
  const RatingCase& c = GetParam();
  ResistorDissipation r;
  r.rating = c.rating;
  EXPECT_EQ(RatingText(r, c.sep), c.text);
}

INSTANTIATE_TEST_SUITE_P(Ratings, RatingTexts,
                         testing::Values(RatingCase{"HalfPoint", 0.5, ".", "0.5 Вт"},
                                         RatingCase{"EighthPoint", 0.125, ".", "0.125 Вт"},
                                         RatingCase{"QuarterComma", 0.25, ",", "0,25 Вт"},
                                         RatingCase{"TenPoint", 10, ".", "10 Вт"}),
                         [](const auto& c) { return std::string(c.param.name); });

// The check works on the resistors as computed; the main window shows them
// rounded to whole ohms (926 Ω for 925,93 Ω).
TEST(ExactResistors, AreTheComputedValuesBeforeRounding) {
  const Operating op = Example(CalculationKind::OneCascadeUout, OneCascadeExample());
  ASSERT_EQ(op.exactR.size(), 1u);
  EXPECT_EQ(Number(op.exactR[0], 2, kSep), "925,93");
  EXPECT_EQ(op.computedR[0], 926);
}

// The current into the second cascade needs a positive Rг2; the note on the
// base calculation then says so instead of dividing by zero.
TEST(SecondCascade, CurrentAndNoteNeedAPositiveResistor) {
  Operating op = Example(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  EXPECT_EQ(Number(*SecondCascadeCurrent(op, 1840), 2, kSep), "17,31");
  EXPECT_EQ(SecondCascadeCurrent(op, 0), std::nullopt);
  op.computedR = op.exactR = {0, 0};
  EXPECT_NE(SecondCascadeNote(op, kSep).find("токи каскадов не определены"), std::string::npos);
  EXPECT_EQ(SecondCascadeNote(Example(CalculationKind::OneCascadeUout, OneCascadeExample()), kSep), "");
}

}  // namespace
}  // namespace velmora::design

namespace velmora::design {
namespace {

// The check's range of Uвх.ном and its verdicts agree: a design the
// synthesis found for the example passes inside the range and fails just
// outside either end (every element judged at every corner). The
// two-cascade example has no E24 ±5 % set that passes, so it has no range
// to probe.
class ModelCheckOfExample : public testing::TestWithParam<test::KindExample> {};

TEST_P(ModelCheckOfExample, VerdictTurnsAtTheEndsOfTheRange) {
  const SolvedDesign screen = ExampleOnScreen(GetParam().kind, GetParam().data());
  const ModelSpec m = ModelOf(screen);
  SynthesisRequest req;
  req.objective = Objective::MaxMargin;  // inside the range, not at its end
  const Synthesis s = Synthesize(m, req);
  ASSERT_TRUE(s.feasible);
  std::vector<Choice> choices;
  for (const ChosenResistor& r : s.resistors) choices.push_back({r.resistor.ohms, r.resistor.tolPct});
  const ModelCheck at = CheckByModel(m, choices, s.UinNom);
  EXPECT_TRUE(at.pass());
  ASSERT_TRUE(at.range.exists);
  EXPECT_LE(at.range.lo, s.UinNom);
  EXPECT_GE(at.range.hi, s.UinNom);
  // The range holds the windows and Rг (Rг1) within the largest rating with
  // the derating: beyond an end one of them gives.
  std::vector<Resistor> set;
  for (const ChosenResistor& r : s.resistors) set.push_back(r.resistor);
  auto holds = [&](double U) {
    if (!CheckByModel(m, choices, U).pass()) return false;
    for (const PartDissipation& d : WorstCaseOf(m, set, U).resistors)
      if (d.watts * kDefaultDerating > kPowerRatings.back()) return false;
    return true;
  };
  // A thousandth beyond an end is well clear of the solver's rounding.
  EXPECT_TRUE(holds(at.range.lo * 1.0001));
  EXPECT_TRUE(holds(at.range.hi * 0.9999));
  EXPECT_FALSE(holds(at.range.lo * 0.999));
  EXPECT_FALSE(holds(at.range.hi * 1.001));
  ASSERT_EQ(at.elements.size(), m.elements.size());
  for (const ModelElementCheck& e : at.elements) {
    EXPECT_FALSE(e.minCorner.empty());
    EXPECT_FALSE(e.maxCorner.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ModelCheckOfExample,
    testing::Values(test::KindExample{"OneCascade", CalculationKind::OneCascadeUout, &OneCascadeExample},
                    test::KindExample{"Tube", CalculationKind::TubeUout, &TubeExample}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace velmora::design
