// The design check by the physical model (see model_check.h).
#include "design/model_check.h"

#include <algorithm>

#include "design/synthesis.h"
#include "design/texts.h"

namespace velmora::design {
namespace {

// Pairs choices with the design's resistor names by position, so the first choice must be Rг (Rг1)
// and the second Rг2; the shorter list sets the length.
std::vector<Resistor> ResistorsOf(const ModelSpec& m, const std::vector<Choice>& choices) {
  std::vector<Resistor> r;
  for (size_t i = 0; i < choices.size() && i < m.design.resistorNames.size(); ++i)
    r.push_back({std::string(m.design.resistorNames[i]), choices[i].ohms, choices[i].tolPct});
  return r;
}

}  // namespace

// Judges only the element currents at the checked supply; `range` plays no part, and an empty list
// passes.
bool ModelCheck::pass() const {
  return std::all_of(elements.begin(), elements.end(), [](const ModelElementCheck& e) { return e.span.pass(); });
}

ModelCheck CheckByModel(const ModelSpec& m, const std::vector<Choice>& choices, double UinNom, double derating) {
  const std::vector<Resistor> r = ResistorsOf(m, choices);
  const WorstCase w = WorstCaseOf(m, r, UinNom);
  ModelCheck c;
  for (const ElementExtremes& e : w.elements) {
    ModelElementCheck x;
    x.span = {e.min, e.max, e.allowedMin, e.allowedMax};
    // The corner is worded with the same resistors the search used, so names and tolerances match
    // the currents.
    x.minCorner = CornerText(m, r, e.minCorner);
    x.maxCorner = CornerText(m, r, e.maxCorner);
    c.elements.push_back(std::move(x));
  }
  // The interval depends on the resistors and `derating`, not on `UinNom`; `derating` therefore
  // leaves the element verdicts above unchanged.
  const UinInterval u = PassingUin(m, r, derating);
  c.range = {u.exists, u.lo, u.hi};
  return c;
}

// Works on its own copy of the choices; `index` must lie within it. Only the ohms change: 300 and
// 200 Ω at ±5 % with index 1 and 220 become 300 and 220 Ω, still ±5 %.
ModelCandidate CheckModelCandidate(const ModelSpec& m, std::vector<Choice> choices, size_t index, double ohms,
                                   double derating) {
  ModelCandidate c;
  // Runs before the replacement below, because the calculation takes the original choices and the
  // new value separately.
  c.calculation = CheckCandidate(m.design, choices, index, ohms);
  choices[index].ohms = ohms;
  c.model = CheckByModel(m, choices, m.design.UinNom, derating);
  return c;
}

std::string ModelVerdictText(const ModelElementCheck& e, std::string_view sep) {
  return VerdictText(e.span, sep) + "; наименьший ток: " + e.minCorner + "; наибольший: " + e.maxCorner;
}

std::string CalculationLine(const std::string& figures) { return "по расчётной модели: " + figures; }

std::string PhysicalModelText(Circuit c) {
  std::string t =
      "Итог — по физической модели схемы: Uвх от Uвх.мин до Uвх.макс, ток нагрузки от Iн.мин до Iн.макс, каждый "
      "резистор на обеих границах допуска";
  // The tube's line has no temperature drift, so its text leaves temperature out.
  if (c == Circuit::Tube)
    t += ", лампа — по своей линии горения с наклоном ΔUн на окно тока";
  else
    t += ", температура от Tмин до Tмакс при любом aст от aст.мин до aст.макс у каждого стабилитрона, стабилитрон — "
         "с наклоном rд около середины окна тока";
  if (c == Circuit::TwoCascade) t += ", Rг2 питается от напряжения VD1";
  return t + "; показан наихудший угол. Строки «по расчётной модели» — цифры расчёта для сравнения с Uн.мин и "
             "Uн.макс главного окна.";
}

}  // namespace velmora::design
