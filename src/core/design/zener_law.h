// The Zener diode's law, one for the model's uncertainty and both ngspice
// netlists: a series resistance and an exponential junction knee that
// together give rд at the reference current, the middle of the window, and
// follow the part's temperature coefficient. Units are SI (V, A, Ω, °C),
// as the simulator takes them.
#pragma once

#include <string>
#include <vector>

#include "design/model.h"

namespace velmora::design {

// A value read from a field or a record as the decimal the user typed or
// sees (25.9, not the float's 25.899999618530273).
double AsTyped(double x);

// Thermal voltage kT/q at a temperature in °C.
double ThermalVoltage(double celsius);

// A Zener diode: breakdown voltage Uz at the reference current I0 (the
// middle of its window, as the physical model has it), dynamic resistance rd
// there, shared between a series resistance RS and the exponential knee of
// the junction (emission coefficient NBV).
struct ZenerModel {
  std::string name;                     // "VD1", "VD2"
  double Uz = 0;                        // V at I0 and Tnom
  double I0 = 0;                        // A
  double rd = 0;                        // Ω at I0
  double Imin = 0, Imax = 0;            // A, the window of its stabilizing current
  double Tmin = 0, Tnom = 0, Tmax = 0;  // °C
  double tcMin = 0, tcMax = 0;          // %/°C, the range of the part's coefficient
  // Derived model parameters (MakeZener fills them).
  double RS = 0;   // Ω
  double NBV = 0;  // emission coefficient of the breakdown knee
  double BV = 0;   // V, junction voltage at I0 and Tnom

  // The terminal voltage at current I (A) at temperature T with coefficient tc
  // (%/°C): the law the model follows, for hand checks.
  double VoltageAt(double I, double T, double tc) const;
  // ngspice's relative coefficient of BV (TLEV=1) for a part coefficient in %/°C.
  double Tcv(double tcPercent) const;
};

ZenerModel MakeZener(std::string name, double Uz, double I0, double rd, double Imin, double Imax, double Tmin,
                     double Tnom, double Tmax, double tcMin, double tcMax);

// The law of a model's Zener diode (its mA and %/°C carried over as typed).
ZenerModel ZenerOf(const Stabilizer& z);

// How far each element's simulated current may lie from the model's, mA:
// the offset between ngspice's Zener knee and the model's straight line over
// the window and the temperatures of the box (the tube has none), plus the
// simulator's fit of the knee and its tolerance, carried to the currents
// through the ballast resistors at their lowest.
std::vector<double> ModelUncertainty(const ModelSpec& m, const std::vector<Resistor>& r);

}  // namespace velmora::design
