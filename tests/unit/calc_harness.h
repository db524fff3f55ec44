// Runs a calculation command the way the window does (checks, computation,
// formatting) on a set of field texts, and records which fields were read.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "calc/commands.h"
#include "numbers/numbers.h"

namespace velmora::test {

using Texts = std::map<int, std::string>;

struct Run {
  std::string failure;                        // empty on success
  std::map<std::string, std::string> labels;  // label name -> caption
  std::vector<int> reads;                     // fields in the order they were read
};

inline Run RunCommand(const CalculationCommand& cmd, const Texts& texts, const std::string& sep = ",") {
  Run run;
  auto checked = RunInputChecks(
      cmd.checks(),
      [&](int f) {
        run.reads.push_back(f);
        auto it = texts.find(f);
        return it == texts.end() ? std::string("0") : it->second;
      },
      sep);
  if (!checked.ok) {
    run.failure = std::string(checked.message);
    return run;
  }
  CommandOutcome out = cmd.compute(checked.values);
  if (!out.ok()) {
    run.failure = std::string(out.failure);
    return run;
  }
  for (const ResultCell& c : out.cells)
    run.labels[std::string(c.label)] =
        c.power ? FormatPower(c.value, sep) : FormatFixed(c.value, c.decimals, sep);
  return run;
}

// Texts with the point replaced by the separator under test.
inline Texts WithSeparator(Texts t, const std::string& sep) {
  for (auto& [f, s] : t)
    for (size_t p = s.find('.'); p != std::string::npos; p = s.find('.', p + sep.size())) s.replace(p, 1, sep);
  return t;
}

inline Texts Patched(Texts base, const Texts& patch) {
  for (const auto& [f, s] : patch) base[f] = s;
  return base;
}

// The fields a plan reads up to and including the step that fails with `id`.
inline std::vector<int> ReadsUntil(const CheckPlan& plan, const std::string& id) {
  std::vector<int> reads;
  for (const CheckStep& s : plan) {
    if (s.kind == CheckKind::Read) reads.push_back(s.field);
    if (s.message == id) break;
  }
  return reads;
}

}  // namespace velmora::test
