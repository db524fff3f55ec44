// Binds each calculation to its checks and to the labels of its results.
#include "calc/commands.h"

#include "calc/one_cascade.h"

namespace velmora {
namespace {

template <class R>
CommandOutcome ToOutcome(const CalcOutcome<R>& o, std::vector<ResultCell> (*cells)(const R&)) {
  if (!o.result) return {o.failure, {}};
  return {{}, cells(*o.result)};
}

std::vector<ResultCell> OneCascadeCells(const TOneCascadeResult& r) {
  return {
      {"L1", r.U, 1, false},       {"L2", r.Rg, 0, false},      {"L4", r.PRgMax, 2, true},
      {"L6", r.UlMin, 2, false},   {"L7", r.UlMax, 2, false},   {"L8", r.IinMax, 1, false},
      {"L9", r.PsMax, 2, true},    {"L10", r.EffMin, 1, false}, {"L11", r.EffNom, 1, false},
      {"L12", r.Kst, 0, false},
  };
}

}  // namespace

const CalculationCommand& OneCascadeUoutCommand() {
  static const CalculationCommand c{'1', &OneCascadeUoutChecks, [](const FieldValues& v) {
                                      return ToOutcome(CalculateOneCascadeUout(OneCascadeInputFrom(v)), &OneCascadeCells);
                                    }};
  return c;
}

const CalculationCommand& OneCascadeUinCommand() {
  static const CalculationCommand c{'2', &OneCascadeUinChecks, [](const FieldValues& v) {
                                      return ToOutcome(CalculateOneCascadeUin(OneCascadeInputFrom(v)), &OneCascadeCells);
                                    }};
  return c;
}

std::vector<const CalculationCommand*> AllCalculationCommands() {
  return {&OneCascadeUoutCommand(), &OneCascadeUinCommand()};
}

}  // namespace velmora
