// The result rows of the supply side, alike in all three circuits and last
// in each report: the input current, the supply's power, the efficiency and
// the stabilization factor.
#pragma once

#include <vector>

#include "calc/circuit.h"
#include "calc/shared_hints.h"

namespace velmora {

template <class Result>
std::vector<ResultRow<Result>> SupplySideResults() {
  return {
      {&Result::IinMax, ResultLabel::L8, "Iвх.макс", "мА", hint::kIinMax, 1, false},
      {&Result::PsMax, ResultLabel::L9, "Pип.макс", "Вт", hint::kPsMax, 2, true},
      {&Result::EffMin, ResultLabel::L10, "КПДмин", "%", hint::kEffMin, 1, false},
      {&Result::EffNom, ResultLabel::L11, "КПДном", "%", hint::kEffNom, 1, false},
      {&Result::Kst, ResultLabel::L12, "Кстаб.ном", "", hint::kKst, 0, false},
  };
}

}  // namespace velmora
