// Texts and plot data of a synthesis (see synthesis_text.h).
#include "design/synthesis_text.h"

#include <algorithm>
#include <cmath>

#include "design/resistor_range_text.h"
#include "design/texts.h"

namespace velmora::design {
namespace {

// Joins the resistors as "name = value" pairs in the order given. The separator goes in before
// every pair but the first, so one resistor gives no comma and an empty set gives an empty string.
std::string SetText(const std::vector<Resistor>& r, std::string_view sep) {
  std::string t;
  for (const Resistor& x : r) {
    if (!t.empty()) t += ", ";
    t += x.name + " = " + Ohms(x.ohms, sep);
  }
  return t;
}

// A tolerance of zero or below reads as exact instead of as "±0".
std::string TolText(double tolPct, std::string_view sep) {
  return tolPct > 0 ? "±" + PercentText(tolPct, sep) : "точно";
}

// A missing rating is an ordinary result here: it gets its own wording, and PowerTable marks the
// same row as not passing.
std::string RatingFigure(const std::optional<double>& rating, std::string_view sep) {
  return rating ? PartWattsText(*rating, sep) : std::string("нет стандартной до 10 Вт");
}

// Declared ahead because BindingLine, defined first, calls it.
std::string LimitLine(const Binding& b, const SynthesisRequest& req, std::string_view sep);

// A limit moved alone, or together with the ceiling on Uвх.ном.
std::string BindingLine(const Binding& b, const SynthesisRequest& req, std::string_view sep) {
  std::string t = LimitLine(b, req, sep);
  // With uinToo set, moving the limit alone is not enough, so the line also names the supply that
  // has to be allowed. Without it the reader would relax one limit and still find no design.
  if (b.uinToo)
    t += " — и тогда Uвх.ном = " + Number(*b.uinToo, 1, sep) + " В, выше заданного потолка: поднять и его";
  return t;
}

// Each kind of limit returns its own sentence from the switch. CurrentMax breaks out to the return
// at the end, and so would a kind added to the enum without a case here, so a new kind needs its
// own case.
std::string LimitLine(const Binding& b, const SynthesisRequest& req, std::string_view sep) {
  switch (b.kind) {
    case Limit::Temperature:
      // For temperature, needed is a share of the given span, not degrees: 0.8 prints as 80 %. The
      // degrees come from lowT and highT.
      return "Диапазон температур " + b.element + " сузить до " + Number(b.lowT, 1, sep) + "…" +
             Number(b.highT, 1, sep) + " °C (" + Number(b.needed * 100, 0, sep) +
             " % заданного размаха в обе стороны от Tном)";
    case Limit::SupplyRise:
      return "δпов уменьшить с " + Number(b.now, 1, sep) + " до " + Number(b.needed, 1, sep) + " % или меньше";
    case Limit::Derating:
      // The bound is rounded down to hundredths because the text promises that this value or less
      // will do: 1.678 prints as 1.67, while 1.68 would lie above what is feasible.
      return "Запас по мощности резисторов уменьшить с ×" + Number(b.now, 2, sep) + " до ×" +
             Number(std::floor(b.needed * 100) / 100, 2, sep) + " или меньше";
    case Limit::Rating:
      // Here needed is a rating, with the derating already in it, so dividing gives back the
      // dissipation: 15 W needed at a derating of 2 means the resistor burns 7.5 W.
      return "Резистор " + b.element + " рассеивает до " + WattsText(b.needed / req.derating, sep) +
             ": нужен номинал на " + WattsText(b.needed, sep) + " (запас ×" + Number(req.derating, 1, sep) +
             "), а наибольший стандартный — " + PartWattsText(b.now, sep);
    case Limit::UinCeiling:
      // Rounded up, the opposite of the derating, since this limit has to rise: 41.23 V prints as
      // 41.3, and 41.2 would still be too low.
      return "Потолок Uвх.ном поднять с " + Number(b.now, 1, sep) + " до " + Number(std::ceil(b.needed * 10) / 10, 1, sep) +
             " В или выше";
    case Limit::Margin:
      // Rounded down to tenths, as a smaller margin is the easier one: 12.38 prints as 12.3. Both
      // figures are already percentages here, unlike req.marginShare, which is a fraction.
      return "Требуемый запас по току уменьшить с " + Number(b.now, 1, sep) + " до " +
             Number(std::floor(b.needed * 10) / 10, 1, sep) + " % окна или меньше";
    case Limit::CurrentMax: break;
  }
  // The decimals are chosen from the present value and used for both numbers, so the two read at
  // the same precision.
  const int n = CurrentDecimals(b.now);
  return b.limit + " (" + b.element + ") увеличить с " + Number(b.now, n, sep) + " до " +
         Number(b.needed, n, sep) + " " + b.unit + " или больше (стабилитрон с большей мощностью)";
}

}  // namespace

// Fields not set here keep the defaults of SynthesisRequest: no extra margin share, no ceiling on
// the supply, and the model's uncertainty kept as a floor.
SynthesisRequest RequestFor(CalculationKind kind, const ModelSpec& m, Series series, double tolPct, double derating,
                            Objective objective) {
  SynthesisRequest req;
  req.series = series;
  req.tolPct = tolPct;
  req.derating = derating;
  req.objective = objective;
  // When the load voltage is not an input, the supply is taken from the model as fixed. Otherwise
  // givenUin stays empty, which tells the synthesis to choose the supply and switches the wording
  // of the texts below.
  if (!LoadVoltageGiven(kind)) req.givenUin = m.design.UinNom;
  return req;
}

namespace {

std::string SeriesText(const SynthesisRequest& req, std::string_view sep) {
  return std::string(SeriesName(req.series)) + " " + TolText(req.tolPct, sep);
}

// No set of the series holds every element in its window: what would have to
// give for one to.
SynthesisText InfeasibleText(const SynthesisRequest& req, const Synthesis& s, std::string_view sep) {
  SynthesisText t;
  const std::string seriesText = SeriesText(req, sep);
  t.headline = req.givenUin ? "Ни один набор резисторов ряда " + seriesText +
                                  " не удерживает все элементы в их окнах во всех углах при заданном Uвх.ном = " +
                                  VoltsFigure(*req.givenUin, sep) + " В."
                            : "Ни один набор резисторов ряда " + seriesText +
                                  " не удерживает все элементы в их окнах во всех углах ни при каком Uвх.ном.";
  for (const Binding& b : s.binding) t.binding.push_back(BindingLine(b, req, sep));
  // An empty list is a valid outcome: no single relaxation was found to help. This line says so,
  // so that the headline is not left without an explanation.
  if (t.binding.empty())
    t.binding.push_back("Ни одно из ослаблений (больший Iст.макс, меньший δпов, более узкий диапазон температур, "
                        "меньший запас по мощности, более мощный резистор, более высокий потолок Uвх.ном) "
                        "по отдельности не делает проект возможным.");
  return t;
}

// What each element was held to: the share asked of its window and at least
// the model's uncertainty.
std::string RequiredMarginText(const ModelSpec& m, const SynthesisRequest& req, const Synthesis& s,
                               std::string_view sep) {
  std::string t;
  // Bounded by both sizes, because the margins come from the synthesis and the names and windows
  // from the model, matched by index.
  for (size_t e = 0; e < s.requiredMargins.size() && e < m.elements.size(); ++e) {
    const Stabilizer& z = m.elements[e];
    // The divisor below. Models from SynthesisInputOf have Imax above Imin, so it is positive; a
    // window of 5 to 25 mA with 1 mA required gives 5 %.
    const double window = z.Imax - z.Imin;
    if (!t.empty()) t += "; ";
    t += z.name + ": " + Milliamps(s.requiredMargins[e], z.Imax, sep) + " (" +
         Number(100 * s.requiredMargins[e] / window, 1, sep) + " %) от каждого края окна";
  }
  // The share is mentioned when one was asked for; with the default of zero that phrase drops out.
  return t + " — " + (req.marginShare > 0 ? Number(100 * req.marginShare, 1, sep) + " % окна, " : std::string()) +
         "не меньше неопределённости модели против ngspice";
}

// The smallest margin of the design in mA and as a share of its window.
std::string SmallestMarginText(const Synthesis& s, std::string_view sep) {
  // Points into s.elements, which outlives this function, so nothing is copied.
  const ElementExtremes* worst = nullptr;
  double mA = 0;
  for (const ElementResult& e : s.elements) {
    // The distance to the nearer end of the window, in mA.
    const double x = std::min(e.extremes.marginLow(), e.extremes.marginHigh());
    // Elements are compared by share of their window, not by mA: 3 mA of a 100 mA window is
    // tighter than 2 mA of a 10 mA one. On a tie the earlier element stays.
    if (!worst || e.extremes.relativeMargin() < worst->relativeMargin()) worst = &e.extremes, mA = x;
  }
  if (!worst) return {};
  return "наименьший запас " + Milliamps(mA, worst->allowedMax, sep) + " (" +
         Number(100 * s.smallestMargin, 1, sep) + " % окна " + worst->name + ")";
}

// The smallest and the largest current of each element against its window.
TextTable CurrentsTable(const Synthesis& s, std::string_view sep) {
  TextTable currents;
  currents.title = "Токи элементов в наихудших углах";
  currents.header = {"Элемент", "Ток", "Допустимо", "Запас", "Угол"};
  for (const ElementResult& e : s.elements) {
    const ElementExtremes& x = e.extremes;
    // A window of no width prints 0 % below instead of dividing by zero.
    const double window = x.allowedMax - x.allowedMin;
    auto margin = [&](double mA) {
      return Milliamps(mA, x.allowedMax, sep) + " (" + Number(window > 0 ? 100 * mA / window : 0, 0, sep) + " %)";
    };
    // The flag closing each row is its verdict: a current exactly on the edge of the window, with
    // zero margin, still passes.
    currents.rows.push_back({{x.name, "наименьший " + Milliamps(x.min, x.allowedMax, sep),
                              "не ниже Iст.мин = " + Milliamps(x.allowedMin, x.allowedMax, sep),
                              margin(x.marginLow()), e.minCorner},
                             x.marginLow() >= 0});
    currents.rows.push_back({{x.name, "наибольший " + Milliamps(x.max, x.allowedMax, sep),
                              "не выше Iст.макс = " + Milliamps(x.allowedMax, x.allowedMax, sep),
                              margin(x.marginHigh()), e.maxCorner},
                             x.marginHigh() >= 0});
  }
  return currents;
}

// The worst dissipation of each resistor with its standard rating, then of
// each stabilizing element.
TextTable PowerTable(const ModelSpec& m, const SynthesisRequest& req, const Synthesis& s,
                     const std::vector<Resistor>& set, std::string_view sep) {
  TextTable power;
  power.title = "Мощности (запас по мощности резисторов ×" + Number(req.derating, 1, sep) + ")";
  power.header = {"Элемент", "Номинал", "Наихудшая мощность", "Номинальная мощность", "Угол"};
  for (const ChosenResistor& r : s.resistors)
    power.rows.push_back({{r.resistor.name, Ohms(r.resistor.ohms, sep) + " " + TolText(r.resistor.tolPct, sep),
                           WattsText(r.watts, sep), RatingFigure(r.rating, sep), r.corner},
                          r.rating.has_value()});
  // These rows carry no verdict, because the element's own rating is not compared here. The
  // resistor set is needed to put the corner into words.
  for (const PartDissipation& p : s.worst.stabilizers)
    power.rows.push_back({{p.name, "", WattsText(p.watts, sep), "по справочнику элемента",
                           CornerText(m, set, p.corner)},
                          std::nullopt});
  return power;
}

// The supply, the margin, the efficiency and the load voltage of the design.
TextTable SummaryTable(const ModelSpec& m, const SynthesisRequest& req, const Synthesis& s, std::string_view sep) {
  TextTable summary;
  summary.title = "Итог";
  summary.header = {"Величина", "Значение"};
  // The span applies the drop and the rise as fractions: 24 V with 0.1 and 0.15 gives 21.60 to
  // 27.60 V.
  summary.rows.push_back({{"Uвх.ном", VoltsInside(s.UinNom, s.band.lo, s.band.hi, sep) + " В" + (req.givenUin ? " (задано)" : " (подобрано)") +
                                          ", питание от " + Number((1 - m.design.dDrop) * s.UinNom, 2, sep) + " до " +
                                          Number((1 + m.design.dRise) * s.UinNom, 2, sep) + " В"},
                          std::nullopt});
  if (s.band.exists)
    summary.rows.push_back(
        {{"Uвх.ном, при котором годны эти резисторы", RangeText({true, s.band.lo, s.band.hi}, sep)}, std::nullopt});
  // Shown when the supply was chosen for the largest margin, where the ceiling bounds the search
  // upwards. The note on the factor is added when the user set no ceiling, since the value was
  // then derived.
  if (s.uinCeiling && !req.givenUin && req.objective == Objective::MaxMargin)
    summary.rows.push_back({{"Uвх.ном не выше", Number(*s.uinCeiling, 1, sep) + " В" +
                                                    (req.uinCeiling ? "" : " (в " + Number(kCeilingOverLowest, 1, sep) + " раза выше наименьшего годного)")},
                            std::nullopt});
  summary.rows.push_back({{"Наименьший запас", Number(100 * s.smallestMargin, 1, sep) + " % окна тока элемента"},
                          s.smallestMargin >= 0});
  summary.rows.push_back({{"Требуемый запас", RequiredMarginText(m, req, s, sep)}, std::nullopt});
  summary.rows.push_back({{"КПД при Uвх.ном, Iн.макс, номинальных резисторах и Tном",
                           Number(s.worst.efficiencyNom, 1, sep) + " %"},
                          std::nullopt});
  summary.rows.push_back(
      {{"Uн во всех углах", Number(s.worst.UlMin, 3, sep) + "…" + Number(s.worst.UlMax, 3, sep) + " В"}, std::nullopt});
  if (m.design.circuit == Circuit::Tube)
    summary.rows.push_back({{"Напряжение на VL1 до разряда при Uвх.мин, Iн.макс, Rг на верхней границе допуска",
                             Number(s.worst.strikeVoltage, 1, sep) + " В (Uвх.разр = " + Number(m.design.Uign, 1, sep) +
                                 " В)"},
                            s.worst.strikes});
  return summary;
}

}  // namespace

SynthesisText DescribeSynthesis(const ModelSpec& m, const SynthesisRequest& req, const Synthesis& s,
                                std::string_view sep) {
  // Leaves before anything below reads the chosen resistors, the band or the worst case, which
  // describe a design that was found.
  if (!s.feasible) return InfeasibleText(req, s, sep);
  std::vector<Resistor> set;
  // Strips the ratings and dissipations, since the helpers below take plain resistors, and keeps
  // the order of the synthesis.
  for (const ChosenResistor& r : s.resistors) set.push_back(r.resistor);
  SynthesisText t;
  t.headline = "Подобран проект, годный во всех углах: Uвх.ном = " + VoltsInside(s.UinNom, s.band.lo, s.band.hi, sep) + " В" +
               (req.givenUin ? " (задано)" : "") + ", " + SetText(set, sep) + " " + SeriesText(req, sep) + "; " +
               SmallestMarginText(s, sep) + ".";
  // The circuit's own figures before the summary, which closes the text.
  t.tables = {CurrentsTable(s, sep), PowerTable(m, req, s, set, sep),
              CircuitFiguresTable(FiguresOf(m, set, s.UinNom, req.derating), req.derating, sep),
              SummaryTable(m, req, s, sep)};
  return t;
}

// Fills one of two kinds of plot: for two cascades a map of passing and failing resistor pairs,
// otherwise the band of supply voltage against one resistor.
RegionPlot RegionPlotOf(const ModelSpec& m, const SynthesisRequest& req, const Synthesis& s, std::string_view sep) {
  RegionPlot p;
  const std::string seriesText = SeriesText(req, sep);
  if (m.design.circuit == Circuit::TwoCascade) {
    p.map = true;
    p.title = "Годные сочетания Rг1 и Rг2, ряд " + seriesText;
    p.xTitle = std::string(m.design.resistorNames[0]) + ", Ом";
    p.yTitle = std::string(m.design.resistorNames[1]) + ", Ом";
    p.passName = req.givenUin ? "годно при заданном Uвх.ном" : "годно при каком-либо Uвх.ном";
    p.failName = "не годно";
    for (const MapCell& c : s.map) (c.pass ? p.pass : p.fail).push_back({c.r1, c.r2});
    // The axis runs from the first value to the last, which relies on mapR1 being in ascending
    // order.
    if (!s.mapR1.empty()) p.xFrom = s.mapR1.front(), p.xTo = s.mapR1.back();
    if (s.feasible) {
      p.choice = RegionPoint{s.resistors[0].resistor.ohms, s.resistors[1].resistor.ohms};
      p.choiceName = "выбрано: " + Ohms(p.choice->x, sep) + ", " + Ohms(p.choice->y, sep);
    }
    return p;
  }
  p.title = "Uвх.ном, при котором годен " + std::string(m.design.resistorNames[0]) + ", ряд " + seriesText;
  // Tube ballasts are hundreds of kilohms.
  const double scale = m.design.exactR[0] >= 1e5 ? 1000 : 1;
  p.xTitle = std::string(m.design.resistorNames[0]) + (scale > 1 ? ", кОм" : ", Ом");
  p.yTitle = "Uвх.ном, В";
  p.bandName = "все углы проходят";
  // Every resistance put on this axis is divided by the same scale; one left out would land a
  // thousand times off when the axis is in kilohms.
  if (!s.bands.empty()) p.xFrom = s.bands.front().ohms / scale, p.xTo = s.bands.back().ohms / scale;
  // Neighbouring values that pass are gathered into one run and a failing value ends it, so the
  // band is not drawn across a gap. Pass, pass, fail, pass gives two runs, of two points and of
  // one.
  std::vector<RegionBandPoint> run;
  bool fromFirst = false;
  auto close = [&](bool toLast) {
    p.runs.push_back(run);
    // A run is marked as continuing past the plot when it touches that end of the list and the
    // values just beyond pass too. A run that stops inside the list is closed on that side.
    p.runContinues.emplace_back(fromFirst && s.bandsContinueLow, toLast && s.bandsContinueHigh);
    run.clear();
  };
  for (size_t i = 0; i < s.bands.size(); ++i) {
    const UinBand& b = s.bands[i];
    if (b.band.exists) {
      // Noted when a run starts, as close needs to know later whether it began at the first value.
      if (run.empty()) fromFirst = i == 0;
      run.push_back({b.ohms / scale, b.band.lo, b.band.hi});
    } else if (!run.empty()) {
      close(false);
    }
  }
  // A run still open after the last value has met no failing value to close it, and would be lost
  // without this.
  if (!run.empty()) close(true);
  if (req.givenUin) {
    p.limit = *req.givenUin;
    p.limitName = "заданное Uвх.ном";
  }
  if (s.feasible) {
    p.choice = RegionPoint{s.resistors[0].resistor.ohms / scale, s.UinNom};
    // The label takes the resistance unscaled, as Ohms works from ohms, while the point itself is
    // in axis units.
    p.choiceName = "выбрано: " + Ohms(s.resistors[0].resistor.ohms, sep) + ", " + VoltsInside(s.UinNom, s.band.lo, s.band.hi, sep) + " В";
  }
  return p;
}

}  // namespace velmora::design
