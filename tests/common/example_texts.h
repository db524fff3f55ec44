// The worked examples as the window fills them in: the field texts, with a
// patch over some of them, and the reader of Edit<n>'s text that the
// calculations take.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calc/circuit.h"
#include "calc/examples.h"
#include "calc/kind.h"

namespace velmora::test {

using FieldTexts = std::map<int, std::string>;  // Edit<n> -> its text

// One of the example data sets calculated in one direction: a case of a
// parameterised test, named `name`.
struct KindExample {
  const char* name;
  CalculationKind kind;
  const std::vector<ExampleField>& (*data)();
};

inline FieldTexts ExampleTexts(const std::vector<ExampleField>& data, std::string_view sep = ",",
                               const FieldTexts& patch = {}) {
  FieldTexts texts;
  for (const ExampleField& f : data) texts[FieldNumber(f.field)] = ExampleFieldText(f.value, sep);
  for (const auto& [field, text] : patch) texts[field] = text;
  return texts;
}

// A field the example does not fill holds "0", as a cleared form does.
inline std::function<std::string(int)> FieldReader(FieldTexts texts) {
  return [texts = std::move(texts)](int n) {
    const auto it = texts.find(n);
    return it == texts.end() ? std::string("0") : it->second;
  };
}

inline std::function<std::string(int)> ExampleReader(const std::vector<ExampleField>& data,
                                                     std::string_view sep = ",") {
  return FieldReader(ExampleTexts(data, sep));
}

}  // namespace velmora::test
