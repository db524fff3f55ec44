// Binds each calculation to the labels of its results.
#include "calc/commands.h"

#include "calc/design.h"
#include "numbers/numbers.h"

namespace velmora {
namespace {

struct ResultCell {
  std::string_view label;
  float value;  // already rounded
  int decimals;
  bool power;  // shown by FormatPower
};

std::vector<ResultCell> Cells(const OneCascadeDesign& d) {
  const TOneCascadeResult& r = d.result;
  return {
      {"L1", r.U, 1, false},       {"L2", r.Rg, 0, false},      {"L4", r.PRgMax, 2, true},
      {"L6", r.UlMin, 2, false},   {"L7", r.UlMax, 2, false},   {"L8", r.IinMax, 1, false},
      {"L9", r.PsMax, 2, true},    {"L10", r.EffMin, 1, false}, {"L11", r.EffNom, 1, false},
      {"L12", r.Kst, 0, false},
  };
}

std::vector<ResultCell> Cells(const TwoCascadeDesign& d) {
  const TTwoCascadeResult& r = d.result;
  return {
      {"L1", r.U, 1, false},        {"L2", r.Rg1, 0, false},      {"L3", r.Rg2, 0, false},
      {"L4", r.PRg1Max, 2, true},   {"L5", r.PRg2Max, 2, true},   {"L6", r.UlMin, 2, false},
      {"L7", r.UlMax, 2, false},    {"L8", r.IinMax, 1, false},   {"L9", r.PsMax, 2, true},
      {"L10", r.EffMin, 1, false},  {"L11", r.EffNom, 1, false},  {"L12", r.Kst, 0, false},
      {"L23", r.Uz1Opt, 1, false},
  };
}

std::vector<ResultCell> Cells(const TubeDesign& d) {
  const TTubeResult& r = d.result;
  return {
      {"L1", r.U, 1, false},       {"L2", r.Rg, 0, false},      {"L4", r.PRgMax, 2, true},
      {"L6", r.rd, 0, false},      {"L8", r.IinMax, 1, false},  {"L9", r.PsMax, 2, true},
      {"L10", r.EffMin, 1, false}, {"L11", r.EffNom, 1, false}, {"L12", r.Kst, 0, false},
  };
}

}  // namespace

const CalculationCommand& OneCascadeUoutCommand() {
  static const CalculationCommand c{CalculationKind::OneCascadeUout};
  return c;
}
const CalculationCommand& OneCascadeUinCommand() {
  static const CalculationCommand c{CalculationKind::OneCascadeUin};
  return c;
}
const CalculationCommand& TwoCascadeUoutCommand() {
  static const CalculationCommand c{CalculationKind::TwoCascadeUout};
  return c;
}
const CalculationCommand& TwoCascadeUinCommand() {
  static const CalculationCommand c{CalculationKind::TwoCascadeUin};
  return c;
}
const CalculationCommand& TubeUoutCommand() {
  static const CalculationCommand c{CalculationKind::TubeUout};
  return c;
}
const CalculationCommand& TubeUinCommand() {
  static const CalculationCommand c{CalculationKind::TubeUin};
  return c;
}

const CheckPlan& CheckPlanOf(CalculationKind kind) {
  switch (kind) {
    case CalculationKind::OneCascadeUin: return OneCascadeUinChecks();
    case CalculationKind::TwoCascadeUout: return TwoCascadeUoutChecks();
    case CalculationKind::TwoCascadeUin: return TwoCascadeUinChecks();
    case CalculationKind::TubeUout: return TubeUoutChecks();
    case CalculationKind::TubeUin: return TubeUinChecks();
    default: return OneCascadeUoutChecks();
  }
}

Outcome<std::vector<LabelText>> RunCalculationCommand(const CalculationCommand& command,
                                                      const std::function<std::string(int)>& fieldText,
                                                      std::string_view sep) {
  using Shown = Outcome<std::vector<LabelText>>;
  const Outcome<Design> design = DesignOnScreen(command.kind, fieldText, sep);
  if (!design.ok()) return Shown::Fail(design.failure);
  std::vector<LabelText> labels;
  for (const ResultCell& c : std::visit([](const auto& d) { return Cells(d); }, *design.result))
    labels.push_back({c.label, c.power ? FormatPower(c.value, sep) : FormatFixed(c.value, c.decimals, sep)});
  return Shown::Ok(std::move(labels));
}

std::vector<const CalculationCommand*> AllCalculationCommands() {
  return {&OneCascadeUoutCommand(), &OneCascadeUinCommand(), &TwoCascadeUoutCommand(),
          &TwoCascadeUinCommand(),  &TubeUoutCommand(),      &TubeUinCommand()};
}

}  // namespace velmora
