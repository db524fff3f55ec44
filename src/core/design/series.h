// Standard resistor values (IEC 60063 series E6 to E192) and the standard
// power ratings of resistors. Pure functions, no window code.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora::design {

enum class Series { E6, E12, E24, E48, E96, E192 };

inline constexpr std::array<Series, 6> kAllSeries = {Series::E6,  Series::E12, Series::E24,
                                                     Series::E48, Series::E96, Series::E192};

std::string_view SeriesName(Series s);  // "E24"

// The values of one decade: 10 .. 91 for E6 to E24, 100 .. 988 for E48 to E192.
std::span<const int> SeriesDecade(Series s);

// The span of values the series are offered for: the calculations give
// ballast resistors from hundredths of an ohm (a low-resistance Zener, a
// stiff first cascade) up to gigaohms (a tube at microamperes).
inline constexpr double kLowestOhms = 0.01;
inline constexpr double kHighestOhms = 1e10;

// Standard values next to `ohms`: the largest one not above it and the
// smallest one above it.
struct Neighbours {
  double below = 0;
  double above = 0;
  // Whether `below` is the nearer of the two on the logarithmic scale the
  // series are laid out on (a tie goes to the lower value).
  bool BelowIsNearer(double ohms) const { return ohms / below <= above / ohms; }
  double Nearest(double ohms) const { return BelowIsNearer(ohms) ? below : above; }
};
// None when `ohms` is outside kLowestOhms … kHighestOhms (or not a number):
// no standard value is offered there.
std::optional<Neighbours> StandardNeighbours(double ohms, Series s);

// The values of a series between two resistances, ascending, within
// kLowestOhms … kHighestOhms.
std::vector<double> SeriesValues(Series s, double from, double to);

// Whether a resistance is one the check can take: within kLowestOhms …
// kHighestOhms.
bool WithinSeriesSpan(double ohms);

bool IsStandardValue(double ohms, Series s);

// The standard value that `ohms` stands for (typed values are read in
// single precision: 0,43 reads as 0,4300000071), else `ohms` itself.
double SnapToStandard(double ohms, Series s);

// Tolerances offered for the chosen resistor, %; 0 is the exact value, to
// see the design without any spread.
inline constexpr std::array<double, 5> kTolerances = {0, 1, 2, 5, 10};

// Standard power ratings of resistors, W.
inline constexpr std::array<double, 7> kPowerRatings = {0.125, 0.25, 0.5, 1, 2, 5, 10};

// The limiting element voltage of a resistor of each rating, V: what a film
// resistor of 0,125 to 2 W and a wirewound one of 5 and 10 W may carry
// across it, whatever the power.
inline constexpr std::array<double, 7> kLimitingVolts = {150, 250, 350, 500, 500, 750, 1000};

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
// The same, of a rating whose limiting voltage is at least `volts`.
std::optional<double> ResistorRating(double watts, double volts, double derating);

}  // namespace velmora::design
