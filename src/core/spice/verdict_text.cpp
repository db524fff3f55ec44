// The simulation's verdict as text and plot data (see verdict_text.h).
#include "spice/verdict_text.h"

#include <algorithm>
#include <cmath>

#include "calc/calculation_info.h"
#include "numbers/number_text.h"
#include "spice/netlist.h"

namespace velmora::spice {
namespace {

constexpr double kMilli = 1000;  // mA in an ampere

TextRow RowOf(std::vector<std::string> cells, Judgement j) {
  return {std::move(cells), j == Judgement::Pass, j == Judgement::Borderline};
}

// A current or the load voltage at one corner: simulated, allowed, the
// margins both ways and the verdict.
TextRow WindowRow(const Design& d, const CornerVerdict& cv, const WindowCheck& w, std::string_view sep) {
  const bool current = w.quantity == Quantity::ElementCurrent;
  const double k = current ? kMilli : 1;
  // Four significant digits of the window's top: 20 mA shows 3 decimals,
  // a tube's 0,1 mA shows 5; volts to 0,1 mV, finer than the promised
  // range is shown, so a miss of a millivolt is seen.
  const int dec = current ? std::clamp(4 - static_cast<int>(std::floor(std::log10(w.allowed.hi * k))), 2, 6) : 4;
  const auto n = [dec, sep](double x) { return FormatDecimal(x, dec, sep); };
  const double u = w.largestUncertainty() * k;
  // The model's own uncertainty beside the figures it applies to.
  const std::string spread = u > 0 ? " (± " + n(u) + ")" : std::string();
  return RowOf({CornerCaption(d, cv.corner), current ? "Ток " + w.element + ", мА" : "Напряжение нагрузки, В",
                n(w.simulated.lo * k) + " … " + n(w.simulated.hi * k) + spread,
                n(w.allowed.lo * k) + " … " + n(w.allowed.hi * k), n(w.marginLow() * k), n(w.marginHigh() * k),
                std::string(JudgementText(w.judgement()))},
               w.judgement());
}

// The names of the elements and the vectors that carry their currents.
std::vector<std::pair<Vector, std::string>> PlottedElements(const Design& d) {
  if (d.tube) return {{Vector::I1, std::string(InfoOf(d.circuit()).elements[0])}};
  std::vector<std::pair<Vector, std::string>> plotted;
  for (size_t k = 0; k < d.zeners.size(); ++k) plotted.push_back({k == 0 ? Vector::I1 : Vector::I2, d.zeners[k].name});
  return plotted;
}

}  // namespace

std::string_view JudgementText(Judgement j) {
  switch (j) {
    case Judgement::Pass: return "годен";
    case Judgement::Borderline: return "на границе";
    case Judgement::Fail: return "не годен";
  }
  return {};
}

std::vector<std::string> VerdictHeader() {
  return {"Условия", "Величина", "Моделирование", "Расчёт", "Запас снизу", "Запас сверху", "Итог"};
}

TextTable VerdictTable(const Design& d, const Verdict& v, std::string_view sep) {
  TextTable t{{}, VerdictHeader(), {}};
  for (const CornerVerdict& cv : v.corners)
    for (const WindowCheck& w : cv.checks) t.rows.push_back(WindowRow(d, cv, w, sep));
  if (v.strike) {
    const StrikeVerdict& s = *v.strike;
    t.rows.push_back(RowOf({"Uвх.мин, Iн.макс", "Напряжение на лампе до разряда, В", FormatDecimal(s.U, 1, sep),
                            "> " + FormatDecimal(s.Uign, 1, sep), FormatDecimal(s.margin(), 1, sep), "",
                            s.pass() ? "разряд возникнет" : "разряд не возникнет"},
                           s.pass() ? Judgement::Pass : Judgement::Fail));
  }
  return t;
}

std::string VerdictSentence(Judgement j) {
  switch (j) {
    case Judgement::Pass: return "Моделирование в ngspice подтверждает расчёт.";
    case Judgement::Borderline:
      return "Моделирование в ngspice выходит за пределы расчёта не больше, чем на погрешность модели "
             "стабилитрона (± в столбце «Моделирование»: разброс между её изломом и прямой rд расчёта); "
             "см. строки «на границе».";
    case Judgement::Fail: return "Моделирование в ngspice выявило выход за пределы расчёта (см. строки «не годен»).";
  }
  return {};
}

CurrentPlot CurrentPlotOf(const Design& d, const SimulationData& data) {
  CurrentPlot p;
  const std::vector<std::pair<Vector, std::string>> elements = PlottedElements(d);
  p.title = d.tube ? "Ток " + elements[0].second + " при Tном" : "Токи стабилитронов при Tном";
  p.xTitle = "Uвх, В";
  p.yTitle = "Ток, мА";
  p.UinMin = d.UinMin;
  p.UinMax = d.UinMax;
  for (const auto& [vec, name] : elements)
    for (const SweepData& sd : data.sweeps) {
      if (sd.sweep.corner != Corner::Nominal ||
          (sd.sweep.kind != SweepKind::InputAtLoadMin && sd.sweep.kind != SweepKind::InputAtLoadMax))
        continue;
      CurrentPoints points{name + (sd.sweep.kind == SweepKind::InputAtLoadMin ? ", Iн.мин" : ", Iн.макс"), {}};
      const std::vector<double>& u = sd.at(Vector::Uin);
      const std::vector<double>& i = sd.at(vec);
      for (size_t k = 0; k < u.size(); ++k) points.points.push_back({u[k], i[k] * kMilli});
      p.simulated.push_back(std::move(points));
    }
  if (d.tube) {
    p.limits = {{"Iст.мин", d.tube->Imin * kMilli, 0}, {"Iст.макс", d.tube->Imax * kMilli, 0}};
    return p;
  }
  // Two Zener diodes' windows are told apart by name.
  for (size_t k = 0; k < d.zeners.size(); ++k) {
    const std::string of = d.zeners.size() == 2 ? " " + d.zeners[k].name : std::string();
    p.limits.push_back({"Iст.мин" + of, d.zeners[k].Imin * kMilli, k});
    p.limits.push_back({"Iст.макс" + of, d.zeners[k].Imax * kMilli, k});
  }
  return p;
}

}  // namespace velmora::spice
