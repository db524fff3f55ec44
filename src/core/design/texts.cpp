// Texts of the design check (see texts.h).
#include "design/texts.h"

#include <algorithm>
#include <cmath>

#include "design/series.h"
#include "numbers/numbers.h"
#include "numbers/number_text.h"

namespace velmora::design {
namespace {

// Rounding to `decimals` that never widens a range: the ends move inwards.
double Inward(double v, bool up, int decimals = 2) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = v * scale;
  // The 1e-7 slack, in units of the last digit, keeps floating-point noise from moving an end that
  // is already round: 27.06 scaled to a hair above 2706 must not become 27.07. Otherwise, at two
  // decimals, a lower end of 27.061 goes up to 27.07 and an upper end of 27.279 goes down to
  // 27.27.
  const double r = up ? std::ceil(scaled - 1e-7) : std::floor(scaled + 1e-7);
  return r / scale;
}

}  // namespace

int VoltsInsideDecimals(double volts, double lo, double hi) {
  const double hundredths = volts * 100;
  // A whole number of hundredths starts at two decimals, anything else at three. For 12.3455 in
  // 12.3452…12.3458, three decimals round outside the band, so the loop goes on to four.
  int decimals = std::fabs(hundredths - std::round(hundredths)) < 1e-6 ? 2 : 3;
  for (; decimals < 6; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    const double shown = std::round(volts * scale) / scale;
    // A voltage that is itself outside lo…hi stops the search at once, since more digits could not
    // bring it in. Six decimals is the ceiling and is returned untested.
    if (!(volts >= lo && volts <= hi) || (shown >= lo && shown <= hi)) break;
  }
  return decimals;
}

std::string VoltsInside(double volts, double lo, double hi, std::string_view sep) {
  return Number(volts, VoltsInsideDecimals(volts, lo, hi), sep);
}

std::optional<double> ReadOhms(const std::string& text, std::string_view sep) {
  const ReadResult read = ReadFieldValue(text, sep);
  // Unreadable text and an out-of-span value give the same empty result, so OhmsHint states both
  // the unit and the limits.
  if (read.status != ReadStatus::Ok || !WithinSeriesSpan(read.value)) return std::nullopt;
  return read.value;
}

std::string OhmsHint(std::string_view sep) {
  return "Введите сопротивление в омах: число от " + PlainOhms(kLowestOhms, sep) + " до " +
         Number(kHighestOhms, 0, sep);
}

std::string OutsideSeriesText(double ohms, std::string_view sep) {
  return Ohms(ohms, sep) + " вне стандартных рядов (они даны от " + Ohms(kLowestOhms, sep) + " до " +
         Ohms(kHighestOhms, sep) + "): стандартного номинала рядом нет";
}

std::string SpanText(const CurrentSpan& s, std::string_view sep) {
  // The decimals follow the window's upper limit, not the currents, so SpanText and VerdictText
  // print one element's figures to the same precision.
  const int n = CurrentDecimals(s.allowedMax);
  return Number(s.min, n, sep) + "…" + Number(s.max, n, sep) + " мА";
}

std::string VerdictText(const CurrentSpan& s, std::string_view sep) {
  const int n = CurrentDecimals(s.allowedMax);
  // The tighter side decides: margins of 0.2 mA below and 2 mA above are reported as 0.2.
  if (s.pass())
    return "годен, запас " + Number(std::min(s.marginLow(), s.marginHigh()), n, sep) + " мА";
  std::string t = "не годен:";
  // A failed margin is negative, so it is negated to print the shortfall as a positive amount.
  if (!s.lowOk()) t += " ниже Iст.мин на " + Number(-s.marginLow(), n, sep) + " мА";
  if (!s.lowOk() && !s.highOk()) t += ",";
  if (!s.highOk()) t += " выше Iст.макс на " + Number(-s.marginHigh(), n, sep) + " мА";
  return t;
}

std::string RangeText(const UinRange& r, std::string_view sep) {
  if (!r.exists) return "нет: ни при каком Uвх.ном";
  // Narrower than the last digit shown: one digit more, still inwards.
  for (int decimals = 2;; ++decimals) {
    // Inward rounding can make the ends cross: 27.061…27.068 gives 27.07 and 27.06 at two
    // decimals, so a third is tried and fits. The stop at six ends the loop even when lo equals
    // hi.
    const double lo = Inward(r.lo, true, decimals), hi = Inward(r.hi, false, decimals);
    if (lo <= hi || decimals == 6) return Number(lo, decimals, sep) + "…" + Number(hi, decimals, sep) + " В";
  }
}

std::string RatingText(const ResistorDissipation& r, std::string_view sep) {
  if (!r.rating) return "нет стандартной мощности до 10 Вт";
  // The exact comparisons below work because 0.125, 0.25 and 0.5 are exact in binary. Any other
  // value prints without decimals, so a new fractional rating needs its own case.
  const double w = *r.rating;
  // Ratings are written as on the parts: 0,125; 0,25; 0,5; 1; 2; 5; 10 W.
  const int decimals = w == 0.125 ? 3 : w == 0.25 ? 2 : w == 0.5 ? 1 : 0;
  return Number(w, decimals, sep) + " Вт";
}

