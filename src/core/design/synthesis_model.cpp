// The circuit the synthesis works on (see synthesis_model.h).
#include "design/synthesis_model.h"

#include "calc/circuits.h"
#include "calc/design.h"
#include "numbers/messages.h"

namespace velmora::design {
namespace {

// Where the calculation gives no design, the fields still give the element
// voltage (Uн.ном) and everything the model needs but a supply and a
// resistor. The synthesis chooses those; the model only wants a point to
// start its plots from: twice the element voltage, and the resistor that
// carries the middle of the window and the heaviest load there.
template <class Input, class Result>
SolvedDesign StartingDesign(CalculationKind kind, const Input& in, float Uout, float Imiddle) {
  Solved<Result> s;
  s.Uout = Uout;
  s.Uin = 2 * Uout;
  const float ohms = (s.Uin - Uout) * 1000 / (Imiddle + in.IlMax);
  if constexpr (requires { s.exact.Rg; }) s.exact.Rg = ohms;
  return CircuitDesign<Input, Result>{kind, in, Result{}, s};
}

std::optional<SolvedDesign> StartingDesignOf(CalculationKind kind, const TOneCascadeInput& in) {
  return StartingDesign<TOneCascadeInput, TOneCascadeResult>(kind, in, in.Unom, 0.5f * (in.IzMin + in.IzMax));
}
std::optional<SolvedDesign> StartingDesignOf(CalculationKind kind, const TTubeInput& in) {
  return StartingDesign<TTubeInput, TTubeResult>(kind, in, in.Unom, 0.5f * (in.IzMin + in.IzMax));
}
// VD1's voltage of two cascades is the calculation's choice; without it
// there is no first cascade to synthesize.
std::optional<SolvedDesign> StartingDesignOf(CalculationKind, const TTwoCascadeInput&) { return std::nullopt; }

// The physical preconditions: an element with a voltage and a window, a
// supply that stays above zero (and, given, above the element), and a load
// range the right way round.
std::string PhysicalProblem(const ModelSpec& m, CalculationKind kind) {
  for (const Stabilizer& s : m.elements) {
    if (!(s.U > 0)) return "Напряжение стабилизации " + s.name + " должно быть больше нуля.";
    if (!(s.Imax > s.Imin)) return "Окно тока " + s.name + " пусто: Iст.макс должен быть больше Iст.мин.";
  }
  if (!(m.design.dDrop < 1)) return "При δпон от 100 % Uвх.мин не положительно: источника нет.";
  if (!(m.design.IlMax >= m.design.IlMin)) return "Iн.макс меньше Iн.мин.";
  if (!LoadVoltageGiven(kind) && !(m.design.UinMin() > m.elements.back().U))
    return "Uвх.мин не выше напряжения на нагрузке: через Rг ток не потечёт.";
  return {};
}

}  // namespace

SynthesisInput SynthesisInputOf(CalculationKind kind, const FieldReader& fieldText, std::string_view sep) {
  SynthesisInput out;
  if (kind == CalculationKind::None) return out;
  const Outcome<FieldValues> checked = RunInputChecks(CheckPlanOf(kind), fieldText, sep);
  if (!checked.ok()) {
    out.fieldFailure = checked.failure;
    return out;
  }
  const Outcome<SolvedDesign> d = DesignOnScreen(kind, fieldText, sep);
  std::optional<SolvedDesign> design = d.result;
  if (!d.ok()) {
    out.calculationFailure = d.failure;
    if (LoadVoltageGiven(kind))
      design = VisitCircuit(CircuitOf(kind), [&](const auto& descriptor) {
        return StartingDesignOf(kind, InputFrom(descriptor, *checked.result));
      });
    if (!design) {
      out.problem = LoadVoltageGiven(kind)
                        ? "Напряжение стабилизации VD1 выбирает расчёт, а он отказал; подберите VD1 из справочника "
                          "(«Подобрать стабилитрон»)."
                        : "Напряжение стабилизации при заданном Uвх.ном находит расчёт, а он отказал: подбирать не "
                          "для чего.";
      return out;
    }
  }
  ModelSpec m = ModelOf(*design);
  out.problem = PhysicalProblem(m, kind);
  if (out.problem.empty()) out.model = std::move(m);
  return out;
}

std::string SynthesisRefusalText(const SynthesisInput& in) {
  if (!in.fieldFailure.empty()) return MessageText(in.fieldFailure);
  if (in.model) return {};
  std::string t = in.problem;
  if (!in.calculationFailure.empty()) t = MessageText(in.calculationFailure) + "\n" + t;
  return t;
}

std::string CalculationNoteText(const SynthesisInput& in) {
  if (in.calculationFailure.empty()) return {};
  return "Расчёт отказал: «" + MessageText(in.calculationFailure) +
         "». Подбор проверяет проект по физической модели во всех углах и от этого отказа не зависит.";
}

}  // namespace velmora::design
