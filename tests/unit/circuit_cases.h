// The test cases of the three circuits (see circuit_cases.cpp): field texts
// by field, the label texts they show, the messages they stop with.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "calc/circuit.h"

namespace velmora::test {

using Texts = std::map<Field, std::string>;
using Labels = std::map<std::string, std::string>;  // label name -> caption, written with a comma

inline Texts Patched(Texts base, const Texts& patch) {
  for (const auto& [f, s] : patch) base[f] = s;
  return base;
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
  size_t labelCount;          // labels a successful calculation shows
  const char* variantSuffix;  // of UIN.ZERO and UIN.LOW05V in this circuit's messages
  std::vector<ExampleCase> examples;
  std::vector<FailureCase> failures;
  std::vector<CheckCase> checks;  // every check of the plan, in order
};

// In the order of `Circuit`.
const std::vector<CircuitCases>& AllCircuitCases();
const CircuitCases& CasesOf(Circuit c);

}  // namespace velmora::test
