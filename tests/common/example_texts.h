// The worked examples as the window fills them in: the field texts, with a
// patch over some of them, and the reader of the field texts that the
// calculations take.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calc/circuit.h"
#include "calc/examples.h"
#include "calc/field.h"
#include "calc/kind.h"

namespace velmora::test {

using FieldTexts = std::map<Field, std::string>;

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
  for (const ExampleField& f : data) texts[f.field] = ExampleFieldText(f.value, sep);
  for (const auto& [field, text] : patch) texts[field] = text;
  return texts;
}

// A field's text; a field the texts do not name holds "0", as a cleared form does.
inline std::string TextOf(const FieldTexts& texts, Field field) {
  const auto it = texts.find(field);
  return it == texts.end() ? std::string("0") : it->second;
}

inline velmora::FieldReader FieldReader(FieldTexts texts) {
  return [texts = std::move(texts)](Field f) { return TextOf(texts, f); };
}

inline velmora::FieldReader ExampleReader(const std::vector<ExampleField>& data, std::string_view sep = ",") {
  return FieldReader(ExampleTexts(data, sep));
}

}  // namespace velmora::test
