// Runs a calculation command on a set of field texts, as the window does, and
// records which fields were read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/commands.h"
#include "circuit_cases.h"

namespace velmora::test {

struct Run {
  std::string failure;  // empty on success
  Labels labels;        // label name -> caption
  std::vector<Field> reads;  // fields in the order they were read
};

inline Run RunCommand(CalculationKind kind, const Texts& texts, const std::string& sep = ",") {
  Run run;
  const velmora::FieldReader reader = [&](Field f) {
    run.reads.push_back(f);
    return TextOf(texts, f);
  };
  const auto result = RunCalculationCommand(kind, reader, sep);
  run.failure = std::string(result.failure);
  if (result.ok())
    for (const LabelText& l : *result.result) run.labels[std::string(ControlName(l.label))] = l.text;
  return run;
}

// The fields a plan reads up to and including the step that fails with `id`.
inline std::vector<Field> ReadsUntil(const CheckPlan& plan, const std::string& id) {
  std::vector<Field> reads;
  for (const CheckStep& s : plan) {
    if (s.kind == CheckKind::Read) reads.push_back(static_cast<Field>(s.field));
    if (s.message == id) break;
  }
  return reads;
}

// The id of a check of the first field when it holds Uвх.ном: UOUT.X becomes
// UIN.X, and the zero and lower-limit texts take the circuit's variant suffix
// where they have one.
inline std::string InputGivenId(const std::string& id, const std::string& variantSuffix) {
  if (id.rfind("UOUT.", 0) != 0) return id;
  std::string in = "UIN." + id.substr(id.find('.') + 1);
  if (in == "UIN.ZERO" || in == "UIN.LOW05V") in += variantSuffix;
  return in;
}

// A message id as a test name: "T1MAX.LESS_T1MIN" -> "T1MAX_LESS_T1MIN".
inline std::string IdName(std::string id) {
  for (char& c : id)
    if (c == '.') c = '_';
  return id;
}

}  // namespace velmora::test
