// The batch command: a job file in JSON names a circuit, which voltage is
// given, the field texts as typed (keyed by the symbols the window shows) and
// what the synthesis should aim for; the answer in JSON holds the
// calculation's labels (or its message), the synthesized design (or the
// limits that bind) and, on request, the design simulated at every corner.
//
// Job:
//   {"circuit": "one_cascade" | "two_cascade" | "tube",
//    "given": "load_voltage" | "input_voltage",
//    "fields": {"Uн.ном": "10", "Iн.мин": "0", ...},
//    "decimal_separator": ",",          optional, "," by default
//    "series": "E24",                   optional, E6 … E192, E24 by default
//    "tolerance_pct": 5,                optional, 0 … 20, 5 by default
//    "derating": 2,                     optional, 1 … 10, 2 by default
//    "objective": "min_uin" | "max_margin"}   optional, min_uin by default
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "calc/kind.h"
#include "design/synthesis.h"

namespace velmora::files {

struct BatchJob {
  CalculationKind kind = CalculationKind::None;
  std::map<int, std::string> texts;  // by field number (Edit<n>)
  std::string decimalSeparator = ",";
  design::SynthesisRequest request;
  std::string circuitKey, givenKey, objectiveKey;
};

struct BatchParse {
  std::optional<BatchJob> job;
  std::string error;  // for the user, Russian; empty when job is set
};

BatchParse ParseBatchJob(std::string_view json);

// The answer, UTF-8 JSON ending in a line feed. With `simulate` the design is
// run in ngspice at every corner.
std::string RunBatchJob(const BatchJob& job, bool simulate);

// The whole command: reads `inPath`, writes the answer to `outPath` (through
// the replacing writer) or to `out`. A bad file or field: the message on
// `err`, exit code 2, nothing written; an output that cannot be written:
// exit code 1.
int RunBatch(const std::string& inPath, const std::optional<std::string>& outPath, bool simulate, std::ostream& out,
             std::ostream& err);

}  // namespace velmora::files
