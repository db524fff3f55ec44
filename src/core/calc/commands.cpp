// Binds each calculation to its checks and to the labels of its results.
#include "calc/commands.h"

#include "calc/one_cascade.h"
#include "calc/tube.h"
#include "calc/two_cascade.h"
#include "numbers/numbers.h"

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

std::vector<ResultCell> TwoCascadeCells(const TTwoCascadeResult& r) {
  return {
      {"L1", r.U, 1, false},        {"L2", r.Rg1, 0, false},      {"L3", r.Rg2, 0, false},
      {"L4", r.PRg1Max, 2, true},   {"L5", r.PRg2Max, 2, true},   {"L6", r.UlMin, 2, false},
      {"L7", r.UlMax, 2, false},    {"L8", r.IinMax, 1, false},   {"L9", r.PsMax, 2, true},
      {"L10", r.EffMin, 1, false},  {"L11", r.EffNom, 1, false},  {"L12", r.Kst, 0, false},
      {"L23", r.Uz1Opt, 1, false},
  };
}

std::vector<ResultCell> TubeCells(const TTubeResult& r) {
  return {
      {"L1", r.U, 1, false},       {"L2", r.Rg, 0, false},      {"L4", r.PRgMax, 2, true},
      {"L6", r.rd, 0, false},      {"L8", r.IinMax, 1, false},  {"L9", r.PsMax, 2, true},
      {"L10", r.EffMin, 1, false}, {"L11", r.EffNom, 1, false}, {"L12", r.Kst, 0, false},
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

const CalculationCommand& TwoCascadeUoutCommand() {
  static const CalculationCommand c{'3', &TwoCascadeUoutChecks, [](const FieldValues& v) {
                                      return ToOutcome(CalculateTwoCascadeUout(TwoCascadeInputFrom(v)), &TwoCascadeCells);
                                    }};
  return c;
}

const CalculationCommand& TwoCascadeUinCommand() {
  static const CalculationCommand c{'4', &TwoCascadeUinChecks, [](const FieldValues& v) {
                                      return ToOutcome(CalculateTwoCascadeUin(TwoCascadeInputFrom(v)), &TwoCascadeCells);
                                    }};
  return c;
}

const CalculationCommand& TubeUoutCommand() {
  static const CalculationCommand c{'5', &TubeUoutChecks, [](const FieldValues& v) {
                                      return ToOutcome(CalculateTubeUout(TubeInputFrom(v)), &TubeCells);
                                    }};
  return c;
}

const CalculationCommand& TubeUinCommand() {
  static const CalculationCommand c{'6', &TubeUinChecks, [](const FieldValues& v) {
                                      return ToOutcome(CalculateTubeUin(TubeInputFrom(v)), &TubeCells);
                                    }};
  return c;
}

CommandResult RunCalculationCommand(const CalculationCommand& command,
                                    const std::function<std::string(int)>& fieldText, std::string_view sep) {
  const CheckOutcome checked = RunInputChecks(command.checks(), fieldText, sep);
  if (!checked.ok) return {checked.message, {}};
  const CommandOutcome outcome = command.compute(checked.values);
  if (!outcome.ok()) return {outcome.failure, {}};
  CommandResult result;
  for (const ResultCell& c : outcome.cells)
    result.labels.push_back(
        {c.label, c.power ? FormatPower(c.value, sep) : FormatFixed(c.value, c.decimals, sep)});
  return result;
}

std::vector<const CalculationCommand*> AllCalculationCommands() {
  return {&OneCascadeUoutCommand(), &OneCascadeUinCommand(), &TwoCascadeUoutCommand(),
          &TwoCascadeUinCommand(),  &TubeUoutCommand(),      &TubeUinCommand()};
}

}  // namespace velmora
