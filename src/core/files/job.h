// A job of the batch command, which is also the window's design file: in
// JSON it names a circuit, which voltage is given, the field texts as typed
// (keyed by the symbols the window shows) and what the synthesis should aim
// for.
//
// Job:
//   {"circuit": "one_cascade" | "two_cascade" | "tube",
//    "given": "load_voltage" | "input_voltage" | "both",
//    "fields": {"Uн.ном": "10", "Iн.мин": "0", ...},
//                                       with "both" the supply and the element(s) as
//                                       they are: Uвх.ном, δпон, δпов (zero allowed),
//                                       Iн.мин, Iн.макс and each element keyed by its
//                                       symbol ("Uст", "Iст.мин", ..., "Uст1", "Uст2",
//                                       the tube's "ΔUн", "Uвх.разр"); the answer is
//                                       the resistor range instead of a calculation
//    "decimal_separator": ",",          optional, "," by default
//    "series": "E24",                   optional, E6 … E192, E24 by default
//    "tolerance_pct": 5,                optional, 0 … 20, 5 by default
//    "derating": 2,                     optional, 1 … 10, 2 by default
//    "objective": "min_uin" | "max_margin",   optional, min_uin by default
//    "format": 1,                       optional; a design file always has it
//    "calculated": true,                optional: the window calculates on opening
//    "design_check": {                  optional: the design check's choices,
//      "derating": 2,                   for the calculated design only;
//      "resistors": {"Rг": {"series": "E24", "tolerance_pct": 5, "value": "1200"}}}}
//                                       every ballast resistor of the circuit
//                                       (Rг, or Rг1 and Rг2); "value" is the
//                                       value box's text as chosen or typed
// A design file of the window is this job, written by JobText. The batch
// command reads the design check's choices and leaves them be.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/field.h"
#include "calc/kind.h"
#include "design/resistor_range.h"
#include "design/synthesis.h"

namespace velmora::files {

// A ballast resistor as the design check shows it.
struct CheckedResistor {
  std::string name;  // "Rг", "Rг1", "Rг2"
  design::Series series = design::kDefaultSeries;
  double tolPct = design::kDefaultTolerancePct;
  std::string value;  // as chosen from the list or typed, with the job's decimal separator
  bool operator==(const CheckedResistor&) const = default;
};

// The design check's choices for the calculated design.
struct CheckChoices {
  std::vector<CheckedResistor> resistors;  // in the circuit's order
  double derating = design::kDefaultDerating;
  bool operator==(const CheckChoices&) const = default;
};

struct BatchJob {
  CalculationKind kind = CalculationKind::None;
  std::map<Field, std::string> texts;
  std::string decimalSeparator = ",";
  design::SynthesisRequest request;
  std::string circuitKey, givenKey, objectiveKey;
  bool calculated = false;  // the results were on screen when it was saved
  std::optional<CheckChoices> check;
  // "given": "both": the texts of the supply and the elements as they are
  // (`kind` then names the circuit only).
  bool bothGiven = false;
  std::map<design::GivenField, std::string> givenTexts;
};

// The version of the format JobText writes; a file of another version is refused.
inline constexpr int kJobFormatVersion = 1;

// Why a text is not a job; `detail` names the field, the key or the value
// (at most its first kQuotedBytes bytes).
enum class JobProblem { None, NotJson, BadField, UnknownFormat, UnknownCircuit, UnknownKey, DuplicateKey };

// A value from a file is quoted in a message up to this many bytes.
inline constexpr std::size_t kQuotedBytes = 60;

// `text` up to kQuotedBytes (whole characters) and "…" when it is longer.
std::string QuotedPrefix(std::string_view text);

struct JobRead {
  std::optional<BatchJob> job;
  JobProblem problem = JobProblem::None;
  std::string detail;
};

// Reads a job or a design file: one reader for both.
JobRead ReadJob(std::string_view json);

// The job as a design file: every key ReadJob knows, the fields of the
// calculation's circuit keyed by their symbols, the format version; UTF-8
// JSON ending in a line feed.
std::string JobText(const BatchJob& job);

// The job of a calculation with its texts; the keys of the circuit and the
// given voltage follow the kind, the synthesis choices keep their defaults.
BatchJob JobOf(CalculationKind kind, std::map<Field, std::string> texts, std::string decimalSeparator);

// The fields of a calculation, in the order of its descriptor.
std::vector<Field> JobFields(CalculationKind kind);

}  // namespace velmora::files
