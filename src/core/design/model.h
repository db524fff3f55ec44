// The physical model of the three stabilizers as they are wired, solved at
// every corner of what the real circuit meets: the supply anywhere in
// (1 − δпон)…(1 + δпов)·Uвх.ном, the load anywhere in Iн.мин…Iн.макс, each
// resistor anywhere in its tolerance, each Zener anywhere in Tмин…Tмакс with
// its coefficient anywhere in [aст.мин, aст.макс] (VD1 and VD2 apart).
//
// Elements are straight lines: a Zener holds Uст(T) + rд·(I − Iref), where
// Uст(T) = Uст·(1 + a/100·(T − Tном)) and Iref is the middle of its window
// (the calculation holds the element at Uст over the whole window, so the
// middle is where its straight line and the calculation's constant voltage
// agree best); below the line's zero current the element conducts nothing.
// The tube is its burning line through the window, rд = ΔUн/(Iст.макс −
// Iст.мин), Uн.ном at the middle of the window, no temperature drift.
// Two cascades: Rг1 feeds VD1 and Rг2, Rг2 is fed from VD1's voltage.
//
// Every current is monotonic in each of these quantities (a network of
// positive conductances and monotonic elements), so its extremes lie at the
// vertices of the box; the worst case searches them all.
//
// Units: V, Ω; currents in mA at the interface, as the calculations keep them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/calculation_info.h"
#include "calc/design.h"
#include "calc/field.h"
#include "calc/kind.h"
#include "design/operating_point.h"
#include "numbers/extended.h"
#include "numbers/outcome.h"

namespace velmora::design {

// The laws of the network, each written once; templates so that the
// calculation's figures keep their extended precision and the model its
// doubles. Units: V, Ω, mA.

// A quotient; the extended type refuses a zero divisor as the calculation does.
inline double Ratio(double a, double b) { return a / b; }
inline ext Ratio(ext a, ext b) { return Div(a, b); }

// A ballast resistor at one end of its tolerance (% of its value).
inline ext ToleranceEnd(double ohms, double tolPct, bool high) {
  return ext(ohms) * (high ? 1 + ext(tolPct) * kHundredth : 1 - ext(tolPct) * kHundredth);
}

// The current, mA, through a ballast resistor from the node at `from` volts
// to the node at `to`: Rг (Rг1) from the supply, Rг2 of two cascades from
// the node VD1 holds to the load.
template <class T>
T BallastCurrent(T from, T to, T ohms) {
  return Ratio(from - to, ohms) * 1000;
}

// What a resistor dissipates with `volts` across it, W.
template <class T>
T ResistorWatts(T volts, T ohms) {
  return Ratio(volts * volts, ohms);
}

// The currents at the nodes with every node voltage known (V[0] across the
// first element, V[1] across the second): each element takes what its
// ballast brings in less what leaves through the next ballast, the last less
// the load.
template <class T>
struct NodeCurrents {
  T in = 0;                // mA from the supply
  T between = 0;           // mA into the second cascade
  T element[2] = {0, 0};   // mA
};
template <class T>
NodeCurrents<T> BalanceAt(bool cascaded, T Uin, const T (&V)[2], const T (&R)[2], T Il) {
  NodeCurrents<T> c;
  c.in = BallastCurrent(Uin, V[0], R[0]);
  if (!cascaded) {
    c.element[0] = c.in - Il;
    return c;
  }
  c.between = BallastCurrent(V[0], V[1], R[1]);
  c.element[0] = c.in - c.between;
  c.element[1] = c.between - Il;
  return c;
}

// The tube before it strikes draws nothing: the supply at its lowest divides
// between Rг and the load, drawn as the resistance that takes Iн.макс (mA)
// at the burning voltage U. The voltage across the dark tube, V.
template <class T>
T StrikeVoltage(T UinMin, T U, T Rhigh, T IlMax) {
  return Ratio(UinMin * U, U + Rhigh * IlMax * T(kThousandth));
}

// The one law of a Zener diode, for the model, the check and both netlists:
// a straight line through Uст at the reference current with slope rд, the
// reference the middle of the element's window (the calculation holds the
// element at Uст over the whole window, so the middle is where the line and
// the calculation's constant voltage agree best).
inline double ReferenceCurrent(double Imin, double Imax) { return 0.5 * (Imin + Imax); }

// A stabilizing element: a Zener diode or the tube.
struct Stabilizer {
  std::string name;          // "VD1", "VD2", "VL1"
  double U = 0;              // V at Iref and Tном
  double Iref = 0;           // mA, where U holds: the middle of the window
  double rd = 0;             // Ω
  double Imin = 0, Imax = 0; // mA, the window of its stabilizing current
  double Tmin = 0, Tnom = 0, Tmax = 0;  // °C (all equal for the tube)
  double aMin = 0, aMax = 0;            // %/°C (zero for the tube)

