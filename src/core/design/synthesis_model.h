// The circuit the synthesis works on, read from the field texts on its own
// terms. The synthesis asks the model, not the calculation: a design the
// calculation refuses (its window check takes the highest supply with the
// lowest output voltage, so every constant load is refused) may well hold at
// every corner. Where the calculation solves, its design is the starting
// point; where it refuses, the element voltages the fields give are, and the
// calculation's message is kept to be shown beside the synthesis.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/field.h"
#include "calc/kind.h"
#include "design/model.h"
#include "numbers/message_id.h"

namespace velmora::design {

struct SynthesisInput {
  std::optional<ModelSpec> model;  // none: nothing to synthesize, see below
  MessageId fieldFailure;          // a field the checks refuse: the data cannot be read at all
  MessageId calculationFailure;    // the calculation's refusal, shown beside the synthesis
  std::string problem;             // Russian: why the circuit cannot be synthesized as given
};

SynthesisInput SynthesisInputOf(CalculationKind kind, const FieldReader& fieldText, std::string_view decimalSeparator);

// What stops the synthesis before it starts, for the user: a field refused,
// or a circuit that cannot work physically; empty when it can start.
std::string SynthesisRefusalText(const SynthesisInput& in);

// The calculation's refusal beside a synthesis that went ahead; empty when
// the calculation solved.
std::string CalculationNoteText(const SynthesisInput& in);

}  // namespace velmora::design
