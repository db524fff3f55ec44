// The Russian texts of the design check, with the locale's decimal
// separator: the window and the design sheet show these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "design/worst_case.h"
#include "numbers/number_text.h"

namespace velmora::design {

// The figures these texts are written with, by their names in the design
// code.
using velmora::CurrentDecimals;
using velmora::Number;
using velmora::Ohms;
using velmora::PartWattsText;
using velmora::PlainOhms;
using velmora::VoltsFigure;
using velmora::WattsText;

// A typed resistance in ohms; none when the text is not a number or the
// value is outside the span of the series (kLowestOhms … kHighestOhms).
std::optional<double> ReadOhms(const std::string& text, std::string_view sep);

// What a valid typed resistance is, for the field that holds an invalid one.
std::string OhmsHint(std::string_view sep);

// The statement that `ohms` is outside the span of the standard series.
std::string OutsideSeriesText(double ohms, std::string_view sep);

// "3,23…20,35 мА"
std::string SpanText(const CurrentSpan& s, std::string_view sep);

// "годен, запас 0,23 мА" or "не годен: выше Iст.макс на 0,35 мА" (both sides
// named when both fail).
std::string VerdictText(const CurrentSpan& s, std::string_view sep);

// A voltage chosen inside lo…hi, with as many decimals (two or three as
// VoltsFigure, more for a narrower band) as keep the figure shown inside it.
std::string VoltsInside(double volts, double lo, double hi, std::string_view sep);
int VoltsInsideDecimals(double volts, double lo, double hi);

// "27,06…27,27 В" (the ends rounded inwards) or the statement that there is none.
std::string RangeText(const UinRange& r, std::string_view sep);

// "0,25 Вт" or the statement that no standard rating up to 10 W carries it.
std::string RatingText(const ResistorDissipation& r, std::string_view sep);

// The verdict of a part's rating against the worst-case dissipation, e.g.
// "годна: запас ×4,06 (нужен ×2)".
std::string RatedPowerText(const RatedPower& p, std::string_view sep);

// The model of the check, in a sentence or two, for the circuit.
std::string ModelText(Circuit c);

// How the base calculation's two-cascade design fares as wired: the current
// into the second cascade and VD1's current with the resistors as shown
// (as computed where shown as 0 Ом). Empty for the other circuits.
std::string SecondCascadeNote(const Operating& op, std::string_view sep);

}  // namespace velmora::design
