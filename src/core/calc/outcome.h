// What a pure calculation hands back: its rounded record, or the id of the
// first failed computed-value check (GEN.CALCFAIL for an arithmetic fault).
#pragma once

#include <cmath>

#include "numbers/extended.h"
#include "numbers/outcome.h"
#include "numbers/messages.h"

namespace velmora {

// Runs a computation body, turning any arithmetic fault into GEN.CALCFAIL.
template <class Result, class F>
Outcome<Result> Guarded(F&& body) {
  try {
    return body();
  } catch (const ArithmeticFault&) {
    return Outcome<Result>::Fail(msg::GEN_CALCFAIL);
  }
}

// Temperature share of a Zener voltage: the relative change over a span,
// cut toward zero to whole percent and taken without sign.
inline ext TemperatureShare(ext coefficient, ext span) {
  const ext percent = kHundredth * coefficient * span * 100;
  return Store(Abs(Trunc(percent)) * kHundredth);
}

}  // namespace velmora
