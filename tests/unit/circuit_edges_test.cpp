// Edges of each circuit that a table of cases does not show well: factors of
// exactly one, temperature shares just below a percent, inclusive limits.
#include <gtest/gtest.h>

#include "calc/outcome.h"
#include "calc_harness.h"

namespace velmora {
namespace {

using F = Field;
using K = CalculationKind;
using test::Patched;
using test::RunCommand;
using test::Texts;
using test::WithSeparator;

Texts Base(Circuit c) { return WithSeparator(test::CasesOf(c).base, ","); }

// --- One cascade -------------------------------------------------------------

// The temperature share of 0.02 %/°C over 50 °C: the float 0.02 lies below
// 0.02, the product is 0.99999998 % and is cut to 0, so the result equals
// that of a zero coefficient.
TEST(OneCascadeTest, ShareJustBelowOnePercentIsNone) {
  const Texts base = Base(Circuit::OneCascade);
  const Texts a = Patched(base, {{F::Tc1Min, "-0,02"}, {F::T1Min, "-10"}, {F::T1Nom, "40"}});
  const Texts b = Patched(base, {{F::Tc1Min, "0"}});
  EXPECT_EQ(RunCommand(K::OneCascadeUout, a).labels, RunCommand(K::OneCascadeUout, b).labels);
  EXPECT_EQ(TemperatureShare(-0.02f, 50), ext(0));
  EXPECT_EQ(TemperatureShare(0.08f, 20), static_cast<ext>(0.01f));
}

// Кстаб.ном of exactly 1 fails. With fall and rise of 25 %, Iн 1 mA and
// Iст 2 to 8 mA every quantity is exact: Uвх.ном = 2·Uн.ном = 6 V and
// Rг = 500 Ω, so rд = 250 Ω gives exactly 1, in both directions.
TEST(OneCascadeTest, FactorOfExactlyOneFails) {
  const Texts base = Patched(Base(Circuit::OneCascade), {{F::IlMin, "1"}, {F::IlMax, "1"}, {F::Drop, "25"},
                                                         {F::Rise, "25"}, {F::Iz1Min, "2"}, {F::Iz1Max, "8"},
                                                         {F::Tc1Min, "0"}, {F::Tc1Max, "0"}});
  EXPECT_EQ(RunCommand(K::OneCascadeUout, Patched(base, {{F::Unom, "3"}, {F::Rd1, "250"}})).failure, "ONE.K_BELOW_1");
  EXPECT_EQ(RunCommand(K::OneCascadeUin, Patched(base, {{F::Unom, "6"}, {F::Rd1, "250"}})).failure, "ONE.K_BELOW_1");
  // A hair less resistance passes the factor; the exact design then draws
  // Iвх.макс = Iн.макс + Iст.макс = 9 mA, the top of the current window.
  EXPECT_EQ(RunCommand(K::OneCascadeUout, Patched(base, {{F::Unom, "3"}, {F::Rd1, "249,5"}})).failure,
            "ONE.IIN_LT_SUM_MAX");
}

TEST(OneCascadeTest, LimitsAreInclusive) {
  const Texts base = Base(Circuit::OneCascade);
  EXPECT_EQ(RunCommand(K::OneCascadeUout, Patched(base, {{F::Unom, "0,5"}})).failure, "");
  EXPECT_EQ(RunCommand(K::OneCascadeUout, Patched(base, {{F::Unom, "1000"}, {F::Rd1, "x"}})).failure, "RD1.NONNUM");
}

// --- Two cascades ------------------------------------------------------------

// A share below one percent is none, and a negative coefficient gives a
// positive share.
TEST(TwoCascadeTest, TemperatureShares) {
  EXPECT_EQ(TemperatureShare(-0.07f, 14), ext(0));
  EXPECT_EQ(TemperatureShare(-0.07f, 65), static_cast<ext>(0.04f));
  EXPECT_EQ(TemperatureShare(-0.095f, 60), static_cast<ext>(0.05f));
  EXPECT_EQ(TemperatureShare(0.05f, 5), ext(0));
}

// With fall and rise of 25 % and these currents every quantity up to the
// stabilization factors is exact: Uст1.опт = 2·Uн.ном, Uвх.ном = 4·Uн.ном,
// Rг1 = 200·Uн.ном Ω and Rг2Σ = 500·Uн.ном/3 Ω.
const Texts kExactFactors = {{F::IlMin, "1"},  {F::IlMax, "1"},  {F::Drop, "25"},  {F::Rise, "25"},
                             {F::Iz1Min, "2"}, {F::Iz1Max, "6"}, {F::Iz2Min, "2"}, {F::Iz2Max, "8"},
                             {F::Tc1Min, "0"}, {F::Tc1Max, "0"}, {F::Tc2Min, "0"}, {F::Tc2Max, "0"}};

// Кстаб1.ном of exactly 1 (Uн.ном 1, rд1 100) passes when the load voltage is
// given, so the command goes on to a later check, and fails when the input
// voltage is given.
TEST(TwoCascadeTest, FirstFactorOfExactlyOne) {
  const Texts base = Patched(Patched(Base(Circuit::TwoCascade), kExactFactors), {{F::Rd1, "100"}, {F::Rd2, "1"}});
  EXPECT_EQ(RunCommand(K::TwoCascadeUout, Patched(base, {{F::Unom, "1"}})).failure, "TWO.IIN_NOT_BELOW_MAXSUM");
  EXPECT_EQ(RunCommand(K::TwoCascadeUin, Patched(base, {{F::Unom, "4"}})).failure, "TWO.K1_BELOW_1");
  EXPECT_EQ(RunCommand(K::TwoCascadeUout, Patched(base, {{F::Unom, "1"}, {F::Rd1, "100,01"}})).failure,
            "TWO.K1_BELOW_1");
}

// Кстаб2.ном of exactly 1 (Uн.ном 3, rд1 100, so Rг2 = 400 Ω, and rд2 200)
// fails in both directions; a hair less resistance passes.
TEST(TwoCascadeTest, SecondFactorOfExactlyOne) {
  const Texts base = Patched(Patched(Base(Circuit::TwoCascade), kExactFactors), {{F::Rd1, "100"}});
  EXPECT_EQ(RunCommand(K::TwoCascadeUout, Patched(base, {{F::Unom, "3"}, {F::Rd2, "200"}})).failure, "TWO.K2_BELOW_1");
  EXPECT_EQ(RunCommand(K::TwoCascadeUin, Patched(base, {{F::Unom, "12"}, {F::Rd2, "200"}})).failure, "TWO.K2_BELOW_1");
  EXPECT_EQ(RunCommand(K::TwoCascadeUout, Patched(base, {{F::Unom, "3"}, {F::Rd2, "199,5"}})).failure, "");
  EXPECT_EQ(RunCommand(K::TwoCascadeUin, Patched(base, {{F::Unom, "12"}, {F::Rd2, "199,5"}})).failure, "");
}

TEST(TwoCascadeTest, LimitsAreInclusive) {
  const Texts base = Base(Circuit::TwoCascade);
  // 2000 V and 0,5 V pass the voltage checks, and the example computes.
  EXPECT_EQ(RunCommand(K::TwoCascadeUout, Patched(base, {{F::Unom, "2000"}})).failure, "");
  EXPECT_EQ(RunCommand(K::TwoCascadeUout, Patched(base, {{F::Unom, "2000,0001"}})).failure, "UOUT.BIG2000V");
  EXPECT_EQ(RunCommand(K::TwoCascadeUout, Patched(base, {{F::Unom, "0,5"}})).failure, "");
  EXPECT_EQ(RunCommand(K::TwoCascadeUin, Patched(base, {{F::Unom, "-1"}, {F::Rd2, "x"}})).failure, "UIN.NEG");
  // Equal temperatures at the ends pass; coefficients of 0 pass.
  EXPECT_EQ(RunCommand(K::TwoCascadeUout, Patched(base, {{F::T1Nom, "-15"}, {F::Tc1Min, "0"}, {F::Tc2Max, "0"}})).failure,
            "");
}

// --- Tube --------------------------------------------------------------------

// Кстаб.ном of exactly 1 fails. With fall and rise of 25 %, Iн 1 mA and
// Iст 2 to 8 mA every quantity is exact: Uвх.ном = 2·Uн.ном = 6 V and
// Rг = 500 Ω; ΔUн 1.5 V gives rд = 250 Ω and a factor of exactly 1.
TEST(TubeTest, FactorOfExactlyOneFails) {
  const Texts base = {{F::IlMin, "1"},  {F::IlMax, "1"},  {F::Drop, "25"},        {F::Rise, "25"},
                      {F::Iz1Min, "2"}, {F::Iz1Max, "8"}, {F::TubeIgnition, "1"}};
  EXPECT_EQ(RunCommand(K::TubeUout, Patched(base, {{F::Unom, "3"}, {F::TubeDeltaU, "1,5"}})).failure,
            "TUBE.K_BELOW_1.a");
  EXPECT_EQ(RunCommand(K::TubeUin, Patched(base, {{F::Unom, "6"}, {F::TubeDeltaU, "1,5"}})).failure,
            "TUBE.K_BELOW_1.b");
  // A hair less ΔUн passes the factor; Iвх.макс = 9 mA is then the top of
  // the current window.
  EXPECT_EQ(RunCommand(K::TubeUout, Patched(base, {{F::Unom, "3"}, {F::TubeDeltaU, "1,49"}})).failure,
            "TUBE.IIN_LT_SUM_MAX");
}

TEST(TubeTest, LimitsAreInclusive) {
  const Texts base = Base(Circuit::Tube);
  // 1 V passes the voltage checks; the tube then does not strike at 120 V.
  EXPECT_EQ(RunCommand(K::TubeUout, Patched(base, {{F::Unom, "1"}})).failure, "TUBE.NO_IGNITION.a");
  EXPECT_EQ(RunCommand(K::TubeUout, Patched(base, {{F::Unom, "50000"}, {F::IlMin, "x"}})).failure, "ILMIN.NONNUM");
  EXPECT_EQ(RunCommand(K::TubeUin, Patched(base, {{F::Unom, "50000"}, {F::IlMin, "x"}})).failure, "ILMIN.NONNUM");
  EXPECT_EQ(RunCommand(K::TubeUin, Patched(base, {{F::Unom, "0,5"}})).failure, "UIN.LOW1V");
  EXPECT_EQ(RunCommand(K::TubeUout, Patched(base, {{F::TubeIgnition, "55000"}})).failure, "TUBE.NO_IGNITION.a");
  // Iн.мин = 0, and Iн.мин = Iн.макс with Iст.мин = Iст.макс, pass the input
  // checks; the balance of currents then fails.
  EXPECT_EQ(RunCommand(K::TubeUout, Patched(base, {{F::IlMin, "0"}})).failure, "TUBE.BIG_CURRENT");
  EXPECT_EQ(RunCommand(K::TubeUout, Patched(base, {{F::IlMin, "20"}, {F::Iz1Min, "30"}})).failure, "TUBE.BIG_CURRENT");
}

}  // namespace
}  // namespace velmora
