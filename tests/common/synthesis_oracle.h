// What the synthesis is checked against: the exact piecewise solution of
// the model at the worst vertices, over every value of the series, with no
// closed-form band and no shortcut along the series.
#pragma once

#include <vector>

#include "design/synthesis.h"

namespace velmora::test {

// The least currents at Uвх.ном in their windows (and the tube striking).
inline bool LeastReach(const design::ModelSpec& m, const std::vector<design::Resistor>& r, double U) {
  using namespace design;
  for (size_t e = 0; e < m.elements.size(); ++e)
    if (Solve(m, PointOf(m, r, WorstVertex(m, e, true), U)).I[e] < m.elements[e].Imin) return false;
  if (m.design.circuit == Circuit::Tube) {
    const double Ut = m.elements[0].U;
    if (!(U * (1 - m.design.dDrop) * Ut / (Ut + r[0].High() * m.design.IlMax * 1e-3) > m.design.Uign)) return false;
  }
  return true;
}

// The greatest currents within the windows, and every resistor within the
// largest standard rating over the derating at every vertex.
inline bool GreatestWithin(const design::ModelSpec& m, const std::vector<design::Resistor>& r, double U,
                           double derating) {
  using namespace design;
  for (size_t e = 0; e < m.elements.size(); ++e)
    if (Solve(m, PointOf(m, r, WorstVertex(m, e, false), U)).I[e] > m.elements[e].Imax) return false;
  for (const PartDissipation& d : WorstCaseOf(m, r, U).resistors)
    if (d.watts * derating > kPowerRatings.back()) return false;
  return true;
}

// Every element in its window at every vertex and every resistor within
// the largest rating over the derating.
inline bool HoldsEverywhere(const design::ModelSpec& m, const std::vector<design::Resistor>& r, double U,
                            double derating = design::kDefaultDerating) {
  return LeastReach(m, r, U) && design::WorstCaseOf(m, r, U).pass() && GreatestWithin(m, r, U, derating);
}

// Whether a set of the series' values passes at some Uвх.ном up to the
// cap, or at the given one. The least currents rise with Uвх.ном, so the
// lowest Uвх.ном at which they reach their windows is the best chance for
// the greatest ones and the dissipation.
inline bool SetPasses(const design::ModelSpec& m, const design::SynthesisRequest& req,
                      const std::vector<design::Resistor>& r) {
  const double cap = req.givenUin ? *req.givenUin : m.UinLimit;
  if (!LeastReach(m, r, cap)) return false;
  if (req.givenUin) return GreatestWithin(m, r, cap, req.derating);
  double lo = 0, hi = cap;
  for (int i = 0; i < 60; ++i) (LeastReach(m, r, 0.5 * (lo + hi)) ? hi : lo) = 0.5 * (lo + hi);
  return GreatestWithin(m, r, hi, req.derating);
}

// Any set of the series' values (0,01 Ω … 10 GΩ) that passes.
inline bool SomeValuePasses(const design::ModelSpec& m, const design::SynthesisRequest& req) {
  using namespace design;
  const std::vector<double> values = SeriesValues(req.series, kLowestOhms, kHighestOhms);
  const std::vector<double> seconds = m.design.circuit == Circuit::TwoCascade ? values : std::vector<double>{0};
  for (double r2 : seconds)
    for (double r1 : values) {
      std::vector<Resistor> r = {{"R1", r1, req.tolPct}};
      if (r2 > 0) r.push_back({"R2", r2, req.tolPct});
      if (SetPasses(m, req, r)) return true;
    }
  return false;
}

}  // namespace velmora::test
