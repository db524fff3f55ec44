// Synthesis (see synthesis.h).
//
// For a set of resistors, each element's least current over the box sits at
// one vertex and its greatest at another (the model's currents are monotonic
// in every quantity; the vertices are named below), and with both elements
// conducting each of those currents is affine in Uвх.ном. So the passing
// Uвх.ном form one interval, found in closed form: where the least currents
// reach Iст.мин and the greatest reach Iст.макс. Inside it every current at
// every vertex is at least Iст.мин > 0, so every element does conduct and
// the affine solution is the exact one.
#include "design/synthesis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "design/zener_law.h"

namespace velmora::design {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

bool IsTwo(const ModelSpec& m) { return m.Cascaded(); }

// The vertex of (temperature, coefficient) that puts element k's voltage
// highest (or lowest).
int VoltageVertex(const Stabilizer& s, bool highest) {
  int best = 0;
  double bestShift = 0;
  for (int v = 0; v < 4; ++v) {
    const double T = (v & 1) ? s.Tmax : s.Tmin, a = (v & 2) ? s.aMax : s.aMin;
    const double shift = a * (T - s.Tnom);
    if (v == 0 || (highest ? shift > bestShift : shift < bestShift)) best = v, bestShift = shift;
  }
  return best;
}

}  // namespace

// Every element is starved by a low supply, a heavy load and a high Rг1. VD1
// is starved further by a low Rг2 that draws more from it, its own voltage
// high and VD2's low; VD2 by a high Rг2, VD1's voltage low and its own high.
// Fed generously, the other way round.
Corner WorstVertex(const ModelSpec& m, size_t e, bool least) {
  Corner c;
  c.supplyHigh = !least;
  c.loadHigh = least;
  c.resistorHigh[0] = least;
  const bool firstStarved = (e == 0) == least;  // the element pushed down is VD1's side
  c.zener[0] = VoltageVertex(m.elements[0], firstStarved);
  if (IsTwo(m)) {
    c.resistorHigh[1] = !firstStarved;
    c.zener[1] = VoltageVertex(m.elements[1], !firstStarved);
  }
  return c;
}

