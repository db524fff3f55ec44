// The design on screen: the input record as checked and the result record
// as shown, for each circuit; failures name the message the window shows.
#include <gtest/gtest.h>

#include "calc/design.h"
#include "circuit_cases.h"

namespace velmora {
namespace {

using test::Patched;
using test::Texts;

Outcome<SolvedDesign> DesignOf(CalculationKind kind, const Texts& texts, std::string_view sep = ".") {
  return DesignOnScreen(
      kind,
      [&](int f) {
        auto it = texts.find(static_cast<Field>(f));
        return it == texts.end() ? std::string("0") : it->second;
      },
      sep);
}

const Texts& Base(Circuit c) { return test::CasesOf(c).base; }

TEST(DesignOnScreenTest, OneCascadeLoadVoltageGiven) {
  const Outcome<SolvedDesign> d = DesignOf(CalculationKind::OneCascadeUout, Base(Circuit::OneCascade));
  ASSERT_TRUE(d.ok()) << d.failure;
  const auto& design = std::get<OneCascadeDesign>(*d.result);
  EXPECT_EQ(design.input.Unom, 10.0f);
  EXPECT_EQ(design.input.tcMax, 0.08f);
  EXPECT_EQ(design.input.Tnom, 40.0f);
  EXPECT_EQ(design.input.rd, 12.0f);
  // Rounded as shown: 25,9 V, 926 Ω, 0,38 W, 30.
  EXPECT_EQ(design.result.U, 25.9f);
  EXPECT_EQ(design.result.Rg, 926.0f);
  EXPECT_EQ(design.result.PRgMax, 0.38f);
  EXPECT_EQ(design.result.Kst, 30.0f);
}

TEST(DesignOnScreenTest, TwoCascadeInputVoltageGiven) {
  const Outcome<SolvedDesign> d = DesignOf(CalculationKind::TwoCascadeUin, Base(Circuit::TwoCascade));
  ASSERT_TRUE(d.ok()) << d.failure;
  const auto& design = std::get<TwoCascadeDesign>(*d.result);
  EXPECT_EQ(design.input.tc2Min, -0.095f);
  EXPECT_EQ(design.input.T2nom, 45.0f);
  EXPECT_EQ(design.result.U, 5.3f);
  EXPECT_EQ(design.result.Uz1Opt, 13.7f);
  EXPECT_EQ(design.result.Rg2, 476.0f);
  EXPECT_EQ(design.result.Kst, 182.0f);
}

TEST(DesignOnScreenTest, TubeLoadVoltageGiven) {
  const Outcome<SolvedDesign> d = DesignOf(CalculationKind::TubeUout, Base(Circuit::Tube));
  ASSERT_TRUE(d.ok()) << d.failure;
  const auto& design = std::get<TubeDesign>(*d.result);
  EXPECT_EQ(design.input.dU, 3.0f);
  EXPECT_EQ(design.input.Uign, 120.0f);
  EXPECT_EQ(design.result.U, 264.7f);
  EXPECT_EQ(design.result.rd, 120.0f);
  EXPECT_EQ(design.result.PsMax, 11.65f);
}

TEST(DesignOnScreenTest, FailedCheckNamesItsMessage) {
  const Outcome<SolvedDesign> d =
      DesignOf(CalculationKind::OneCascadeUin, Patched(Base(Circuit::OneCascade), {{Field::Rd1, "0"}}));
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.failure, "RD1.ZERO");
}

TEST(DesignOnScreenTest, FailedComputationNamesItsMessage) {
  const Outcome<SolvedDesign> d =
      DesignOf(CalculationKind::OneCascadeUout, Patched(Base(Circuit::OneCascade), {{Field::Rd1, "500"}}));
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.failure, "ONE.K_BELOW_1");
}

TEST(DesignOnScreenTest, NothingCalculatedIsNoDesign) {
  bool read = false;
  const Outcome<SolvedDesign> d = DesignOnScreen(
      CalculationKind::None, [&](int) { read = true; return std::string("1"); }, ",");
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.failure, "");
  EXPECT_FALSE(read);
}

}  // namespace
}  // namespace velmora
