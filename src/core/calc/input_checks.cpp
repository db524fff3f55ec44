// Runs a check plan against the field texts (see input_checks.h).
#include "calc/input_checks.h"
#include "numbers/messages.h"

namespace velmora {

// Walks the plan once, storing each number read and testing stored numbers against limits or each
// other, until a step fails or the plan ends. A comparison sees only what earlier steps stored, so
// a field's Read must precede its checks.
Outcome<FieldValues> RunInputChecks(const CheckPlan& plan, const FieldReader& fieldText, std::string_view sep) {
  using Checked = Outcome<FieldValues>;
  // Fields the plan never reads stay 0 in the returned array.
  FieldValues values{};
  // A plan keeps field numbers as the text counts them (Edit1 = 1).
  const auto value = [&values](int field) -> float& { return values[static_cast<std::size_t>(field)]; };
  for (const CheckStep& step : plan) {
    // Taken before the switch, so it is the earlier value during a Read step, which does not use
    // it.
    const ext v = value(step.field);
    bool failed = false;
    switch (step.kind) {
      case CheckKind::Read: {
        const ReadResult r = ReadFieldValue(fieldText(static_cast<Field>(step.field)), sep);
        if (r.status == ReadStatus::NotANumber) return Checked::Fail(step.message);
        if (r.status == ReadStatus::OutOfRange) return Checked::Fail(msg::GEN_CHECKFAIL);
        value(step.field) = r.value;
        break;
      }
      // Limits are strict: with a limit of 1000, exactly 1000 passes.
      case CheckKind::Above: failed = v > step.limit; break;
      case CheckKind::Below: failed = v < step.limit; break;
      case CheckKind::EqualsZero: failed = v == 0; break;
      case CheckKind::FieldLess: failed = value(step.field) < value(step.other); break;
      case CheckKind::FieldGreater: failed = value(step.field) > value(step.other); break;
      case CheckKind::FieldEqual: failed = value(step.field) == value(step.other); break;
    }
    if (failed) return Checked::Fail(step.message);
  }
  return Checked::Ok(values);
}

}  // namespace velmora
