// Writes the page's form as JSON on standard output, from the same rows the
// desktop window is laid out from: every calculation with its title and
// menu caption, the fields it reads (in its read order) with their symbols
// and hints, the result labels it shows with theirs, the examples' menu
// captions, and the questions the window asks. The page's script builds its
// form from this and holds no circuit of its own.
#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "calc/calculation_info.h"
#include "calc/circuit.h"
#include "files/job.h"
#include "numbers/messages.h"

namespace {

using nlohmann::json;
using namespace velmora;

// Menu captions mark their accelerator with '&'; the page underlines nothing.
std::string WithoutAccelerator(std::string_view caption) {
  std::string s;
  for (char c : caption)
    if (c != '&') s += c;
  return s;
}

json Calculation(const CalculationInfo& info) {
  const CalculationKind k = info.kind;
  json fields = json::array();
  for (Field f : files::JobFields(k))
    fields.push_back({{"number", FieldNumber(f)},
                      {"control", ControlName(f)},
                      {"symbol", FieldSymbol(k, f)},
                      {"hint", FieldHint(k, f)}});
  json results = json::array();
  for (ResultLabel l : ResultLabelsOf(CircuitOf(k)))
    results.push_back({{"control", ControlName(l)}, {"hint", ResultHint(k, l)}});
  return {{"kind", static_cast<int>(k)},
          {"circuit", static_cast<int>(CircuitOf(k))},
          {"title", CalculationTitle(k)},
          {"menu", WithoutAccelerator(info.menuCaption)},
          {"shortcut", info.shortcut},
          {"fields", fields},
          {"results", results}};
}

json Circuits() {
  json circuits = json::array();
  for (const CircuitInfo& c : AllCircuits())
    circuits.push_back({{"circuit", static_cast<int>(c.circuit)},
                        {"name", c.name},
                        {"elements", c.elements},
                        {"resistors", c.resistors},
                        {"example", WithoutAccelerator(c.exampleCaption)},
                        {"exampleKind", static_cast<int>(c.exampleKind)},
                        {"exampleHint", c.exampleHint},
                        {"exampleShortcut", c.exampleShortcut}});
  return circuits;
}

}  // namespace

int main() {
  json calculations = json::array();
  for (const CalculationInfo& info : AllCalculations()) calculations.push_back(Calculation(info));
  json allFields = json::array();
  for (Field f : kAllFields) allFields.push_back(FieldNumber(f));
  const json form = {{"title", kApplicationTitle},
                     {"attention", kAttentionCaption},
                     {"calculations", calculations},
                     {"circuits", Circuits()},
                     {"allFields", allFields},
                     {"messages",
                      {{"clear", MessageText(msg::CLEAR_CONFIRM)}, {"example", MessageText(msg::EXAMPLE_CONFIRM)}}}};
  std::cout << form.dump(1) << '\n';
  return 0;
}
