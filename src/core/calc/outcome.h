// What a pure calculation hands back: its rounded record, or the id of the
// first failed computed-value check (GEN.CALCFAIL for an arithmetic fault).
#pragma once

#include <optional>
#include <string_view>

#include "numbers/extended.h"

namespace velmora {

template <class Result>
struct CalcOutcome {
  std::optional<Result> result;
  std::string_view failure;

  static CalcOutcome Fail(std::string_view id) { return {std::nullopt, id}; }
  static CalcOutcome Ok(const Result& r) { return {r, {}}; }
};

// Runs a computation body, turning any arithmetic fault into GEN.CALCFAIL.
template <class Result, class F>
CalcOutcome<Result> Guarded(F&& body) {
  try {
    return body();
  } catch (const ArithmeticFault&) {
    return CalcOutcome<Result>::Fail("GEN.CALCFAIL");
  }
}

// Temperature share of a Zener voltage: the relative change over a span,
// cut toward zero to whole percent and taken without sign.
inline ext TemperatureShare(ext coefficient, ext span) {
  const ext percent = kHundredth * coefficient * span * 100;
  return Store(std::fabs(std::trunc(percent)) * kHundredth);
}

}  // namespace velmora
