// Standard resistor values (IEC 60063 series E6 to E192) and the standard
// power ratings of resistors. Pure functions, no window code.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace velmora::design {

enum class Series { E6, E12, E24, E48, E96, E192 };

inline constexpr std::array<Series, 6> kAllSeries = {Series::E6,  Series::E12, Series::E24,
                                                     Series::E48, Series::E96, Series::E192};

std::string_view SeriesName(Series s);  // "E24"

// The values of one decade: 10 .. 91 for E6 to E24, 100 .. 988 for E48 to E192.
std::span<const int> SeriesDecade(Series s);

// Standard values next to `ohms`: the largest one not above it and the
// smallest one above it. Values from 1 Ω to 100 MΩ.
struct Neighbours {
  double below = 0;
  double above = 0;
};
Neighbours StandardNeighbours(double ohms, Series s);

bool IsStandardValue(double ohms, Series s);

// Tolerances offered for the chosen resistor, %; 0 is the exact value, to
// see the design without any spread.
inline constexpr std::array<double, 5> kTolerances = {0, 1, 2, 5, 10};

// Standard power ratings of resistors, W.
inline constexpr std::array<double, 7> kPowerRatings = {0.125, 0.25, 0.5, 1, 2, 5, 10};

// A resistor's rating is at least this many times its worst dissipation,
// unless the user asks otherwise (within the range below).
inline constexpr double kDefaultDerating = 2;
inline constexpr double kMinDerating = 1;
inline constexpr double kMaxDerating = 10;

// What a resistor is chosen from until the user picks otherwise: E24, ±5 %.
inline constexpr Series kDefaultSeries = Series::E24;
inline constexpr double kDefaultTolerancePct = 5;

// The smallest rating that carries `watts` with the derating factor
// (rating >= watts * derating); none when even 10 W is too small.
std::optional<double> PowerRating(double watts, double derating);

}  // namespace velmora::design