  // Voltage at current I (mA) at temperature T with coefficient a.
  double VoltageAt(double I, double T, double a) const;
};

// The circuit with everything but the resistors and Uвх.ном fixed: the
// solved design, whose circuit, supply swing (dDrop, dRise), load range,
// resistor names and striking voltage the model uses, with its
// calculated Uвх.ном and unrounded resistors (UinNom, exactR) as the
// starting point of the synthesis; and its elements as the model's lines.
struct ModelSpec {
  Operating design;
  std::vector<Stabilizer> elements;  // VD1 [, VD2] or VL1
  double UinLimit = 0;               // V, the largest Uвх.ном the calculation accepts

  // The circuit's physical row: its parts and how they are wired.
  const CircuitInfo& Physical() const { return InfoOf(design.circuit); }
  bool Cascaded() const { return Physical().Cascaded(); }
  bool IsTube() const { return Physical().IsTube(); }
};

struct Resistor {
  std::string name;
  double ohms = 0;
  double tolPct = 0;
  double Low() const { return double(ToleranceEnd(ohms, tolPct, false)); }
  double High() const { return double(ToleranceEnd(ohms, tolPct, true)); }
  double At(bool high) const { return high ? High() : Low(); }
};

// One vertex of the box. `zener[e]` picks Tмин/Tмакс and aст.мин/aст.макс of
// element e: bit 0 the temperature (1 = Tмакс), bit 1 the coefficient
// (1 = aст.макс).
struct Corner {
  bool supplyHigh = false;
  bool loadHigh = false;
  bool resistorHigh[2] = {false, false};
  int zener[2] = {0, 0};
};

// "Uвх.мин, Iн.макс, Rг +5 %, VD1: Tмин, aст.макс"
std::string CornerText(const ModelSpec& m, const std::vector<Resistor>& r, const Corner& c);

// Every vertex of the box: 2·2·2·4 for one cascade, 2·2·4·4·4·4 for two
// cascades, 2·2·2 for the tube.
std::vector<Corner> AllCorners(const ModelSpec& m);

// The values a corner stands for (named apart from the plots' points, so
// both headers can be read together).
struct CornerPoint {
  double Uin = 0;     // V, the supply
  double Il = 0;      // mA
  double R[2] = {0, 0};
  double T[2] = {0, 0}, a[2] = {0, 0};
};
CornerPoint PointOf(const ModelSpec& m, const std::vector<Resistor>& r, const Corner& c, double UinNom);

// The exact solution at one point: each element in breakdown or not.
struct OperatingPoint {
  double I[2] = {0, 0};   // mA, element currents
  double V[2] = {0, 0};   // V, node voltages: across VD1 (or VL1) and across VD2
  double Iin = 0;         // mA, from the supply
  double Ul() const;      // V across the load
  int elements = 1;
};
OperatingPoint Solve(const ModelSpec& m, const CornerPoint& p);
// The voltage across ballast resistor k (Rг or Rг1 from the supply, Rг2
// between the cascades), V.
double ResistorVoltage(const CornerPoint& p, const OperatingPoint& op, size_t k);
// The current through ballast resistor k, mA.
double ResistorCurrent(const CornerPoint& p, const OperatingPoint& op, size_t k);
// The voltage across the dark tube at the lowest supply and the heaviest
// load, with Rг at its upper tolerance end.
double StrikeVoltageOf(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom);
// The same with every element taken as conducting, whatever its current
// comes out as (possibly negative): one linear network, affine in the supply.
OperatingPoint SolveConducting(const ModelSpec& m, const CornerPoint& p);

// An element's extremes over the box.
struct ElementExtremes {
  std::string name;
  double min = 0, max = 0;  // mA
  Corner minCorner, maxCorner;
  double allowedMin = 0, allowedMax = 0;
  double marginLow() const { return min - allowedMin; }
  double marginHigh() const { return allowedMax - max; }
  bool pass() const { return marginLow() >= 0 && marginHigh() >= 0; }
  // The smaller margin as a share of the window.
  double relativeMargin() const;
};

struct PartDissipation {
  std::string name;
  double watts = 0;  // worst case
  Corner corner;
};

struct WorstCase {
  std::vector<ElementExtremes> elements;
  double UlMin = 0, UlMax = 0;  // V, the load voltage over the box
  std::vector<PartDissipation> resistors, stabilizers;
  double efficiencyNom = 0;     // %, at Uвх.ном, Iн.макс, nominal resistors, Tном
  double strikeVoltage = 0;     // V across the dark tube at Uвх.мин, the load of Iн.макс, Rг high
  bool strikes = true;          // tube only: strikeVoltage > Uвх.разр
  bool pass() const;
  double smallestMargin() const;  // the least relativeMargin over the elements
};

// Searches every vertex.
WorstCase WorstCaseOf(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom);

// The model of a calculated design: the elements at the solved voltages.
ModelSpec ModelOf(const SolvedDesign& d);

// The elements of a calculated design as the calculation sees them: at the
// solved voltages, with the ends of their temperature drift.
std::vector<Element> ElementsOf(const SolvedDesign& d);

// The model at Tном of a design known by its operating point alone: each
// element on its line through U at its reference current with its rд.
ModelSpec NominalModelOf(const Operating& op);

// The model of a calculation run on field texts; the failure is the
// calculation's message id.
Outcome<ModelSpec> ModelOfFields(CalculationKind kind, const FieldReader& fieldText,
                                 std::string_view decimalSeparator);

}  // namespace velmora::design
