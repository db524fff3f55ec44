// Curves of the operating window (see curves.h).
#include "design/curves.h"

#include <algorithm>
#include <cmath>

#include "numbers/number_text.h"

namespace velmora::design {
namespace {

constexpr int kSteps = 80;

template <class F>
std::vector<Point> Sample(double from, double to, F&& f) {
  std::vector<Point> pts;
  for (int i = 0; i <= kSteps; ++i) {
    const double x = from + (to - from) * i / kSteps;
    pts.push_back({x, f(x)});
  }
  return pts;
}

// A differential resistance rounded to 0 Ω on screen still conducts finitely.
double Rd(const Element& e) { return std::max(e.rd, 1e-6); }

double Knee(const Element& e) { return e.U - Rd(e) * (e.Imin + e.Imax) / 2 / 1000; }

// Solves the node equations for the element states given by `on`; returns
// false when a state contradicts the voltages it gives.
bool SolveNodes(const Operating& op, const std::vector<Choice>& ch, double Uin, double Il, const bool on[2],
                double& Uload) {
  const Element& e0 = op.elements[0];
  const double g0 = on[0] ? 1 / Rd(e0) : 0, R0 = ch[0].ohms;
  if (op.circuit != Circuit::TwoCascade) {
    const double U = (Uin / R0 + g0 * Knee(e0) - Il / 1000) / (1 / R0 + g0);
    Uload = U;
    return on[0] == (U >= Knee(e0));
  }
  const Element& e1 = op.elements[1];
  const double g1 = on[1] ? 1 / Rd(e1) : 0, R1 = ch[1].ohms;
  // [a b; c d] [U1 U2] = [p q]
  const double a = 1 / R0 + g0 + 1 / R1, b = -1 / R1, c = -1 / R1, d = 1 / R1 + g1;
  const double p = Uin / R0 + g0 * Knee(e0), q = g1 * Knee(e1) - Il / 1000;
  const double det = a * d - b * c;
  const double U1 = (p * d - b * q) / det, U2 = (a * q - c * p) / det;
  Uload = U2;
  return on[0] == (U1 >= Knee(e0)) && on[1] == (U2 >= Knee(e1));
}

}  // namespace

double LoadVoltage(const Operating& op, const std::vector<Choice>& ch, double Uin, double Il) {
  double U = 0;
  for (bool s0 : {true, false})
    for (bool s1 : {true, false}) {
      const bool on[2] = {s0, s1};
      if (SolveNodes(op, ch, Uin, Il, on, U)) return U;
    }
  const bool on[2] = {true, true};
  SolveNodes(op, ch, Uin, Il, on, U);
  return U;
}

namespace {

// What every plot names: the range of the supply, the load's ends and the
// tolerance ends of each resistor.
struct PlotFrame {
  const Operating& op;
  const std::vector<Choice>& ch;
  std::string_view sep;
  double u0, u1;  // Uвх.мин, Uвх.макс
  std::string ilMin, ilMax;
  double LowR(size_t i) const { return ch[i].ohms * (1 - ch[i].tolPct / 100); }
  double HighR(size_t i) const { return ch[i].ohms * (1 + ch[i].tolPct / 100); }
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
  auto I = [&](double R, double Il) { return [=, &e0](double u) { return (u - e0.U) / R * 1000 - Il; }; };
  p.curves.push_back({"Iн.мин", Sample(u0, u1, I(ch[0].ohms, op.IlMin)), false});
  p.curves.push_back({"Iн.макс", Sample(u0, u1, I(ch[0].ohms, op.IlMax)), false});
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
  auto I2 = [&](double R1) { return (e0.U - e1.U) / R1 * 1000; };
  const std::string rg = "Rг1 = " + ShortNumber(ch[0].ohms, 2, f.sep) + " Ом ±" + ShortNumber(ch[0].tolPct, 0, f.sep) + " %, Rг2 = " +
                         ShortNumber(ch[1].ohms, 2, f.sep) + " Ом ±" + ShortNumber(ch[1].tolPct, 0, f.sep) + " %";
  Plot p{PlotId::ElementCurrent, "Ток VD1 от Uвх при любом Iн; " + rg, "Uвх, В", "I VD1, мА", {},
         Band{false, e0.Imin, e0.Imax, "Iст1.мин…Iст1.макс"}};
  auto I1 = [&](double R0, double R1) { return [=, &e0](double u) { return (u - e0.U) / R0 * 1000 - I2(R1); }; };
  p.curves.push_back({"VD1", Sample(u0, u1, I1(ch[0].ohms, ch[1].ohms)), false});
  p.curves.push_back({"Rг1 −допуск, Rг2 +допуск", Sample(u0, u1, I1(f.LowR(0), f.HighR(1))), true});
  p.curves.push_back({"Rг1 +допуск, Rг2 −допуск", Sample(u0, u1, I1(f.HighR(0), f.LowR(1))), true});

