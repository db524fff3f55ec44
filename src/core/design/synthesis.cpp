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
#include <cmath>
#include <limits>

namespace velmora::design {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

bool IsTwo(const ModelSpec& m) { return m.design.circuit == Circuit::TwoCascade; }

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
  std::vector<Affine> least, greatest;
  double strikeLo = 0;  // V
  double powerHi = kInf;  // V: above it a resistor dissipates more than the largest rating carries
};

// The most a resistor may dissipate: the largest standard rating over the
// derating.
double MostWatts(const SynthesisRequest& req) { return kPowerRatings.back() / req.derating; }

Constraints ConstraintsOf(const ModelSpec& m, const std::vector<Resistor>& r, double mostWatts) {
  Constraints k;
  // Each resistor dissipates most with the supply high, the load heavy, the
  // resistors low and the Zener voltages that open the widest gap across it;
  // there its current is affine in Uвх.ном, and I²·R ≤ P bounds Uвх.ном.
  Corner c;
  c.supplyHigh = true;
  c.loadHigh = true;
  c.zener[0] = VoltageVertex(m.elements[0], false);
  for (size_t i = 0; i < r.size(); ++i) {
    if (i == 1) c.zener[0] = VoltageVertex(m.elements[0], true), c.zener[1] = VoltageVertex(m.elements[1], false);
    if (i == 0 && IsTwo(m)) c.zener[1] = VoltageVertex(m.elements[1], false);
    auto current = [&](double U) {
      const OperatingPoint op = SolveConducting(m, PointOf(m, r, c, U));
      return i == 0 ? op.Iin : (op.V[0] - op.V[1]) / r[1].Low() * 1000;
    };
    const double a = current(0), b = current(1) - a;
    const double most = std::sqrt(mostWatts / r[i].Low()) * 1000;  // mA
    if (b > 0) k.powerHi = std::min(k.powerHi, (most - a) / b);
    else if (a > most) k.powerHi = 0;
  }
  for (size_t e = 0; e < m.elements.size(); ++e)
    for (bool least : {true, false}) {
      const Corner worst = WorstVertex(m, e, least);
      const double I0 = SolveConducting(m, PointOf(m, r, worst, 0)).I[e];
      const double I1 = SolveConducting(m, PointOf(m, r, worst, 1)).I[e];
      (least ? k.least : k.greatest).push_back({I0, I1 - I0});
    }
  if (m.design.circuit == Circuit::Tube) {
    const double U = m.elements[0].U;
    // Uвх.мин·U/(U + Rг·Iн.макс) > Uвх.разр; a hair above the equality.
    k.strikeLo = m.design.Uign * (U + r[0].High() * m.design.IlMax * 1e-3) / (U * (1 - m.design.dDrop)) * (1 + 1e-12);
  }
  return k;
}