namespace {

struct Affine {
  double a = 0, b = 0;  // mA, mA/V of Uвх.ном
  double at(double U) const { return a + b * U; }
};

// The least and greatest current of each element as affine functions of
// Uвх.ном, and the tube's striking bound.
struct Constraints {
  std::array<Affine, 2> least{}, greatest{};  // per element
  std::array<double, 2> need{};  // mA, per element: the margin kept from each end of its window
  double strikeLo = 0;  // V
  double powerHi = kInf;  // V: above it a resistor dissipates more than the largest rating carries
};

// What a set of resistors is held to besides the windows.
struct Limits {
  double mostWatts = 0;     // W, the largest rating over the derating; 0 leaves the dissipation out
  double mostVolts = kInf;  // V across a resistor: the largest rating's limiting voltage
  double share = 0;         // of each window, kept inside it
  // The model's uncertainty of element e is perOhm[e][i] / (resistor i at its
  // lowest), mA: ModelUncertainty carries one offset of the elements' laws
  // through each ballast, inversely as its resistance.
  std::array<std::array<double, 2>, 2> perOhm{};
};

// The model's uncertainty at unit resistors, one resistor at a time (the
// other as good as open), gives the coefficients of its law.
Limits LimitsOf(const ModelSpec& m, const SynthesisRequest& req) {
  Limits l;
  l.mostWatts = req.largestRating / req.derating;
  l.mostVolts = kLimitingVolts.back();
  l.share = req.marginShare;
  const size_t n = IsTwo(m) ? 2 : 1;
  for (size_t i = 0; i < n && req.uncertaintyFloor; ++i) {
    std::vector<Resistor> unit(n, Resistor{"", 1e300, 0});
    unit[i].ohms = 1;
    const std::vector<double> u = ModelUncertainty(m, unit);
    for (size_t e = 0; e < m.elements.size(); ++e) l.perOhm[e][i] = u[e];
  }
  return l;
}

std::array<double, 2> Needs(const ModelSpec& m, const Limits& l, const std::vector<Resistor>& r) {
  std::array<double, 2> need{};
  for (size_t e = 0; e < m.elements.size(); ++e) {
    double uncertainty = 0;
    for (size_t i = 0; i < r.size(); ++i) uncertainty += l.perOhm[e][i] / r[i].Low();
    need[e] = std::max(l.share * (m.elements[e].Imax - m.elements[e].Imin), uncertainty);
  }
  return need;
}

// `dissipation` false leaves the resistors' dissipation and voltage out
// (powerHi stays infinite).
Constraints ConstraintsOf(const ModelSpec& m, const std::vector<Resistor>& r, const Limits& l, bool dissipation = true) {
  Constraints k;
  k.need = Needs(m, l, r);
  const double mostWatts = dissipation ? l.mostWatts : 0;
  // Each resistor dissipates most with the supply high, the load heavy and
  // the Zener voltages that open the widest gap across it; there its current
  // is affine in Uвх.ном, and I²·R ≤ P (and I·R within the limiting voltage)
  // bounds Uвх.ном. I²·R is not monotonic
  // in R itself (a resistor small beside rд dissipates most at its +tol end),
  // so every end of every resistor is tried.
  const int ends = mostWatts > 0 ? 1 << r.size() : 0;
  for (size_t i = 0; i < r.size() && ends > 0; ++i)
    for (int e = 0; e < ends; ++e) {
      Corner c;
      c.supplyHigh = true;
      c.loadHigh = true;
      c.resistorHigh[0] = e & 1;
      c.resistorHigh[1] = (e >> 1) & 1;
      c.zener[0] = VoltageVertex(m.elements[0], i == 1);
      if (IsTwo(m)) c.zener[1] = VoltageVertex(m.elements[1], false);
      const double R = i == 0 ? (c.resistorHigh[0] ? r[0].High() : r[0].Low())
                              : (c.resistorHigh[1] ? r[1].High() : r[1].Low());
      auto current = [&](double U) {
        const CornerPoint p = PointOf(m, r, c, U);
        return ResistorCurrent(p, SolveConducting(m, p), i);
      };
      const double a = current(0), b = current(1) - a;
      const double most = std::min(std::sqrt(mostWatts / R), l.mostVolts / R) * 1000;  // mA
      if (b > 0) k.powerHi = std::min(k.powerHi, (most - a) / b);
      else if (a > most) k.powerHi = 0;
    }
  for (size_t e = 0; e < m.elements.size(); ++e)
    for (bool least : {true, false}) {
      const Corner worst = WorstVertex(m, e, least);
      const double I0 = SolveConducting(m, PointOf(m, r, worst, 0)).I[e];
      const double I1 = SolveConducting(m, PointOf(m, r, worst, 1)).I[e];
      (least ? k.least : k.greatest)[e] = {I0, I1 - I0};
    }
  if (m.IsTube()) {
    // The dark tube's voltage is proportional to Uвх.ном; a hair above the
    // striking voltage.
    k.strikeLo = m.design.Uign / StrikeVoltageOf(m, r, 1) * (1 + 1e-12);
  }
  return k;
}

UinInterval IntervalOf(const ModelSpec& m, const Constraints& k) {
  double lo = k.strikeLo, hi = k.powerHi;
  for (size_t e = 0; e < m.elements.size(); ++e) {
    const Stabilizer& s = m.elements[e];
    const Affine &least = k.least[e], &greatest = k.greatest[e];
    const double Imin = s.Imin + k.need[e], Imax = s.Imax - k.need[e];
    if (!(Imax >= Imin)) return {};
    // Behind an ideal VD1 (rд → 0) VD2's current does not follow the supply:
    // it passes at every Uвх.ном or at none.
    auto flat = [](const Affine& f) { return !(std::fabs(f.b) > 1e-12 * std::fabs(f.a)); };
    if (flat(least)) {
      if (!(least.a >= Imin)) return {};
    } else if (least.b > 0) {
      lo = std::max(lo, (Imin - least.a) / least.b);
    } else {
      return {};
    }
    if (flat(greatest)) {
      if (!(greatest.a <= Imax)) return {};
    } else if (greatest.b > 0) {
      hi = std::min(hi, (Imax - greatest.a) / greatest.b);
    } else {
      return {};
    }
  }
  // lo is kept when nothing passes: the scan stops on it.
  return {lo <= hi && hi > 0, std::max(lo, 0.0), hi};
}

// The smallest margin at Uвх.ном, as a share of each window.
double MarginAt(const ModelSpec& m, const Constraints& k, double U) {
  double margin = kInf;
  for (size_t e = 0; e < m.elements.size(); ++e) {
    const Stabilizer& s = m.elements[e];
    const double w = s.Imax - s.Imin;
    margin = std::min({margin, (k.least[e].at(U) - s.Imin) / w, (s.Imax - k.greatest[e].at(U)) / w});
  }
  return margin;
}

// The Uвх.ном of the largest smallest margin in [lo, hi]: the margin is the
// least of affine functions, so it is concave.
double BestMarginUin(const ModelSpec& m, const Constraints& k, double lo, double hi) {
  for (int i = 0; i < 100 && hi - lo > 1e-9 * hi; ++i) {
    const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
    if (MarginAt(m, k, a) < MarginAt(m, k, b))
      lo = a;
    else
      hi = b;
  }
  return 0.5 * (lo + hi);
}

// Voltages an engineer would set, the preferred first: the coarsest figure
// strictly inside the band (three significant digits, else one more digit at
// a time down to a millionth of Uвх.ном, past which no supply is set; rounded
// up towards the band's inside when `up`), its neighbour inward, and the same
// at the next finer step. The band's ends are found in closed form and may be
// off by rounding, so an end itself is never offered; the caller keeps the
// first that the exact solution passes. A band too narrow for any of them
// holds no design one could build.
std::vector<double> Settable(double U, double lo, double hi, bool up) {
  std::vector<double> out;
  // A band from zero (a line whose current flows with no supply): the
  // smallest figure in it.
  if (!(U > 0)) U = 1e-6 * hi;
  if (U > 0) {
    int levels = 0;
    for (double step = std::pow(10.0, std::floor(std::log10(U)) - 2); step >= 1e-6 * U && levels < 2; step /= 10) {
      double v = (up ? std::ceil(U / step - 1e-9) : std::round(U / step)) * step;
      if (up && v <= lo) v += step;
      bool found = false;
      for (double x : {v, up ? v + step : v})
        if (x > lo && x < hi) out.push_back(x), found = true;
      levels += found;
    }
  }
  return out;
}

std::vector<Resistor> Set(const ModelSpec& m, const SynthesisRequest& req, double r1, double r2) {
  std::vector<Resistor> r{{std::string(m.design.resistorNames[0]), r1, req.tolPct}};
  if (IsTwo(m)) r.push_back({std::string(m.design.resistorNames[1]), r2, req.tolPct});
  return r;
}

// The highest Uвх.ном worth looking at: the given one, or the ceiling asked
// for within the largest the calculation accepts.
double Cap(const ModelSpec& m, const SynthesisRequest& req) {
  return req.givenUin ? *req.givenUin : std::min(m.UinLimit, UinCeilingOf(m, req));
}

bool Passes(const SynthesisRequest& req, const UinInterval& b, double cap) {
  if (!b.exists) return false;
  return req.givenUin ? b.lo <= *req.givenUin && *req.givenUin <= b.hi : b.lo <= cap;
}

// The most each resistor dissipates and carries across it: with the supply
// high, the load heavy, the Zener voltages that open the widest gap across it,
// each resistor at either end of its tolerance (see ConstraintsOf).
struct Stress {
  double watts = 0, volts = 0;
};
std::vector<Stress> StressOf(const ModelSpec& m, const std::vector<Resistor>& r, double U) {
  std::vector<Stress> out(r.size());
  for (int e = 0; e < (1 << r.size()); ++e) {
    Corner c;
    c.supplyHigh = c.loadHigh = true;
    c.resistorHigh[0] = e & 1;
    c.resistorHigh[1] = (e >> 1) & 1;
    for (size_t i = 0; i < r.size(); ++i) {
      c.zener[0] = VoltageVertex(m.elements[0], i == 1);
      if (IsTwo(m)) c.zener[1] = VoltageVertex(m.elements[1], false);
      const CornerPoint p = PointOf(m, r, c, U);
      const OperatingPoint op = Solve(m, p);
      const double across = ResistorVoltage(p, op, i);
      out[i].watts = std::max(out[i].watts, ResistorWatts(across, p.R[i]));
      out[i].volts = std::max(out[i].volts, std::fabs(across));
    }
  }
  return out;
}

// The exact solution at the worst vertices: every element in its window with
// the margin it must keep, the tube striking, every resistor within the
// largest rating over the derating and its limiting voltage.
bool HoldsAt(const ModelSpec& m, const std::vector<Resistor>& r, double U, const Limits& l) {
  const std::array<double, 2> need = Needs(m, l, r);
  for (size_t e = 0; e < m.elements.size(); ++e) {
    if (Solve(m, PointOf(m, r, WorstVertex(m, e, true), U)).I[e] < m.elements[e].Imin + need[e]) return false;
    if (Solve(m, PointOf(m, r, WorstVertex(m, e, false), U)).I[e] > m.elements[e].Imax - need[e]) return false;
  }
  if (m.IsTube() && !(StrikeVoltageOf(m, r, U) > m.design.Uign)) return false;
  for (const Stress& x : StressOf(m, r, U))
    if (x.watts > l.mostWatts || x.volts > l.mostVolts) return false;
  return true;
}

// The Uвх.ном to build a passing set at, by the objective; none when the
// exact solution passes none of the settable voltages in its band.
std::optional<double> UinFor(const ModelSpec& m, const SynthesisRequest& req, const Limits& l,
                             const std::vector<Resistor>& r, const Constraints& k, const UinInterval& b) {
  if (req.givenUin) {
    if (HoldsAt(m, r, *req.givenUin, l)) return *req.givenUin;
    return std::nullopt;
  }
  const double hi = std::min(b.hi, Cap(m, req));
  std::vector<double> tries = Settable(b.lo, b.lo, hi, true);
  // The largest margin tries its own voltages first; a band too narrow for
  // them at its middle may still hold a voltage at its lower end.
  if (req.objective == Objective::MaxMargin) {
    std::vector<double> best = Settable(BestMarginUin(m, k, b.lo, hi), b.lo, hi, false);
    best.insert(best.end(), tries.begin(), tries.end());
    tries = std::move(best);
  }
  for (double U : tries)
    if (HoldsAt(m, r, U, l)) return U;
  return std::nullopt;
}

// The extremes of the two Zener voltages with each in its window.
struct CascadeVoltages {
  double V1min, V1max, V2min, V2max;
};
CascadeVoltages CascadeVoltagesOf(const ModelSpec& m) {
  const Stabilizer &z1 = m.elements[0], &z2 = m.elements[1];
  auto extreme = [](const Stabilizer& s, double I, bool highest) {
    const int v = VoltageVertex(s, highest);
    return s.VoltageAt(I, (v & 1) ? s.Tmax : s.Tmin, (v & 2) ? s.aMax : s.aMin);
  };
  return {extreme(z1, z1.Imin, false), extreme(z1, z1.Imax, true), extreme(z2, z2.Imin, false),
          extreme(z2, z2.Imax, true)};
}

// Rг2 can only pass where the second cascade's current can sit in VD2's
// window with both Zener voltages anywhere in their windows.
std::vector<double> SecondCandidates(const ModelSpec& m, const SynthesisRequest& req) {
  const Stabilizer& z2 = m.elements[1];
  const CascadeVoltages v = CascadeVoltagesOf(m);
  const double t = req.tolPct / 100;
  const double hi = (v.V1max - v.V2min) * 1000 / ((z2.Imin + m.design.IlMax) * (1 + t));
  const double lo = (v.V1min - v.V2max) * 1000 / ((z2.Imax + m.design.IlMin) * (1 - t));
  if (!(hi > 0)) return {};
  return SeriesValues(req.series, lo, hi);
}

// The largest smallest margin (share of its window) VD2 can have behind this
// Rг2, whatever Rг1 and Uвх.ном: its least current is at most what VD1's
// highest voltage drives through Rг2 at +tol, its greatest at least what
// VD1's lowest drives at −tol.
double SecondMarginBound(const ModelSpec& m, const SynthesisRequest& req, double r2) {
  const Stabilizer& z2 = m.elements[1];
  const CascadeVoltages v = CascadeVoltagesOf(m);
  const double t = req.tolPct / 100;
  const double least = (v.V1max - v.V2min) * 1000 / (r2 * (1 + t)) - m.design.IlMax;
  const double greatest = (v.V1min - v.V2max) * 1000 / (r2 * (1 - t)) - m.design.IlMin;
  return std::min(least - z2.Imin, z2.Imax - greatest) / (z2.Imax - z2.Imin);
}

enum class Next { Go, NextSecond, Stop };

// The first index in [lo, hi) where a monotonic predicate (false, then true)
// holds, or hi; searched outwards from `hint` (the answer for a neighbouring
// Rг2, which moves little), then by bisection.
template <class Pred>
size_t FirstTrue(size_t lo, size_t hi, size_t hint, Pred pred) {
  if (lo >= hi) return hi;
  hint = std::clamp(hint, lo, hi - 1);
  size_t f = lo, t = hi;  // pred(f − 1) is false (or f is lo), pred(t) is true (or t is hi)
  if (pred(hint)) {
    t = hint;
    for (size_t step = 1; t > lo; step *= 2) {
      const size_t at = t >= lo + step ? t - step : lo;
      if (!pred(at)) {
        f = at + 1;
        break;
      }
      t = at;
    }
  } else {
    f = hint + 1;
    for (size_t step = 1; f < hi; step *= 2) {
      const size_t at = std::min(hi - 1, f + step - 1);
      if (pred(at)) {
        t = at;
        break;
      }
      f = at + 1;
    }
  }
  while (f < t) {
    const size_t mid = f + (t - f) / 2;
    if (pred(mid)) t = mid;
    else f = mid + 1;
  }
  return t;
}

// Visits every set of standard values whose band passes, in ascending Rг1
// for each Rг2, until `visit` says stop. Beyond a Rг1 whose least Uвх.ном is
// above the cap nothing passes: the least currents fall as Rг1 grows.
//
// For the largest margin, the Rг2 whose bound on VD2's margin is highest go
// first, and `row(Rг2)` may skip the rest once they cannot beat the best.
template <class Visit, class Row>
void Scan(const ModelSpec& m, const SynthesisRequest& req, const Limits& l, Visit visit, Row row) {
  static thread_local std::vector<double> none{0};
  std::vector<double> seconds = IsTwo(m) ? SecondCandidates(m, req) : none;
  if (IsTwo(m) && req.objective == Objective::MaxMargin)
    std::stable_sort(seconds.begin(), seconds.end(), [&](double a, double b) {
      return SecondMarginBound(m, req, a) > SecondMarginBound(m, req, b);
    });
  const std::vector<double> firsts = SeriesValues(req.series, kLowestOhms, kHighestOhms);
  const double cap = Cap(m, req);
  size_t endHint = firsts.size() / 2, beginHint = 0;
  for (double r2 : seconds) {
    if (!row(r2)) continue;
    std::vector<Resistor> r = Set(m, req, firsts[0], r2);
    // The currents alone (no dissipation), for the searches along Rг1.
    auto currents = [&](size_t i) {
      r[0].ohms = firsts[i];
      return ConstraintsOf(m, r, l, false);
    };
    // The first Rг1 whose least Uвх.ном is above the cap.
    const size_t end = FirstTrue(0, firsts.size(), endHint, [&](size_t i) { return IntervalOf(m, currents(i)).lo > cap; });
    endHint = end;
    if (end == 0) continue;
    size_t begin = 0;
    if (IsTwo(m)) {
      // Along Rг1 the window's currents alone turn a set from failing to
      // passing at most once: for one cascade the difference of the band's
      // ends is affine in Rг, and the second cascade only adds a load that
      // barely moves with Rг1. The dissipation, which cuts the other end, is
      // left out here. One resistor (the tube's strike and window may leave a
      // middle interval) is simply walked.
      auto currentsPass = [&](size_t i) { return Passes(req, IntervalOf(m, currents(i)), cap); };
      // The most generous Rг1 first: most Rг2 of a refused request end here.
      if (!currentsPass(end - 1)) continue;
      begin = FirstTrue(0, end - 1, beginHint, currentsPass);
      beginHint = begin;
    }
    // Where the windows pass and the dissipation does not, its shortfall (the
    // least Uвх.ном the windows need above the most Rг1 may take) falls, then
    // rises with Rг1 (a current near the windows' times a growing Rг1 against
    // the root of it): once it rises between two neighbours, no larger Rг1
    // passes.
    double shortfall = kInf;
    for (size_t i = begin; i < end; ++i) {
      r[0].ohms = firsts[i];
      const Constraints k = ConstraintsOf(m, r, l);
      const UinInterval b = IntervalOf(m, k);
      if (!Passes(req, b, cap)) {
        Constraints windows = k;
        windows.powerHi = kInf;
        const UinInterval w = IntervalOf(m, windows);
        if (!IsTwo(m) || !Passes(req, w, cap)) {
          shortfall = kInf;
          continue;
        }
        const double now = w.lo - k.powerHi;
        if (now > 0 && now > shortfall) break;
        shortfall = now;
        continue;
      }
      shortfall = kInf;
      const Next n = visit(r, k, b);
      if (n == Next::Stop) return;
      if (n == Next::NextSecond) break;
    }
  }
}

std::vector<double> Thinned(std::vector<double> v, size_t most) {
  if (v.size() <= most) return v;
  std::vector<double> out;
  for (size_t i = 0; i < most; ++i) out.push_back(v[i * (v.size() - 1) / (most - 1)]);
  return out;
}

void DescribeRegion(const ModelSpec& m, const SynthesisRequest& req, const Limits& l, Synthesis& s, double c1,
                    double c2) {
  const double cap = Cap(m, req);
  if (!IsTwo(m)) {
    auto band = [&](double r1) { return IntervalOf(m, ConstraintsOf(m, Set(m, req, r1, 0), l)); };
    for (double r1 : SeriesValues(req.series, c1 / 4, c1 * 4)) s.bands.push_back({r1, band(r1)});
    if (s.bands.empty()) return;
    // Whether the band runs on past the values plotted: the neighbour beyond
    // each end of the plotted range passes too.
    const std::vector<double> all = SeriesValues(req.series, kLowestOhms, kHighestOhms);
    const auto first = std::lower_bound(all.begin(), all.end(), s.bands.front().ohms);
    const auto last = std::upper_bound(all.begin(), all.end(), s.bands.back().ohms);
    s.bandsContinueLow = first != all.begin() && band(*(first - 1)).exists;
    s.bandsContinueHigh = last != all.end() && band(*last).exists;
    return;
  }
  s.mapR1 = Thinned(SeriesValues(req.series, c1 / 3, c1 * 3), 40);
  s.mapR2 = Thinned(SeriesValues(req.series, c2 / 3, c2 * 3), 40);
  for (double r1 : s.mapR1)
    for (double r2 : s.mapR2)
      s.map.push_back({r1, r2, Passes(req, IntervalOf(m, ConstraintsOf(m, Set(m, req, r1, r2), l)), cap)});
}

// The limit found by bisection between a value that fails (`bad`) and one
// that passes (`good`), to the precision the answer is worded with: within
// `tol` of the limit (a share of it when `relative`); none when even `good`
// fails. Each step runs a whole scan, so no step is spent beyond that.
template <class Apply>
std::optional<double> Relax(const ModelSpec& m, const SynthesisRequest& req, double bad, double good, double tol,
                            bool relative, Apply apply) {
  auto feasible = [&](double x) {
    ModelSpec t = m;
    SynthesisRequest q = req;
    apply(t, q, x);
    return AnyFeasible(t, q);
  };
  if (!feasible(good)) return std::nullopt;
  for (int i = 0; i < 60 && std::fabs(good - bad) > (relative ? tol * std::fabs(good) : tol); ++i) {
    const double mid = relative && bad > 0 ? std::sqrt(bad * good) : 0.5 * (bad + good);
    (feasible(mid) ? good : bad) = mid;
  }
  return good;
}

// The resistor that dissipates most in the design the relaxed limit admits.
std::string HottestResistor(const ModelSpec& m, const SynthesisRequest& req) {
  const Synthesis s = Synthesize(m, req, false);
  std::string name = std::string(m.design.resistorNames[0]);
  double most = -1;
  for (const ChosenResistor& r : s.resistors)
    if (r.watts > most) most = r.watts, name = r.resistor.name;
  return name;
}

// Whether anything passes is the objective's no matter: the limits are
// found with one search order, so that both objectives name the same. A
// limit that frees a design only above the ceiling on Uвх.ном is named with
// the Uвх.ном it then needs (two limits at once, the ceiling the second).
std::vector<Binding> BindingLimits(const ModelSpec& m, SynthesisRequest req) {
  req.objective = Objective::MinUin;
  std::vector<Binding> out;
  SynthesisRequest lifted = req;
  const bool ceilingBinds = !req.givenUin && req.uinCeiling && *req.uinCeiling < m.UinLimit;
  if (ceilingBinds) lifted.uinCeiling = m.UinLimit;
  // Relaxes one limit within the ceiling, else above it; `name` fills the
  // rest of the answer from the value found.
  auto relax = [&](double bad, double good, double tol, bool relative, auto apply, auto name) {
    std::optional<double> x = Relax(m, req, bad, good, tol, relative, apply);
    std::optional<double> uin;
    if (!x && ceilingBinds) {
      x = Relax(m, lifted, bad, good, tol, relative, apply);
      if (x) {
        ModelSpec t = m;
        SynthesisRequest q = lifted;
        apply(t, q, *x);
        uin = Synthesize(t, q, false).UinNom;
      }
    }
    if (!x) return;
    Binding b = name(*x);
    b.uinToo = uin;
    out.push_back(b);
  };
  const bool two = IsTwo(m);
  for (size_t e = 0; e < m.elements.size(); ++e) {
    const double now = m.elements[e].Imax;
    // A wider window widens the knee's uncertainty too (ModelUncertainty):
    // far beyond, nothing holds again, so the nearest window that frees a
    // design is looked for first.
    double wider = now * 2;
    auto imax = [e](ModelSpec& t, SynthesisRequest&, double v) { t.elements[e].Imax = v; };
    for (double k : {2.0, 5.0, 20.0, 100.0}) {
      ModelSpec t = m;
      SynthesisRequest q = req;
      imax(t, q, now * k);
      wider = now * k;
      if (AnyFeasible(t, q) || (ceilingBinds && AnyFeasible(t, lifted))) break;
    }
    relax(now, wider, 2e-5, true, [e](ModelSpec& t, SynthesisRequest&, double v) { t.elements[e].Imax = v; },
          [&](double x) {
            return Binding{Limit::CurrentMax, two ? (e == 0 ? "Iст1.макс" : "Iст2.макс") : "Iст.макс",
                           m.elements[e].name, now, x, 0, 0, "мА", std::nullopt};
          });
  }
  if (m.design.dRise > 0)
    relax(m.design.dRise, 0, 1e-5, false, [](ModelSpec& t, SynthesisRequest&, double v) { t.design.dRise = v; },
          [&](double x) { return Binding{Limit::SupplyRise, "δпов", "", m.design.dRise * 100, x * 100, 0, 0, "%", std::nullopt}; });
  if (!m.IsTube()) {
    auto narrow = [&m](ModelSpec& t, SynthesisRequest&, double share) {
      for (size_t e = 0; e < t.elements.size(); ++e) {
        Stabilizer& z = t.elements[e];
        const Stabilizer& o = m.elements[e];
        z.Tmin = o.Tnom - share * (o.Tnom - o.Tmin);
        z.Tmax = o.Tnom + share * (o.Tmax - o.Tnom);
      }
    };
    relax(1, 0, 1e-4, false, narrow, [&](double x) {
      ModelSpec t = m;
      SynthesisRequest q = req;
      narrow(t, q, x);
      return Binding{Limit::Temperature, "T", m.elements[0].name, 1, x, t.elements[0].Tmin, t.elements[0].Tmax, "°C", std::nullopt};
    });
  }
  // The resistors: a smaller derating, else a rating beyond the largest
  // standard one (the derating kept), named with the resistor that needs it.
  if (req.derating > kMinDerating)
    relax(req.derating, kMinDerating, 1e-3, false, [](ModelSpec&, SynthesisRequest& q, double v) { q.derating = v; },
          [&](double x) { return Binding{Limit::Derating, "запас по мощности", "", req.derating, x, 0, 0, "", std::nullopt}; });
  auto rating = [](ModelSpec&, SynthesisRequest& q, double v) { q.largestRating = v; };
  relax(req.largestRating, req.largestRating * 1e4, 1e-3, true, rating, [&](double x) {
    SynthesisRequest q = req;
    q.largestRating = x;
    if (!AnyFeasible(m, q)) q.uinCeiling = lifted.uinCeiling;
    return Binding{Limit::Rating, "P", HottestResistor(m, q), req.largestRating, x, 0, 0, "Вт", std::nullopt};
  });
  // The ceiling on Uвх.ном alone, up to the largest the calculation accepts.
  if (ceilingBinds) {
    const double now = *req.uinCeiling;
    if (auto x = Relax(m, req, now, m.UinLimit, 1e-4, true,
                       [](ModelSpec&, SynthesisRequest& q, double v) { q.uinCeiling = v; }))
      out.push_back({Limit::UinCeiling, "Uвх.ном", "", now, *x, 0, 0, "В", std::nullopt});
  }
  // The margin asked for beyond the model's uncertainty.
  if (req.marginShare > 0)
    relax(req.marginShare, 0, 1e-4, false, [](ModelSpec&, SynthesisRequest& q, double v) { q.marginShare = v; },
          [&](double x) { return Binding{Limit::Margin, "запас", "", req.marginShare * 100, x * 100, 0, 0, "%", std::nullopt}; });
  std::stable_sort(out.begin(), out.end(), [](const Binding& a, const Binding& b) { return a.Move() < b.Move(); });
  return out;
}

}  // namespace

