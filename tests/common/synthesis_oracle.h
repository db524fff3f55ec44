// What the synthesis is checked against: the exact piecewise solution of
// the model at the worst vertices, over every value of the series, with no
// closed-form band and no shortcut along the series. Each element keeps the
// margin the request asks of it (RequiredMargins) from each end of its
// window; Uвх.ном stays under the ceiling.
#pragma once

#include <cmath>
#include <vector>

#include "spice/corner_simulation.h"
#include "design/synthesis.h"

namespace velmora::test {

// The least currents at Uвх.ном in their windows with their margins (and the
// tube striking).
inline bool LeastReach(const design::ModelSpec& m, const std::vector<double>& need,
                       const std::vector<design::Resistor>& r, double U) {
  using namespace design;
  for (size_t e = 0; e < m.elements.size(); ++e)
    if (Solve(m, PointOf(m, r, WorstVertex(m, e, true), U)).I[e] < m.elements[e].Imin + need[e]) return false;
  if (m.design.circuit == Circuit::Tube) {
    const double Ut = m.elements[0].U;
    if (!(U * (1 - m.design.dDrop) * Ut / (Ut + r[0].High() * m.design.IlMax * 1e-3) > m.design.Uign)) return false;
  }
  return true;
}

// The greatest currents within the windows with their margins, and every
// resistor within the largest standard rating over the derating and within
// its limiting voltage at every vertex.
inline bool GreatestWithin(const design::ModelSpec& m, const design::SynthesisRequest& req,
                           const std::vector<double>& need, const std::vector<design::Resistor>& r, double U) {
  using namespace design;
  for (size_t e = 0; e < m.elements.size(); ++e)
    if (Solve(m, PointOf(m, r, WorstVertex(m, e, false), U)).I[e] > m.elements[e].Imax - need[e]) return false;
  for (const PartDissipation& d : WorstCaseOf(m, r, U).resistors)
    if (d.watts * req.derating > kPowerRatings.back()) return false;
  for (const Corner& c : AllCorners(m)) {
    const CornerPoint p = PointOf(m, r, c, U);
    const OperatingPoint op = Solve(m, p);
    const double across[2] = {p.Uin - op.V[0], op.V[0] - op.V[1]};
    for (size_t i = 0; i < r.size(); ++i)
      if (std::fabs(across[i]) > kLimitingVolts.back()) return false;
  }
  return true;
}

// Every element in its window (with its margin) at every vertex and every
// resistor within the largest rating over the derating.
inline bool HoldsEverywhere(const design::ModelSpec& m, const design::SynthesisRequest& req,
                            const std::vector<design::Resistor>& r, double U) {
  const std::vector<double> need = design::RequiredMargins(m, req, r);
  return LeastReach(m, need, r, U) && design::WorstCaseOf(m, r, U).pass() && GreatestWithin(m, req, need, r, U);
}

// Whether a set of the series' values passes at some Uвх.ном up to the
// cap, or at the given one. The least currents rise with Uвх.ном, so the
// lowest Uвх.ном at which they reach their windows is the best chance for
// the greatest ones and the dissipation.
inline bool SetPasses(const design::ModelSpec& m, const design::SynthesisRequest& req,
                      const std::vector<design::Resistor>& r, const std::vector<double>& need) {
  const double cap = req.givenUin ? *req.givenUin : std::min(m.UinLimit, design::UinCeilingOf(m, req));
  if (!LeastReach(m, need, r, cap)) return false;
  if (req.givenUin) return GreatestWithin(m, req, need, r, cap);
  double lo = 0, hi = cap;
  for (int i = 0; i < 60; ++i) (LeastReach(m, need, r, 0.5 * (lo + hi)) ? hi : lo) = 0.5 * (lo + hi);
  return GreatestWithin(m, req, need, r, hi);
}
inline bool SetPasses(const design::ModelSpec& m, const design::SynthesisRequest& req,
                      const std::vector<design::Resistor>& r) {
  return SetPasses(m, req, r, design::RequiredMargins(m, req, r));
}

// The margins of every set from two evaluations of the model's uncertainty:
// it goes inversely as each resistor at its lowest (ModelUncertainty), so
// one resistor of 1 Ω with the other open gives its coefficients.
struct MarginLaw {
  std::vector<std::vector<double>> perOhm;  // [resistor][element], mA·Ω
  double share;
  std::vector<double> windows;
  MarginLaw(const design::ModelSpec& m, const design::SynthesisRequest& req, size_t resistors) : share(req.marginShare) {
    for (size_t i = 0; i < resistors; ++i) {
      std::vector<design::Resistor> unit(resistors, design::Resistor{"", 1e300, 0});
      unit[i].ohms = 1;
      perOhm.push_back(req.uncertaintyFloor ? design::ModelUncertainty(m, unit)
                                            : std::vector<double>(m.elements.size(), 0.0));
    }
    for (const design::Stabilizer& z : m.elements) windows.push_back(z.Imax - z.Imin);
  }
  std::vector<double> operator()(const std::vector<design::Resistor>& r) const {
    std::vector<double> need(windows.size());
    for (size_t e = 0; e < need.size(); ++e) {
      double u = 0;
      for (size_t i = 0; i < r.size(); ++i) u += perOhm[i][e] / r[i].Low();
      need[e] = std::max(share * windows[e], u);
    }
    return need;
  }
};

// Any set of the series' values (0,01 Ω … 10 GΩ) that passes.
inline bool SomeValuePasses(const design::ModelSpec& m, const design::SynthesisRequest& req) {
  using namespace design;
  const std::vector<double> values = SeriesValues(req.series, kLowestOhms, kHighestOhms);
  const std::vector<double> seconds = m.design.circuit == Circuit::TwoCascade ? values : std::vector<double>{0};
  const MarginLaw need(m, req, seconds.size() > 1 ? 2 : 1);
  for (double r2 : seconds)
    for (double r1 : values) {
      std::vector<Resistor> r = {{"R1", r1, req.tolPct}};
      if (r2 > 0) r.push_back({"R2", r2, req.tolPct});
      if (SetPasses(m, req, r, need(r))) return true;
    }
  return false;
}

}  // namespace velmora::test
