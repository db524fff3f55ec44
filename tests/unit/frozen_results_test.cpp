// 100 000 random designs per calculation give the same messages and the
// same rounded results, bit for bit, as when the digests below were frozen.
// They were recorded while the computations were regrouped around a named
// direction and the circuit descriptors, after a design-by-design comparison
// with the computations as they stood before proved both alike; any change
// to an order of operations that moves a single bit of a shown result, or
// turns one message into another, changes a digest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "calc/one_cascade.h"
#include "calc/tube.h"
#include "calc/two_cascade.h"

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

// FNV-1a over bytes.
void Fold(std::uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

struct Frozen {
  int shown;  // designs that get through to results
  std::uint64_t digest;  // of every message id and every rounded result record, in order
};

template <class D, class Calculate>
Frozen RunDesigns(const D& d, Calculate calculate, unsigned seed) {
  std::mt19937 rng(seed);
  Frozen f{0, 14695981039346656037ull};
  for (int i = 0; i < 100000; ++i) {
    const auto o = calculate(RandomInput(rng, d));
    Fold(f.digest, o.failure.data(), o.failure.size());
    if (!o.ok()) continue;
    ++f.shown;
    Fold(f.digest, &*o.result, sizeof(*o.result));
  }
  return f;
}

struct FrozenCase {
  const char* name;
  Frozen (*run)(unsigned seed);
  unsigned seed;
  Frozen frozen;
};

class FrozenResultsTest : public testing::TestWithParam<FrozenCase> {};

TEST_P(FrozenResultsTest, SameMessagesAndResults) {
  const FrozenCase& c = GetParam();
  const Frozen now = c.run(c.seed);
  EXPECT_EQ(now.shown, c.frozen.shown);
  EXPECT_EQ(now.digest, c.frozen.digest) << std::hex << "0x" << now.digest;
}

INSTANTIATE_TEST_SUITE_P(
    Frozen, FrozenResultsTest,
    testing::Values(
        FrozenCase{"OneCascadeLoadVoltageGiven",
                   [](unsigned seed) { return RunDesigns(OneCascadeDescriptor(), CalculateOneCascadeUout, seed); }, 1,
                   {3773, 0x00344da11bc8753bull}},
        FrozenCase{"OneCascadeInputVoltageGiven",
                   [](unsigned seed) { return RunDesigns(OneCascadeDescriptor(), CalculateOneCascadeUin, seed); }, 2,
                   {3426, 0xa4d15c33b9878920ull}},
        FrozenCase{"TwoCascadeLoadVoltageGiven",
                   [](unsigned seed) { return RunDesigns(TwoCascadeDescriptor(), CalculateTwoCascadeUout, seed); }, 3,
                   {7316, 0xaaf0ff6287101ed0ull}},
        FrozenCase{"TwoCascadeInputVoltageGiven",
                   [](unsigned seed) { return RunDesigns(TwoCascadeDescriptor(), CalculateTwoCascadeUin, seed); }, 4,
                   {5793, 0x360cf5657f0196f2ull}},
        FrozenCase{"TubeLoadVoltageGiven",
                   [](unsigned seed) { return RunDesigns(TubeDescriptor(), CalculateTubeUout, seed); }, 5,
                   {18778, 0xeed2d71fef437972ull}},
        FrozenCase{"TubeInputVoltageGiven",
                   [](unsigned seed) { return RunDesigns(TubeDescriptor(), CalculateTubeUin, seed); }, 6,
                   {9820, 0x10cc61c953df29baull}}),
    [](const testing::TestParamInfo<FrozenCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace velmora
