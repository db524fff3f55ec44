// The rows of text the windows show, built by the core: the design check's
// tables and notes on the example designs, the simulation's verdict table,
// the parts library's import preview and the number texts they are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "calc/examples.h"
#include "design/check_text.h"
#include "design/model_check.h"
#include "design/texts.h"
#include "example_texts.h"
#include "numbers/number_text.h"
#include "parts/library_text.h"
#include "spice/design.h"
#include "spice/netlist.h"
#include "spice/verdict_text.h"

namespace velmora {
namespace {

using design::Choice;
using design::ModelSpec;

// The data member is a function pointer, so the table holds no field values; they are fetched when
// ModelOfExample calls it.
struct ExampleDesign {
  const char* name;
  CalculationKind kind;
  const std::vector<ExampleField>& (*data)();
};

// GoogleTest finds this overload through the argument's namespace and prints the name in failure
// messages instead of the object's raw bytes.
void PrintTo(const ExampleDesign& e, std::ostream* os) { *os << e.name; }

const ExampleDesign kExamples[] = {{"OneCascade", CalculationKind::OneCascadeUout, &OneCascadeExample},
                                   {"TwoCascade", CalculationKind::TwoCascadeUout, &TwoCascadeExample},
                                   {"Tube", CalculationKind::TubeUout, &TubeExample}};

ModelSpec ModelOfExample(const ExampleDesign& e) {
  // The reader and the solver are given the same decimal separator, since one writes the texts
  // that the other parses.
  const Outcome<SolvedDesign> solved = DesignOnScreen(e.kind, test::ExampleReader(e.data(), ","), ",");
  EXPECT_TRUE(solved) << solved.failure;
  return design::ModelOf(*solved);
}

// The nearest E24 values at ±5 %, as the check starts.
std::vector<Choice> NearestChoices(const design::Operating& op) {
  // One choice per computed resistor, in the order of op.exactR, so that index i means the same
  // resistor in both lists.
  std::vector<Choice> choices;
  for (double r : op.exactR) {
    const auto n = design::StandardNeighbours(r, design::Series::E24);
    // Where the series offers no neighbours, the computed value itself is taken, which keeps the
    // list as long as op.exactR.
    choices.push_back({n ? n->Nearest(r) : r, 5});
  }
  return choices;
}

// Returns the first row whose first cell begins with the text, or nullptr when there is none. The
// pointer leads into t.rows, so it holds only while the table lives unchanged. rfind with position
// 0 tries only the start of the cell.
const TextRow* RowStartingWith(const TextTable& t, const std::string& start) {
  for (const TextRow& r : t.rows)
    if (r.cells.at(0).rfind(start, 0) == 0) return &r;
  return nullptr;
}

// An example design checked with the nearest standard values.
class CheckTableOfExample : public testing::TestWithParam<ExampleDesign> {
 protected:
  // Members are initialised in the order they are declared, and each one below uses those above
  // it: op refers into m, the choices come from op, and both checks need the choices. Moving a
  // line up would read a member before it is built.
  const ModelSpec m = ModelOfExample(GetParam());
  const design::Operating& op = m.design;
  const std::vector<Choice> choices = NearestChoices(op);
  const design::DesignCheck check = design::CheckDesign(op, choices);
  const design::ModelCheck model = design::CheckByModel(m, choices, op.UinNom);
};

// A row is coloured only by the physical model's verdict or a rating; the
// calculation's own figures stand beside them plain.
TEST_P(CheckTableOfExample, ColoursEachRowByItsOwnVerdict) {
  // The part list is empty here, so the table has no library rows; the next test covers those.
  const TextTable t = design::CheckTable(op, check, model, {}, design::kDefaultDerating, ",");
  EXPECT_EQ(t.header, (std::vector<std::string>{"Величина", "Значение", "Итог"}));
  for (size_t e = 0; e < op.elements.size(); ++e) {
    const std::string name(op.elements[e].name);
    const TextRow* worst = RowStartingWith(t, "Ток " + name + " при Uвх.ном = ");
    ASSERT_NE(worst, nullptr) << name;
    // pass is an optional, and an empty one equals neither true nor false, so this comparison also
    // demands that the row has a verdict at all.
    EXPECT_EQ(worst->pass, model.elements[e].span.pass()) << name;
    EXPECT_EQ(worst->cells[1], design::SpanText(model.elements[e].span, ","));
    const TextRow* calculated = RowStartingWith(t, design::CalculationLine("ток " + name + " без дрейфа"));
    ASSERT_NE(calculated, nullptr) << name;
    EXPECT_FALSE(calculated->pass.has_value());
  }
  for (const design::ResistorDissipation& r : check.resistors) {
    // The trailing space ends the name, so a longer name that merely begins with this one does not
    // match.
    const TextRow* row = RowStartingWith(t, "Мощность в " + std::string(r.name) + " ");
    ASSERT_NE(row, nullptr) << r.name;
    // A rating that was found must give true, and a missing one must give false, not an uncoloured
    // row.
    EXPECT_EQ(row->pass, r.rating.has_value());
  }
  const TextRow* range = RowStartingWith(t, "Uвх.ном, при котором годны");
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->pass, model.range.exists);
  // Only the tube is asked whether it strikes, and its drift rows are the Zener diodes'.
  const bool tube = op.circuit == Circuit::Tube;
  // Comparing presence with the flag checks both directions: the row must be there for the tube
  // and must be absent for the other circuits.
  EXPECT_EQ(RowStartingWith(t, "Напряжение на VL1 до разряда") != nullptr, tube);
  EXPECT_EQ(RowStartingWith(t, design::CalculationLine("ток " + std::string(op.elements[0].name) + " с дрейфом")) !=
                nullptr,
            !tube);
  // check.strike is read only for the tube, whose strike verdict is expected in the last row of
  // the table.
  if (tube) {
    EXPECT_EQ(t.rows.back().pass, check.strike->strikes());
  }
}

// The library parts put in for an element follow its dissipation row, each
// judged by its rating against the worst dissipation with the margin.
TEST_P(CheckTableOfExample, JudgesTheRatedPowerOfLibraryParts) {
  const std::string element(op.elements[0].name);
  const double watts = check.elements[0].watts;
  // The ratings are multiples of the computed dissipation, so the expectations hold for whichever
  // example runs. With a required margin of 2, half the dissipation gives a margin of 0.5 and
  // fails, while ten times gives 10 and passes. The third part has no rating, and the last belongs
  // to an element the design does not have.
  const std::vector<design::RatedPartText> parts = {{element, "Малая", watts / 2},
                                                    {element, "Большая", watts * 10},
                                                    {element, "Без данных", std::nullopt},
                                                    {"VD9", "Чужая", watts / 2}};
  const TextTable t = design::CheckTable(op, check, model, parts, 2, ",");
  // An iterator is needed rather than RowStartingWith, because the rows that follow this one are
  // examined by offset.
  const auto power = std::find_if(t.rows.begin(), t.rows.end(), [&](const TextRow& r) {
    return r.cells[0] == "Мощность в " + element + ", наихудшая";
  });
  ASSERT_NE(power, t.rows.end());
  // The dissipation row and three part rows must remain from here on; stopping otherwise keeps
  // power[3] within the table.
  ASSERT_GE(t.rows.end() - power, 4);
  EXPECT_EQ(power[1].cells[0], "Номинальная мощность " + element + " (Малая, из библиотеки)");
  EXPECT_EQ(power[1].pass, std::optional<bool>(false));
  // Only the start of the verdict is compared, which leaves the rest of its wording free.
  EXPECT_EQ(power[1].cells[2].rfind("не годна: ", 0), 0u) << power[1].cells[2];
  EXPECT_EQ(power[2].pass, std::optional<bool>(true));
  EXPECT_EQ(power[2].cells[2].rfind("годна: запас ×10,00 (нужен ×2,0)", 0), 0u) << power[2].cells[2];
  EXPECT_EQ(power[3].cells[1], "не указана");
  // An unknown rating is neither a pass nor a failure, so the row stays without a verdict.
  EXPECT_FALSE(power[3].pass.has_value());
  EXPECT_EQ(RowStartingWith(t, "Номинальная мощность VD9"), nullptr);
}

// The neighbours below and above the computed value, and the chosen value as
// a row of its own when it is neither; a column per element.
TEST_P(CheckTableOfExample, ListsTheCandidatesAroundTheComputedValue) {
  // A copy, because the fixture's choices are const and the first value is changed further down.
  std::vector<Choice> chosen = choices;
  const auto n = design::StandardNeighbours(op.exactR[0], design::Series::E24);
  // Both neighbours are dereferenced below, so the test stops here if the series has none.
  ASSERT_TRUE(n);
  const design::ResistorChoiceText choice{design::Series::E24, 5, design::PlainOhms(chosen[0].ohms, ",")};
  TextTable t = design::CandidateTable(m, chosen, 0, choice, design::kDefaultDerating, ",");
  EXPECT_EQ(t.title, "Выбор " + std::string(op.resistorNames[0]) + ": ряд E24, допуск ±5 %, выбран " + choice.typed +
                         " Ом");
  // One column per element, beside three that do not depend on the number of elements.
  EXPECT_EQ(t.header.size(), op.elements.size() + 3);
  // The chosen value is still the nearer of the two neighbours, so it adds no third row.
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0].cells[0], design::Ohms(n->below, ",") + " (ниже)");
  EXPECT_EQ(t.rows[1].cells[0], design::Ohms(n->above, ",") + " (выше)");
  for (size_t k = 0; k < 2; ++k) {
    const double ohms = k == 0 ? n->below : n->above;
    // The expected verdict comes from a separate run with only resistor 0 replaced by this row's
    // value; the other resistors keep their chosen ones.
    EXPECT_EQ(t.rows[k].pass, design::CheckModelCandidate(m, chosen, 0, ohms).model.pass()) << ohms;
    // Each figure by the model, the calculation's under it.
    for (size_t c = 1; c < t.rows[k].cells.size(); ++c)
      EXPECT_NE(t.rows[k].cells[c].find("\n" + design::CalculationLine("")), std::string::npos) << c;
  }
  // Values of E24 lie much more than 1.3 % apart, so this lands between two of them. The
  // neighbours follow from the computed resistance, which does not change, so the first two rows
  // stay and the typed value comes third.
  chosen[0].ohms = n->above * 1.013;  // typed, off the series
  t = design::CandidateTable(m, chosen, 0, choice, design::kDefaultDerating, ",");
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[2].cells[0], design::Ohms(chosen[0].ohms, ",") + " (выбран, не из ряда)");
}

