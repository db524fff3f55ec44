// One synthesis over E192 for each example design: the standard resistor(s)
// and Uвх.ном chosen, each objective; and random two-cascade requests at
// E192 ±5 %, most of which nothing passes, so that the search for the limit
// that binds is timed too. Every request is meant to take under 20 ms.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "calc/examples.h"
#include "design/synthesis.h"
#include "design/synthesis_model.h"
#include "parts/synthesis_parts.h"
#include "example_texts.h"

namespace {

using namespace velmora;
using namespace velmora::design;

ModelSpec ExampleModel(CalculationKind kind, const std::vector<ExampleField>& fields) {
  return *ModelOfFields(kind, test::ExampleReader(fields), ",");
}

// Times one synthesis of `m` over E192 at ±tolPct %, the objective chosen by
// the benchmark's argument (odd: largest margin); labels what it found.
void Time(benchmark::State& state, const ModelSpec& m, double tolPct, bool maxMargin) {
  SynthesisRequest req;
  req.series = Series::E192;
  req.tolPct = tolPct;
  req.objective = maxMargin ? Objective::MaxMargin : Objective::MinUin;
  bool feasible = false;
  for (auto _ : state) {
    const Synthesis s = Synthesize(m, req);
    feasible = s.feasible;
    benchmark::DoNotOptimize(s.UinNom);
    benchmark::DoNotOptimize(s.binding.data());
  }
  state.SetLabel(feasible ? "feasible" : "infeasible");
}

void Run(benchmark::State& state, CalculationKind kind, const std::vector<ExampleField>& fields) {
  Time(state, ExampleModel(kind, fields), 1, state.range(0) != 0);
}

void OneCascade(benchmark::State& s) { Run(s, CalculationKind::OneCascadeUout, OneCascadeExample()); }
void TwoCascade(benchmark::State& s) { Run(s, CalculationKind::TwoCascadeUout, TwoCascadeExample()); }
void Tube(benchmark::State& s) { Run(s, CalculationKind::TubeUout, TubeExample()); }

// A two-cascade request as a user might make it: VD1 above VD2, windows of
// tens of mA, a supply swing and temperatures of the usual spans.
ModelSpec RandomTwoCascade(unsigned seed) {
  std::mt19937 g(seed);
  auto u = [&g](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); };
  ModelSpec m;
  m.design.circuit = Circuit::TwoCascade;
  m.design.dDrop = u(0.01, 0.2);
  m.design.dRise = u(0.01, 0.2);
  m.design.IlMin = u(0, 10);
  m.design.IlMax = m.design.IlMin + u(0.5, 30);
  m.design.resistorNames = {"Rг1", "Rг2"};
  m.design.exactR = {1000, 1000};  // where the plot of a refusal is centred
  m.UinLimit = 2000;
  for (int k = 0; k < 2; ++k) {
    Stabilizer z;
    z.name = k ? "VD2" : "VD1";
    z.U = k ? u(3, 12) : u(14, 40);
    z.Imin = u(0.5, 5);
    z.Imax = z.Imin + u(10, 80);
    z.Iref = 0.5 * (z.Imin + z.Imax);
    z.rd = u(1, 30);
    z.Tmin = u(-60, 0), z.Tnom = u(15, 40), z.Tmax = u(50, 125);
    z.aMin = u(-0.1, 0), z.aMax = u(0, 0.1);
    m.elements.push_back(z);
  }
  return m;
}

void RandomTwoCascadeRequest(benchmark::State& state) {
  Time(state, RandomTwoCascade(unsigned(100 + state.range(0))), 5, state.range(0) % 2 != 0);
}

// The two-cascade example at E192 ±5 %: nothing passes.
void TwoCascadeInfeasible(benchmark::State& state) {
  Time(state, ExampleModel(CalculationKind::TwoCascadeUout, TwoCascadeExample()), 5, state.range(0) != 0);
}

// The example with a constant load, which the calculation refuses: the
// synthesis answers all the same.
void ConstantLoadRefusedByTheCalculation(benchmark::State& state) {
  const SynthesisInput in = SynthesisInputOf(
      CalculationKind::OneCascadeUout,
      test::FieldReader(test::ExampleTexts(OneCascadeExample(), ",", {{Field::IlMin, "10"}})), ",");
  Time(state, *in.model, 5, state.range(0) != 0);
}

// "Подобрать стабилитрон" over the shipped library for each example at
// E24 ±5 %: every part near the voltage (for two cascades every pair)
// synthesized; the whole ranking is one request of the window.
void RankShippedParts(benchmark::State& state) {
  static const std::vector<parts::Part> library = [] {
    std::ifstream in(VELMORA_SHIPPED_PARTS, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return parts::ParseParts(s.str()).parts;
  }();
  const CalculationKind kinds[] = {CalculationKind::OneCascadeUout, CalculationKind::TwoCascadeUout};
  const auto& data = state.range(0) == 0 ? OneCascadeExample() : TwoCascadeExample();
  const ModelSpec m = ExampleModel(kinds[state.range(0)], data);
  SynthesisRequest req;
  req.objective = state.range(1) ? Objective::MaxMargin : Objective::MinUin;
  size_t holding = 0;
  for (auto _ : state) {
    const PartRanking r = RankParts(kinds[state.range(0)], m, req, library);
    holding = r.best.empty() ? 0 : r.best.front().synthesis.feasible;
    benchmark::DoNotOptimize(r.best.data());
  }
  state.SetLabel(holding ? "first part holds" : "none holds");
}

BENCHMARK(OneCascade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoCascade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Tube)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoCascadeInfeasible)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RandomTwoCascadeRequest)->DenseRange(0, 23)->Unit(benchmark::kMillisecond);
BENCHMARK(ConstantLoadRefusedByTheCalculation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RankShippedParts)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
