// The software extended type gives the x87 unit's bits: for every operation
// the formulas use, on the hard cases by name and on a million random
// operands each; and it reads decimal text as strtold does, checked against
// the C library and against MPFR at the format's 64 bits.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "numbers/numbers.h"
#include "soft_extended_differential.h"

namespace velmora {
namespace {

using test::CheckOne;
using test::FromHardware;
using test::Operation;
using test::SameBits;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

SoftExtended Bits(std::uint16_t signExponent, std::uint64_t significand) {
  return SoftExtended::FromBits(significand, signExponent);
}
// 2^power for normal powers.
SoftExtended Power(int power) { return Bits(static_cast<std::uint16_t>(16383 + power), kIntegerBit); }

const SoftExtended kLargest = Bits(0x7FFE, ~std::uint64_t{0});
const SoftExtended kLeastNormal = Bits(1, kIntegerBit);
const SoftExtended kLargestSubnormal = Bits(0, kIntegerBit - 1);
const SoftExtended kLeastSubnormal = Bits(0, 1);
const SoftExtended kOneUlpAboveOne = Bits(16383, kIntegerBit | 1);
const SoftExtended kAllOnes = Bits(16383, ~std::uint64_t{0});  // just below 2

// The values where rounding, range and signs are decided; every pair of
// them goes through every operation.
std::vector<SoftExtended> EdgeValues() {
  std::vector<SoftExtended> v = {
      0, 1, 2, 3, 10, 1000, 0.1, 0.5, Power(-64), Power(-65), Power(-63), Power(63), Power(64),
      kLargest, kLeastNormal, kLargestSubnormal, kLeastSubnormal, kOneUlpAboveOne, kAllOnes,
      Bits(0, 3), Bits(0x7FFE, kIntegerBit), Bits(0x7FFD, ~std::uint64_t{0}),
      std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min() / 3,
      std::numeric_limits<float>::max(), std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
      std::numeric_limits<double>::min(), 340282356779733661637539395458142568448.0,  // the float overflow bound
      Bits(0x7FFF, kIntegerBit),                                                        // infinity
      Bits(0x7FFF, kIntegerBit | (std::uint64_t{1} << 62) | 5),                         // quiet NaN
      Bits(0x7FFF, kIntegerBit | 9),                                                    // signalling NaN
  };
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
  return v;
}

class SoftExtendedOperationTest : public ::testing::TestWithParam<Operation> {};

TEST_P(SoftExtendedOperationTest, EveryPairOfEdgeValuesMatchesTheUnit) {
  const std::vector<SoftExtended> values = EdgeValues();
  for (SoftExtended a : values)
    for (SoftExtended b : values) {
      const std::string why = CheckOne(GetParam(), a, b);
      ASSERT_TRUE(why.empty()) << why;
    }
}

TEST_P(SoftExtendedOperationTest, AMillionRandomOperandsMatchTheUnit) {
  const test::DifferentialRun run = test::RunRandom(GetParam(), 1000000, 2026);
  EXPECT_EQ(run.checked, 1000000u);
  EXPECT_EQ(run.mismatched, 0u) << "first: " << run.first;
}

INSTANTIATE_TEST_SUITE_P(EachOperation, SoftExtendedOperationTest,
                         ::testing::Values(Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide,
                                           Operation::Compare, Operation::ToFloat, Operation::ToDouble,
                                           Operation::Widen, Operation::Trunc),
                         [](const auto& c) { return std::string(test::OperationName(c.param)); });

// Named cases, each checked against the unit and against the value the
// format's rules give.
struct Case {
  const char* name;
  Operation op;
  SoftExtended a, b, expected;
};

class SoftExtendedCaseTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoftExtendedCaseTest, GivesTheRoundedValueTheUnitGives) {
  const Case& c = GetParam();
  EXPECT_EQ(CheckOne(c.op, c.a, c.b), "");
  const SoftExtended got = test::SoftOp(c.op, c.a, c.b);
  EXPECT_TRUE(SameBits(got, c.expected)) << test::BitsText(got) << " not " << test::BitsText(c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    HardCases, SoftExtendedCaseTest,
    ::testing::Values(
        // Halfway between two values: to the even one.
        Case{"TieDownToEven", Operation::Add, 1, Power(-64), 1},
        Case{"TieUpToEven", Operation::Add, kOneUlpAboveOne, Power(-64), Bits(16383, kIntegerBit | 2)},
        Case{"AboveTieRoundsUp", Operation::Add, 1, Power(-64) + Power(-100), kOneUlpAboveOne},
        // Rounding up carries into a new power of two.
        Case{"CarryToNewPowerOfTwo", Operation::Add, kAllOnes, Power(-64), 2},
        Case{"ProductRoundsDownToPowerOfTwo", Operation::Multiply, kAllOnes, kOneUlpAboveOne, 2},
        Case{"SubnormalQuotientTiesToEven", Operation::Divide, Bits(0, 3), 2, Bits(0, 2)},
        // Exact cancellation is +0 whatever the signs; −0 + −0 stays −0.
        Case{"ExactCancellationIsPlusZero", Operation::Subtract, 0.1, 0.1, 0},
        Case{"NegativeCancellationIsPlusZero", Operation::Add, -kLargest, kLargest, 0},
        Case{"MinusZeroPlusMinusZero", Operation::Add, Bits(0x8000, 0), Bits(0x8000, 0), Bits(0x8000, 0)},
        Case{"MinusZeroMinusZero", Operation::Subtract, Bits(0x8000, 0), 0, Bits(0x8000, 0)},
        // A difference that loses a shifted-out bit rounds from below.
        Case{"FarSubtrahendLeavesOne", Operation::Subtract, 1, Power(-80), 1},
        Case{"JustBelowHalfwayRoundsDown", Operation::Subtract, 1, Power(-65) + Power(-100), Bits(16382, ~std::uint64_t{0})},
        // Overflow to infinity; underflow through the subnormals to zero.
        Case{"LargestDoubledOverflows", Operation::Multiply, kLargest, 2, Bits(0x7FFF, kIntegerBit)},
        Case{"LargestPlusHalfUlpRoundsToInfinity", Operation::Add, kLargest, Power(16383 - 64), Bits(0x7FFF, kIntegerBit)},
        Case{"LeastNormalHalvedIsSubnormal", Operation::Divide, kLeastNormal, 2, Bits(0, kIntegerBit >> 1)},
        Case{"LeastSubnormalHalvedTiesToZero", Operation::Multiply, kLeastSubnormal, 0.5, 0},
        Case{"ThreeQuartersOfLeastSubnormalRoundsUp", Operation::Multiply, kLeastSubnormal, 0.75, kLeastSubnormal},
        Case{"SubnormalsAddUpToLeastNormal", Operation::Add, kLargestSubnormal, kLeastSubnormal, kLeastNormal},
        Case{"SubnormalDividendIsNormalized", Operation::Divide, kLeastSubnormal, Power(-100), Power(-16345)},
        // A zero divisor gives infinity, 0/0 the unit's default NaN.
        Case{"DivisionByZero", Operation::Divide, 1, Bits(0x8000, 0), Bits(0xFFFF, kIntegerBit)},
        Case{"ZeroByZero", Operation::Divide, 0, 0, Bits(0xFFFF, kIntegerBit | (std::uint64_t{1} << 62))}),
    [](const auto& c) { return std::string(c.param.name); });

// What a formula's value gives when stored: rounded to 64 bits first, then
// to single precision. Rounding the exact value once would give the float
// above.
TEST(SoftExtendedStoreTest, RoundsAFormulasValueTwiceLikeTheUnit) {
  const SoftExtended justAboveHalfway = SoftExtended(1.0f + 0x1p-23f) - Power(-24) + Power(-70);
  EXPECT_EQ(CheckOne(Operation::Add, SoftExtended(1.0f + 0x1p-23f) - Power(-24), Power(-70)), "");
  EXPECT_EQ(static_cast<float>(justAboveHalfway), 1.0f);
  const long double hardware = (1.0L + 0x1p-23L) - 0x1p-24L + 0x1p-70L;
  EXPECT_EQ(static_cast<float>(hardware), 1.0f);
  // Rounding up to single or double precision carries into the next power of two.
  EXPECT_EQ(static_cast<float>(kAllOnes), 2.0f);
  EXPECT_EQ(static_cast<double>(kAllOnes), 2.0);
  EXPECT_EQ(static_cast<float>(SoftExtended(0x1.ffffffp+127)), std::numeric_limits<float>::infinity());
  EXPECT_EQ(static_cast<float>(SoftExtended(0x1.fffffefffffffp+127)), std::numeric_limits<float>::max());
  // A float subnormal widens exactly and comes back unchanged.
  const float tiny = std::numeric_limits<float>::denorm_min() * 5;
  EXPECT_EQ(static_cast<float>(SoftExtended(tiny)), tiny);
  EXPECT_TRUE(SameBits(SoftExtended(tiny), FromHardware(static_cast<long double>(tiny))));
}

// The constants the formulas write: doubles widened exactly, as the
// processor widens them.
TEST(SoftExtendedStoreTest, ConstantsOfTheFormulasHaveTheUnitsBits) {
  EXPECT_TRUE(SameBits(SoftExtended(0.1), FromHardware(static_cast<long double>(0.1))));
  EXPECT_TRUE(SameBits(SoftExtended(0.01), FromHardware(static_cast<long double>(0.01))));
  EXPECT_TRUE(SameBits(SoftExtended(0.001), FromHardware(static_cast<long double>(0.001))));
  EXPECT_TRUE(SameBits(SoftExtended(0.7), FromHardware(static_cast<long double>(0.7))));
  EXPECT_TRUE(SameBits(SoftExtended(0.5), FromHardware(0.5L)));
  EXPECT_TRUE(SameBits(SoftExtended(0x1.ffffffp+127), FromHardware(340282356779733661637539395458142568448.0L)));
  EXPECT_TRUE(SameBits(SoftExtended(1000), FromHardware(1000.0L)));
  EXPECT_TRUE(SameBits(SoftExtended(-5), FromHardware(-5.0L)));
}

// ---- Reading decimal text ----

// MPFR set up as the x87 format: 64 bits, its exponent range, subnormals.
class X87Mpfr {
 public:
  X87Mpfr() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_init2(x_, 64);
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
  }
  ~X87Mpfr() {
    mpfr_clear(x_);
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  X87Mpfr(const X87Mpfr&) = delete;
  X87Mpfr& operator=(const X87Mpfr&) = delete;

  // The correctly rounded value; `inexact` when it differs from the text's.
  SoftExtended Read(const std::string& text, bool& inexact) {
    mpfr_clear_flags();
    int t = mpfr_strtofr(x_, text.c_str(), nullptr, 10, MPFR_RNDN);
    t = mpfr_check_range(x_, t, MPFR_RNDN);
    t = mpfr_subnormalize(x_, t, MPFR_RNDN);
    inexact = t != 0;
    return FromHardware(mpfr_get_ld(x_, MPFR_RNDN));  // exact: the value is in the format
  }

 private:
  mpfr_t x_;
  mpfr_exp_t emin_, emax_;
};

// Reads `text` three ways: the software reader, the C library's from_chars
// for the x87 type, and MPFR; the first must agree with both.
void ExpectReadsLikeTheOracles(const std::string& text, X87Mpfr& mpfr) {
  const char* first = text.data();
  const char* last = first + text.size();
  SoftExtended soft = 7;
  long double hard = 7;
  const auto s = ReadExtended(first, last, soft);
  const auto h = std::from_chars(first, last, hard);
  ASSERT_EQ(s.ec, h.ec) << text;
  ASSERT_EQ(s.ptr, h.ptr) << text;
  ASSERT_TRUE(SameBits(soft, FromHardware(hard))) << text << ": " << test::BitsText(soft);

  bool inexact = false;
  const SoftExtended exact = mpfr.Read(text, inexact);
  if (s.ec == std::errc()) {
    ASSERT_TRUE(SameBits(soft, exact)) << text << ": " << test::BitsText(soft) << " not " << test::BitsText(exact);
  } else {
    // Out of range: beyond the largest value, or inexact below the least normal.
    ASSERT_TRUE(exact.IsInf() || (inexact && Abs(exact) <= kLeastNormal)) << text;
  }
}

std::string RandomDecimal(std::mt19937_64& gen) {
  std::uniform_int_distribution<int> pick(0, 99), digit(0, 9);
  int length = pick(gen) < 90 ? 1 + pick(gen) % 25 : pick(gen) < 90 ? 26 + pick(gen) % 60 : 200 + pick(gen) * 20;
  std::string t = pick(gen) < 30 ? "-" : "";
  const int point = static_cast<int>(gen() % static_cast<std::uint64_t>(length + 2)) - 1;
  for (int k = 0; k < length; ++k) {
    if (k == point) t += '.';
    // Runs of zeros and nines sit next to the rounding boundaries.
    const int p = pick(gen);
    t += static_cast<char>('0' + (p < 20 ? 0 : p < 40 ? 9 : digit(gen)));
  }
  if (point == length) t += '.';
  const int e = pick(gen);
  if (e < 30) {
  } else if (e < 60) {
    t += "e" + std::to_string(static_cast<int>(gen() % 61) - 30);
  } else if (e < 80) {
    t += "E" + std::to_string(static_cast<int>(gen() % 801) - 400);
  } else if (e < 95) {
    // The ends of the range: overflow, the subnormals, underflow to zero.
    const int ends[] = {4931, 4932, 4933, -4931, -4932, -4940, -4950, -4951, -4952};
    t += "e" + std::to_string(ends[gen() % 9] - length / 2 + static_cast<int>(gen() % 5) - 2);
  } else {
    t += "e+" + std::to_string(gen() % 2000000000);
  }
  return t;
}

TEST(SoftExtendedReadTest, RandomTextsReadLikeStrtoldAndMpfr) {
  X87Mpfr mpfr;
  std::mt19937_64 gen(4951);
  for (int i = 0; i < 200000; ++i) {
    ExpectReadsLikeTheOracles(RandomDecimal(gen), mpfr);
    if (HasFatalFailure()) return;
  }
}

// The exact decimal expansion of a value of 65 bits: the midpoint between
// two neighbours of the format.
std::string ExactDecimal(mpfr_t x) {
  mpfr_exp_t exp10 = 0;
  const long bits = mpfr_get_exp(x) - 65;
  const size_t digits = 30 + static_cast<size_t>(bits < 0 ? -bits : 0);
  char* s = mpfr_get_str(nullptr, &exp10, 10, digits, x, MPFR_RNDN);
  std::string d = s;
  mpfr_free_str(s);
  d.erase(d.find_last_not_of('0') + 1);
  return "0." + d + "e" + std::to_string(exp10);
}

// Texts at, just below and just above the midpoints between neighbouring
// values, normal and subnormal: ties go to even, and a digit far out
// decides the rest.
TEST(SoftExtendedReadTest, TextsAtMidpointsReadLikeStrtoldAndMpfr) {
  X87Mpfr oracle;
  std::mt19937_64 gen(16445);
  test::OperandSource source(11);
  mpfr_t mid;
  mpfr_init2(mid, 65);
  for (int i = 0; i < 6000; ++i) {
    const int exponent = i % 100 == 0 ? static_cast<int>(gen() % 3) : 16383 + static_cast<int>(gen() % 400) - 200;
    const SoftExtended x = source.Make(exponent, source.Significand(), false);
    const std::uint64_t m = x.Significand();
    const long lsb = (exponent == 0 ? 1 : exponent) - 16383 - 63;
    mpfr_set_ui_2exp(mid, 0, 0, MPFR_RNDN);
    // (2m + 1)·2^(lsb − 1), exact in 65 bits.
    mpfr_set_ui(mid, static_cast<unsigned long>(m >> 1), MPFR_RNDN);
    mpfr_mul_2ui(mid, mid, 2, MPFR_RNDN);
    mpfr_add_ui(mid, mid, static_cast<unsigned long>((m & 1) * 2 + 1), MPFR_RNDN);
    mpfr_mul_2si(mid, mid, lsb - 1, MPFR_RNDN);
    const std::string at = ExactDecimal(mid);
    const size_t e = at.find('e');
    std::string below = at.substr(0, e);
    below.back() = static_cast<char>(below.back() - 1);
    below += "999999" + at.substr(e);
    const std::string above = at.substr(0, e) + "000001" + at.substr(e);
    for (const std::string& t : {at, below, above}) {
      ExpectReadsLikeTheOracles(t, oracle);
      if (HasFatalFailure()) break;
    }
    if (HasFatalFailure()) break;
  }
  mpfr_clear(mid);
}

TEST(SoftExtendedReadTest, FormsWithoutIntegerOrFractionAndBadExponentsReadLikeFromChars) {
  X87Mpfr mpfr;
  for (const char* t : {"5.", ".5", "-.25", "0", "-0", "007", "1e", "1e+", "2E-3", "1.5e-4945", "1e5000",
                        "1.18973149535723176502e+4932", "1.18973149535723176508e+4932",
                        "3.3621031431120935063e-4932", "3.36210314311209350626e-4932"}) {
    ExpectReadsLikeTheOracles(t, mpfr);
  }
  SoftExtended v = 7;
  for (const char* t : {"", "-", ".", "e5", "+1"}) {
    const auto r = ReadExtended(t, t + std::strlen(t), v);
    EXPECT_EQ(r.ec, std::errc::invalid_argument) << t;
    EXPECT_EQ(r.ptr, t) << t;
  }
}

}  // namespace
}  // namespace velmora
