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
std::string RandomText(std::mt19937& rng, int field) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double r = unit(rng);
  double v;
  switch (field) {
    case 1: v = r < 0.1 ? 0.5 : r < 0.15 ? 2000 : std::pow(10, unit(rng) * 4 - 0.3); break;
    case 4: case 5: v = r < 0.2 ? 0 : r < 0.25 ? 100 : unit(rng) * 60; break;
    case 13: case 15: v = -60 + unit(rng) * 80; break;
    case 22: case 21: v = -30 + unit(rng) * 100; break;
    case 14: case 16: v = unit(rng) * 200; break;
    case 19: case 20: v = r < 0.3 ? 0 : -unit(rng) * 0.2; break;
    case 17: case 18: v = r < 0.3 ? 0 : unit(rng) * 0.2; break;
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
  for (const CalculationCommand* cmd : AllCalculationCommands()) {
    int shown = 0;
    for (int i = 0; i < 20000; ++i) {
      test::Texts texts;
      for (int f : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})
        texts[f] = RandomText(rng, f);
      // The tube reads Edit19 as the ignition voltage.
      if (CircuitOf(cmd->kind) == Circuit::Tube) texts[19] = std::to_string(std::uniform_int_distribution<int>(1, 3000)(rng));
      const test::Run run = test::RunCommand(*cmd, texts, ".");
      if (!run.failure.empty()) {
        ASSERT_TRUE(HasMessage(run.failure)) << run.failure;
        continue;
      }
      ++shown;
      for (const auto& [label, text] : run.labels)
        ASSERT_EQ(text.find_first_of("naif"), std::string::npos) << label << " = " << text;
    }
    EXPECT_GT(shown, 0) << "calculation " << static_cast<int>(cmd->kind) << ": no random input got through";
  }
}

}  // namespace
}  // namespace velmora
