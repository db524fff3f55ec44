// The ngspice netlist of a design: the circuit, commented, and a control
// block that runs the sweeps of the cross-check and prints their vectors in a
// form ParseSpiceOutput reads back.
#pragma once

#include <array>
#include <cstddef>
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

// The temperature of the Zener diodes: Tном, Tмин or Tмакс of each.
enum class Temperature { Nominal, Cold, Hot };

// A temperature and, for each Zener diode (VD1 first), the end of its
// coefficient range in force. A part's coefficient lies anywhere in
// [aст.мин, aст.макс], and the two diodes of a stabilizer are separate parts:
// at each temperature extreme every combination of the ends is simulated
// (VD1 rising while VD2 falls feeds VD2 the most).
struct Corner {
  Temperature temperature = Temperature::Nominal;
  std::array<bool, 2> tcHigh{true, true};  // aст.макс (true) or aст.мин
  static const Corner Nominal;
  bool operator==(const Corner&) const = default;
};
inline constexpr Corner Corner::Nominal{};

struct Sweep {
  SweepKind kind;
  Corner corner;
};

inline constexpr int kSweepPoints = 21;

// The corners of a design: Tном, then at Tмин and at Tмакс both ends of the
// coefficient of one Zener diode, all four combinations of two; only Tном
// for the tube.
std::vector<Corner> CornersOf(const Design& d);

// The sweeps of a design, in the order the netlist runs them: the three
// sweeps at each corner, then, for the tube, the striking check.
std::vector<Sweep> SweepPlan(const Design& d);

// The temperature (°C) and coefficient (%/°C) of Zener diode `index` at a corner.
struct ZenerCorner {
  double T;
  double tc;
};
ZenerCorner ZenerAt(const ZenerModel& z, std::size_t index, Corner c);

// For the user: "Tном"; "Tмин, aст.мин" (one Zener diode); "Tмакс, aст1.макс,
// aст2.мин" (two).
std::string CornerCaption(const Design& d, Corner c);

// For the user: what a sweep varies and where, e.g. "Uвх от Uвх.мин до
// Uвх.макс при Iн.макс, Tмин, aст.мин".
std::string SweepCaption(const Design& d, const Sweep& w);

// The vectors the control block prints and the parser reads back.
enum class Vector {
  Uin,  // input voltage
  Il,   // load current
  Ul,   // load voltage
  I1,   // current of VD1, or of the tube
  I2,   // current of VD2
  Ut,   // voltage across the dark tube (striking check only)
};

// Each vector's name in the output and the ngspice expression it prints.
struct VectorRow {
  Vector vector;
  std::string_view name;
  std::string_view expression;
};
inline constexpr std::array<VectorRow, 6> kVectorTable{{
    {Vector::Uin, "uin", "v(in)"},
    {Vector::Il, "il", "i(vmload)"},
    {Vector::Ul, "ul", "v(out)"},
    {Vector::I1, "i1", "i(vm1)"},
    {Vector::I2, "i2", "i(vm2)"},
    {Vector::Ut, "ut", "v(out)"},
}};
// The table is indexed by the enum.
static_assert([] {
  for (std::size_t i = 0; i < kVectorTable.size(); ++i)
    if (static_cast<std::size_t>(kVectorTable[i].vector) != i) return false;
  return true;
}());
constexpr const VectorRow& VectorRowOf(Vector v) { return kVectorTable[static_cast<std::size_t>(v)]; }
constexpr std::string_view VectorName(Vector v) { return VectorRowOf(v).name; }
constexpr std::string_view VectorExpression(Vector v) { return VectorRowOf(v).expression; }

// The vectors a sweep prints, in order.
std::vector<Vector> VectorsOf(const Design& d, SweepKind k);

// Locale-free text of a number, round-trip exact.
std::string SpiceNumber(double x);

// Zener diode k (VD1 first) with its ammeter: VD1 of two cascades at the node
// between the cascades, the last one across the load. Both netlists, the
// window's and the design check's corners, write the law this way.
std::string ZenerCards(const ZenerModel& z, std::size_t k, bool cascaded);

// `standalone`: the control block ends ngspice (quit); without it the netlist
// can be sourced one after another from a script that runs many designs.
std::string WriteNetlist(const Design& d, bool standalone = true);

}  // namespace velmora::spice
