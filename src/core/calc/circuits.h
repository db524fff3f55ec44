// The one place that goes from a calculation kind or a record type to the
// circuit's descriptor: code that works on any circuit is written once, as a
// generic function of the descriptor, and handed to VisitCircuit.
#pragma once

#include "calc/kind.h"
#include "calc/one_cascade.h"
#include "calc/shunt.h"
#include "calc/solved.h"
#include "calc/tube.h"
#include "calc/two_cascade.h"

namespace velmora {

constexpr Given GivenOf(CalculationKind k) { return LoadVoltageGiven(k) ? Given::LoadVoltage : Given::InputVoltage; }

inline const OneCascadeDescriptorT& DescriptorOf(const TOneCascadeInput&) { return OneCascadeDescriptor(); }
inline const TwoCascadeDescriptorT& DescriptorOf(const TTwoCascadeInput&) { return TwoCascadeDescriptor(); }
inline const TubeDescriptorT& DescriptorOf(const TTubeInput&) { return TubeDescriptor(); }

// f(descriptor) for the descriptor of circuit `c`; every branch returns the
// same type.
template <class F>
decltype(auto) VisitCircuit(Circuit c, F&& f) {
  switch (c) {
    case Circuit::OneCascade: break;
    case Circuit::TwoCascade: return f(TwoCascadeDescriptor());
    case Circuit::Tube: return f(TubeDescriptor());
  }
  return f(OneCascadeDescriptor());
}

}  // namespace velmora
