// The worst case of the design check (see worst_case.h). Voltages in V,
// currents in mA, resistances in Ω: the factor 1000 turns V/Ω into mA.
#include "design/worst_case.h"

#include <algorithm>
#include <cmath>

#include "calc/calculation_info.h"
#include "design/model.h"
#include "design/series.h"
#include "numbers/extended.h"

namespace velmora::design {
namespace {

// Where the element voltages and resistors sit for one evaluation.
struct HeldCorner {
  ext Uin = 0, Il = 0;
  ext R[2] = {1, 1};
  ext U[2] = {0, 0};
};

bool Cascaded(const Operating& op) { return InfoOf(op.circuit).Cascaded(); }

// Currents of the elements by the balance at the nodes, each element holding
// its voltage.
std::vector<ext> Currents(const Operating& op, const HeldCorner& c) {
  const NodeCurrents<ext> n = BalanceAt(Cascaded(op), c.Uin, c.U, c.R, c.Il);
  return {n.element, n.element + op.elements.size()};
}

ext Low(const Choice& c) { return ToleranceEnd(c.ohms, c.tolPct, false); }
ext High(const Choice& c) { return ToleranceEnd(c.ohms, c.tolPct, true); }

// The corner that gives element `e` its least (`least`) or greatest current.
HeldCorner WorstCorner(const Operating& op, const std::vector<Choice>& ch, size_t e, bool least, bool drift,
                   ext UinNom) {
  HeldCorner c;
  c.Uin = least ? (1 - ext(op.dDrop)) * UinNom : (1 + ext(op.dRise)) * UinNom;
  c.Il = least ? op.IlMax : op.IlMin;
  c.R[0] = least ? High(ch[0]) : Low(ch[0]);
  const Element& e0 = op.elements[0];
  if (!Cascaded(op)) {
    c.U[0] = !drift ? e0.U : least ? e0.Uhigh : e0.Ulow;
    return c;
  }
  const Element& e1 = op.elements[1];
  // VD1 gets less when Rг2 draws more; VD2 gets less when Rг2 brings less.
  const bool rg2Low = (e == 0) == least;
  c.R[1] = rg2Low ? Low(ch[1]) : High(ch[1]);
  const bool firstHigh = (e == 0) == least;  // a higher Uст1 starves VD1 and feeds VD2
  c.U[0] = !drift ? e0.U : firstHigh ? e0.Uhigh : e0.Ulow;
  c.U[1] = !drift ? e1.U : firstHigh ? e1.Ulow : e1.Uhigh;
  return c;
}


}  // namespace

std::vector<CurrentSpan> WorstCurrents(const Operating& op, const std::vector<Choice>& ch, bool drift,
                                       double UinNom) {
  std::vector<CurrentSpan> spans;
  for (size_t e = 0; e < op.elements.size(); ++e) {
    CurrentSpan s;
    s.min = double(Currents(op, WorstCorner(op, ch, e, true, drift, UinNom))[e]);
    s.max = double(Currents(op, WorstCorner(op, ch, e, false, drift, UinNom))[e]);
    s.allowedMin = op.elements[e].Imin;
    s.allowedMax = op.elements[e].Imax;
    spans.push_back(s);
  }
  return spans;
}

UinRange PassingUinRange(const Operating& op, const std::vector<Choice>& ch) {
  // Each extreme current is linear in Uвх.ном: solve the two balances for it.
  const Element& e0 = op.elements[0];
  ext drawnMost = op.IlMax, drawnLeast = op.IlMin;  // what leaves the first node besides the element
  if (Cascaded(op)) {
    const Element& e1 = op.elements[1];
    const ext I2max = BallastCurrent<ext>(e0.U, e1.U, Low(ch[1]));
    const ext I2min = BallastCurrent<ext>(e0.U, e1.U, High(ch[1]));
    // VD2 sees a constant input: it passes at every Uвх.ном or at none.
    if (I2min - op.IlMax < e1.Imin || I2max - op.IlMin > e1.Imax) return {};
    drawnMost = I2max;
    drawnLeast = I2min;
  }
  const ext fall = 1 - ext(op.dDrop);
  if (fall <= 0) return {};
  const ext lo = (e0.U + (ext(e0.Imin) + drawnMost) * High(ch[0]) * kThousandth) / fall;
  const ext hi = (e0.U + (ext(e0.Imax) + drawnLeast) * Low(ch[0]) * kThousandth) / (1 + ext(op.dRise));
  if (lo > hi) return {};
  return {true, double(lo), double(hi)};
}

Candidate CheckCandidate(const Operating& op, std::vector<Choice> choices, size_t index, double ohms) {
  choices[index].ohms = ohms;
  Candidate c;
  c.ohms = ohms;
  c.tolPct = choices[index].tolPct;
  c.spans = WorstCurrents(op, choices);
  c.pass = std::all_of(c.spans.begin(), c.spans.end(), [](const CurrentSpan& s) { return s.pass(); });
  c.range = PassingUinRange(op, choices);
  return c;
}

DesignCheck CheckDesign(const Operating& op, const std::vector<Choice>& ch, double derating) {
  DesignCheck d;
  d.nominal = WorstCurrents(op, ch, false);
  d.drift = WorstCurrents(op, ch, true);
  d.range = PassingUinRange(op, ch);

  // Resistors: the most voltage across the least resistance.
  const Element& e0 = op.elements[0];
  std::vector<ext> across = {ext(op.UinMax()) - e0.Ulow};
  if (Cascaded(op)) across.push_back(ext(e0.Uhigh) - op.elements[1].Ulow);
  for (size_t i = 0; i < ch.size() && i < across.size(); ++i) {
    ResistorDissipation r;
    r.name = op.resistorNames[i];
    r.ohms = ch[i].ohms;
    r.tolPct = ch[i].tolPct;
    r.watts = double(ResistorWatts(across[i], Low(ch[i])));
    r.rating = PowerRating(r.watts, derating);
    d.resistors.push_back(r);
  }

  // Elements: the greatest current at the voltage it then holds.
  for (size_t e = 0; e < op.elements.size(); ++e) {
    ElementDissipation best{op.elements[e].name, op.elements[e].U, 0, 0};
    for (bool drift : {false, true}) {
      const HeldCorner c = WorstCorner(op, ch, e, false, drift, op.UinNom);
      const ext I = std::max<ext>(0, Currents(op, c)[e]);
      const ext P = c.U[e] * I * kThousandth;
      if (P > best.watts) best = {op.elements[e].name, double(c.U[e]), double(I), double(P)};
    }
    d.elements.push_back(best);
  }

  if (InfoOf(op.circuit).IsTube())
    d.strike = TubeStrike{double(StrikeVoltage<ext>(op.UinMin(), e0.U, High(ch[0]), op.IlMax)), op.Uign};
  return d;
}

std::optional<double> SecondCascadeCurrent(const Operating& op, double rg2) {
  if (!Cascaded(op) || !(rg2 > 0)) return std::nullopt;
  return double(BallastCurrent<ext>(op.elements[0].U, op.elements[1].U, rg2));
}

RatedVerdict RatedPower::verdict() const {
  if (!rated) return RatedVerdict::Unknown;
  if (ext(watts) * derating <= *rated) return RatedVerdict::WithMargin;
  if (watts <= *rated) return RatedVerdict::NoMargin;
  return RatedVerdict::Exceeded;
}

std::optional<double> RatedPower::ratio() const {
  if (!rated || !(watts > 0)) return std::nullopt;
  return static_cast<double>(ext(*rated) / watts);
}

}  // namespace velmora::design