double Binding::Move() const {
  double move = 0;
  switch (kind) {
    case Limit::Temperature: move = 1 - needed; break;
    case Limit::SupplyRise:
    case Limit::Derating:
    case Limit::Margin: move = now > 0 ? (now - needed) / now : 0; break;
    case Limit::CurrentMax:
    case Limit::Rating:
    case Limit::UinCeiling: move = now > 0 ? needed / now - 1 : 0; break;
  }
  // A second limit moved as well counts beside the first.
  return uinToo ? 1 + move : move;
}

double UinCeilingOf(const ModelSpec& m, const SynthesisRequest& req) {
  if (req.uinCeiling) return *req.uinCeiling;
  if (req.objective != Objective::MaxMargin || req.givenUin) return m.UinLimit;
  SynthesisRequest lowest = req;
  lowest.objective = Objective::MinUin;
  lowest.uinCeiling = m.UinLimit;
  const Synthesis s = Synthesize(m, lowest, false);
  return s.resistors.empty() ? m.UinLimit : std::min(m.UinLimit, kCeilingOverLowest * s.UinNom);
}

std::vector<double> RequiredMargins(const ModelSpec& m, const SynthesisRequest& req, const std::vector<Resistor>& r) {
  const std::array<double, 2> need = Needs(m, LimitsOf(m, req), r);
  return {need.begin(), need.begin() + static_cast<std::ptrdiff_t>(m.elements.size())};
}

