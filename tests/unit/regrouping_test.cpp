// The computations regrouped around a named direction give, for 100 000
// random designs per calculation, the same message or the same rounded
// results bit for bit as before the regrouping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "frozen/old_computations.h"

namespace velmora {
namespace {

// A value for a field, drawn around the ranges its checks allow; often with
// few digits, so that equalities and exact boundaries come up.
float RandomValue(std::mt19937& rng, Field f) {
  auto unit = [&] { return static_cast<double>(rng()) / 4294967296.0; };
  auto logUniform = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit()); };
  const double r = unit();
  double v = 0;
  switch (f) {
    case Field::Unom: v = r < 0.05 ? 0.5 : logUniform(0.5, 2000); break;
    case Field::IlMin: v = r < 0.2 ? 0 : logUniform(0.001, 500); break;
    case Field::IlMax: v = logUniform(0.001, 1000); break;
    case Field::Drop: case Field::Rise: v = r < 0.15 ? 0 : r < 0.2 ? 100 : unit() * 60; break;
    case Field::T1Min: case Field::T2Min: v = -60 + unit() * 80; break;
    case Field::T1Nom: case Field::T2Nom: v = -30 + unit() * 100; break;
    case Field::T1Max: case Field::T2Max: v = unit() * 200; break;
    case Field::Tc1Min: case Field::Tc2Min: v = r < 0.3 ? 0 : -unit() * 0.2; break;
    case Field::Tc1Max: case Field::Tc2Max: v = r < 0.3 ? 0 : unit() * 0.2; break;
    case Field::Rd1: case Field::Rd2: v = logUniform(0.1, 3000); break;
    default: v = logUniform(0.001, 1000); break;  // stabilizing currents
  }
  const double q = unit();
  if (q < 0.3) v = std::round(v);
  else if (q < 0.6) v = std::round(v * 10) / 10;
  return static_cast<float>(v);
}

// Tubes work at tens to hundreds of volts and milliamperes; the ignition
// voltage lies around the input voltage.
float RandomTubeValue(std::mt19937& rng, Field f) {
  auto whole = [&](unsigned lo, unsigned hi) { return static_cast<float>(lo + rng() % (hi - lo + 1)); };
  switch (f) {
    case Field::Unom: return whole(70, 400);
    case Field::IlMin: return whole(0, 20);
    case Field::IlMax: return whole(5, 40);
    case Field::Drop: case Field::Rise: return whole(0, 20);
    case Field::Iz1Min: return whole(1, 10);
    case Field::Iz1Max: return whole(10, 60);
    case Field::TubeDeltaU: return whole(1, 40) / 4;
    case Field::TubeIgnition: return whole(50, 600);
    default: return 0;
  }
}

template <class D>
typename D::InputRecord RandomInput(std::mt19937& rng, const D& d) {
  typename D::InputRecord in{};
  for (const auto& row : d.fields)
    in.*row.member = d.circuit == Circuit::Tube ? RandomTubeValue(rng, row.field) : RandomValue(rng, row.field);
  return in;
}

template <class R>
bool SameBits(const R& a, const R& b) {
  return std::memcmp(&a, &b, sizeof(R)) == 0;
}

template <class D, class New, class Old>
void Compare(const D& d, New calculateNew, Old calculateOld, unsigned seed) {
  std::mt19937 rng(seed);
  int shown = 0;
  for (int i = 0; i < 100000; ++i) {
    const auto in = RandomInput(rng, d);
    const auto now = calculateNew(in);
    const auto before = calculateOld(in);
    ASSERT_EQ(now.failure, before.failure) << "design " << i;
    ASSERT_EQ(now.ok(), before.ok()) << "design " << i;
    if (!now.ok()) continue;
    ++shown;
    ASSERT_TRUE(SameBits(*now.result, *before.result)) << "design " << i;
  }
  // Enough designs get through to compare the results, not only messages.
  EXPECT_GT(shown, 1000);
}

TEST(RegroupingTest, OneCascadeLoadVoltageGiven) {
  Compare(OneCascadeDescriptor(), CalculateOneCascadeUout, old::CalculateOneCascadeUout, 1);
}
TEST(RegroupingTest, OneCascadeInputVoltageGiven) {
  Compare(OneCascadeDescriptor(), CalculateOneCascadeUin, old::CalculateOneCascadeUin, 2);
}
TEST(RegroupingTest, TwoCascadeLoadVoltageGiven) {
  Compare(TwoCascadeDescriptor(), CalculateTwoCascadeUout, old::CalculateTwoCascadeUout, 3);
}
TEST(RegroupingTest, TwoCascadeInputVoltageGiven) {
  Compare(TwoCascadeDescriptor(), CalculateTwoCascadeUin, old::CalculateTwoCascadeUin, 4);
}
TEST(RegroupingTest, TubeLoadVoltageGiven) {
  Compare(TubeDescriptor(), CalculateTubeUout, old::CalculateTubeUout, 5);
}
TEST(RegroupingTest, TubeInputVoltageGiven) {
  Compare(TubeDescriptor(), CalculateTubeUin, old::CalculateTubeUin, 6);
}

}  // namespace
}  // namespace velmora