// The model's assumptions always; the two cascades' caveat and the drift
// the calculation leaves out only where they apply.
TEST_P(CheckTableOfExample, NotesWhatTheCalculationLeavesOut) {
  const std::vector<std::string> notes = design::CheckNotes(op, ",");
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(notes[0], design::PhysicalModelText(op.circuit));
  EXPECT_EQ(notes[1], design::ModelText(op.circuit));
  // True when some note begins with the text; the comparisons below therefore also fail if a note
  // appears for a circuit it does not apply to.
  const auto mentions = [&](const std::string& start) {
    return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.rfind(start, 0) == 0; });
  };
  EXPECT_EQ(mentions("Базовый расчёт двухкаскадной схемы неточен"), op.circuit == Circuit::TwoCascade);
  EXPECT_EQ(mentions("Баланс токов расчёта не учитывает дрейф Uст"), op.circuit != Circuit::Tube);
}

// Every figure of the check with the separator asked for, none with the other.
TEST_P(CheckTableOfExample, WritesFiguresWithTheSeparatorAskedFor) {
  const TextTable t = design::CheckTable(op, check, model, {}, 2, ".");
  // The caption in cell 0 is skipped. A comma counts as a decimal one only between two digits, so
  // "2,5" fails while "2, 5" passes. The cast matters because the bytes of Cyrillic text may be
  // negative as char, which isdigit does not accept.
  for (const TextRow& r : t.rows)
    for (size_t c = 1; c < r.cells.size(); ++c)
      for (size_t p = r.cells[c].find(','); p != std::string::npos; p = r.cells[c].find(',', p + 1))
        EXPECT_FALSE(p > 0 && p + 1 < r.cells[c].size() && std::isdigit(static_cast<unsigned char>(r.cells[c][p - 1])) &&
                     std::isdigit(static_cast<unsigned char>(r.cells[c][p + 1])))
            << r.cells[c];
  // The opposite check: the dot must really appear, so text without any fractions would not pass.
  EXPECT_NE(design::ConditionsLine(op, design::UinSource::Computed, ".").find('.'), std::string::npos);
}

