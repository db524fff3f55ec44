// Curves of the operating window (see curves.h).
#include "design/curves.h"

#include <algorithm>
#include <cmath>

#include "design/model.h"
#include "numbers/number_text.h"

namespace velmora::design {
namespace {

// Turns a design and its chosen resistors into the plots of its operating window, with the curves
// sampled at evenly spaced points. DesignPlots builds one model and one PlotFrame, and the plot
// builders read everything from that frame. Two models feed the curves: element currents hold the
// elements at fixed voltages, while load voltages go through Solve, where an element has a slope
// and may open. The two therefore need not agree point for point.
constexpr int kSteps = 80;

template <class F>
std::vector<Point> Sample(double from, double to, F&& f) {
  std::vector<Point> pts;
  // Both ends are included, so a curve has kSteps + 1 = 81 points. The product is a double before
  // the division, so the step is not cut to an integer: from 20 to 30, i = 1 gives 20.125.
  for (int i = 0; i <= kSteps; ++i) {
    const double x = from + (to - from) * i / kSteps;
    pts.push_back({x, f(x)});
  }
  return pts;
}

}  // namespace

double LoadVoltage(const Operating& op, const std::vector<Choice>& ch, double Uin, double Il) {
  // Rebuilds the model at each call; for a whole curve, build it once and use the other overload,
  // as DesignPlots does.
  return LoadVoltage(NominalModelOf(op), ch, Uin, Il);
}

double LoadVoltage(const ModelSpec& m, const std::vector<Choice>& ch, double Uin, double Il) {
  // Temperatures and coefficients stay at CornerPoint's defaults; only the supply, the load and
  // the resistors are set here.
  CornerPoint p;
  p.Uin = Uin;
  p.Il = Il;
  for (size_t k = 0; k < ch.size() && k < 2; ++k) p.R[k] = ch[k].ohms;
  return Solve(m, p).Ul();
}

namespace {

// What every plot names: the range of the supply, the load's ends and the
// tolerance ends of each resistor.
struct PlotFrame {
  // The references make the frame a view: it must not outlive the design, the model or the choices
  // it was built from.
  const Operating& op;
  const ModelSpec& model;  // the lines at Tном
  const std::vector<Choice>& ch;
  std::string_view sep;
  double u0, u1;  // Uвх.мин, Uвх.макс
  std::string ilMin, ilMax;
  double LowR(size_t i) const { return double(ToleranceEnd(ch[i].ohms, ch[i].tolPct, false)); }
  double HighR(size_t i) const { return double(ToleranceEnd(ch[i].ohms, ch[i].tolPct, true)); }
  // The elements' currents, mA, with each holding its voltage, as in the check.
  NodeCurrents<double> Held(double Uin, double Il, double R0, double R1 = 1) const {
    // No element is opened here, unlike in Solve. A single circuit has no second node, so its
    // voltage is 0 and R1 keeps its default.
    const double V[2] = {op.elements[0].U, op.elements.size() > 1 ? op.elements[1].U : 0};
    const double R[2] = {R0, R1};
    return BalanceAt(model.Cascaded(), Uin, V, R, Il);
  }
};

// The element's current against the input voltage, ideal model as in the check.
Plot ElementCurrentPlot(const PlotFrame& f) {
  const Operating& op = f.op;
  const auto& ch = f.ch;
  const Element& e0 = op.elements[0];
  const double u0 = f.u0, u1 = f.u1;
  const std::string rg = "Rг = " + ShortNumber(ch[0].ohms, 2, f.sep) + " Ом ±" + ShortNumber(ch[0].tolPct, 0, f.sep) + " %";
  Plot p{PlotId::ElementCurrent, "Ток " + std::string(e0.name) + " от Uвх; " + rg + "; " + f.ilMin + ", " + f.ilMax,
         "Uвх, В", "I " + std::string(e0.name) + ", мА", {}, Band{false, e0.Imin, e0.Imax, "Iст.мин…Iст.макс"}};
  auto I = [&](double R, double Il) { return [=, &f](double u) { return f.Held(u, Il, R).element[0]; }; };
  p.curves.push_back({"Iн.мин", Sample(u0, u1, I(ch[0].ohms, op.IlMin)), false});
  p.curves.push_back({"Iн.макс", Sample(u0, u1, I(ch[0].ohms, op.IlMax)), false});
  // The dashed pair bounds the current: the lowest Rг with the lightest load gives the most, the
  // highest Rг with the heaviest load the least.
  p.curves.push_back({"Iн.мин, Rг −допуск", Sample(u0, u1, I(f.LowR(0), op.IlMin)), true});
  p.curves.push_back({"Iн.макс, Rг +допуск", Sample(u0, u1, I(f.HighR(0), op.IlMax)), true});
  return p;
}

// Two cascades: VD1 against the input voltage (the current into the second
// cascade is fixed by the two Zener voltages), VD2 flat.
std::vector<Plot> TwoCascadeCurrentPlots(const PlotFrame& f) {
  const Operating& op = f.op;
  const auto& ch = f.ch;
  const Element& e0 = op.elements[0];
  const Element& e1 = op.elements[1];
  const double u0 = f.u0, u1 = f.u1;
  const std::string rg = "Rг1 = " + ShortNumber(ch[0].ohms, 2, f.sep) + " Ом ±" + ShortNumber(ch[0].tolPct, 0, f.sep) + " %, Rг2 = " +
                         ShortNumber(ch[1].ohms, 2, f.sep) + " Ом ±" + ShortNumber(ch[1].tolPct, 0, f.sep) + " %";
  const std::string n0(e0.name), n1(e1.name);
  Plot p{PlotId::ElementCurrent, "Ток " + n0 + " от Uвх при любом Iн; " + rg, "Uвх, В", "I " + n0 + ", мА", {},
         Band{false, e0.Imin, e0.Imax, "Iст1.мин…Iст1.макс"}};
  // The current into the second cascade does not depend on the load.
  auto I1 = [&](double R0, double R1) { return [=, &f](double u) { return f.Held(u, 0, R0, R1).element[0]; }; };
  p.curves.push_back({n0, Sample(u0, u1, I1(ch[0].ohms, ch[1].ohms)), false});
  // The tolerances go in opposite directions because a low Rг1 brings more current and a high Rг2
  // takes less away, both raising VD1's.
  p.curves.push_back({"Rг1 −допуск, Rг2 +допуск", Sample(u0, u1, I1(f.LowR(0), f.HighR(1))), true});
  p.curves.push_back({"Rг1 +допуск, Rг2 −допуск", Sample(u0, u1, I1(f.HighR(0), f.LowR(1))), true});

  Plot q{PlotId::SecondElementCurrent, "Ток " + n1 + " от Uвх; " + rg + "; " + f.ilMin + ", " + f.ilMax, "Uвх, В",
         "I " + n1 + ", мА", {}, Band{false, e1.Imin, e1.Imax, "Iст2.мин…Iст2.макс"}};
  // Rг1 is passed as 1 because VD2's current depends only on the two held voltages, Rг2 and the
  // load; the input voltage drops out too, hence the flat lines.
  auto flat = [&](double R1, double Il) { return [=, &f](double u) { return f.Held(u, Il, 1, R1).element[1]; }; };
  q.curves.push_back({"Iн.мин", Sample(u0, u1, flat(ch[1].ohms, op.IlMin)), false});
  q.curves.push_back({"Iн.макс", Sample(u0, u1, flat(ch[1].ohms, op.IlMax)), false});
  q.curves.push_back({"Iн.мин, Rг2 −допуск", Sample(u0, u1, flat(f.LowR(1), op.IlMin)), true});
  q.curves.push_back({"Iн.макс, Rг2 +допуск", Sample(u0, u1, flat(f.HighR(1), op.IlMax)), true});
  return {std::move(p), std::move(q)};
}

// Load voltage with the differential resistance, against the load current.
Plot LoadVsLoadCurrentPlot(const PlotFrame& f) {
  const Operating& op = f.op;
  // A constant load would shrink the axis to one point, so it then starts at zero: a load of 20 to
  // 20 mA is drawn from 0 to 20.
  const double i0 = op.IlMin < op.IlMax ? op.IlMin : 0, i1 = op.IlMax;
  Plot p{PlotId::LoadVsLoadCurrent,
         "Uн от Iн с учётом rд; Uвх = " + ShortNumber(f.u0, 2, f.sep) + ", " + ShortNumber(op.UinNom, 2, f.sep) + ", " +
             ShortNumber(f.u1, 2, f.sep) + " В",
         "Iн, мА", "Uн, В", {}, {}};
  const std::pair<const char*, double> inputs[] = {{"Uвх.мин", f.u0}, {"Uвх.ном", op.UinNom}, {"Uвх.макс", f.u1}};
  // The copy u = u is needed because C++17 lambdas cannot capture a structured binding directly.
  for (const auto& [name, u] : inputs)
    p.curves.push_back({name, Sample(i0, i1, [&, u = u](double il) { return LoadVoltage(f.model, f.ch, u, il); }), false});
  return p;
}

// Load voltage with the differential resistance, against the input voltage.
Plot LoadVsInputPlot(const PlotFrame& f) {
  const Operating& op = f.op;
  Plot p{PlotId::LoadVsInput, "Uн от Uвх с учётом rд; " + f.ilMin + ", " + f.ilMax, "Uвх, В", "Uн, В", {}, {}};
  // The first pair spells out its type because the list's element type is deduced from it.
  for (const auto& [name, il] : {std::pair<const char*, double>{"Iн.мин", op.IlMin}, {"Iн.макс", op.IlMax}})
    p.curves.push_back({name, Sample(f.u0, f.u1, [&, il = il](double u) { return LoadVoltage(f.model, f.ch, u, il); }), false});
  return p;
}

// The tube's characteristic and the load lines of Rг at the striking and the
// going-out extremes.
Plot TubeVoltAmperePlot(const PlotFrame& f) {
  const Operating& op = f.op;
  const Element& e0 = op.elements[0];
  // The axis runs a quarter past the window, so the load lines can be seen leaving it.
  const double iTop = e0.Imax * 1.25;
  // The tube's line of the model at the bottom of its window.
  const Stabilizer& tube = f.model.elements[0];
  // At Tnom the drift term is zero. With U = 150 V, rd = 300 Ω, Imin = 5 mA and Iref = 17.5 mA
  // this gives 150 − 3.75 = 146.25 V.
  const double uLow = tube.VoltageAt(tube.Imin, tube.Tnom, 0);
  Plot p{PlotId::TubeVoltAmpere,
         "ВАХ VL1 и линии Rг; Uвх.разр = " + ShortNumber(op.Uign, 1, f.sep) + " В, погасание ниже Iст.мин при " +
             ShortNumber(uLow, 1, f.sep) + " В",
         "I VL1, мА", "U VL1, В", {}, Band{true, e0.Imin, e0.Imax, "Iст.мин…Iст.макс"}};
  p.curves.push_back({"ВАХ VL1",
                      Sample(e0.Imin, e0.Imax, [&](double i) { return tube.VoltageAt(i, tube.Tnom, 0); }),
                      false});
  p.curves.push_back({"Uвх.разр", Sample(0, iTop, [&](double) { return op.Uign; }), true});
  p.curves.push_back({"погасание", Sample(0, iTop, [&](double) { return uLow; }), true});
  // The voltage Rг leaves for the tube at current i; dividing by 1000 turns Ω·mA into volts. With
  // 200 V, 1100 Ω and a 20 mA load it is 178 V at i = 0 and 167 V at 10 mA. Where it crosses the
  // tube's line lies the operating current for this extreme.
  p.curves.push_back({"Rг +допуск, Uвх.мин, Iн.макс",
                      Sample(0, iTop, [&](double i) { return f.u0 - f.HighR(0) * (i + op.IlMax) / 1000; }), false});
  // The opposite extreme, the highest of the load lines, crosses the tube's line at the largest
  // current.
  p.curves.push_back({"Rг −допуск, Uвх.макс, Iн.мин",
                      Sample(0, iTop, [&](double i) { return f.u1 - f.LowR(0) * (i + op.IlMin) / 1000; }), false});
  return p;
}

}  // namespace

std::vector<Plot> DesignPlots(const Operating& op, const std::vector<Choice>& ch, std::string_view sep) {
  const ModelSpec model = NominalModelOf(op);
  // The initialisers follow PlotFrame's field order. The builders index the choices directly, so
  // there must be one per ballast resistor: two for a cascaded circuit.
  const PlotFrame frame{op, model, ch, sep, op.UinMin(), op.UinMax(), "Iн.мин = " + ShortNumber(op.IlMin, 3, sep) + " мА",
                        "Iн.макс = " + ShortNumber(op.IlMax, 3, sep) + " мА"};
  std::vector<Plot> plots;
  if (model.Cascaded())
    plots = TwoCascadeCurrentPlots(frame);
  else
    plots.push_back(ElementCurrentPlot(frame));
  plots.push_back(LoadVsLoadCurrentPlot(frame));
  plots.push_back(LoadVsInputPlot(frame));
  // The tube has one element, so its current plot is already in the list and this one is added
  // last.
  if (model.IsTube()) plots.push_back(TubeVoltAmperePlot(frame));
  return plots;
}

}  // namespace velmora::design
