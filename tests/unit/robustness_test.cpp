// Random inputs that pass the input checks never reach the screen as inf or
// NaN: every calculation either shows finite numbers or stops with one of
// its messages.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

#include "calc/commands.h"
#include "calc_harness.h"
#include "numbers/messages.h"

namespace velmora {
namespace {

// A text for field `f` drawn around the ranges the checks allow, with the
// occasional boundary value and zero.
std::string RandomText(std::mt19937& rng, Field field) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double r = unit(rng);
  double v;
  switch (field) {
    case Field::Unom: v = r < 0.1 ? 0.5 : r < 0.15 ? 2000 : std::pow(10, unit(rng) * 4 - 0.3); break;
    case Field::Drop: case Field::Rise: v = r < 0.2 ? 0 : r < 0.25 ? 100 : unit(rng) * 60; break;
    case Field::T1Min: case Field::T2Min: v = -60 + unit(rng) * 80; break;
    case Field::T1Nom: case Field::T2Nom: v = -30 + unit(rng) * 100; break;
    case Field::T1Max: case Field::T2Max: v = unit(rng) * 200; break;
    case Field::Tc1Min: case Field::Tc2Min: v = r < 0.3 ? 0 : -unit(rng) * 0.2; break;
    case Field::Tc1Max: case Field::Tc2Max: v = r < 0.3 ? 0 : unit(rng) * 0.2; break;
    default: v = r < 0.1 ? 0 : std::pow(10, unit(rng) * 6 - 3); break;
  }
  // to_chars writes a point under any process locale (the suite runs under
  // Russian and German ones, where printf would write a comma).
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6).ptr;
  return std::string(buf, end);
}

TEST(RobustnessTest, RandomInputsGiveFiniteResultsOrAMessage) {
  std::mt19937 rng(20261215);
  for (const CalculationKind kind : kAllCalculationKinds) {
    int shown = 0;
    for (int i = 0; i < 20000; ++i) {
      test::Texts texts;
      for (Field f : kAllFields) texts[f] = RandomText(rng, f);
      // The tube reads the field of VD1's minimum coefficient as its ignition voltage.
      if (CircuitOf(kind) == Circuit::Tube)
        texts[Field::TubeIgnition] = std::to_string(std::uniform_int_distribution<int>(1, 3000)(rng));
      const test::Run run = test::RunCommand(kind, texts, ".");
      if (!run.failure.empty()) {
        ASSERT_TRUE(HasMessage(run.failure)) << run.failure;
        continue;
      }
      ++shown;
      for (const auto& [label, text] : run.labels)
        ASSERT_EQ(text.find_first_of("naif"), std::string::npos) << label << " = " << text;
    }
    EXPECT_GT(shown, 0) << "calculation " << static_cast<int>(kind) << ": no random input got through";
  }
}

}  // namespace
}  // namespace velmora
