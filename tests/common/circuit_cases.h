// The test cases of the three circuits (see circuit_cases.cpp): field texts
// by field, the label texts they show, the messages they stop with.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calc/circuit.h"
#include "example_texts.h"

namespace velmora::test {

using Texts = FieldTexts;  // TextOf reads them
using Labels = std::map<std::string, std::string>;  // label name -> caption, written with a comma

inline Texts Patched(Texts base, const Texts& patch) {
  for (const auto& [f, s] : patch) base[f] = s;
  return base;
}

// Texts with the point replaced by the separator under test.
inline Texts WithSeparator(Texts t, const std::string& sep) {
  for (auto& [f, s] : t)
    for (size_t p = s.find('.'); p != std::string::npos; p = s.find('.', p + sep.size())) s.replace(p, 1, sep);
  return t;
}

// A worked example: a patch of the circuit's base texts and the label texts
// it shows (only the labels a case names are compared).
struct ExampleCase {
  const char* name;
  bool inputGiven;
  Texts texts;
  Labels labels;
};

// A patch of the base texts that stops the calculation with `failure`.
struct FailureCase {
  const char* name;
  bool inputGiven;
  Texts texts;
  const char* failure;
};

// A patch of the base texts (written with a comma) that fails exactly at
// the check of `message`, named as when the load voltage is given.
struct CheckCase {
  Texts patch;
  const char* message;
};

struct CircuitCases {
  const char* name;
  Circuit circuit;
  Texts base;                 // written with a point
  const char* variantSuffix;  // of UIN.ZERO and UIN.LOW05V in this circuit's messages
  std::vector<ExampleCase> examples;
  std::vector<FailureCase> failures;
  std::vector<CheckCase> checks;  // every check of the plan, in order
};

// The calculation of a circuit in one direction.
inline CalculationKind KindOf(Circuit c, bool inputGiven) {
  const int first = 1 + 2 * static_cast<int>(c);
  return static_cast<CalculationKind>(first + (inputGiven ? 1 : 0));
}

// In the order of `Circuit`.
const std::vector<CircuitCases>& AllCircuitCases();
const CircuitCases& CasesOf(Circuit c);

// The worked example of circuit `c` named `name`.
const ExampleCase& ExampleOf(Circuit c, std::string_view name);

// The field texts of an example as typed with `sep`.
inline Texts TypedTexts(const CircuitCases& c, const ExampleCase& e, const std::string& sep) {
  return WithSeparator(Patched(c.base, e.texts), sep);
}

// The caption of `label` in an example, written with `sep`.
inline std::string ShownText(const ExampleCase& e, const std::string& label, const std::string& sep) {
  std::string text = e.labels.at(label);
  if (const size_t p = text.find(','); p != std::string::npos) text.replace(p, 1, sep);
  return text;
}

}  // namespace velmora::test