// The last argument names each test after its example instead of a number; GoogleTest requires
// such names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Examples, CheckTableOfExample, testing::ValuesIn(kExamples),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(CheckTexts, TheTitleLineSaysWhereUinComesFrom) {
  const design::Operating op = ModelOfExample(kExamples[0]).design;
  // Uвх.ном = 7·10/2,7 V, 15 % down and 10 % up; Iн 0…10 mA.
  EXPECT_EQ(design::ConditionsLine(op, design::UinSource::Computed, ","),
            "Uвх.ном = 25,93 В (расчётное, от 22,04 до 28,52 В), Iн от 0,000 до 10,000 мА");
  // The same 25.9259 V is written with two decimals when computed, 25,93, but with three when
  // synthesized, 25,926.
  EXPECT_NE(design::ConditionsLine(op, design::UinSource::Synthesized, ",").find("25,926 В (подобранное, от "),
            std::string::npos);
}

TEST(CheckTexts, AnInvalidValueIsNamedWithWhatToType) {
  // With nothing invalid the text is empty rather than a sentence without names.
  EXPECT_EQ(design::InvalidValuesText({}, ","), "");
  // Several bad values share one sentence and one hint on what to type.
  const std::string t = design::InvalidValuesText({{"Rг1", "abc"}, {"Rг2", "-5"}}, ",");
  EXPECT_EQ(t.rfind("Номинал Rг1 = «abc», Rг2 = «-5» не является допустимым значением. " + design::OhmsHint(","), 0),
            0u)
      << t;
}

