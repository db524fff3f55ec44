// Time of one calculation command as the window runs it: reading and checking
// the field texts, computing, rounding and formatting the result labels. Each
// command runs on its worked example, so every check passes and every label
// is written.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "calc/circuit.h"
#include "calc/commands.h"
#include "calc/examples.h"
#include "example_texts.h"

namespace {

using velmora::test::FieldTexts;

FieldTexts FromExample(const std::vector<velmora::ExampleField>& data, const FieldTexts& patch = {}) {
  return velmora::test::ExampleTexts(data, ",", patch);
}

void RunCommand(benchmark::State& state, velmora::CalculationKind kind, const FieldTexts& texts) {
  const auto fieldText = velmora::test::FieldReader(texts);
  if (!velmora::RunCalculationCommand(kind, fieldText, ",").ok()) {
    state.SkipWithError("the example does not pass the checks");
    return;
  }
  for (auto _ : state) {
    auto result = velmora::RunCalculationCommand(kind, fieldText, ",");
    benchmark::DoNotOptimize(result);
  }
}

// Worked examples: the shipped data sets, and for the input-voltage-given
// problems an input voltage the circuit can work from.
void OneCascadeUout(benchmark::State& s) {
  RunCommand(s, velmora::CalculationKind::OneCascadeUout, FromExample(velmora::OneCascadeExample()));
}
void OneCascadeUin(benchmark::State& s) {
  RunCommand(s, velmora::CalculationKind::OneCascadeUin,
             FromExample(velmora::OneCascadeExample(), {{velmora::Field::Unom, "26"}}));
}
void TwoCascadeUout(benchmark::State& s) {
  RunCommand(s, velmora::CalculationKind::TwoCascadeUout, FromExample(velmora::TwoCascadeExample()));
}
void TwoCascadeUin(benchmark::State& s) {
  RunCommand(s, velmora::CalculationKind::TwoCascadeUin, FromExample(velmora::TwoCascadeExample()));
}
void TubeUout(benchmark::State& s) {
  RunCommand(s, velmora::CalculationKind::TubeUout, FromExample(velmora::TubeExample()));
}
void TubeUin(benchmark::State& s) {
  RunCommand(s, velmora::CalculationKind::TubeUin,
             FromExample(velmora::TubeExample(), {{velmora::Field::Unom, "1000"}}));
}

BENCHMARK(OneCascadeUout);
BENCHMARK(OneCascadeUin);
BENCHMARK(TwoCascadeUout);
BENCHMARK(TwoCascadeUin);
BENCHMARK(TubeUout);
BENCHMARK(TubeUin);

}  // namespace

BENCHMARK_MAIN();