  Plot q{PlotId::SecondElementCurrent, "Ток VD2 от Uвх; " + rg + "; " + f.ilMin + ", " + f.ilMax, "Uвх, В",
         "I VD2, мА", {}, Band{false, e1.Imin, e1.Imax, "Iст2.мин…Iст2.макс"}};
  auto flat = [&](double R1, double Il) { return [=](double) { return I2(R1) - Il; }; };
  q.curves.push_back({"Iн.мин", Sample(u0, u1, flat(ch[1].ohms, op.IlMin)), false});
  q.curves.push_back({"Iн.макс", Sample(u0, u1, flat(ch[1].ohms, op.IlMax)), false});
  q.curves.push_back({"Iн.мин, Rг2 −допуск", Sample(u0, u1, flat(f.LowR(1), op.IlMin)), true});
  q.curves.push_back({"Iн.макс, Rг2 +допуск", Sample(u0, u1, flat(f.HighR(1), op.IlMax)), true});
  return {std::move(p), std::move(q)};
}

// Load voltage with the differential resistance, against the load current.
Plot LoadVsLoadCurrentPlot(const PlotFrame& f) {
  const Operating& op = f.op;
  const double i0 = op.IlMin < op.IlMax ? op.IlMin : 0, i1 = op.IlMax;
  Plot p{PlotId::LoadVsLoadCurrent,
         "Uн от Iн с учётом rд; Uвх = " + ShortNumber(f.u0, 2, f.sep) + ", " + ShortNumber(op.UinNom, 2, f.sep) + ", " +
             ShortNumber(f.u1, 2, f.sep) + " В",
         "Iн, мА", "Uн, В", {}, {}};
  const std::pair<const char*, double> inputs[] = {{"Uвх.мин", f.u0}, {"Uвх.ном", op.UinNom}, {"Uвх.макс", f.u1}};
  for (const auto& [name, u] : inputs)
    p.curves.push_back({name, Sample(i0, i1, [&, u = u](double il) { return LoadVoltage(op, f.ch, u, il); }), false});
  return p;
}

// Load voltage with the differential resistance, against the input voltage.
Plot LoadVsInputPlot(const PlotFrame& f) {
  const Operating& op = f.op;
  Plot p{PlotId::LoadVsInput, "Uн от Uвх с учётом rд; " + f.ilMin + ", " + f.ilMax, "Uвх, В", "Uн, В", {}, {}};
  for (const auto& [name, il] : {std::pair<const char*, double>{"Iн.мин", op.IlMin}, {"Iн.макс", op.IlMax}})
    p.curves.push_back({name, Sample(f.u0, f.u1, [&, il = il](double u) { return LoadVoltage(op, f.ch, u, il); }), false});
  return p;
}

// The tube's characteristic and the load lines of Rг at the striking and the
// going-out extremes.
Plot TubeVoltAmperePlot(const PlotFrame& f) {
  const Operating& op = f.op;
  const Element& e0 = op.elements[0];
  const double iTop = e0.Imax * 1.25;
  const double uLow = e0.U - op.dUtube / 2;
  Plot p{PlotId::TubeVoltAmpere,
         "ВАХ VL1 и линии Rг; Uвх.разр = " + ShortNumber(op.Uign, 1, f.sep) + " В, погасание ниже Iст.мин при " +
             ShortNumber(uLow, 1, f.sep) + " В",
         "I VL1, мА", "U VL1, В", {}, Band{true, e0.Imin, e0.Imax, "Iст.мин…Iст.макс"}};
  p.curves.push_back({"ВАХ VL1",
                      Sample(e0.Imin, e0.Imax, [&](double i) { return uLow + op.dUtube * (i - e0.Imin) / (e0.Imax - e0.Imin); }),
                      false});
  p.curves.push_back({"Uвх.разр", Sample(0, iTop, [&](double) { return op.Uign; }), true});
  p.curves.push_back({"погасание", Sample(0, iTop, [&](double) { return uLow; }), true});
  p.curves.push_back({"Rг +допуск, Uвх.мин, Iн.макс",
                      Sample(0, iTop, [&](double i) { return f.u0 - f.HighR(0) * (i + op.IlMax) / 1000; }), false});
  p.curves.push_back({"Rг −допуск, Uвх.макс, Iн.мин",
                      Sample(0, iTop, [&](double i) { return f.u1 - f.LowR(0) * (i + op.IlMin) / 1000; }), false});
  return p;
}

}  // namespace

std::vector<Plot> DesignPlots(const Operating& op, const std::vector<Choice>& ch, std::string_view sep) {
  const PlotFrame frame{op, ch, sep, op.UinMin(), op.UinMax(), "Iн.мин = " + ShortNumber(op.IlMin, 3, sep) + " мА",
                        "Iн.макс = " + ShortNumber(op.IlMax, 3, sep) + " мА"};
  std::vector<Plot> plots;
  if (op.circuit == Circuit::TwoCascade)
    plots = TwoCascadeCurrentPlots(frame);
  else
    plots.push_back(ElementCurrentPlot(frame));
  plots.push_back(LoadVsLoadCurrentPlot(frame));
  plots.push_back(LoadVsInputPlot(frame));
  if (op.circuit == Circuit::Tube) plots.push_back(TubeVoltAmperePlot(frame));
  return plots;
}

}  // namespace velmora::design
