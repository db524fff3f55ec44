// The parts ranked for the data on screen (see synthesis_parts.h).
#include "parts/synthesis_parts.h"

#include <algorithm>
#include <cmath>

#include "design/texts.h"

namespace velmora::design {
namespace {

bool Near(float partVolts, double volts) { return std::fabs(partVolts - volts) <= kPartVoltageShare * volts; }

// A part with a voltage and a window; a figure it lacks (rд, a
// coefficient) stays as the fields hold it, as applying it leaves them.
bool Usable(const parts::Part& p, bool tube) {
  if (!p.uNom || !p.izMin || !p.izMax || !(*p.izMax > *p.izMin)) return false;
  return p.kind == (tube ? parts::PartKind::Tube : parts::PartKind::Zener);
}

// The element as the fields hold it once the part is applied (parts/apply.h).
void Install(ModelSpec& m, size_t e, const parts::Part& p, bool setsVoltage) {
  Stabilizer& s = m.elements[e];
  // The tube's ΔUн as the fields hold it, from its line over the old window.
  const double dU = s.rd * (s.Imax - s.Imin) / 1000;
  if (setsVoltage) s.U = *p.uNom;
  s.Imin = *p.izMin;
  s.Imax = *p.izMax;
  s.Iref = 0.5 * (s.Imin + s.Imax);
  if (m.design.circuit == Circuit::Tube) {
    s.rd = (p.deltaU ? *p.deltaU : dU) * 1000 / (s.Imax - s.Imin);
    if (p.uStrike) m.design.Uign = *p.uStrike;
    return;
  }
  if (p.rd) s.rd = *p.rd;
  // The fields want aст.мин ≤ 0 ≤ aст.макс: a range on one side of zero is
  // widened to it.
  if (p.tcMin) s.aMin = std::min(*p.tcMin, 0.0f);
  if (p.tcMax) s.aMax = std::max(*p.tcMax, 0.0f);
}

std::vector<const parts::Part*> Candidates(const std::vector<parts::Part>& library, double volts, bool tube) {
  std::vector<const parts::Part*> out;
  for (const parts::Part& p : library)
    if (Usable(p, tube) && Near(*p.uNom, volts)) out.push_back(&p);
  return out;
}

// Larger is better: the margin, the lowest Uвх.ном, or with Uвх.ном given
// the best efficiency (the least input current).
double Score(const Synthesis& s, const SynthesisRequest& req) {
  if (req.objective == Objective::MaxMargin) return s.smallestMargin;
  return req.givenUin ? s.worst.efficiencyNom : -s.UinNom;
}

}  // namespace

PartRanking RankParts(CalculationKind kind, const ModelSpec& m, const SynthesisRequest& req,
                      const std::vector<parts::Part>& library, size_t most) {
  PartRanking ranking;
  const bool tube = m.design.circuit == Circuit::Tube, two = m.design.circuit == Circuit::TwoCascade;
  const size_t out = m.elements.size() - 1;
  const std::vector<parts::Element> elements = parts::ElementsOf(m.design.circuit);
  const std::vector<const parts::Part*> outputs = Candidates(library, m.elements[out].U, tube);
  const std::vector<const parts::Part*> firsts =
      two ? Candidates(library, m.elements[0].U, false) : std::vector<const parts::Part*>{nullptr};
  std::vector<RankedDesign> all;
  for (const parts::Part* p : outputs)
    for (const parts::Part* first : firsts) {
      RankedDesign d;
      d.model = m;
      // The given Uн.ном is the output element's; VD1's voltage is always the
      // calculation's Uст1.опт.
      Install(d.model, out, *p, LoadVoltageGiven(kind));
      d.parts.push_back({elements[out], *p});
      if (first) {
        Install(d.model, 0, *first, false);
        d.parts.push_back({elements[0], *first});
      }
      d.synthesis = Synthesize(d.model, req, false);
      d.score = Score(d.synthesis, req);
      ++ranking.considered;
      all.push_back(std::move(d));
    }
  std::stable_sort(all.begin(), all.end(), [](const RankedDesign& a, const RankedDesign& b) {
    if (a.synthesis.feasible != b.synthesis.feasible) return a.synthesis.feasible;
    return a.synthesis.feasible && a.score > b.score;
  });
  if (all.size() > most) all.resize(most);
  ranking.best = std::move(all);
  return ranking;
}

TextTable RankingTable(const ModelSpec& m, const PartRanking& ranking, std::string_view sep) {
  TextTable t;
  t.title = "Элементы из справочника";
  const bool two = m.design.circuit == Circuit::TwoCascade;
  t.header = {two ? "VD2" : m.elements.back().name, "Uст, В"};
  if (two) t.header.insert(t.header.end(), {"VD1", "Uст1, В"});
  t.header.insert(t.header.end(), {"Проект", "Наименьший запас", "КПД", "Итог"});
  for (const RankedDesign& d : ranking.best) {
    TextRow row;
    for (const PartChoice& c : d.parts) {
      row.cells.push_back(c.part.name);
      row.cells.push_back(Number(*c.part.uNom, 2, sep));
    }
    const Synthesis& s = d.synthesis;
    if (s.resistors.empty()) {
      row.cells.insert(row.cells.end(), {"—", "—", "—", "не годен ни с каким набором резисторов"});
      row.pass = false;
    } else {
      std::string design = "Uвх.ном = " + VoltsInside(s.UinNom, s.band.lo, s.band.hi, sep) + " В";
      for (const ChosenResistor& r : s.resistors) design += ", " + r.resistor.name + " = " + Ohms(r.resistor.ohms, sep);
      row.cells.push_back(design);
      row.cells.push_back(Number(100 * s.smallestMargin, 1, sep) + " %");
      row.cells.push_back(Number(s.worst.efficiencyNom, 1, sep) + " %");
      row.cells.push_back(s.feasible ? "годен во всех углах" : "не годен");
      row.pass = s.feasible;
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

std::string RankingHeadline(const PartRanking& ranking) {
  size_t holding = 0;
  for (const RankedDesign& d : ranking.best) holding += d.synthesis.feasible;
  if (ranking.considered == 0)
    return "В справочнике нет элемента с полными данными и напряжением в пределах ±" +
           std::to_string(int(std::lround(kPartVoltageShare * 100))) + " % от заданного.";
  std::string t = "Проверено вариантов: " + std::to_string(ranking.considered) + ". ";
  if (holding == 0) return t + "Ни с одним из них проект не годен во всех углах.";
  return t + "Лучшие, с которыми проект годен во всех углах, — вверху; двойной щелчок или «Применить» переносит "
             "элемент в исходные данные.";
}

}  // namespace velmora::design
