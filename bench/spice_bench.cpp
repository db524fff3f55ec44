// The whole sweep set of one design through ngspice, start-up included:
// netlist, run, strict parse and verdict, as the simulation window does;
// and the reading of a run that floods its output with 50 MB of solver notes.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "calc/examples.h"
#include "spice/verdict.h"
#include "example_texts.h"
#include "spice_harness.h"

namespace {

using namespace velmora;
using namespace velmora::spice;

Design ExampleDesign(CalculationKind kind, const std::vector<ExampleField>& ex) {
  return *DesignFromFields(kind, test::ExampleReader(ex), ",");
}

void SweepSet(benchmark::State& state, CalculationKind kind, const std::vector<ExampleField>& (*data)()) {
  const Design d = ExampleDesign(kind, data());
  for (auto _ : state) {
    const test::NgspiceRun run = test::RunNgspice(WriteNetlist(d));
    const Outcome<SimulationData> parsed = ParseSpiceOutput(d, run.out);
    if (!parsed) {
      state.SkipWithError(parsed.detail.c_str());
      break;
    }
    benchmark::DoNotOptimize(Evaluate(d, *parsed));
  }
}

// The two-cascade example's results buried in 50 MB of solver notes, read
// in the 64 KB chunks a pipe delivers, as the window reads them: what is
// kept, the progress count and the strict parse. Linear in the notes.
void FloodedOutput(benchmark::State& state) {
  const Design d = ExampleDesign(CalculationKind::TwoCascadeUout, TwoCascadeExample());
  const test::NgspiceRun run = test::RunNgspice(WriteNetlist(d));
  const std::string note = "Trying gmin =   1.0000E-03 Note: One successful gmin step\n";
  const std::size_t total = 50u << 20;
  std::string flood;
  flood.reserve(total + run.out.size());
  std::size_t notesPerLine = total / note.size() / std::max<std::size_t>(1, std::count(run.out.begin(), run.out.end(), '\n'));
  for (std::size_t p = 0; p < run.out.size();) {
    const std::size_t e = std::min(run.out.find('\n', p), run.out.size() - 1);
    for (std::size_t k = 0; k < notesPerLine; ++k) flood += note;
    flood.append(run.out, p, e + 1 - p);
    p = e + 1;
  }
  constexpr std::size_t kChunk = 64 * 1024;
  for (auto _ : state) {
    OutputCollector c;
    for (std::size_t p = 0; p < flood.size(); p += kChunk) c.Add(std::string_view(flood).substr(p, kChunk));
    c.Finish();
    const Outcome<SimulationData> parsed = ParseSpiceOutput(d, c.lines());
    if (!parsed) {
      state.SkipWithError(parsed.detail.c_str());
      break;
    }
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(flood.size()));
  state.counters["MB"] = static_cast<double>(flood.size()) / (1 << 20);
}
BENCHMARK(FloodedOutput)->Unit(benchmark::kMillisecond)->UseRealTime();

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
