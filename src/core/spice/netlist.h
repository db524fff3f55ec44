// The ngspice netlist of a design: the circuit, commented, and a control
// block that runs the sweeps of the cross-check and prints their vectors in a
// form ParseSpiceOutput reads back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "spice/design.h"

namespace velmora::spice {

enum class SweepKind {
  InputAtLoadMin,  // Uвх from Uвх.мин to Uвх.макс at Iн.мин
  InputAtLoadMax,  // the same at Iн.макс
  LoadAtInputNom,  // Iн from Iн.мин to Iн.макс at Uвх.ном
  Strike,          // the tube dark, at Uвх.мин and the load of Iн.макс: the voltage across it
};

// The temperature of the Zener diodes and the end of their coefficient range
// in force. A part's coefficient lies anywhere in [aст.мин, aст.макс], so at
// each temperature extreme both ends are simulated.
enum class Corner { Nominal, ColdLowTc, ColdHighTc, HotLowTc, HotHighTc };

struct Sweep {
  SweepKind kind;
  Corner corner;
};

inline constexpr int kSweepPoints = 21;

// The sweeps of a design, in the order the netlist runs them: the three
// sweeps at each corner (only the nominal one for the tube), then, for the
// tube, the striking check.
std::vector<Sweep> SweepPlan(const Design& d);

// The temperature (°C) and coefficient (%/°C) of a Zener diode at a corner.
struct ZenerCorner {
  double T;
  double tc;
};
ZenerCorner ZenerAt(const ZenerModel& z, Corner c);

// Names of the printed vectors: "uin" (input voltage), "il" (load current),
// "ul" (load voltage), "i1"/"i2" (currents of VD1/VD2 or of the tube, "i1"),
// and "ut" (voltage across the dark tube, striking check only).
std::vector<std::string_view> VectorsOf(const Design& d, SweepKind k);

// Locale-free text of a number, round-trip exact.
std::string SpiceNumber(double x);

// `standalone`: the control block ends ngspice (quit); without it the netlist
// can be sourced one after another from a script that runs many designs.
std::string WriteNetlist(const Design& d, bool standalone = true);

}  // namespace velmora::spice
