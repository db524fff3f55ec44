// The design check as rows of text (see check_text.h).
#include "design/check_text.h"

#include "calc/calculation_info.h"
#include "design/texts.h"
#include "numbers/number_text.h"

namespace velmora::design {
namespace {

// Makes an owning string, since a string_view cannot be joined to a std::string with + in the
// language versions before C++26.
std::string Name(std::string_view s) { return std::string(s); }

// A verdict's second line: each element's own, named when there are more.
std::string JoinedByElement(const Operating& op, const std::vector<std::string>& texts) {
  // A single text is returned bare. Two texts become "name: text; name: text", with the names
  // taken from op.elements by position, so texts may not be longer than that list and must follow
  // its order.
  std::string joined;
  for (size_t e = 0; e < texts.size(); ++e) {
    if (e > 0) joined += "; ";
    if (texts.size() > 1) joined += Name(op.elements[e].name) + ": ";
    joined += texts[e];
  }
  return joined;
}

// Builds the value with its role, one cell per element, the verdict and the supply range, which is
// the column order CandidateTable writes in its header. Cells after the first hold two lines, the
// model's figure above the calculation's. The row's pass or fail comes from the model alone.
TextRow CandidateRow(const Operating& op, const ModelCandidate& c, const std::string& role, std::string_view sep) {
  TextRow row{{Ohms(c.calculation.ohms, sep) + " (" + role + ")"}, c.model.pass()};
  std::vector<std::string> verdicts, calculation;
  for (size_t e = 0; e < c.model.elements.size(); ++e) {
    // The calculation's spans are read with the model's index, so both lists have to describe the
    // elements in the same order.
    const ModelElementCheck& m = c.model.elements[e];
    row.cells.push_back(SpanText(m.span, sep) + "\n" + CalculationLine(SpanText(c.calculation.spans[e], sep)));
    verdicts.push_back(VerdictText(m.span, sep));
    calculation.push_back(VerdictText(c.calculation.spans[e], sep));
  }
  // The verdicts were collected in the loop because this one cell covers all elements.
  row.cells.push_back(JoinedByElement(op, verdicts) + "\n" + CalculationLine(JoinedByElement(op, calculation)));
  row.cells.push_back(RangeText(c.model.range, sep) + "\n" + CalculationLine(RangeText(c.calculation.range, sep)));
  return row;
}

// The rated power of the library parts put in for `element`, against its
// worst dissipation with the margin.
void AddRatedPartRows(TextTable& t, const std::string& element, double watts, const std::vector<RatedPartText>& parts,
                      double derating, std::string_view sep) {
  // An element with no library part adds no row, and one with several parts gets a row for each.
  for (const RatedPartText& rp : parts) {
    if (rp.element != element) continue;
    // The dissipation goes in without the margin; derating is handed over separately, so watts
    // must not be multiplied by it beforehand.
    const RatedPower rated{watts, rp.pmax, derating};
    const RatedVerdict v = rated.verdict();
    // A part without a stated rating still gets its row, but with no pass or fail when the verdict
    // is Unknown. Of the known verdicts, only WithMargin counts as a pass.
    t.rows.push_back({{"Номинальная мощность " + rp.element + " (" + rp.part + ", из библиотеки)",
                       rp.pmax ? PartWattsText(*rp.pmax, sep) : std::string("не указана"),
                       RatedPowerText(rated, sep)},
                      v == RatedVerdict::Unknown ? std::nullopt : std::optional<bool>(v == RatedVerdict::WithMargin)});
  }
}

// An element's worst current by the model and by the calculation, its
// dissipation and the rating of the library part chosen for it.
void AddElementRows(TextTable& t, const Operating& op, const DesignCheck& check, const ModelCheck& model, size_t e,
                    const std::vector<RatedPartText>& parts, double derating, std::string_view sep) {
  // The index e is shared by op.elements, model.elements, check.nominal and check.elements, and by
  // check.drift outside the tube circuit. These lists must stay parallel.
  const Element& el = op.elements[e];
  const std::string name = Name(el.name);
  const ModelElementCheck& m = model.elements[e];
  // This is the current row that carries a pass or fail, taken from the model's span over all
  // corners.
  t.rows.push_back({{"Ток " + name + " при Uвх.ном = " + Number(op.UinNom, 2, sep) + " В, наихудший по всем углам",
                     SpanText(m.span, sep), ModelVerdictText(m, sep)},
                    m.span.pass()});
  // The calculation's figures are for comparison only: no verdict colour.
  t.rows.push_back({{CalculationLine("ток " + name + " без дрейфа Uст"), SpanText(check.nominal[e], sep),
                     VerdictText(check.nominal[e], sep)},
                    std::nullopt});
  // A tube has no drift row, and check.drift is not read for it.
  if (op.circuit != Circuit::Tube)
    t.rows.push_back({{CalculationLine("ток " + name + " с дрейфом Uст (" + Number(el.Ulow, 2, sep) + "…" +
                                       Number(el.Uhigh, 2, sep) + " В)"),
                       SpanText(check.drift[e], sep), VerdictText(check.drift[e], sep)},
                      std::nullopt});
  // Shows the worst power with the voltage and current it occurs at. The decimals of the current
  // follow the element's maximum current. The row itself passes no judgement; that is left to the
  // rated part rows below, which use the same watts.
  const ElementDissipation& p = check.elements[e];
  t.rows.push_back({{"Мощность в " + name + ", наихудшая", WattsText(p.watts, sep),
                     "при " + Number(p.volts, 2, sep) + " В и " + Number(p.milliamps, CurrentDecimals(el.Imax), sep) +
                         " мА"},
                    std::nullopt});
  AddRatedPartRows(t, name, p.watts, parts, derating, sep);
}

// Each ballast resistor's worst dissipation and the standard rating it needs.
void AddResistorRows(TextTable& t, const DesignCheck& check, double derating, std::string_view sep) {
  // The row passes when a standard rating was found for the dissipation and fails when r.rating is
  // empty. The margin is printed beside the rating so that the reader can see what it includes.
  for (const ResistorDissipation& r : check.resistors)
    t.rows.push_back({{"Мощность в " + Name(r.name) + " " + Ohms(r.ohms, sep) + " ±" + Number(r.tolPct, 0, sep) +
                           " %, наихудшая",
                       WattsText(r.watts, sep),
                       "номинальная мощность: " + RatingText(r, sep) + " (запас ×" + Number(derating, 1, sep) + ")"},
                      r.rating.has_value()});
}

// The supply voltages the resistors pass at, and whether the tube strikes.
void AddSupplyRows(TextTable& t, const DesignCheck& check, const ModelCheck& model, std::string_view sep) {
  // The model's range decides the verdict, and the calculation's range stands in the last column
  // for comparison.
  t.rows.push_back({{"Uвх.ном, при котором годны выбранные резисторы с их допусками", RangeText(model.range, sep),
                     CalculationLine(RangeText(check.range, sep))},
                    model.range.exists});
  // strike is optional, and without it the table ends with the supply range.
  if (!check.strike) return;
  const TubeStrike& s = *check.strike;
  // Puts the voltage reached before the discharge next to the ignition voltage it has to overcome,
  // so the verdict can be checked from the row itself.
  t.rows.push_back({{"Напряжение на VL1 до разряда при Uвх.мин, Iн.макс и Rг на верхней границе допуска",
                     Number(s.Uoff, 1, sep) + " В (Uвх.разр = " + Number(s.Uign, 1, sep) + " В)",
                     s.strikes() ? "разряд возникнет" : "разряд не возникнет"},
                    s.strikes()});
}

// The header has two columns, so the rows passed in should have two cells. Title and rows are
// moved into the table.
TextTable QuantityTable(std::string title, std::vector<TextRow> rows) {
  return {std::move(title), {"Величина", "Значение"}, std::move(rows)};
}

}  // namespace

std::string ConditionsLine(const Operating& op, UinSource source, std::string_view sep) {
  // Any source other than Synthesized or Computed is worded as a given voltage, so a new UinSource
  // value would fall under that wording until it gets its own branch.
  const char* said = source == UinSource::Synthesized ? " В (подобранное, от "
                     : source == UinSource::Computed  ? " В (расчётное, от "
                                                      : " В (заданное, от ";
  // A synthesized voltage is written by VoltsFigure, the others with two decimals. The limits
  // always have two decimals and the load currents three.
  return "Uвх.ном = " + (source == UinSource::Synthesized ? VoltsFigure(op.UinNom, sep) : Number(op.UinNom, 2, sep)) +
         said + Number(op.UinMin(), 2, sep) + " до " + Number(op.UinMax(), 2, sep) + " В), Iн от " +
         Number(op.IlMin, 3, sep) + " до " + Number(op.IlMax, 3, sep) + " мА";
}

// resistorNames and exactR are parallel lists indexed by r. The value shown is the exact one from
// the calculation, before any standard value is chosen.
std::string ResistorCaption(const Operating& op, size_t r, std::string_view sep) {
  return Name(op.resistorNames[r]) + ": расчётное значение " + Ohms(op.exactR[r], sep);
}

// Exactly zero gets its own wording, as "±0 %" would read oddly. Any other tolerance, such as 5,
// is printed after the ± sign.
std::string ToleranceChoiceText(double tolPct, std::string_view sep) {
  return tolPct == 0 ? std::string("точно (0 %)") : "±" + PercentText(tolPct, sep);
}

// Compares values for resistor r alone; the other entries of choices are passed on to each
// candidate's check as they are.
TextTable CandidateTable(const ModelSpec& m, const std::vector<Choice>& choices, size_t r,
                         const ResistorChoiceText& choice, double derating, std::string_view sep) {
  const Operating& op = m.design;
  TextTable t;
  t.title = "Выбор " + Name(op.resistorNames[r]) + ": ряд " + Name(SeriesName(choice.series)) + ", допуск " +
            ToleranceChoiceText(choice.tolPct, sep) + ", выбран " + choice.typed + " Ом";
  // The columns must match the cells CandidateRow produces: the value, one per element, then the
  // verdict and the range. Two elements make five columns.
  t.header = {"Номинал"};
  for (const Element& e : op.elements) t.header.push_back("Ток " + Name(e.name) + " при Uвх.ном");
  t.header.insert(t.header.end(), {"Итог", "Годен при Uвх.ном"});
  std::vector<std::pair<double, std::string>> values;
  // May be empty, in which case the chosen value is the single candidate.
  const std::optional<Neighbours> n = StandardNeighbours(op.exactR[r], choice.series);
  if (n) values = {{n->below, "ниже"}, {n->above, "выше"}};
  const double chosen = choices[r].ohms;
  // The chosen value gets a row of its own unless it equals a neighbour. With neighbours 220 and
  // 240 Ω, a choice of 240 leaves two rows, 270 adds a third marked as chosen, and 265 adds one
  // marked as outside the series as well. The comparison is exact, with no tolerance.
  if (!n || (chosen != n->below && chosen != n->above))
    values.push_back({chosen, IsStandardValue(chosen, choice.series) ? "выбран" : "выбран, не из ряда"});
  // Each candidate is run through the model afresh, so the cost grows with the number of rows.
  for (const auto& [ohms, role] : values)
    t.rows.push_back(CandidateRow(op, CheckModelCandidate(m, choices, r, ohms, derating), role, sep));
  return t;
}

TextTable CheckTable(const Operating& op, const DesignCheck& check, const ModelCheck& model,
                     const std::vector<RatedPartText>& parts, double derating, std::string_view sep) {
  TextTable t{"Проверка проекта", {"Величина", "Значение", "Итог"}, {}};
  // The elements come first, each with its rated part rows directly after it, then the resistors,
  // then the supply.
  for (size_t e = 0; e < op.elements.size(); ++e) AddElementRows(t, op, check, model, e, parts, derating, sep);
  AddResistorRows(t, check, derating, sep);
  AddSupplyRows(t, check, model, sep);
  return t;
}

std::vector<std::string> CheckNotes(const Operating& op, std::string_view sep) {
  // The physical model is described before the calculation's, the same order as the two lines in
  // the candidate cells.
  std::vector<std::string> notes = {PhysicalModelText(op.circuit), ModelText(op.circuit)};
  if (op.circuit == Circuit::TwoCascade) notes.push_back(SecondCascadeNote(op, sep));
  // Explains the drift rows of AddElementRows, so this condition has to stay the same as the one
  // there.
  if (op.circuit != Circuit::Tube)
    notes.push_back(
        "Баланс токов расчёта не учитывает дрейф Uст с температурой: строки «по расчётной модели: … с дрейфом Uст» "
        "показывают токи при напряжениях стабилитронов, сдвинутых на aст·(T − Tном) в худшую сторону так, как их "
        "сводит расчёт.");
  return notes;
}

std::string InvalidValuesText(const std::vector<TypedValue>& invalid, std::string_view sep) {
  // An empty list gives an empty string, so the caller can tell that there is nothing to report.
  if (invalid.empty()) return {};
  std::string named;
  // The text is quoted as typed, since it may not be a number at all. Several entries are joined
  // by commas, as in "Rг1 = «abc», Rг2 = «0»".
  for (const TypedValue& v : invalid) {
    if (!named.empty()) named += ", ";
    named += Name(v.resistor) + " = «" + v.text + "»";
  }
  return "Номинал " + named + " не является допустимым значением. " + OhmsHint(sep) + "; до тех пор результатов нет.";
}

std::string PlotTabName(const Plot& plot, const Operating& op) {
  // There is no default branch, so a compiler can warn when a new PlotId is left without a name.
  switch (plot.id) {
    case PlotId::ElementCurrent: return "Ток " + Name(op.elements[0].name);
    // Reads the second element without a bounds check, so this plot may be made only for circuits
    // that have two elements.
    case PlotId::SecondElementCurrent: return "Ток " + Name(op.elements[1].name);
    case PlotId::LoadVsLoadCurrent: return "Uн от Iн";
    case PlotId::LoadVsInput: return "Uн от Uвх";
    case PlotId::TubeVoltAmpere: return "ВАХ " + Name(op.elements[0].name);
  }
  // Reached only if plot.id holds a value outside the listed ones; the tab then has an empty name.
  return {};
}

// Shares its columns with the results table below, so a change to the layout in QuantityTable
// affects both.
TextTable InputsTable(std::vector<TextRow> rows) { return QuantityTable("Исходные данные", std::move(rows)); }
TextTable ResultsTable(std::vector<TextRow> rows) { return QuantityTable("Результаты расчёта", std::move(rows)); }

}  // namespace velmora::design
