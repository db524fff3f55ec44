// Runs a check plan against the field texts (see input_checks.h).
#include "numbers/input_checks.h"

namespace velmora {

// Runs the plan's steps in order over one array of values: Read steps parse a field's text into
// it, and the other steps compare what it holds. The first failure returns at once with its
// message; `ok` is set only after the last step. A plan must therefore read a field before
// checking it.
CheckOutcome RunInputChecks(const CheckPlan& plan, const std::function<std::string(int)>& fieldText,
                            std::string_view sep) {
  CheckOutcome out;
  for (const CheckStep& step : plan) {
    const ext v = out.values[step.field];
    bool failed = false;
    switch (step.kind) {
      case CheckKind::Read: {
        const ReadResult r = ReadFieldValue(fieldText(step.field), sep);
        if (r.status == ReadStatus::NotANumber) {
          out.message = step.message;
          return out;
        }
        if (r.status == ReadStatus::OutOfRange) {
          out.message = "GEN.CHECKFAIL";
          return out;
        }
        out.values[step.field] = r.value;
        break;
      }
      // The comparison is strict, so a value equal to the limit passes, here and in Below.
      case CheckKind::Above: failed = v > step.limit; break;
      case CheckKind::Below: failed = v < step.limit; break;
      case CheckKind::EqualsZero: failed = v == 0; break;
      case CheckKind::FieldLess: failed = out.values[step.field] < out.values[step.other]; break;
      case CheckKind::FieldGreater: failed = out.values[step.field] > out.values[step.other]; break;
      case CheckKind::FieldEqual: failed = out.values[step.field] == out.values[step.other]; break;
    }
    if (failed) {
      out.message = step.message;
      return out;
    }
  }
  out.ok = true;
  return out;
}

}  // namespace velmora