TEST(CheckTexts, TolerancesAreOfferedAsOnTheParts) {
  // Zero has a wording of its own instead of "±0 %".
  EXPECT_EQ(design::ToleranceChoiceText(0, ","), "точно (0 %)");
  EXPECT_EQ(design::ToleranceChoiceText(5, ","), "±5 %");
  EXPECT_EQ(design::ToleranceChoiceText(0.5, ","), "±0,5 %");
}

// --- The simulation's verdict -------------------------------------------------

spice::Design OneCascadeDesign() {
  return *spice::DesignFromFields(CalculationKind::OneCascadeUout, test::ExampleReader(OneCascadeExample()), ",");
}

// Currents are in amperes, though the table shows milliamperes: 0.004 becomes 4,000. The simulated
// range is repeated as the alternative and the uncertainty is zero, so a row is on the border only
// if the test changes these.
spice::WindowCheck Current(double lo, double hi, double allowedLo, double allowedHi) {
  spice::WindowCheck w{spice::Quantity::ElementCurrent, "VD1", {lo, hi}, {allowedLo, allowedHi}, {lo, hi}, {0, 0}};
  return w;
}

// Four significant digits of the window's top: mA of a 20 mA window to three
// decimals, of a tube's 0,5 mA window to five; the margins signed.
TEST(SimulationVerdictTable, WritesEachCornerWithItsMarginsAndVerdict) {
  const spice::Design d = OneCascadeDesign();
  spice::WindowCheck small = Current(0.0001, 0.00045, 0.0001, 0.0005);
  spice::WindowCheck miss = Current(0.004, 0.021, 0.003, 0.02);
  // Starts as the same miss, 21 mA against a limit of 20. The alternative top of 19.9 mA would fit
  // the window, so the two results disagree and the row is borderline; the uncertainty is their
  // difference, 21 − 19.9 = 1.1 mA.
  spice::WindowCheck borderline = miss;
  borderline.alternative = {0.004, 0.0199};
  borderline.uncertainty = {0, 0.0011};
  spice::Verdict v;
  v.corners = {{spice::Corner::Nominal, {Current(0.004, 0.019, 0.003, 0.02), small, miss, borderline}}};
  const TextTable t = spice::VerdictTable(d, v, ",");
  EXPECT_EQ(t.header, spice::VerdictHeader());
  ASSERT_EQ(t.rows.size(), 4u);
  const std::string corner = spice::CornerCaption(d, spice::Corner::Nominal);
  // The margins are 4 − 3 = 1 mA at the bottom and 20 − 19 = 1 mA at the top.
  EXPECT_EQ(t.rows[0].cells, (std::vector<std::string>{corner, "Ток VD1, мА", "4,000 … 19,000", "3,000 … 20,000",
                                                       "1,000", "1,000", "годен"}));
  EXPECT_EQ(t.rows[1].cells[2], "0,10000 … 0,45000");
  // The upper margin is the limit less the simulated top, 20 − 21 = −1 mA; its minus sign marks
  // the overrun.
  EXPECT_EQ(t.rows[2].cells[5], "-1,000");
  EXPECT_EQ(t.rows[2].cells[6], "не годен");
  EXPECT_EQ(t.rows[2].pass, std::optional<bool>(false));
  EXPECT_FALSE(t.rows[2].borderline);
  EXPECT_EQ(t.rows[3].cells[2], "4,000 … 21,000 (± 1,100)");
  EXPECT_EQ(t.rows[3].cells[6], "на границе");
  EXPECT_TRUE(t.rows[3].borderline);
  // One clear miss decides the whole verdict, even with a borderline row beside it.
  EXPECT_EQ(spice::VerdictSentence(v.judgement()), spice::VerdictSentence(spice::Judgement::Fail));
}

