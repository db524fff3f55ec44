// Standard series and power ratings (see series.h).
#include "design/series.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace velmora::design {
namespace {

constexpr std::array<int, 24> kE24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                      33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr std::array<int, 12> kE12 = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::array<int, 6> kE6 = {10, 15, 22, 33, 47, 68};

// E192; E96 and E48 are every second and every fourth of its values. 920
// (not the rounded 919) is the value the standard fixes.
constexpr std::array<int, 192> kE192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126,
    127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160,
    162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328,
    332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530,
    536, 542, 549, 556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

template <size_t N, size_t Step>
constexpr std::array<int, N> EveryNth() {
  std::array<int, N> a{};
  for (size_t i = 0; i < N; ++i) a[i] = kE192[i * Step];
  return a;
}
constexpr std::array<int, 96> kE96 = EveryNth<96, 2>();
constexpr std::array<int, 48> kE48 = EveryNth<48, 4>();

// The decades that hold kLowestOhms and kHighestOhms: the list runs from
// 0,01 Ω to the last value of the 10 GΩ decade, so 10 GΩ has a value above it.
constexpr int kFirstDecade = -2, kLastDecade = 10;

// All values of a series from kLowestOhms up, ascending. Each is the
// nearest double to its decimal value: the mantissa is scaled by an exact
// power of ten, multiplied or divided.
const std::vector<double>& AllValues(Series s) {
  static const auto build = [](Series series) {
    const std::span<const int> decade = SeriesDecade(series);
    const int digits = decade.front() == 10 ? 1 : 2;  // the decade's values are 1.0 .. 9.x times 10^digits
    std::vector<double> v;
    for (int exp = kFirstDecade; exp <= kLastDecade; ++exp) {
      const int shift = exp - digits;
      const double scale = std::pow(10.0, std::abs(shift));  // exact up to 10^22
      for (int m : decade) v.push_back(shift >= 0 ? m * scale : m / scale);
    }
    return v;
  };
  static const std::array<std::vector<double>, 6> all = {build(Series::E6),  build(Series::E12), build(Series::E24),
                                                         build(Series::E48), build(Series::E96), build(Series::E192)};
  return all[static_cast<size_t>(s)];
}

// Relative slack for values that were typed or computed in single precision.
constexpr double kSame = 1e-6;

}  // namespace

std::string_view SeriesName(Series s) {
  static constexpr std::array<std::string_view, 6> names = {"E6", "E12", "E24", "E48", "E96", "E192"};
  return names[static_cast<size_t>(s)];
}

std::span<const int> SeriesDecade(Series s) {
  switch (s) {
    case Series::E6: return kE6;
    case Series::E12: return kE12;
    case Series::E24: return kE24;
    case Series::E48: return kE48;
    case Series::E96: return kE96;
    case Series::E192: return kE192;
  }
  return kE24;
}

bool WithinSeriesSpan(double ohms) {
  return ohms >= kLowestOhms * (1 - kSame) && ohms <= kHighestOhms * (1 + kSame);
}

std::vector<double> SeriesValues(Series s, double from, double to) {
  std::vector<double> out;
  for (double x : AllValues(s))
    if (x >= from && x <= to && WithinSeriesSpan(x)) out.push_back(x);
  return out;
}

std::optional<Neighbours> StandardNeighbours(double ohms, Series s) {
  if (!WithinSeriesSpan(ohms)) return std::nullopt;
  const std::vector<double>& v = AllValues(s);
  // The first value above `ohms` exists: the list goes a decade past kHighestOhms.
  const auto above = std::upper_bound(v.begin(), v.end(), ohms * (1 + kSame));
  return Neighbours{above == v.begin() ? *above : *(above - 1), *above};
}

bool IsStandardValue(double ohms, Series s) {
  for (double x : AllValues(s))
    if (std::fabs(x - ohms) <= x * kSame) return true;
  return false;
}

double SnapToStandard(double ohms, Series s) {
  for (double x : AllValues(s))
    if (std::fabs(x - ohms) <= x * kSame) return x;
  return ohms;
}

std::optional<double> PowerRating(double watts, double derating) {
  for (double r : kPowerRatings)
    if (r >= watts * derating) return r;
  return std::nullopt;
}

std::optional<double> ResistorRating(double watts, double volts, double derating) {
  for (size_t i = 0; i < kPowerRatings.size(); ++i)
    if (kPowerRatings[i] >= watts * derating && kLimitingVolts[i] >= volts) return kPowerRatings[i];
  return std::nullopt;
}

}  // namespace velmora::design
