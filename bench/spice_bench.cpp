// The whole sweep set of one design through ngspice, start-up included:
// netlist, run, strict parse and verdict, as the simulation window does.
#include <benchmark/benchmark.h>

#include "calc/examples.h"
#include "spice/verdict.h"
#include "spice_harness.h"

namespace {

using namespace velmora;
using namespace velmora::spice;

Design ExampleDesign(CalculationKind kind, const std::vector<ExampleField>& ex) {
  return *DesignFromFields(
      kind,
      [&](int f) {
        for (const ExampleField& e : ex)
          if (FieldNumber(e.field) == f) return ExampleFieldText(e.value, ",");
        return std::string("0");
      },
      ",");
}

void SweepSet(benchmark::State& state, CalculationKind kind, const std::vector<ExampleField>& (*data)()) {
  const Design d = ExampleDesign(kind, data());
  for (auto _ : state) {
    const test::NgspiceRun run = test::RunNgspice(WriteNetlist(d));
    const ParsedOutput parsed = ParseSpiceOutput(d, run.out);
    if (!parsed.data) {
      state.SkipWithError(parsed.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(Evaluate(d, *parsed.data));
  }
}

BENCHMARK_CAPTURE(SweepSet, OneCascade, CalculationKind::OneCascadeUout, &OneCascadeExample)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(SweepSet, TwoCascade, CalculationKind::TwoCascadeUout, &TwoCascadeExample)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(SweepSet, Tube, CalculationKind::TubeUout, &TubeExample)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