TEST(SimulationVerdictTable, TellsWhetherTheTubeStrikes) {
  const spice::Design d = OneCascadeDesign();
  spice::Verdict v;
  // No corners are filled in, so the strike gives the only row. The margin is 412.34 − 430 =
  // −17.66, written −17.7, and the upper margin stays empty because striking has only a lower
  // limit.
  v.strike = spice::StrikeVerdict{412.34, 430};
  const TextTable t = spice::VerdictTable(d, v, ".");
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0].cells, (std::vector<std::string>{"Uвх.мин, Iн.макс", "Напряжение на лампе до разряда, В",
                                                       "412.3", "> 430.0", "-17.7", "", "разряд не возникнет"}));
  EXPECT_EQ(t.rows[0].pass, std::optional<bool>(false));
}

// The simulated points of each element at both load extremes, and its
// window as two levels across the supply range.
TEST(SimulationCurrentPlot, PlotsEachElementAgainstItsWindow) {
  spice::Design d =
      *spice::DesignFromFields(CalculationKind::TwoCascadeUout, test::ExampleReader(TwoCascadeExample()), ",");
  spice::SimulationData data;
  // Both sweeps carry the same numbers, so only the load named in the captions tells their lines
  // apart.
  for (spice::SweepKind k : {spice::SweepKind::InputAtLoadMin, spice::SweepKind::InputAtLoadMax}) {
    spice::SweepData s;
    s.sweep.kind = k;
    s.vectors[spice::Vector::Uin] = {70, 80};
    s.vectors[spice::Vector::I1] = {0.010, 0.012};
    s.vectors[spice::Vector::I2] = {0.005, 0.006};
    data.sweeps.push_back(s);
  }
  const spice::CurrentPlot p = spice::CurrentPlotOf(d, data);
  // Two elements at two load extremes make four lines, from VD1 at the least load to VD2 at the
  // greatest.
  ASSERT_EQ(p.simulated.size(), 4u);
  EXPECT_EQ(p.simulated[0].name, "VD1, Iн.мин");
  EXPECT_EQ(p.simulated[3].name, "VD2, Iн.макс");
  // The second sample, 80 V and 0.006 A, is plotted as 6 mA.
  EXPECT_EQ(p.simulated[3].points[1], (std::pair<double, double>{80, 6}));
  // Each element has a lower and then an upper level, so indexes 2 and 3 belong to VD2.
  ASSERT_EQ(p.limits.size(), 4u);
  EXPECT_EQ(p.limits[2].name, "Iст.мин VD2");
  EXPECT_EQ(p.limits[2].element, 1u);
  EXPECT_DOUBLE_EQ(p.limits[3].mA, d.zeners[1].Imax * 1000);
}

// --- The parts library --------------------------------------------------------

TEST(ImportPreview, ShowsTheFirstRowsAndCountsTheRest) {
  parts::ParseResult read;
  read.headerOk = true;
  read.errors = {{4, "нет названия"}};
  parts::ImportedRows rows;
  rows.known = 2;
  // More parts than the preview shows, so that the summary must mention the cut.
  for (int i = 0; i < 25; ++i) {
    parts::Part p;
    p.name = "Z" + std::to_string(i);
    p.uNom = 2.7f + static_cast<float>(i);
    rows.added.push_back(p);
  }
  const parts::ImportPreview preview = parts::PreviewOfImport(read, rows, ",");
  EXPECT_EQ(preview.summary,
            "Будет добавлено компонентов: 25. Уже есть в библиотеке: 2. Строк с ошибками (будут пропущены): 1.\n"
            "Показаны первые 20.");
  ASSERT_EQ(preview.rows.rows.size(), parts::kPreviewRows);
  // Row 1 has 2.7 + 1 = 3.7 V, and the float must not show its binary remainder. Values the part
  // does not have appear as dashes.
  EXPECT_EQ(preview.rows.rows[1].cells, (std::vector<std::string>{"Z1", "стабилитрон", "3,7", "—", "—"}));
  // With three parts, no known ones and no errors, the sentences about these and about the cut
  // disappear instead of reporting zeros.
  rows.added.resize(3);
  rows.known = 0;
  read.errors.clear();
  EXPECT_EQ(parts::PreviewOfImport(read, rows, ",").summary, "Будет добавлено компонентов: 3.");
}

