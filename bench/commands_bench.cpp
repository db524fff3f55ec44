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

namespace {

using Texts = std::map<int, std::string>;

Texts FromExample(const std::vector<velmora::ExampleField>& data, const Texts& patch = {}) {
  Texts texts;
  for (const velmora::ExampleField& f : data) texts[velmora::FieldNumber(f.field)] = velmora::ExampleFieldText(f.value, ",");
  for (const auto& [field, text] : patch) texts[field] = text;
  return texts;
}

void RunCommand(benchmark::State& state, const velmora::CalculationCommand& command, const Texts& texts) {
  const auto fieldText = [&texts](int field) {
    const auto it = texts.find(field);
    return it == texts.end() ? std::string("0") : it->second;
  };
  if (!velmora::RunCalculationCommand(command, fieldText, ",").ok()) {
    state.SkipWithError("the example does not pass the checks");
    return;
  }
  for (auto _ : state) {
    auto result = velmora::RunCalculationCommand(command, fieldText, ",");
    benchmark::DoNotOptimize(result);
  }
}

// Worked examples: the shipped data sets, and for the input-voltage-given
// problems an input voltage the circuit can work from.
void OneCascadeUout(benchmark::State& s) {
  RunCommand(s, velmora::OneCascadeUoutCommand(), FromExample(velmora::OneCascadeExample()));
}
void OneCascadeUin(benchmark::State& s) {
  RunCommand(s, velmora::OneCascadeUinCommand(), FromExample(velmora::OneCascadeExample(), {{1, "26"}}));
}
void TwoCascadeUout(benchmark::State& s) {
  RunCommand(s, velmora::TwoCascadeUoutCommand(), FromExample(velmora::TwoCascadeExample()));
}
void TwoCascadeUin(benchmark::State& s) {
  RunCommand(s, velmora::TwoCascadeUinCommand(), FromExample(velmora::TwoCascadeExample()));
}
void TubeUout(benchmark::State& s) { RunCommand(s, velmora::TubeUoutCommand(), FromExample(velmora::TubeExample())); }
void TubeUin(benchmark::State& s) {
  RunCommand(s, velmora::TubeUinCommand(), FromExample(velmora::TubeExample(), {{1, "1000"}}));
}

BENCHMARK(OneCascadeUout);
BENCHMARK(OneCascadeUin);
BENCHMARK(TwoCascadeUout);
BENCHMARK(TwoCascadeUin);
BENCHMARK(TubeUout);
BENCHMARK(TubeUin);

}  // namespace

BENCHMARK_MAIN();
