// The physical model (see model.h). Inside: V, A, Ω; mA only at the
// interface.
#include "design/model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

#include "calc/design.h"
#include "design/operating_point.h"
#include "numbers/extended.h"
#include "numbers/numbers.h"
#include "numbers/number_text.h"

namespace velmora::design {
namespace {

constexpr double kMilli = 1e-3;

// The element's straight line extended to zero current, V, and its slope.
struct Line {
  double E = 0;
  double rd = 1;
};

Line LineOf(const Stabilizer& s, double T, double a) { return {s.VoltageAt(0, T, a), s.rd}; }

}  // namespace

double Stabilizer::VoltageAt(double I, double T, double a) const {
  return U * (1 + a / 100 * (T - Tnom)) + rd * (I - Iref) * kMilli;
}

double ElementExtremes::relativeMargin() const {
  const double window = allowedMax - allowedMin;
  const double m = std::min(marginLow(), marginHigh());
  return window > 0 ? m / window : m;
}

double OperatingPoint::Ul() const { return V[elements - 1]; }

bool WorstCase::pass() const {
  return strikes && std::all_of(elements.begin(), elements.end(), [](const ElementExtremes& e) { return e.pass(); });
}

double WorstCase::smallestMargin() const {
  double m = std::numeric_limits<double>::infinity();
  for (const ElementExtremes& e : elements) m = std::min(m, e.relativeMargin());
  return m;
}

std::vector<Corner> AllCorners(const ModelSpec& m) {
  const int zeners = m.IsTube() ? 0 : int(m.elements.size());
  const int resistors = int(m.Physical().resistors.size());
  const int bits = 2 + resistors + 2 * zeners;
  std::vector<Corner> out;
  out.reserve(size_t(1) << bits);
  for (int v = 0; v < (1 << bits); ++v) {
    Corner c;
    int b = 0;
    c.supplyHigh = (v >> b++) & 1;
    c.loadHigh = (v >> b++) & 1;
    for (int k = 0; k < resistors; ++k) c.resistorHigh[k] = (v >> b++) & 1;
    for (int k = 0; k < zeners; ++k, b += 2) c.zener[k] = (v >> b) & 3;
    out.push_back(c);
  }
  return out;
}

CornerPoint PointOf(const ModelSpec& m, const std::vector<Resistor>& r, const Corner& c, double UinNom) {
  CornerPoint p;
  p.Uin = UinNom * (c.supplyHigh ? 1 + m.design.dRise : 1 - m.design.dDrop);
  p.Il = c.loadHigh ? m.design.IlMax : m.design.IlMin;
  for (size_t k = 0; k < r.size() && k < 2; ++k) p.R[k] = r[k].At(c.resistorHigh[k]);
  for (size_t k = 0; k < m.elements.size() && k < 2; ++k) {
    const Stabilizer& s = m.elements[k];
    p.T[k] = (c.zener[k] & 1) ? s.Tmax : s.Tmin;
    p.a[k] = (c.zener[k] & 2) ? s.aMax : s.aMin;
    if (m.IsTube()) p.T[k] = s.Tnom, p.a[k] = 0;
  }
  return p;
}

namespace {

// The network with each element conducting (`on`) or open; element currents
// as the lines give them, unclamped.
OperatingPoint SolveWith(const ModelSpec& m, const CornerPoint& p, bool on1, bool on2) {
  OperatingPoint op;
  const bool cascaded = m.Cascaded();
  op.elements = cascaded ? 2 : 1;
  const Line l1 = LineOf(m.elements[0], p.T[0], p.a[0]);
  const double g1 = 1 / p.R[0], s1 = on1 ? 1 / l1.rd : 0;
  if (!cascaded) {
    // One node: (Uin − V)/R = Il + (V − E)/rd.
    op.V[0] = (g1 * p.Uin + s1 * l1.E - p.Il * kMilli) / (g1 + s1);
  } else {
    const Line l2 = LineOf(m.elements[1], p.T[1], p.a[1]);
    const double g2 = 1 / p.R[1], s2 = on2 ? 1 / l2.rd : 0;
    // [g1+g2+s1, −g2; −g2, g2+s2]·[V1; V2] = [g1·Uin + s1·E1; s2·E2 − Il]
    const double a11 = g1 + g2 + s1, a22 = g2 + s2, b1 = g1 * p.Uin + s1 * l1.E, b2 = s2 * l2.E - p.Il * kMilli;
    const double det = a11 * a22 - g2 * g2;
    op.V[0] = (b1 * a22 + g2 * b2) / det;
    op.V[1] = (a11 * b2 + g2 * b1) / det;
  }
  // A conducting element takes what the node's balance leaves it: its
  // current stays exact however stiff the line, where (V − E)/rд would
  // divide a vanishing difference by a vanishing slope. An open one is
  // judged by its line.
  const NodeCurrents<double> n = BalanceAt(cascaded, p.Uin, op.V, p.R, p.Il);
  op.Iin = n.in;
  const bool on[2] = {on1, on2};
  for (int k = 0; k < op.elements; ++k) {
    const Line l = LineOf(m.elements[size_t(k)], p.T[k], p.a[k]);
    op.I[k] = on[k] ? n.element[k] : (op.V[k] - l.E) / l.rd / kMilli;
  }
  return op;
}

}  // namespace

OperatingPoint SolveConducting(const ModelSpec& m, const CornerPoint& p) { return SolveWith(m, p, true, true); }

OperatingPoint Solve(const ModelSpec& m, const CornerPoint& p) {
  // Each element conducts or not; the network is monotonic, so exactly one
  // assignment is consistent: a conducting element carries a current of at
  // least zero, an open one sees no more than its line's zero-current voltage.
  const int states = m.Cascaded() ? 4 : 2;
  OperatingPoint op;
  for (int state = 0; state < states; ++state) {
    const bool on[2] = {!(state & 1), !(state & 2)};
    op = SolveWith(m, p, on[0], on[1]);
    bool consistent = true;
    for (int k = 0; k < op.elements; ++k) {
      const double I = on[k] ? op.I[k] : (op.V[k] - LineOf(m.elements[static_cast<std::size_t>(k)], p.T[k], p.a[k]).E);
      if (on[k] ? I < 0 : I > 0) consistent = false;
    }
    if (consistent) break;
  }
  for (int k = 0; k < op.elements; ++k) op.I[k] = std::max(0.0, op.I[k]);
  return op;
}

double ResistorVoltage(const CornerPoint& p, const OperatingPoint& op, size_t k) {
  return k == 0 ? p.Uin - op.V[0] : op.V[0] - op.V[1];
}

double ResistorCurrent(const CornerPoint& p, const OperatingPoint& op, size_t k) {
  return k == 0 ? BallastCurrent(p.Uin, op.V[0], p.R[0]) : BallastCurrent(op.V[0], op.V[1], p.R[1]);
}

double StrikeVoltageOf(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom) {
  return StrikeVoltage(UinNom * (1 - m.design.dDrop), m.elements[0].U, r[0].High(), m.design.IlMax);
}

std::string CornerText(const ModelSpec& m, const std::vector<Resistor>& r, const Corner& c) {
  std::string t = c.supplyHigh ? "Uвх.макс" : "Uвх.мин";
  t += c.loadHigh ? ", Iн.макс" : ", Iн.мин";
  for (size_t k = 0; k < r.size() && k < 2; ++k)
    if (r[k].tolPct > 0) t += ", " + r[k].name + (c.resistorHigh[k] ? " +" : " −") + PercentText(r[k].tolPct, ",");
  if (!m.IsTube())
    for (size_t k = 0; k < m.elements.size() && k < 2; ++k)
      t += ", " + m.elements[k].name + ": " + ((c.zener[k] & 1) ? "Tмакс" : "Tмин") + ", " +
           ((c.zener[k] & 2) ? "aст.макс" : "aст.мин");
  return t;
}

WorstCase WorstCaseOf(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom) {
  WorstCase w;
  const size_t n = m.elements.size();
  for (const Stabilizer& s : m.elements) {
    ElementExtremes e;
    e.name = s.name;
    e.min = std::numeric_limits<double>::infinity();
    e.max = -e.min;
    e.allowedMin = s.Imin;
    e.allowedMax = s.Imax;
    w.elements.push_back(e);
    w.stabilizers.push_back({s.name, 0, {}});
  }
  for (const Resistor& x : r) w.resistors.push_back({x.name, 0, {}});
  w.UlMin = std::numeric_limits<double>::infinity();
  w.UlMax = -w.UlMin;
  for (const Corner& c : AllCorners(m)) {
    const CornerPoint p = PointOf(m, r, c, UinNom);
    const OperatingPoint op = Solve(m, p);
    for (size_t k = 0; k < n; ++k) {
      ElementExtremes& e = w.elements[k];
      if (op.I[k] < e.min) e.min = op.I[k], e.minCorner = c;
      if (op.I[k] > e.max) e.max = op.I[k], e.maxCorner = c;
      const double P = op.V[k] * op.I[k] * kMilli;
      if (P > w.stabilizers[k].watts) w.stabilizers[k].watts = P, w.stabilizers[k].corner = c;
    }
    w.UlMin = std::min(w.UlMin, op.Ul());
    w.UlMax = std::max(w.UlMax, op.Ul());
    for (size_t k = 0; k < r.size() && k < 2; ++k) {
      const double P = ResistorWatts(ResistorVoltage(p, op, k), p.R[k]);
      if (P > w.resistors[k].watts) w.resistors[k].watts = P, w.resistors[k].corner = c;
    }
  }
  // Efficiency at the nominal point with the heaviest load, as the
  // calculation states it.
  CornerPoint nom;
  nom.Uin = UinNom;
  nom.Il = m.design.IlMax;
  for (size_t k = 0; k < r.size() && k < 2; ++k) nom.R[k] = r[k].ohms;
  for (size_t k = 0; k < n && k < 2; ++k) nom.T[k] = m.elements[k].Tnom;
  const OperatingPoint op = Solve(m, nom);
  w.efficiencyNom = op.Iin > 0 ? 100 * op.Ul() * m.design.IlMax / (UinNom * op.Iin) : 0;
  if (m.IsTube()) {
    w.strikeVoltage = StrikeVoltageOf(m, r, UinNom);
    w.strikes = w.strikeVoltage > m.design.Uign;
  }
  return w;
}

namespace {

// The drift of a Zener voltage over the temperature span, as a fraction,
// not cut to whole percent: the check wants the real extremes.
double DriftShare(double coefficient, double from, double to) {
  return double(Abs(ext(coefficient) * (ext(to) - ext(from))) * kHundredth);
}

// A Zener diode `k` of the circuit at its solved voltage.
Stabilizer Zener(Circuit c, size_t k, double U, float Imin, float Imax, float rd, float Tmin, float Tnom, float Tmax,
                 float aMin, float aMax) {
  return {std::string(InfoOf(c).elements[k]), U, ReferenceCurrent(Imin, Imax), rd, Imin, Imax, Tmin, Tnom, Tmax,
          aMin, aMax};
}

// The elements of each circuit as the model's lines, and the largest
// Uвх.ном its input-voltage calculation accepts.
struct Lines {
  std::vector<Stabilizer> elements;
  double UinLimit;
};

Lines LinesOf(const OneCascadeDesign& d) {
  const TOneCascadeInput& in = d.input;
  return {{Zener(Circuit::OneCascade, 0, d.solved.Uout, in.IzMin, in.IzMax, in.rd, in.Tmin, in.Tnom, in.Tmax,
                 in.tcMin, in.tcMax)},
          1000};
}

Lines LinesOf(const TwoCascadeDesign& d) {
  const TTwoCascadeInput& in = d.input;
  return {{Zener(Circuit::TwoCascade, 0, d.solved.exact.Uz1Opt, in.Iz1Min, in.Iz1Max, in.rd1, in.T1min, in.T1nom,
                 in.T1max, in.tc1Min, in.tc1Max),
           Zener(Circuit::TwoCascade, 1, d.solved.Uout, in.Iz2Min, in.Iz2Max, in.rd2, in.T2min, in.T2nom, in.T2max,
                 in.tc2Min, in.tc2Max)},
          2000};
}

// The tube burns on its line through the window, ΔUн over it, whatever the
// temperature.
Lines LinesOf(const TubeDesign& d) {
  const TTubeInput& in = d.input;
  Stabilizer t;
  t.name = InfoOf(Circuit::Tube).elements[0];
  t.U = d.solved.Uout;
  t.Imin = in.IzMin;
  t.Imax = in.IzMax;
  t.Iref = ReferenceCurrent(t.Imin, t.Imax);
  t.rd = double(in.dU) * 1000 / (t.Imax - t.Imin);
  return {{t}, 50000};
}

Lines LinesOf(const SolvedDesign& d) {
  return std::visit([](const auto& c) { return LinesOf(c); }, d);
}

Element ElementOf(const Stabilizer& s, std::string_view name) {
  return {name, s.U, s.Imin, s.Imax, s.U * (1 - DriftShare(s.aMin, s.Tmin, s.Tnom)),
          s.U * (1 + DriftShare(s.aMax, s.Tnom, s.Tmax)), s.rd};
}

}  // namespace

std::vector<Element> ElementsOf(const SolvedDesign& d) {
  const Circuit c = CircuitOf(KindOf(d));
  const std::vector<Stabilizer> lines = LinesOf(d).elements;
  std::vector<Element> out;
  for (size_t k = 0; k < lines.size(); ++k) out.push_back(ElementOf(lines[k], InfoOf(c).elements[k]));
  return out;
}

ModelSpec ModelOf(const SolvedDesign& d) {
  Lines lines = LinesOf(d);
  return {OperatingOf(d), std::move(lines.elements), lines.UinLimit};
}

ModelSpec NominalModelOf(const Operating& op) {
  ModelSpec m{op, {}, 0};
  for (const Element& e : op.elements) {
    Stabilizer s;
    s.name = e.name;
    s.U = e.U;
    s.Imin = e.Imin;
    s.Imax = e.Imax;
    s.Iref = ReferenceCurrent(e.Imin, e.Imax);
    // A differential resistance rounded to 0 Ω on screen still conducts finitely.
    s.rd = std::max(e.rd, 1e-6);
    m.elements.push_back(s);
  }
  return m;
}

Outcome<ModelSpec> ModelOfFields(CalculationKind kind, const FieldReader& fieldText,
                                 std::string_view sep) {
  const Outcome<SolvedDesign> d = DesignOnScreen(kind, fieldText, sep);
  if (!d.ok()) return Outcome<ModelSpec>::Fail(d.failure);
  return Outcome<ModelSpec>::Ok(ModelOf(*d.result));
}

}  // namespace velmora::design
