// A designed stabilizer as the circuit simulator sees it: the source, the
// load, the ballast resistors and models of the stabilizing elements. Units
// are SI throughout (V, A, Ω, °C); the calculations' mA are converted here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/field.h"
#include "calc/kind.h"
#include "calc/solved.h"
#include "design/zener_law.h"
#include "numbers/outcome.h"

namespace velmora::design {
struct Stabilizer;
}

namespace velmora::spice {

// The Zener diode's law is the model's (design/zener_law.h); the netlists
// write it as ngspice's diode.
using design::MakeZener;
using design::ThermalVoltage;
using design::ZenerModel;

// A gas-discharge regulator tube: dark until the voltage across it reaches
// Uign; lit, it burns at U0 at the reference current I0 (the middle of its
// window), its voltage rising with rd, down to its holding current Ihold;
// below that it goes out.
struct TubeModel {
  double U0 = 0, I0 = 0, rd = 0;
  double Imin = 0, Imax = 0;                    // A
  double Uign = 0;                              // V
  double Ihold = 0;                             // A
  double Uext() const { return U0 - rd * I0; }  // burning line extended to zero current
  double VoltageAt(double I) const { return Uext() + rd * I; }
  double Uhold() const { return VoltageAt(Ihold); }
  // Voltage over which the current of a tube going out falls by e: rd·Ihold,
  // so the current and its slope 1/rd run on without a step at Ihold.
  double Fade() const { return rd * Ihold; }
  // The current of the lit tube at voltage U (the law the model follows, for
  // hand checks): the burning line above Uhold, below it a current dying
  // away exponentially. A step to zero at Ihold would leave the solver no
  // solution between the two branches; the fade is where the tube is out.
  double CurrentAt(double U) const;
};

struct Design {
  CalculationKind kind = CalculationKind::None;
  double UinNom = 0, UinMin = 0, UinMax = 0;  // V
  double IlMin = 0, IlMax = 0;                // A
  double UlNom = 0;                           // V
  double Rg1 = 0;                             // Ω, Rг (Rг1 of two cascades)
  double Rg2 = 0;                             // Ω, Rг2; 0 without a second cascade
  bool standardResistors = false;             // Rg1, Rg2 are the standard values chosen in the design check
  std::vector<ZenerModel> zeners;             // VD1 [, VD2]; empty for the tube
  std::optional<TubeModel> tube;
  // The load voltage the design promises: the computed Uн.мин and Uн.макс of
  // the Zener circuits; for the tube the ends of its burning line over the
  // current window.
  double UlLow = 0, UlHigh = 0;

  Circuit circuit() const { return CircuitOf(kind); }
  double IlMid() const { return 0.5 * (IlMin + IlMax); }
};

// The simulator's models of an element of the physical model: the same law,
// the voltage at the reference current and the slope there, with the values
// as the decimals the user typed.
using design::ZenerOf;
TubeModel TubeOf(const design::Stabilizer& tube, double Uign);

// Designs from the checked input and the unrounded solution of a calculation.
Design DesignFrom(CalculationKind kind, const TOneCascadeInput& in, const SolvedOneCascade& s);
Design DesignFrom(CalculationKind kind, const TTwoCascadeInput& in, const SolvedTwoCascade& s);
Design DesignFrom(CalculationKind kind, const TTubeInput& in, const SolvedTube& s);

// The design on screen (DesignOnScreen) for the simulator, with the results
// as computed, not as rounded for display (a Rг of 0,37 Ω shown as 0 Ом is
// simulated as 0,37 Ω); the failure of the checks or the calculation when
// there is no design to simulate.
Outcome<Design> DesignFromFields(CalculationKind kind, const FieldReader& fieldText,
                                 std::string_view decimalSeparator);

// Replaces the ballast resistors by chosen (standard) values; the element
// models keep the laws of the computed design.
void UseResistances(Design& d, double Rg1, std::optional<double> Rg2);

// "Rг = 1 кОм" or "Rг1 = 820 Ом, Rг2 = 1,8 кОм": the ballast as simulated.
std::string ResistancesText(const Design& d, std::string_view decimalSeparator);

// Which values are simulated, for the user: the standard ones chosen in the
// design check or the computed ones, with the computed nominal voltages, to
// five significant digits (the display rounds them).
std::string ResistancesSource(const Design& d, std::string_view decimalSeparator);

}  // namespace velmora::spice
