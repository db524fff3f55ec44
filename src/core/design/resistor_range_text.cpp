// Texts of the resistor range (see resistor_range_text.h).
#include "design/resistor_range_text.h"

#include <algorithm>
#include <cmath>

#include "design/texts.h"
#include "numbers/messages.h"

namespace velmora::design {
namespace {

// A tolerance of zero or below reads as "точно" instead of "±0 %". SetText and SeriesText both use
// it, so the chosen set and the series are described alike.
std::string TolText(double tolPct, std::string_view sep) {
  return tolPct > 0 ? "±" + PercentText(tolPct, sep) : "точно";
}

// "+38,2 мВ", "−1,5 мВ"
std::string Millivolts(double volts, std::string_view sep) {
  // Volts come in, millivolts go out: 0.0382 V becomes 38.2 and prints as "+38,2 мВ".
  const double mV = volts * 1000;
  const std::string n = Number(std::abs(mV), 1, sep);
  // The zero test compares the rounded texts, not the numbers: −0.00002 V is −0.02 mV, which
  // rounds to "0,0" and must not print as "−0,0". Both Number calls need the same digits and
  // separator for the match to work.
  if (n == Number(0, 1, sep)) return n + " мВ";
  return (mV > 0 ? "+" : "−") + n + " мВ";
}

std::string MillivoltSpan(double lo, double hi, std::string_view sep) {
  return Millivolts(lo, sep) + " … " + Millivolts(hi, sep);
}

// The share of Uн: "−0,52 … +0,86 %"
std::string ShareSpan(double lo, double hi, double Ul, std::string_view sep) {
  // Signs follow the same rule as in Millivolts, at two decimals. With v = −0.0265 V and Ul = 5.1
  // V the share is −0.5196, printed "−0,52"; the percent sign is added once, after the pair.
  const auto share = [&](double v) {
    // A reference voltage of zero or less gives a share of 0 instead of a division by zero.
    const double p = Ul > 0 ? 100 * v / Ul : 0;
    const std::string n = Number(std::abs(p), 2, sep);
    return n == Number(0, 2, sep) ? n : (p > 0 ? "+" : "−") + n;
  };
  return share(lo) + " … " + share(hi) + " %";
}

std::string EndText(const RangeEnd& e) { return e.limit + " " + e.element; }

// The index is not checked, so k must stay below the size of resistorNames. In a two-cascade
// circuit index 0 names the resistor of r1Lo, r1Hi and the slice ends, index 1 that of r2.
std::string RangeName(const ModelSpec& m, size_t k) { return std::string(m.design.resistorNames[k]); }

// Positions in s.ohms must follow the order of resistorNames, since the value and its name are
// paired by index. The tolerance is written once at the end because it applies to the whole set.
std::string SetText(const ModelSpec& m, const StandardSet& s, double tolPct, std::string_view sep) {
  std::string t;
  for (size_t k = 0; k < s.ohms.size(); ++k)
    t += (t.empty() ? "" : ", ") + RangeName(m, k) + " = " + Ohms(s.ohms[k], sep);
  return t + " " + TolText(tolPct, sep);
}

std::string SeriesText(const ResistorRangeRequest& req, std::string_view sep) {
  return std::string(SeriesName(req.series)) + " " + TolText(req.tolPct, sep);
}

// Reads r.range alone, so it suits one resistor and a range that exists; DescribeResistorRange
// checks both first. The rows carry no verdict, as they are limits and not checks.
TextTable OneRangeTable(const ModelSpec& m, const ResistorRange& r, std::string_view sep) {
  TextTable t;
  t.title = "Диапазон " + RangeName(m, 0) + ", при котором все углы годны";
  t.header = {"Граница", RangeName(m, 0), "Что её задаёт"};
  t.rows.push_back({{"нижняя", PreciseOhms(r.range.lo.ohms, sep), EndText(r.range.lo)}, std::nullopt});
  t.rows.push_back({{"верхняя", PreciseOhms(r.range.hi.ohms, sep), EndText(r.range.hi)}, std::nullopt});
  return t;
}

// The title gives the extremes of each resistor over the region, which do not make a rectangle of
// passing pairs: the limits of the first resistor depend on the second. The rows give those limits
// for each listed value of the second.
TextTable RegionTable(const ModelSpec& m, const ResistorRange& r, std::string_view sep) {
  TextTable t;
  t.title = "Область " + RangeName(m, 0) + " × " + RangeName(m, 1) + ", в которой все углы годны: " + RangeName(m, 1) +
            " от " + PreciseOhms(r.r2Lo, sep) + " до " + PreciseOhms(r.r2Hi, sep) + ", " + RangeName(m, 0) + " от " +
            PreciseOhms(r.r1Lo, sep) + " до " + PreciseOhms(r.r1Hi, sep);
  t.header = {RangeName(m, 1), RangeName(m, 0) + " от", "что задаёт", RangeName(m, 0) + " до", "что задаёт"};
  for (const RangeSlice& s : r.slices)
    t.rows.push_back({{PreciseOhms(s.r2, sep), PreciseOhms(s.lo.ohms, sep), EndText(s.lo), PreciseOhms(s.hi.ohms, sep),
                       EndText(s.hi)},
                      std::nullopt});
  return t;
}

TextTable StandardsTable(const ModelSpec& m, const ResistorRangeRequest& req, const ResistorRange& r,
                         std::string_view sep) {
  TextTable t;
  t.title = "Номиналы " + SeriesText(req, sep) + ", годные с допуском во всех углах: " +
            std::to_string(r.standards.size());
  // Header columns come from the circuit's names and cells from each set's ohms, so both must have
  // the same length for the columns to line up. The last, untitled column holds the mark of the
  // chosen row.
  for (size_t k = 0; k < m.design.resistorNames.size(); ++k) t.header.push_back(RangeName(m, k));
  t.header.push_back("Наименьший запас, % окна");
  t.header.push_back("");
  for (size_t i = 0; i < r.standards.size(); ++i) {
    const StandardSet& s = r.standards[i];
    TextRow row;
    for (double ohms : s.ohms) row.cells.push_back(Ohms(ohms, sep));
    // The margin is stored as a fraction of the window: 0.125 prints as "12,5".
    row.cells.push_back(Number(100 * s.smallestMargin, 1, sep));
    // The optional is tested before it is read, so "nothing chosen" stays distinct from a choice
    // at index 0.
    const bool chosen = r.chosen && *r.chosen == i;
    row.cells.push_back(chosen ? "выбран" : "");
    // Only the chosen row gets a verdict; the others are left unset and not marked as failed,
    // since every listed set passes.
    if (chosen) row.pass = true;
    t.rows.push_back(std::move(row));
  }
  return t;
}

// Covers the outcomes in order: no range, a range that no standard value fits, and a range with a
// chosen set. Each later branch relies on the earlier ones having returned.
std::string Headline(const ModelSpec& m, const ResistorRangeRequest& req, const ResistorRange& r,
                     std::string_view sep) {
  const bool two = m.design.circuit == Circuit::TwoCascade;
  if (!r.exists) {
    if (two)
      return "Ни одна пара " + RangeName(m, 0) + ", " + RangeName(m, 1) +
             " не удерживает оба стабилитрона в их окнах во всех углах.";
    std::string t = "Ни одно " + RangeName(m, 0) + " не удерживает " + m.elements[0].name + " в окне во всех углах";
    // Both ends known means they cross: the lower end might ask for at least 300 Ω while the upper
    // allows at most 250 Ω, so no value meets both.
    if (r.needLo && r.needHi)
      return t + ": " + EndText(*r.needLo) + " требует " + RangeName(m, 0) + " не меньше " +
             PreciseOhms(r.needLo->ohms, sep) + ", а " + EndText(*r.needHi) + " — не больше " +
             PreciseOhms(r.needHi->ohms, sep) + ".";
    // A lower need with no upper one means that no resistor gives the element enough current, so
    // there is no second figure to quote.
    if (r.needLo && !r.needHi) return t + ": " + m.elements[0].name + " недополучает ток при любом " + RangeName(m, 0) + ".";
    return t + ".";
  }
  std::string t = two ? "Все углы годны в области " + RangeName(m, 1) + " от " + PreciseOhms(r.r2Lo, sep) + " до " +
                            PreciseOhms(r.r2Hi, sep) + " с " + RangeName(m, 0) + " от " + PreciseOhms(r.r1Lo, sep) +
                            " до " + PreciseOhms(r.r1Hi, sep)
                      : "Все углы годны при " + RangeName(m, 0) + " от " + PreciseOhms(r.range.lo.ohms, sep) + " до " +
                            PreciseOhms(r.range.hi.ohms, sep);
  // A range can exist and still admit no standard value: 100 Ω ±5 % spans 95 to 105 Ω, so a range
  // of 98 to 103 Ω refuses it although 100 Ω itself lies inside.
  if (!r.chosen)
    return t + "; ни один номинал ряда " + SeriesText(req, sep) + " не укладывается в неё вместе с допуском.";
  return t + ". Выбран " + SetText(m, r.standards[*r.chosen], req.tolPct, sep) + " (" + ChoiceRuleText(r.rule) + ").";
}

}  // namespace

// The switch has no default, so a compiler can warn when a circuit is added; OneCascade breaks out
// to the final return, which also serves any value outside the enumeration.
std::string CircuitChoiceText(Circuit c) {
  switch (c) {
    case Circuit::TwoCascade: return "Двухкаскадный на стабилитронах VD1, VD2";
    case Circuit::Tube: return "На газоразрядном стабилитроне VL1";
    case Circuit::OneCascade: break;
  }
  return "Однокаскадный на стабилитроне VD1";
}

std::string GivenFieldLabel(const GivenFieldRow& row) { return row.symbol + ", " + row.unit; }

// The argument is ignored while there is one rule; a second enumerator would get this same text
// until the function tells them apart. Headline puts the phrase in brackets, hence no capital or
// full stop.
std::string ChoiceRuleText(ChoiceRule) { return "наибольший наименьший запас тока по окнам элементов"; }

// An accepted result gives an empty string. For a refusal the specific detail wins, and the
// general message for the failure code is used only when the detail is empty.
std::string GivenRefusalText(const Outcome<ModelSpec>& refused) {
  if (refused.ok()) return {};
  return refused.detail.empty() ? MessageText(refused.failure) : refused.detail;
}

// Here derating is only printed as the factor; the needed watts are already in f. Pass the value f
// was computed with, or the row will state a factor that does not match its own figures.
TextTable CircuitFiguresTable(const CircuitFigures& f, double derating, std::string_view sep) {
  TextTable t;
  t.title = "Схема как она есть: наихудшие углы модели";
  t.header = {"Величина", "Значение", "Где"};
  for (const ElementExtremes& e : f.worst.elements) {
    // All four currents of a row are formatted with the same allowedMax, so the actual span and
    // the window stay comparable.
    const std::string window =
        " (окно " + Milliamps(e.allowedMin, e.allowedMax, sep) + " … " + Milliamps(e.allowedMax, e.allowedMax, sep) + ")";
    t.rows.push_back({{"Ток " + e.name,
                       Milliamps(e.min, e.allowedMax, sep) + " … " + Milliamps(e.max, e.allowedMax, sep) + window, ""},
                      e.pass()});
  }
  // The needed rating is a demand on the part to be bought, with no actual rating here to compare
  // it with, so the row has no verdict.
  for (const PartPower& p : f.elements)
    t.rows.push_back({{"Мощность " + p.name,
                       WattsText(p.watts, sep) + "; элемент нужен на мощность не менее " + WattsText(p.needed, sep) +
                           " (запас ×" + Number(derating, 1, sep) + ")",
                       p.corner},
                      std::nullopt});
  // A resistor row passes when a standard rating was found; without one the text says so and the
  // row fails.
  for (const PartPower& p : f.resistors)
    t.rows.push_back({{"Мощность " + p.name,
                       WattsText(p.watts, sep) + "; номинальная мощность " +
                           (p.rating ? PartWattsText(*p.rating, sep) : std::string("нет стандартной до 10 Вт")),
                       p.corner},
                      p.rating.has_value()});
  t.rows.push_back({{"Uн", VoltsFigure(f.worst.UlMin, sep) + " … " + VoltsFigure(f.worst.UlMax, sep) + " В", "все углы"},
                    std::nullopt});
  t.rows.push_back({{"Нестабильность по питанию", MillivoltSpan(f.lineLow, f.lineHigh, sep),
                     "Uвх.мин и Uвх.макс против Uвх.ном"},
                    std::nullopt});
  t.rows.push_back({{"Нестабильность по нагрузке", MillivoltSpan(f.loadLow, f.loadHigh, sep), "Iн.макс против Iн.мин"},
                    std::nullopt});
  t.rows.push_back({{"Температурный уход", MillivoltSpan(f.driftLow, f.driftHigh, sep) + " (" +
                                                ShareSpan(f.driftLow, f.driftHigh, f.UlRef, sep) + ")",
                     "Tмин и Tмакс против Tном"},
                    std::nullopt});
  t.rows.push_back({{"Мощность от источника", WattsText(f.supplyWatts, sep), f.supplyCorner}, std::nullopt});
  t.rows.push_back({{"Ток от источника", Number(f.supplyMilliamps, 2, sep) + " мА", "наибольший в одном углу"},
                    std::nullopt});
  t.rows.push_back({{"КПД", Number(f.efficiencyNom, 1, sep) + " %", "Uвх.ном, Iн.макс, Tном"}, std::nullopt});
  // The coefficient may be absent, in which case a dash stands in its place.
  t.rows.push_back({{"Кстаб", f.kst ? Number(*f.kst, 1, sep) : std::string("—"), "Uвх.ном, Iн.макс, Tном"},
                    std::nullopt});
  return t;
}

TextTable DesignFiguresTable(const ModelSpec& m, const std::vector<Choice>& choices, double UinNom, double derating,
                             std::string_view sep) {
  std::vector<Resistor> r;
  // The loop stops at the shorter of the two lists, so surplus choices are ignored and each
  // resistor takes its name by position.
  for (size_t k = 0; k < choices.size() && k < m.design.resistorNames.size(); ++k)
    r.push_back({std::string(m.design.resistorNames[k]), choices[k].ohms, choices[k].tolPct});
  // The same derating goes to the computation and to the table, which keeps the printed factor
  // true to the needed watts.
  return CircuitFiguresTable(FiguresOf(m, r, UinNom, derating), derating, sep);
}

TextTable CornerSharesTable(const CircuitFigures& f, std::string_view sep) {
  TextTable t;
  t.title = "Uн в углах (резисторы номинальные) и вклад каждой причины; опорная точка Uвх.ном, Iн.мин, Tном: Uн = " +
            VoltsFigure(f.UlRef, sep) + " В";
  t.header = {"Угол", "Uн, В", "от питания", "от нагрузки", "от температуры"};
  // Four decimals of a volt resolve 0.1 mV, the same step as the one-decimal millivolt columns
  // beside it.
  for (const CornerShare& s : f.corners)
    t.rows.push_back({{s.text, Number(s.Ul, 4, sep), Millivolts(s.line, sep), Millivolts(s.load, sep),
                       Millivolts(s.temperature, sep)},
                      std::nullopt});
  return t;
}

// The adjacent literals join into a single note; a comma between them would split it into several.
std::vector<std::string> CircuitFiguresNotes() {
  return {"Величины «Схема как она есть» — это величины самой схемы, решённой в каждом углу модели. Они отличаются "
          "от расчётных по построению: расчёт оценивает уход Uн по питанию как δ·Uвх.ном/Кстаб и не учитывает "
          "нагрузку (rд·ΔIн), складывает наибольшие мощности разных углов и отсекает температурную долю до целого "
          "процента."};
}

ResistorRangeText DescribeResistorRange(const ModelSpec& m, const ResistorRangeRequest& req, const ResistorRange& r,
                                        std::string_view sep) {
  ResistorRangeText t;
  t.headline = Headline(m, req, r, sep);
  if (r.exists) {
    t.tables.push_back(m.design.circuit == Circuit::TwoCascade ? RegionTable(m, r, sep) : OneRangeTable(m, r, sep));
    t.tables.push_back(StandardsTable(m, req, r, sep));
  }
  // The figures are tested on their own, because a range may exist with no chosen set to compute
  // them for.
  if (r.figures) {
    t.tables.push_back(CircuitFiguresTable(*r.figures, req.derating, sep));
    t.tables.push_back(CornerSharesTable(*r.figures, sep));
  }
  // The notes are added whatever the outcome, even when the headline reports no range and there
  // are no tables.
  t.notes.push_back("Номинал годен, только если годна вся полоса его допуска: каждый угол проверен на обоих её концах.");
  const std::vector<std::string> more = CircuitFiguresNotes();
  t.notes.insert(t.notes.end(), more.begin(), more.end());
  return t;
}

}  // namespace velmora::design