std::string RatedPowerText(const RatedPower& p, std::string_view sep) {
  const std::string need = "×" + Number(p.derating, 1, sep);
  // Empty without a rating or without dissipation. A rated part that dissipates nothing still gets
  // the WithMargin verdict, hence the separate wording for it.
  const std::optional<double> ratio = p.ratio();
  const std::string have = ratio ? "запас ×" + Number(*ratio, 2, sep) : std::string("рассеяния нет");
  switch (p.verdict()) {
    case RatedVerdict::WithMargin: return "годна: " + have + " (нужен " + need + ")";
    case RatedVerdict::NoMargin: return "на пределе: " + have + ", меньше нужного " + need;
    case RatedVerdict::Exceeded:
      // The inverse ratio is watts over rating: 0.6 W on a 0.5 W part prints 1.20. Exceeded
      // implies a rating and, with that rating positive, a dissipation above zero, so the ratio
      // exists here.
      return "не годна: наихудшая мощность выше номинальной в " + Number(1 / *ratio, 2, sep) + " раза";
    case RatedVerdict::Unknown: break;
  }
  return "номинальная мощность детали в библиотеке не указана: сверьте " + WattsText(p.watts, sep) +
         " с её паспортом";
}

std::string ModelText(Circuit c) {
  switch (c) {
    case Circuit::OneCascade:
      return "Модель расчёта: стабилитрон VD1 держит постоянное напряжение Uн.ном; токи сведены в крайних точках. "
             "Минимальный ток — при Uвх.мин, Iн.макс и Rг на верхней границе допуска; максимальный — при Uвх.макс, "
             "Iн.мин и Rг на нижней границе допуска.";
    case Circuit::TwoCascade:
      return "Модель: VD1 держит Uст1, VD2 — Uн.ном; токи сведены в крайних точках. Схема взята как она есть: вход "
             "второго каскада держит VD1, поэтому ток через Rг2 от Uвх не зависит, а ток VD1 равен току через Rг1 "
             "минус ток, который забирает Rг2. Базовый расчёт считает иначе (будто вход второго каскада меняется "
             "вместе с Uвх), поэтому токи VD1 здесь могут выйти из окна.";
    case Circuit::Tube:
      return "Модель расчёта: лампа VL1 горит при постоянном напряжении Uн.ном; токи сведены в крайних точках. "
             "Минимальный ток — при Uвх.мин, Iн.макс и Rг на верхней границе допуска; максимальный — при Uвх.макс, "
             "Iн.мин и Rг на нижней границе допуска.";
  }
  return {};
}

std::string SecondCascadeNote(const Operating& op, std::string_view sep) {
  // Both resistor lists are indexed at 0 and 1 below, so shorter ones end here with an empty note.
  if (op.circuit != Circuit::TwoCascade || op.exactR.size() < 2 || op.computedR.size() < 2) return {};
  // The resistors as the main window shows them; one shown as 0 Ом (below
  // half an ohm) is taken as computed: no one builds a 0 Ω resistor.
  const auto resistor = [&op](size_t i) { return op.computedR[i] > 0 ? op.computedR[i] : op.exactR[i]; };
  const double rg1 = resistor(0), rg2 = resistor(1);
  const std::string resistors = "Rг1 = " + Ohms(rg1, sep) + ", Rг2 = " + Ohms(rg2, sep);
  std::string note =
      "Базовый расчёт двухкаскадной схемы неточен: он считает, будто вход второго каскада меняется вместе с Uвх, а "
      "его держит VD1.";
  const std::optional<double> i2 = SecondCascadeCurrent(op, rg2);
  // SecondCascadeCurrent rejects only a non-positive Rг2, so Rг1 needs its own check before the
  // currents are computed.
  if (!i2 || !(rg1 > 0)) return note + " С расчётными " + resistors + " токи каскадов не определены.";
  // Zero tolerance and no drift leave the input voltage as what moves VD1's current. The spans
  // come in the order of op.elements, so base[0] belongs to VD1.
  const std::vector<CurrentSpan> base = WorstCurrents(op, {{rg1, 0}, {rg2, 0}});
  const Element& vd1 = op.elements[0];
  note += " Ток в Rг2 постоянен, " + Number(*i2, 2, sep) + " мА, и с расчётными " + resistors + " ток VD1 идёт от " +
          Number(base[0].min, 2, sep) + " мА при Uвх.мин до " + Number(base[0].max, 2, sep) +
          " мА при Uвх.макс при допустимых " + Number(vd1.Imin, 2, sep) + "…" + Number(vd1.Imax, 2, sep) + " мА.";
  // The model holds VD1's voltage whatever happens, so a shortage appears as a negative current:
  // 18 mA through Rг1 against 20 mA drawn by Rг2 gives −2 mA.
  if (base[0].min < 0) note += " Отрицательный ток значит, что VD1 выходит из стабилизации.";
  return note;
}

}  // namespace velmora::design
