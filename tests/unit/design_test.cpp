// The design on screen: the input record as checked and the result record
// as shown, for each circuit; failures name the message the window shows.
#include <gtest/gtest.h>

#include <map>

#include "calc/design.h"

namespace velmora {
namespace {

using Texts = std::map<int, std::string>;

Outcome<Design> DesignOf(CalculationKind kind, const Texts& texts, std::string_view sep = ",") {
  return DesignOnScreen(
      kind,
      [&](int f) {
        auto it = texts.find(f);
        return it == texts.end() ? std::string("0") : it->second;
      },
      sep);
}

const Texts kOneCascade = {{1, "10"},  {2, "0"},   {3, "10"},  {4, "15"}, {5, "10"},    {6, "3"},  {7, "20"},
                           {13, "-10"}, {22, "40"}, {14, "60"}, {19, "0"}, {17, "0,08"}, {10, "12"}};

TEST(DesignOnScreenTest, OneCascadeLoadVoltageGiven) {
  const Outcome<Design> d = DesignOf(CalculationKind::OneCascadeUout, kOneCascade);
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
  const Texts texts = {{1, "20"},  {2, "0"},      {3, "10"},    {4, "15"},     {5, "10"},  {6, "3"},
                       {7, "20"},  {8, "3"},      {9, "20"},    {13, "-15"},   {22, "50"}, {14, "55"},
                       {15, "-15"}, {21, "45"},   {16, "50"},   {19, "-0.07"}, {17, "0.07"},
                       {20, "-0.095"}, {18, "0.05"}, {10, "12"}, {11, "12"}};
  const Outcome<Design> d = DesignOf(CalculationKind::TwoCascadeUin, texts, ".");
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
  const Texts texts = {{1, "150"}, {2, "10"}, {3, "20"}, {4, "10"}, {5, "10"},
                       {6, "5"},   {7, "30"}, {13, "3"}, {19, "120"}};
  const Outcome<Design> d = DesignOf(CalculationKind::TubeUout, texts);
  ASSERT_TRUE(d.ok()) << d.failure;
  const auto& design = std::get<TubeDesign>(*d.result);
  EXPECT_EQ(design.input.dU, 3.0f);
  EXPECT_EQ(design.input.Uign, 120.0f);
  EXPECT_EQ(design.result.U, 264.7f);
  EXPECT_EQ(design.result.rd, 120.0f);
  EXPECT_EQ(design.result.PsMax, 11.65f);
}

TEST(DesignOnScreenTest, FailedCheckNamesItsMessage) {
  Texts texts = kOneCascade;
  texts[10] = "0";
  const Outcome<Design> d = DesignOf(CalculationKind::OneCascadeUin, texts);
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.failure, "RD1.ZERO");
}

TEST(DesignOnScreenTest, FailedComputationNamesItsMessage) {
  Texts texts = kOneCascade;
  texts[10] = "500";
  const Outcome<Design> d = DesignOf(CalculationKind::OneCascadeUout, texts);
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.failure, "ONE.K_BELOW_1");
}

TEST(DesignOnScreenTest, NothingCalculatedIsNoDesign) {
  bool read = false;
  const Outcome<Design> d = DesignOnScreen(
      CalculationKind::None, [&](int) { read = true; return std::string("1"); }, ",");
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.failure, "");
  EXPECT_FALSE(read);
}

}  // namespace
}  // namespace velmora