UinInterval IntervalOf(const ModelSpec& m, const Constraints& k) {
  double lo = k.strikeLo, hi = k.powerHi;
  for (size_t e = 0; e < m.elements.size(); ++e) {
    const Stabilizer& s = m.elements[e];
    if (!(k.least[e].b > 0) || !(k.greatest[e].b > 0)) return {};
    lo = std::max(lo, (s.Imin - k.least[e].a) / k.least[e].b);
    hi = std::min(hi, (s.Imax - k.greatest[e].a) / k.greatest[e].b);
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

// A voltage an engineer would set: three significant digits, inside the band.
double Settable(double U, double lo, double hi, bool up) {
  if (!(U > 0)) return U;
  const double step = std::pow(10.0, std::floor(std::log10(U)) - 2);
  const double v = (up ? std::ceil(U / step - 1e-9) : std::round(U / step)) * step;
  if (v >= lo && v <= hi) return v;
  // Too narrow a band for a round figure: a point just inside it.
  return std::min(hi, lo + 1e-6 * (hi - lo) + 1e-12 * lo);
}

std::vector<Resistor> Set(const ModelSpec& m, const SynthesisRequest& req, double r1, double r2) {
  std::vector<Resistor> r{{std::string(m.design.resistorNames[0]), r1, req.tolPct}};
  if (IsTwo(m)) r.push_back({std::string(m.design.resistorNames[1]), r2, req.tolPct});
  return r;
}

// The highest Uвх.ном worth looking at: the given one, or the largest the
// calculation accepts.
double Cap(const ModelSpec& m, const SynthesisRequest& req) { return req.givenUin ? *req.givenUin : m.UinLimit; }

bool Passes(const SynthesisRequest& req, const UinInterval& b, double cap) {
  if (!b.exists) return false;
  return req.givenUin ? b.lo <= *req.givenUin && *req.givenUin <= b.hi : b.lo <= cap;
}

// Rг2 can only pass where the second cascade's current can sit in VD2's
// window with both Zener voltages anywhere in their windows.
std::vector<double> SecondCandidates(const ModelSpec& m, const SynthesisRequest& req) {
  const Stabilizer &z1 = m.elements[0], &z2 = m.elements[1];
  auto extreme = [](const Stabilizer& s, double I, bool highest) {
    const int v = VoltageVertex(s, highest);
    return s.VoltageAt(I, (v & 1) ? s.Tmax : s.Tmin, (v & 2) ? s.aMax : s.aMin);
  };
  const double V1max = extreme(z1, z1.Imax, true), V1min = extreme(z1, z1.Imin, false);
  const double V2max = extreme(z2, z2.Imax, true), V2min = extreme(z2, z2.Imin, false);
  const double t = req.tolPct / 100;
  const double hi = (V1max - V2min) * 1000 / ((z2.Imin + m.design.IlMax) * (1 + t));
  const double lo = std::max(1.0, (V1min - V2max) * 1000 / ((z2.Imax + m.design.IlMin) * (1 - t)));
  if (!(hi > 0)) return {};
  return SeriesValues(req.series, lo, hi);
}

enum class Next { Go, NextSecond, Stop };

// Visits every set of standard values that can pass, in ascending Rг1 for
// each Rг2, until `visit` says stop. Beyond a Rг1 whose least Uвх.ном is
// above the cap nothing passes: the least currents fall as Rг1 grows.
template <class Visit>
void Scan(const ModelSpec& m, const SynthesisRequest& req, Visit visit) {
  static thread_local std::vector<double> none{0};
  const std::vector<double> seconds = IsTwo(m) ? SecondCandidates(m, req) : none;
  const std::vector<double> firsts = SeriesValues(req.series, 1, 1e8);
  const double cap = Cap(m, req);
  for (double r2 : seconds) {
    struct Eval {
      std::vector<Resistor> r;
      Constraints k;
      UinInterval b;
    };
    auto eval = [&](size_t i) {
      Eval e{Set(m, req, firsts[i], r2), {}, {}};
      e.k = ConstraintsOf(m, e.r, MostWatts(req));
      e.b = IntervalOf(m, e.k);
      return e;
    };
    // The first Rг1 whose least Uвх.ном is above the cap.
    size_t lo = 0, end = firsts.size();
    while (lo < end) {
      const size_t mid = (lo + end) / 2;
      if (eval(mid).b.lo > cap) end = mid;
      else lo = mid + 1;
    }
    if (end == 0) continue;
    // Along Rг1 the currents alone turn a set from failing to passing, or
    // from passing to failing, at most once: for one cascade the difference
    // of the band's ends is affine in Rг, and the second cascade only adds a
    // load that barely moves with Rг1. Find the first that passes them.
    auto currentsPass = [&](size_t i) {
      Eval e = eval(i);
      e.k.powerHi = kInf;
      return Passes(req, IntervalOf(m, e.k), cap);
    };
    size_t begin = 0;
    if (!currentsPass(0)) {
      if (!currentsPass(end - 1)) continue;
      size_t a = 0, z = end - 1;  // a fails, z passes
      while (z - a > 1) {
        const size_t mid = (a + z) / 2;
        (currentsPass(mid) ? z : a) = mid;
      }
      begin = z;
    }
    // The dissipation of Rг1 passes over an interval of Rг1 inside these.
    bool passed = false;
    for (size_t i = begin; i < end; ++i) {
      const Eval e = eval(i);
      if (!Passes(req, e.b, cap)) {
        if (passed) break;
        continue;
      }
      passed = true;
      const Next n = visit(e.r, e.k, e.b);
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

void DescribeRegion(const ModelSpec& m, const SynthesisRequest& req, Synthesis& s, double c1, double c2) {
  const double cap = Cap(m, req);
  if (!IsTwo(m)) {
    for (double r1 : SeriesValues(req.series, c1 / 4, c1 * 4))
      s.bands.push_back({r1, IntervalOf(m, ConstraintsOf(m, Set(m, req, r1, 0), MostWatts(req)))});
    return;
  }
  s.mapR1 = Thinned(SeriesValues(req.series, c1 / 3, c1 * 3), 40);
  s.mapR2 = Thinned(SeriesValues(req.series, c2 / 3, c2 * 3), 40);
  for (double r1 : s.mapR1)
    for (double r2 : s.mapR2)
      s.map.push_back({r1, r2, Passes(req, IntervalOf(m, ConstraintsOf(m, Set(m, req, r1, r2), MostWatts(req))), cap)});
}

// The limit found by bisection between a value that fails (`bad`) and one
// that passes (`good`); none when even `good` fails.
template <class Apply>
std::optional<double> Relax(const ModelSpec& m, const SynthesisRequest& req, double bad, double good, Apply apply) {
  auto feasible = [&](double x) {
    ModelSpec t = m;
    apply(t, x);
    return AnyFeasible(t, req);
  };
  if (!feasible(good)) return std::nullopt;
  for (int i = 0; i < 30; ++i) {
    const double mid = 0.5 * (bad + good);
    (feasible(mid) ? good : bad) = mid;
  }
  return good;
}

std::vector<Binding> BindingLimits(const ModelSpec& m, const SynthesisRequest& req) {
  std::vector<Binding> out;
  const bool two = IsTwo(m);
  for (size_t e = 0; e < m.elements.size(); ++e) {
    const double now = m.elements[e].Imax;
    if (auto x = Relax(m, req, now, now * 100, [e](ModelSpec& t, double v) { t.elements[e].Imax = v; }))
      out.push_back({two ? (e == 0 ? "Iст1.макс" : "Iст2.макс") : "Iст.макс", m.elements[e].name, now, *x, 0, 0, "мА"});
  }
  if (m.design.dRise > 0)
    if (auto x = Relax(m, req, m.design.dRise, 0, [](ModelSpec& t, double v) { t.design.dRise = v; }))
      out.push_back({"δпов", "", m.design.dRise * 100, *x * 100, 0, 0, "%"});
  if (m.design.circuit != Circuit::Tube) {
    auto narrow = [&m](ModelSpec& t, double share) {
      for (size_t e = 0; e < t.elements.size(); ++e) {
        Stabilizer& z = t.elements[e];
        const Stabilizer& o = m.elements[e];
        z.Tmin = o.Tnom - share * (o.Tnom - o.Tmin);
        z.Tmax = o.Tnom + share * (o.Tmax - o.Tnom);
      }
    };
    if (auto x = Relax(m, req, 1, 0, narrow)) {
      ModelSpec t = m;
      narrow(t, *x);
      out.push_back({"T", m.elements[0].name, 1, *x, t.elements[0].Tmin, t.elements[0].Tmax, "°C"});
    }
  }
  return out;
}

}  // namespace

std::vector<double> SeriesValues(Series s, double from, double to) {
  const std::span<const int> decade = SeriesDecade(s);
  const double unit = decade.front() == 10 ? 10.0 : 100.0;
  std::vector<double> v;
  for (int exp = 0; exp < 8; ++exp)
    for (int mant : decade) {
      const double x = std::round(mant * std::pow(10.0, exp) / unit * 1000.0) / 1000.0;
      if (x >= from && x <= to) v.push_back(x);
    }
  if (1e8 >= from && 1e8 <= to) v.push_back(1e8);
  return v;
}

UinInterval PassingUin(const ModelSpec& m, const std::vector<Resistor>& r, double derating) {
  return IntervalOf(m, ConstraintsOf(m, r, kPowerRatings.back() / derating));
}

bool AnyFeasible(const ModelSpec& m, const SynthesisRequest& req) {
  bool found = false;
  Scan(m, req, [&](const auto&, const auto&, const auto&) {
    found = true;
    return Next::Stop;
  });
  return found;
}

Synthesis Synthesize(const ModelSpec& m, const SynthesisRequest& req) {
  Synthesis s;
  const double cap = Cap(m, req);
  std::vector<Resistor> best;
  double bestScore = -kInf, bestUin = 0;
  Scan(m, req, [&](const std::vector<Resistor>& r, const Constraints& k, const UinInterval& b) {
    Next next = Next::Go;
    double U = 0, score = 0;
    if (req.givenUin) {
      U = *req.givenUin;
      if (req.objective == Objective::MaxMargin) {
        score = MarginAt(m, k, U);
      } else {
        CornerPoint p;
        p.Uin = U;
        p.Il = m.design.IlMax;
        for (size_t i = 0; i < r.size(); ++i) p.R[i] = r[i].ohms;
        for (size_t i = 0; i < m.elements.size(); ++i) p.T[i] = m.elements[i].Tnom;
        score = -SolveConducting(m, p).Iin;
      }
    } else if (req.objective == Objective::MinUin) {
      U = Settable(b.lo, b.lo, b.hi, true);
      score = -U;
      next = Next::NextSecond;  // a larger Rг1 needs a higher Uвх.ном
    } else {
      const double hi = std::min(b.hi, cap);
      U = Settable(BestMarginUin(m, k, b.lo, hi), b.lo, hi, false);
      score = MarginAt(m, k, U);
    }
    if (score > bestScore) bestScore = score, best = r, bestUin = U;
    return next;
  });

  const double c1 = best.empty() ? m.design.exactR[0] : best[0].ohms;
  const double c2 = best.size() > 1 ? best[1].ohms : (IsTwo(m) ? m.design.exactR[1] : 0);
  DescribeRegion(m, req, s, c1, c2);
  if (best.empty()) {
    s.binding = BindingLimits(m, req);
    return s;
  }
  s.UinNom = bestUin;
  s.worst = WorstCaseOf(m, best, bestUin);
  s.feasible = s.worst.pass();
  s.smallestMargin = s.worst.smallestMargin();
  for (size_t i = 0; i < best.size(); ++i) {
    const PartDissipation& d = s.worst.resistors[i];
    s.resistors.push_back({best[i], d.watts, PowerRating(d.watts, req.derating), CornerText(m, best, d.corner)});
    if (!s.resistors.back().rating) s.feasible = false;
  }
  for (const ElementExtremes& e : s.worst.elements)
    s.elements.push_back({e, CornerText(m, best, e.minCorner), CornerText(m, best, e.maxCorner)});
  return s;
}

}  // namespace velmora::design
