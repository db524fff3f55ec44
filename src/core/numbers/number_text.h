// Numbers as text: every figure the program writes for a person (the result
// labels, the report, the design check, the simulation, the parts table) and
// for ngspice is written here. Pure functions of the value; the decimal
// separator of the user's locale is always passed in, never read from the
// process locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// --- The calculation's results ------------------------------------------------

// Fixed-point text of a rounded value: at most 10 significant digits, exactly
// `decimals` decimals, halves away from zero; general notation when the
// integer part has more than 10 digits. Throws std::invalid_argument for
// `decimals` outside 0..2.
std::string FormatFixed(float x, int decimals, std::string_view decimalSeparator);

// A power in watts, already rounded to 2 decimals; tiny powers get a text.
std::string FormatPower(float watts, std::string_view decimalSeparator);
inline constexpr std::string_view kSmallPowerText = "менее 1 мВт";

// --- Derived figures (design check, synthesis, simulation, plots) ---------------

// `decimals` decimals (0..6) of the nearest double; "-0" is written as "0".
std::string FormatDecimal(double x, int decimals, std::string_view decimalSeparator);

// "12,35": the value rounded half away from zero to `decimals`, as the main
// window rounds.
std::string Number(double value, int decimals, std::string_view decimalSeparator);

// At most `decimals` decimals of the nearest double, trailing zeros dropped:
// "2", "2,5", "0,125" (the names of plotted curves).
std::string ShortNumber(double value, int decimals, std::string_view decimalSeparator);

// "27,5" or "27,053" (volts): two decimals when they say it exactly, else three.
std::string VoltsFigure(double volts, std::string_view decimalSeparator);

// "926 Ом", "1,5 кОм", "624,2 кОм"; below 10 Ω three significant digits
// ("1,96 Ом", "0,406 Ом", "0,0012 Ом").
std::string Ohms(double ohms, std::string_view decimalSeparator);

// A resistance as a plain number of ohms to three significant digits, as it
// can be typed back: "910", "1,80", "0,011", "10,2", "10000000000".
std::string PlainOhms(double ohms, std::string_view decimalSeparator);

// A computed resistance before rounding to a series, five significant
// digits: "0,37026 Ом", "925,93 Ом", "1,1 МОм".
std::string PreciseOhms(double ohms, std::string_view decimalSeparator);

// Five significant digits, or whole units beyond 10^5: "12,345", "123457".
std::string FiveDigits(double value, std::string_view decimalSeparator);

// Decimals of a current in mA: 2, or 4 for the small currents of a tube
// (a window that ends below 1 mA).
int CurrentDecimals(double allowedMax);

// "12,35 мА" with the decimals of the element's window (CurrentDecimals).
std::string Milliamps(double mA, double allowedMax, std::string_view decimalSeparator);

// "0,035 Вт" with three decimals below 1 W.
std::string WattsText(double watts, std::string_view decimalSeparator);

// A part's rated power as written on it: "0,5 Вт", "1,3 Вт", "0,125 Вт".
std::string PartWattsText(double watts, std::string_view decimalSeparator);

// A tolerance or a share: "5 %", "0,5 %".
std::string PercentText(double percent, std::string_view decimalSeparator);

// --- Values written back into fields and files --------------------------------

// The shortest fixed-point text that reads back as the same float: "2,7",
// "0,001", "-15"; "-0" is written as "0".
std::string ShortestFixed(float value, std::string_view decimalSeparator);

// A library cell: ShortestFixed, or "—" for an unknown value.
std::string CellText(const std::optional<float>& value, std::string_view decimalSeparator);

// "10", "-15", "0" for whole numbers; "0,08", "-0,095" (general format, 15
// significant digits, leading zero) for fractions.
std::string ExampleFieldText(double value, std::string_view decimalSeparator);

// General format with `digits` significant digits: "0,0123", "1,2346e+05".
std::string SignificantDigits(double value, int digits, std::string_view decimalSeparator);

// The shortest text that reads back as the same double, with a point and
// exponent as C writes them: the netlist's numbers.
std::string RoundTripText(double value);

}  // namespace velmora
