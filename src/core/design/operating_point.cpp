// The operating point (see operating_point.h).
#include "design/operating_point.h"

#include <cmath>
#include <variant>

#include "calc/shunt.h"
#include "numbers/extended.h"

namespace velmora::design {
namespace {

// The drift of a Zener voltage over the temperature span, as a fraction,
// not cut to whole percent: the check wants the real extremes.
double DriftShare(float coefficient, float from, float to) {
  return double(Abs(ext(coefficient) * (ext(to) - ext(from))) * kHundredth);
}

Element Zener(std::string_view name, double U, float Imin, float Imax, float Tmin, float Tnom, float Tmax,
              float tcMin, float tcMax, float rd) {
  return {name, U, Imin, Imax, U * (1 - DriftShare(tcMin, Tmin, Tnom)), U * (1 + DriftShare(tcMax, Tnom, Tmax)), rd};
}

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
  const TOneCascadeInput& in = d.input;
  op.elements = {Zener("VD1", d.solved.Uout, in.IzMin, in.IzMax, in.Tmin, in.Tnom, in.Tmax, in.tcMin, in.tcMax, in.rd)};
  op.computedR = {d.result.Rg};
  op.exactR = {d.solved.exact.Rg};
  return op;
}

Operating OperatingOf(const TwoCascadeDesign& d) {
  Operating op = Supply(d);
  const TTwoCascadeInput& in = d.input;
  op.elements = {Zener("VD1", d.solved.exact.Uz1Opt, in.Iz1Min, in.Iz1Max, in.T1min, in.T1nom, in.T1max, in.tc1Min,
                       in.tc1Max, in.rd1),
                 Zener("VD2", d.solved.Uout, in.Iz2Min, in.Iz2Max, in.T2min, in.T2nom, in.T2max, in.tc2Min, in.tc2Max,
                       in.rd2)};
  op.computedR = {d.result.Rg1, d.result.Rg2};
  op.exactR = {d.solved.exact.Rg1, d.solved.exact.Rg2};
  return op;
}

Operating OperatingOf(const TubeDesign& d) {
  Operating op = Supply(d);
  const TTubeInput& in = d.input;
  const double U = d.solved.Uout;
  // The tube burns at its voltage whatever the temperature.
  op.elements = {{"VL1", U, in.IzMin, in.IzMax, U, U, d.result.rd}};
  op.computedR = {d.result.Rg};
  op.exactR = {d.solved.exact.Rg};
  op.Uign = in.Uign;
  op.dUtube = in.dU;
  return op;
}

}  // namespace

// The nominal voltages are the calculation's own, unrounded: the check works
// on the exact design, not on its display; the resistors are as shown.
std::vector<std::string_view> ResistorNames(Circuit c) {
  if (c == Circuit::TwoCascade) return {"Rг1", "Rг2"};
  return {"Rг"};
}

Operating OperatingOf(const SolvedDesign& d) {
  return std::visit([](const auto& c) { return OperatingOf(c); }, d);
}

}  // namespace velmora::design
