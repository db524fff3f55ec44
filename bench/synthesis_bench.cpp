// One synthesis over E192 ±1 % for each example design: the standard
// resistor(s) and Uвх.ном chosen, each objective.
#include <benchmark/benchmark.h>

#include <map>

#include "calc/examples.h"
#include "design/synthesis.h"
#include "example_texts.h"

namespace {

using namespace velmora;
using namespace velmora::design;

ModelSpec ExampleModel(CalculationKind kind, const std::vector<ExampleField>& fields) {
  return *ModelOfFields(kind, test::ExampleReader(fields), ",");
}

void Run(benchmark::State& state, CalculationKind kind, const std::vector<ExampleField>& fields) {
  const ModelSpec m = ExampleModel(kind, fields);
  SynthesisRequest req;
  req.series = Series::E192;
  req.tolPct = 1;
  req.objective = state.range(0) ? Objective::MaxMargin : Objective::MinUin;
  bool feasible = false;
  for (auto _ : state) {
    const Synthesis s = Synthesize(m, req);
    feasible = s.feasible;
    benchmark::DoNotOptimize(s.UinNom);
  }
  state.SetLabel(feasible ? "feasible" : "infeasible");
}

void OneCascade(benchmark::State& s) { Run(s, CalculationKind::OneCascadeUout, OneCascadeExample()); }
void TwoCascade(benchmark::State& s) { Run(s, CalculationKind::TwoCascadeUout, TwoCascadeExample()); }
void Tube(benchmark::State& s) { Run(s, CalculationKind::TubeUout, TubeExample()); }

BENCHMARK(OneCascade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoCascade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Tube)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