// The windows alone (no margin kept, no uncertainty) and the dissipation:
// the model's own band, against which the tests hold it.
UinInterval PassingUin(const ModelSpec& m, const std::vector<Resistor>& r, double derating) {
  Limits l;
  l.mostWatts = kPowerRatings.back() / derating;
  return IntervalOf(m, ConstraintsOf(m, r, l));
}

UinInterval PassingUin(const ModelSpec& m, const std::vector<Resistor>& r, const SynthesisRequest& req) {
  return IntervalOf(m, ConstraintsOf(m, r, LimitsOf(m, req)));
}

bool AnyFeasible(const ModelSpec& m, const SynthesisRequest& asked) {
  // Under the default ceiling of the largest margin a design holds just
  // when one holds at all: the ceiling is above the lowest.
  SynthesisRequest req = asked;
  if (!req.givenUin && !req.uinCeiling) req.objective = Objective::MinUin;
  const Limits l = LimitsOf(m, req);
  bool found = false;
  Scan(
      m, req, l,
      [&](const std::vector<Resistor>& r, const Constraints& k, const UinInterval& b) {
        if (!UinFor(m, req, l, r, k, b)) return Next::Go;
        found = true;
        return Next::Stop;
      },
      [](double) { return true; });
  return found;
}

Synthesis Synthesize(const ModelSpec& m, const SynthesisRequest& asked, bool describe) {
  SynthesisRequest req = asked;
  if (!req.givenUin) req.uinCeiling = UinCeilingOf(m, asked);
  const Limits l = LimitsOf(m, req);
  Synthesis s;
  s.uinCeiling = req.uinCeiling;
  std::vector<Resistor> best;
  double bestScore = -kInf, bestUin = 0;
  // The best the margin can be in a band: a set that cannot beat the best so
  // far is not worth the exact check.
  auto mayBeat = [&](const Constraints& k, const UinInterval& b) {
    if (req.objective != Objective::MaxMargin) return true;
    const double most = req.givenUin ? MarginAt(m, k, *req.givenUin)
                                     : MarginAt(m, k, BestMarginUin(m, k, b.lo, std::min(b.hi, Cap(m, req))));
    return most > bestScore;
  };
  Scan(m, req, l, [&](const std::vector<Resistor>& r, const Constraints& k, const UinInterval& b) {
    if (!mayBeat(k, b)) return Next::Go;
    const std::optional<double> U = UinFor(m, req, l, r, k, b);
    if (!U) return Next::Go;
    Next next = Next::Go;
    double score = 0;
    if (req.givenUin && req.objective == Objective::MinUin) {
      CornerPoint p;
      p.Uin = *U;
      p.Il = m.design.IlMax;
      for (size_t i = 0; i < r.size(); ++i) p.R[i] = r[i].ohms;
      for (size_t i = 0; i < m.elements.size(); ++i) p.T[i] = m.elements[i].Tnom;
      score = -SolveConducting(m, p).Iin;
    } else if (req.objective == Objective::MinUin) {
      score = -*U;
      next = Next::NextSecond;  // a larger Rг1 needs a higher Uвх.ном
    } else {
      score = MarginAt(m, k, *U);
    }
    if (score > bestScore) bestScore = score, best = r, bestUin = *U;
    return next;
  }, [&](double r2) {
    return !IsTwo(m) || req.objective != Objective::MaxMargin || SecondMarginBound(m, req, r2) > bestScore;
  });

  const double c1 = best.empty() ? m.design.exactR[0] : best[0].ohms;
  const double c2 = best.size() > 1 ? best[1].ohms : (IsTwo(m) ? m.design.exactR[1] : 0);
  if (describe) DescribeRegion(m, req, l, s, c1, c2);
  if (best.empty()) {
    if (describe) s.binding = BindingLimits(m, asked);
    return s;
  }
  s.UinNom = bestUin;
  const Constraints k = ConstraintsOf(m, best, l);
  s.band = IntervalOf(m, k);
  s.requiredMargins = {k.need.begin(), k.need.begin() + static_cast<std::ptrdiff_t>(m.elements.size())};
  s.worst = WorstCaseOf(m, best, bestUin);
  s.feasible = s.worst.pass();
  s.smallestMargin = s.worst.smallestMargin();
  const std::vector<Stress> stress = StressOf(m, best, bestUin);
  for (size_t i = 0; i < best.size(); ++i) {
    const PartDissipation& d = s.worst.resistors[i];
    s.resistors.push_back({best[i], d.watts, stress[i].volts, ResistorRating(d.watts, stress[i].volts, req.derating),
                           CornerText(m, best, d.corner)});
    if (!s.resistors.back().rating) s.feasible = false;
  }
  for (const ElementExtremes& e : s.worst.elements)
    s.elements.push_back({e, CornerText(m, best, e.minCorner), CornerText(m, best, e.maxCorner)});
  return s;
}

}  // namespace velmora::design
