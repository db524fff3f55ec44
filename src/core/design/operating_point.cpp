// The operating point (see operating_point.h).
#include "design/operating_point.h"

#include <cmath>
#include <variant>

#include "calc/calculation_info.h"
#include "calc/shunt.h"
#include "design/model.h"
#include "numbers/extended.h"

namespace velmora::design {
namespace {

// What every circuit shares: the supply's swing and the load's range, as
// the calculation stores them.
template <class D>
Operating Supply(const D& d) {
  Operating op;
  op.kind = d.kind;
  op.circuit = CircuitOf(d.kind);
  op.resistorNames = ResistorNames(op.circuit);
  const Deviation dev = DeviationOf(d.input.dropPct, d.input.risePct);
  op.UinNom = d.solved.Uin;
  op.dDrop = double(dev.drop);
  op.dRise = double(dev.rise);
  op.IlMin = d.input.IlMin;
  op.IlMax = d.input.IlMax;
  return op;
}

Operating OperatingOf(const OneCascadeDesign& d) {
  Operating op = Supply(d);
  op.computedR = {d.result.Rg};
  op.exactR = {d.solved.exact.Rg};
  return op;
}

Operating OperatingOf(const TwoCascadeDesign& d) {
  Operating op = Supply(d);
  op.computedR = {d.result.Rg1, d.result.Rg2};
  op.exactR = {d.solved.exact.Rg1, d.solved.exact.Rg2};
  return op;
}

Operating OperatingOf(const TubeDesign& d) {
  Operating op = Supply(d);
  const TTubeInput& in = d.input;
  op.computedR = {d.result.Rg};
  op.exactR = {d.solved.exact.Rg};
  op.Uign = in.Uign;
  return op;
}

}  // namespace

// The nominal voltages are the calculation's own, unrounded: the check works
// on the exact design, not on its display; the resistors are as shown.
std::vector<std::string_view> ResistorNames(Circuit c) { return InfoOf(c).resistors; }

Operating OperatingOf(const SolvedDesign& d) {
  Operating op = std::visit([](const auto& c) { return OperatingOf(c); }, d);
  op.elements = ElementsOf(d);
  return op;
}

}  // namespace velmora::design
