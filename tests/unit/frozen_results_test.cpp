// 100 000 random designs per calculation give the same messages and the
// same rounded results, bit for bit, as when the digests below were frozen.
// They were recorded while the computations were regrouped around a named
// direction and the circuit descriptors, after a design-by-design comparison
// with the computations as they stood before proved both alike; any change
// to an order of operations that moves a single bit of a shown result, or
// turns one message into another, changes a digest. Each result has a
// digest of its own (split from the digest of whole records, over the same
// designs, while that one still held), so a result added to a circuit adds
// its digest and leaves the others be.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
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

constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;

// A digest per result label, so that a result added to a circuit leaves the
// digests of the others as they were.
using ResultDigests = std::map<std::string, std::uint64_t>;

struct Frozen {
  int shown;  // designs that get through to results
  std::uint64_t messages;  // of every message id, in order
  ResultDigests results;   // per label: of its rounded value in every design shown, in order
};

template <class D, class Calculate>
Frozen RunDesigns(const D& d, Calculate calculate, unsigned seed) {
  std::mt19937 rng(seed);
  Frozen f{0, kFnvBasis, {}};
  for (const auto& row : d.results) f.results[std::string(ControlName(row.label))] = kFnvBasis;
  for (int i = 0; i < 100000; ++i) {
    const auto o = calculate(RandomInput(rng, d));
    Fold(f.messages, o.failure.data(), o.failure.size());
    if (!o.ok()) continue;
    ++f.shown;
    for (const auto& row : d.results) {
      const float v = (*o.result).*row.member;
      Fold(f.results[std::string(ControlName(row.label))], &v, sizeof v);
    }
  }
  return f;
}

// Every member of a result record is one of the circuit's results, so the
// digests of the labels cover the whole record.
template <class D>
bool RowsCoverTheRecord(const D& d) {
  return sizeof(typename D::ResultRecord) == d.results.size() * sizeof(float);
}

struct FrozenCase {
  const char* name;
  Frozen (*run)(unsigned seed);
  bool (*covered)();
  unsigned seed;
  Frozen frozen;
};

class FrozenResultsTest : public testing::TestWithParam<FrozenCase> {};

TEST_P(FrozenResultsTest, SameMessagesAndResults) {
  const FrozenCase& c = GetParam();
  ASSERT_TRUE(c.covered());
  const Frozen now = c.run(c.seed);
  EXPECT_EQ(now.shown, c.frozen.shown);
  EXPECT_EQ(now.messages, c.frozen.messages) << std::hex << "0x" << now.messages;
  for (const auto& [label, digest] : now.results) {
    const auto frozen = c.frozen.results.find(label);
    if (frozen == c.frozen.results.end())
      ADD_FAILURE() << label << ": no digest frozen, now " << std::hex << "0x" << digest;
    else
      EXPECT_EQ(digest, frozen->second) << label << std::hex << ": 0x" << digest;
  }
  for (const auto& [label, digest] : c.frozen.results)
    EXPECT_TRUE(now.results.count(label)) << label << " is no longer a result of the circuit";
}

