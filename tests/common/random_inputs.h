// Random valid-looking input data of each circuit, for the tests that
// check a property on many designs (the simulations, the synthesis proof).
// The spans are those a user types; whether the calculation accepts them is
// for the caller to ask.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>

#include "calc/circuits.h"

namespace velmora::test {

struct Dice {
  std::mt19937 gen;
  double operator()(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
};

inline TOneCascadeInput RandomOneCascadeInput(Dice& r, Given given) {
  TOneCascadeInput in{};
  in.Unom = float(given == Given::LoadVoltage ? r(3, 150) : r(6, 250));
  in.IlMin = float(r(0, 40));
  in.IlMax = float(in.IlMin + r(0.5, 40));
  in.dropPct = float(r(1, 20));
  in.risePct = float(r(1, 20));
  in.IzMin = float(r(0.5, 10));
  in.IzMax = float(in.IzMin + r(10, 150));
  in.Tmin = float(r(-60, 0));
  in.Tnom = float(r(15, 45));
  in.Tmax = float(r(50, 125));
  in.tcMin = float(r(-0.1, 0));
  in.tcMax = float(r(0, 0.1));
  in.rd = float(r(0.5, 40));
  return in;
}

inline TTwoCascadeInput RandomTwoCascadeInput(Dice& r, Given given) {
  TTwoCascadeInput in{};
  in.Unom = float(given == Given::LoadVoltage ? r(3, 100) : r(15, 250));
  in.IlMin = float(r(0, 30));
  in.IlMax = float(in.IlMin + r(0.5, 30));
  in.dropPct = float(r(1, 20));
  in.risePct = float(r(1, 20));
  in.Iz1Min = float(r(0.5, 10));
  in.Iz1Max = float(in.Iz1Min + r(10, 150));
  in.Iz2Min = float(r(0.5, 10));
  in.Iz2Max = float(in.Iz2Min + r(10, 150));
  in.T1min = float(r(-60, 0));
  in.T1nom = float(r(15, 45));
  in.T1max = float(r(50, 125));
  in.T2min = float(r(-60, 0));
  in.T2nom = float(r(15, 45));
  in.T2max = float(r(50, 125));
  in.tc1Min = float(r(-0.1, 0));
  in.tc1Max = float(r(0, 0.1));
  in.tc2Min = float(r(-0.1, 0));
  in.tc2Max = float(r(0, 0.1));
  in.rd1 = float(r(0.5, 30));
  in.rd2 = float(r(0.5, 30));
  return in;
}

inline TTubeInput RandomTubeInput(Dice& r, Given given) {
  TTubeInput in{};
  in.Unom = float(given == Given::LoadVoltage ? r(70, 400) : r(100, 700));
  in.IlMin = float(r(0, 30));
  in.IlMax = float(in.IlMin + r(0.5, 30));
  in.dropPct = float(r(1, 20));
  in.risePct = float(r(1, 20));
  in.IzMin = float(r(1, 10));
  in.IzMax = float(in.IzMin + r(10, 60));
  in.dU = float(r(0.5, 10));
  // The striking voltage a little above the burning voltage (about 0.6 of
  // the input when the input is given).
  const double Ul = given == Given::LoadVoltage ? in.Unom : in.Unom * 0.6;
  in.Uign = float(Ul * r(1.02, 1.4));
  return in;
}

// f(a random input of the kind's circuit, specified in the kind's direction).
template <class F>
decltype(auto) WithRandomInput(Dice& r, CalculationKind kind, F&& f) {
  const Given given = GivenOf(kind);
  return VisitCircuit(CircuitOf(kind), [&](const auto& descriptor) -> decltype(auto) {
    using Input = typename std::decay_t<decltype(descriptor)>::InputRecord;
    if constexpr (std::is_same_v<Input, TOneCascadeInput>) return f(RandomOneCascadeInput(r, given));
    else if constexpr (std::is_same_v<Input, TTwoCascadeInput>) return f(RandomTwoCascadeInput(r, given));
    else return f(RandomTubeInput(r, given));
  });
}

// The six calculations, for the tests that run each on random designs.
inline const auto kAllKinds = testing::Values(CalculationKind::OneCascadeUout, CalculationKind::OneCascadeUin,
                                              CalculationKind::TwoCascadeUout, CalculationKind::TwoCascadeUin,
                                              CalculationKind::TubeUout, CalculationKind::TubeUin);

inline std::string KindCaseName(const testing::TestParamInfo<CalculationKind>& c) {
  static const char* const names[] = {"None",          "OneCascadeLoadGiven", "OneCascadeInputGiven",
                                      "TwoCascadeLoadGiven", "TwoCascadeInputGiven", "TubeLoadGiven",
                                      "TubeInputGiven"};
  return names[static_cast<int>(c.param)];
}

}  // namespace velmora::test
