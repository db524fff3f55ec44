// What a simulation of a design must show, whatever the design: agreement
// with a hand solution of the same circuit (spice_harness.h), so that the
// netlist is the circuit we mean, and, at Tном, what the calculation
// promises, within the terms it leaves out. Shared by the example and the
// random-design simulations.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "spice/verdict.h"
#include "spice_harness.h"

namespace velmora::test {

using namespace spice;

// The netlist has ngspice accept a DC solution when successive Newton steps
// agree within RELTOL = 1e-6 of the node voltages and branch currents (plus
// VNTOL 1 nV, ABSTOL 1 fA), and its printed vectors carry 6 significant
// digits, half a unit of the last being 5e-6 relative. So the simulator and
// the hand solution of the same laws may differ by that much.
inline constexpr double kRelTol = 1e-6 + 5e-6;
inline constexpr double kVnTol = 1e-9;
inline constexpr double kAbsTol = 1e-15;
// The hand solution runs at the printed supply voltage, itself rounded to 6
// digits; the load voltage follows the supply with a slope below one.
inline double VoltageAgreement(double U, double Uin) { return kRelTol * (std::fabs(U) + std::fabs(Uin)) + kVnTol; }
// A node voltage off by its own allowance moves a current through the
// resistance that feeds the node by that much more.
inline double CurrentAgreement(double I, double U, double R) {
  return kRelTol * std::fabs(I) + kAbsTol + VoltageAgreement(U, U) / R;
}

// The knee of the Zener model lowers its voltage below the straight line
// Uz + rd·(I − I0) of the calculation by e(I) = NBV·Vt·(I/I0 − 1 − ln(I/I0)),
// never above it; through the ballast this raises the current by e/(Rг + rd).
inline double KneeDrop(const ZenerModel& z, double I) {
  const double x = std::max(I, 1e-30) / z.I0;
  return z.NBV * ThermalVoltage(z.Tnom) * (x - 1 - std::log(x));
}

inline void CheckAgainstHandModel(const Design& d, const SimulationData& data) {
  for (const SweepData& sd : data.sweeps) {
    if (sd.sweep.kind == SweepKind::Strike) {
      // The dark tube and the load resistor divide the lowest supply.
      const double R = d.UlNom / d.IlMax;
      const double expected = d.UinMin * R / (R + d.Rg1);
      EXPECT_NEAR(sd.at(Vector::Ut)[0], expected, VoltageAgreement(expected, d.UinMin)) << "striking check";
      continue;
    }
    const auto& uin = sd.at(Vector::Uin);
    for (std::size_t i = 0; i < uin.size(); ++i) {
      const test::HandPoint h = test::SolveByHand(d, sd.sweep.corner, uin[i], sd.at(Vector::Il)[i]);
      const std::string where = SweepCaption(d, sd.sweep) + ", point " + std::to_string(i);
      EXPECT_NEAR(sd.at(Vector::Ul)[i], h.Ul, VoltageAgreement(h.Ul, uin[i])) << where;
      EXPECT_NEAR(sd.at(Vector::I1)[i], h.I1, CurrentAgreement(h.I1, uin[i], d.Rg1)) << where;
      if (d.zeners.size() == 2) {
        EXPECT_NEAR(sd.at(Vector::I2)[i], h.I2, CurrentAgreement(h.I2, uin[i], d.Rg2)) << where;
      }
    }
  }
}

// What the calculation leaves out, at one simulated point of the nominal corner.
struct Allowance {
  double current;  // A, beyond either end of the element's window
  double voltage;  // V, beyond either end of the promised load voltage
};

// The element holds its nominal voltage at its reference current I0, the
// middle of its window; the calculation centres Uн.мин and Uн.макс on the
// element at that voltage where it works at the nominal supply and the
// middle of the load range (`nominal`, A). Between the two currents its line
// rises by rд·(nominal − I0), and the load voltage with it, shared with Rth.
inline double ReferenceShift(double nominal, double I0, double Rth, double rd) {
  return rd * Rth / (rd + Rth) * std::fabs(nominal - I0);
}

inline Allowance AllowanceAt(const Design& d, double Iel, double Rth, double rd, double knee, double shift = 0) {
  // The design is simulated with the values as computed, not as shown, so
  // nothing is lost to the display's rounding: the values are floats, good
  // to a few parts in 10^7 (kFloat of the input current through Rг).
  constexpr double kFloat = 1e-6;
  const double current = knee / (Rth + rd) + kFloat * (d.IlMax + Iel) + kRelTol * Iel + kAbsTol;
  // The computed Uн.мин and Uн.макс follow the supply only; the load current
  // moves the voltage too, by rd‖Rг times its swing from the middle of the
  // range where the element sits at Uн.ном. Add the knee's drop and the
  // current allowance through rd.
  const double loadRegulation = rd * Rth / (rd + Rth) * (d.IlMax - d.IlMin) / 2;
  const double voltage = loadRegulation + shift + knee + rd * current + (kRelTol + kFloat) * d.UlNom;
  return {current, voltage};
}

inline void CheckPromises(const Design& d, const SimulationData& data) {
  for (const SweepData& sd : data.sweeps) {
    if (sd.sweep.corner != Corner::Nominal || sd.sweep.kind == SweepKind::Strike) continue;
    const auto& ul = sd.at(Vector::Ul);
    for (std::size_t i = 0; i < ul.size(); ++i) {
      const std::string where = "sweep " + std::to_string(int(sd.sweep.kind)) + ", point " + std::to_string(i);
      if (d.tube) {
        const TubeModel& t = *d.tube;
        const double I = sd.at(Vector::I1)[i];
        const Allowance a = AllowanceAt(d, I, d.Rg1, t.rd, 0);
        EXPECT_GE(I, t.Imin - a.current) << where;
        EXPECT_LE(I, t.Imax + a.current) << where;
        EXPECT_GE(ul[i], d.UlLow - a.voltage) << where;
        EXPECT_LE(ul[i], d.UlHigh + a.voltage) << where;
        continue;
      }
      if (d.zeners.size() == 1) {
        const ZenerModel& z = d.zeners[0];
        const double I = sd.at(Vector::I1)[i];
        const double nominal = (d.UinNom - d.UlNom) / d.Rg1 - d.IlMid();
        const Allowance a =
            AllowanceAt(d, I, d.Rg1, z.rd, KneeDrop(z, I), ReferenceShift(nominal, z.I0, d.Rg1, z.rd));
        EXPECT_GE(I, z.Imin - a.current) << where;
        EXPECT_LE(I, z.Imax + a.current) << where;
        EXPECT_GE(ul[i], d.UlLow - a.voltage) << where;
        EXPECT_LE(ul[i], d.UlHigh + a.voltage) << where;
        continue;
      }
      const ZenerModel& z1 = d.zeners[0];
      const ZenerModel& z2 = d.zeners[1];
      const double I2 = sd.at(Vector::I2)[i];
      // The second cascade is sized for a source of Uст1 swinging with the
      // supply by −δпон..+δпов behind rд1. Its window is promised where the
      // simulated source, VD1's voltage plus rд1 times the current it feeds,
      // stays within that swing.
      const double Ifeed = I2 + sd.at(Vector::Il)[i];
      const double source = ul[i] + d.Rg2 * Ifeed + z1.rd * Ifeed;
      if (source < z1.Uz * d.UinMin / d.UinNom || source > z1.Uz * d.UinMax / d.UinNom) continue;
      // The second cascade's source is VD1 behind rд1, fed through Rг2.
      // Both elements hold their voltages at their own reference currents:
      // VD1's shift reaches the load through Rг2 and VD2 as a divider.
      const double feed = (z1.Uz - d.UlNom) / d.Rg2;
      const double nominal1 = (d.UinNom - z1.Uz) / d.Rg1 - feed;
      const double shift1 = z1.rd * std::fabs(nominal1 - z1.I0) * z2.rd / (z2.rd + d.Rg2);
      const Allowance a = AllowanceAt(d, I2, d.Rg2 + z1.rd, z2.rd, KneeDrop(z2, I2),
                                      ReferenceShift(feed - d.IlMid(), z2.I0, d.Rg2 + z1.rd, z2.rd) + shift1);
      EXPECT_GE(I2, z2.Imin - a.current) << where;
      EXPECT_LE(I2, z2.Imax + a.current) << where;
      // The computed Uн.мин and Uн.макс divide the supply's swing by
      // Кстаб1·Кстаб2: they count on VD1 regulating as well.
      const double I1 = sd.at(Vector::I1)[i];
      if (I1 < z1.Imin || I1 > z1.Imax) continue;
      EXPECT_GE(ul[i], d.UlLow - a.voltage) << where;
      EXPECT_LE(ul[i], d.UlHigh + a.voltage) << where;
    }
  }
}

inline void Check(const Design& d, const std::string& output, const std::string& err) {
  const Outcome<SimulationData> parsed = ParseSpiceOutput(d, output);
  ASSERT_TRUE(parsed.result) << parsed.detail << "\n" << err;
  CheckAgainstHandModel(d, *parsed.result);
  CheckPromises(d, *parsed.result);
}

}  // namespace velmora::test