TEST(PartsTable, CellsOfEveryColumn) {
  parts::Part p;
  p.name = "КС156А";
  // The line break is deliberate: the table cell shows only the first line of the source.
  p.source = "справочник\nстр. 12";
  p.izMax = 55;
  EXPECT_EQ(parts::LibraryCell(p, 0, true, ","), "КС156А");
  EXPECT_EQ(parts::LibraryCell(p, parts::kSourceColumn, true, ","), "справочник");
  EXPECT_EQ(parts::LibraryCell(p, 4, true, ","), "55");
  EXPECT_EQ(parts::LibraryCell(p, 3, true, ","), "—");
  EXPECT_EQ(parts::LibraryCell(p, parts::LibraryColumns().size() - 1, false, ","), "своя");
  // The number of own parts is derived, 140 − 138 = 2.
  EXPECT_EQ(parts::ShownCountText(3, 140, 138), "Показано 3 из 140 (встроенных 138, своих 2)");
  // A blank entry is valid but has no value, which keeps it distinct from a mistyped number.
  const parts::TypedNumber blank = parts::ReadTypedNumber("  ", ",");
  EXPECT_TRUE(blank.valid);
  EXPECT_FALSE(blank.value);
  // The dot is refused when the comma is the separator.
  EXPECT_FALSE(parts::ReadTypedNumber("2.5", ",").valid);
  EXPECT_EQ(parts::ReadTypedNumber(" 2,5", ",").value, std::optional<float>(2.5f));
}

// --- Number texts ----------------------------------------------------------------

struct NumberTextCase {
  const char* name;
  // The listed functions share this signature, so one table can drive them all through a pointer.
  std::string (*text)(double, std::string_view);
  double value;
  const char* expected;
};

void PrintTo(const NumberTextCase& c, std::ostream* os) { *os << c.name; }

class NumberTexts : public testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberTexts, Write) { EXPECT_EQ(GetParam().text(GetParam().value, ","), GetParam().expected); }

// The cases fix the edges as well: 123456.7 keeps its whole part, 123457, although that is six
// digits, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Figures, NumberTexts,
    testing::Values(
        NumberTextCase{"PreciseOhmsSmall", &PreciseOhms, 0.370264, "0,37026 Ом"},
        NumberTextCase{"PreciseOhmsKilo", &PreciseOhms, 15432.1, "15,432 кОм"},
        NumberTextCase{"PreciseOhmsMega", &PreciseOhms, 1.1e6, "1,1 МОм"},
        NumberTextCase{"FiveDigitsWhole", &FiveDigits, 123456.7, "123457"},
        NumberTextCase{"PercentWhole", &PercentText, 5, "5 %"},
        NumberTextCase{"PercentHalf", &PercentText, 0.5, "0,5 %"},
        NumberTextCase{"PartWattsTrimmed", &PartWattsText, 0.5, "0,5 Вт"},
        NumberTextCase{"PartWattsWhole", &PartWattsText, 2, "2 Вт"},
        NumberTextCase{"ExampleFraction", &ExampleFieldText, -0.095, "-0,095"},
        NumberTextCase{"ExampleWhole", &ExampleFieldText, -0.0, "0"}),
    [](const auto& c) { return std::string(c.param.name); });

// The parameterised suite is registered as Figures/NumberTexts, so this plain suite can bear the
// same name.
TEST(NumberTexts, ShortNumbersDropTrailingZerosOnly) {
  EXPECT_EQ(ShortNumber(2.5, 3, ","), "2,5");
  EXPECT_EQ(ShortNumber(2, 3, ","), "2");
  // The zero in 20 belongs to the whole part and must survive the trimming.
  EXPECT_EQ(ShortNumber(20, 0, ","), "20");
  // Rounding to two decimals leaves a negative zero, which is written without its minus.
  EXPECT_EQ(ShortNumber(-0.0001, 2, ","), "0");
  // The second argument sets the scale, not the value: 0.5 mA gives four decimals and 20 mA gives
  // two.
  EXPECT_EQ(Milliamps(0.12345, 0.5, "."), "0.1235 мА");
  EXPECT_EQ(Milliamps(12.345, 20, ","), "12,35 мА");
  // Unlike FiveDigits, this one turns to exponent form when the whole part needs more digits than
  // asked for.
  EXPECT_EQ(SignificantDigits(123456.7, 5, ","), "1,2346e+05");
  // No separator is passed here, and the text has a dot.
  EXPECT_EQ(RoundTripText(0.1), "0.1");
}

}  // namespace
}  // namespace velmora