INSTANTIATE_TEST_SUITE_P(
    Frozen, FrozenResultsTest,
    testing::Values(
        FrozenCase{"OneCascadeLoadVoltageGiven",
                   [](unsigned seed) { return RunDesigns(OneCascadeDescriptor(), CalculateOneCascadeUout, seed); },
                   [] { return RowsCoverTheRecord(OneCascadeDescriptor()); }, 1,
                   {3773, 0x31b597703d7a9fafull,
                    {{"L1", 0x7a500e686af00e8dull}, {"L2", 0x2c6f8f98b6d5e38eull}, {"L4", 0x7efae7f2cd046b03ull},
                     {"L6", 0xd9bfb8405c0df094ull}, {"L7", 0x4c05ff594d6df1f9ull}, {"L8", 0x497d08cf95a88d06ull},
                     {"L9", 0xc783fcca6a1beefull}, {"L10", 0x7fb4088edfc3dbull}, {"L11", 0x717f4ab80cc2644eull},
                     {"L12", 0xbabd5b777476fc1full}}}},
        FrozenCase{"OneCascadeInputVoltageGiven",
                   [](unsigned seed) { return RunDesigns(OneCascadeDescriptor(), CalculateOneCascadeUin, seed); },
                   [] { return RowsCoverTheRecord(OneCascadeDescriptor()); }, 2,
                   {3426, 0xb9b576bf1783f17dull,
                    {{"L1", 0xb7fc340b3d032cafull}, {"L2", 0x7f0dd573560858efull}, {"L4", 0x68d3b964cffe3c00ull},
                     {"L6", 0x9fc76a10214ea91aull}, {"L7", 0xaa83ffb95f32b10aull}, {"L8", 0xd527d813bf7fecbaull},
                     {"L9", 0x65fa71a77fafd4f7ull}, {"L10", 0xd894b14ba957ef20ull}, {"L11", 0xe8b2edc79351a0a4ull},
                     {"L12", 0xb0c46eabdbbe610ull}}}},
        FrozenCase{"TwoCascadeLoadVoltageGiven",
                   [](unsigned seed) { return RunDesigns(TwoCascadeDescriptor(), CalculateTwoCascadeUout, seed); },
                   [] { return RowsCoverTheRecord(TwoCascadeDescriptor()); }, 3,
                   {7316, 0x4cf3b78f8fb9fb69ull,
                    {{"L1", 0xe8526792e25e36d7ull}, {"L2", 0x4a8ad93bec23c7a7ull}, {"L3", 0xba1fc3b4d0fb6fe8ull},
                     {"L4", 0xa4fe120e92ad482eull}, {"L5", 0x12dc67bf2a643392ull}, {"L6", 0x534554fcfade93deull},
                     {"L7", 0x2dc2d840feba6ab2ull}, {"L8", 0xd4f8f15736cc5e54ull}, {"L9", 0xef588e0624304898ull},
                     {"L10", 0x21ef6f36e0b1b023ull}, {"L11", 0xa45b2c8b9347b191ull}, {"L12", 0x36780c441ffc0029ull},
                     {"L23", 0xa5f3459a42afee21ull}}}},
        FrozenCase{"TwoCascadeInputVoltageGiven",
                   [](unsigned seed) { return RunDesigns(TwoCascadeDescriptor(), CalculateTwoCascadeUin, seed); },
                   [] { return RowsCoverTheRecord(TwoCascadeDescriptor()); }, 4,
                   {5793, 0x648ccc68365f1aaeull,
                    {{"L1", 0x9cd6eb7d5a08858aull}, {"L2", 0x2ee74ed0077e79ecull}, {"L3", 0x5dd127ff977ae4caull},
                     {"L4", 0x90e3fcec2cc9a28ull}, {"L5", 0x76f2db51b96b27b8ull}, {"L6", 0xc84830d3bc6cba48ull},
                     {"L7", 0xd0498eff7b7504e0ull}, {"L8", 0x12e39a4e09f70full}, {"L9", 0x34a6103dcbd7a75dull},
                     {"L10", 0xafb36758aa193c86ull}, {"L11", 0x88a86641aa2b51deull}, {"L12", 0x9ff7cede225f7ad4ull},
                     {"L23", 0xe6f42f385c5e7cf5ull}}}},
        FrozenCase{"TubeLoadVoltageGiven",
                   [](unsigned seed) { return RunDesigns(TubeDescriptor(), CalculateTubeUout, seed); },
                   [] { return RowsCoverTheRecord(TubeDescriptor()); }, 5,
                   {18778, 0x3b77122b8ba10334ull,
                    {{"L1", 0x8d06c6a5ce5b2b21ull}, {"L2", 0xb5ee9db49dfab4eeull}, {"L4", 0x8ddf1d4d721501dcull},
                     {"L6", 0xf6c28e5a4f63c06eull}, {"L8", 0x2dafa45999543f74ull}, {"L9", 0xa18c92a75c62c98dull},
                     {"L10", 0x1218080b59e42689ull}, {"L11", 0x35188a2bfc651669ull}, {"L12", 0x73e99c39d066acadull}}}},
        FrozenCase{"TubeInputVoltageGiven",
                   [](unsigned seed) { return RunDesigns(TubeDescriptor(), CalculateTubeUin, seed); },
                   [] { return RowsCoverTheRecord(TubeDescriptor()); }, 6,
                   {9820, 0x77612fa6d8a84991ull,
                    {{"L1", 0xc80d8f420799c365ull}, {"L2", 0xa11f0d158f8a93c8ull}, {"L4", 0xcc95afb822a64b0cull},
                     {"L6", 0x7bdc283350d25b56ull}, {"L8", 0xae0628a47e1d2bd2ull}, {"L9", 0xf7782f205093c7c1ull},
                     {"L10", 0x17f3d166b5b95baeull}, {"L11", 0x61a17386cee35c30ull}, {"L12", 0x4b2f4135e91863bcull}}}}),
    [](const testing::TestParamInfo<FrozenCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace velmora
