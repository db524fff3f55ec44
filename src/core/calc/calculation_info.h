// What the program says about each circuit and each of the six calculations,
// written once: names, menu captions and keys, the example, the schematic,
// the elements, and the hints of the fields and labels each circuit uses.
// The main window's menu, the check window, the report and the parts
// library read their texts from here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/circuit.h"
#include "calc/examples.h"
#include "calc/kind.h"

namespace velmora {

// What holds the voltage: Zener diodes drift with temperature, the tube
// burns on its line whatever the temperature and must strike first.
enum class StabilizerKind { Zener, Tube };

struct CircuitInfo {
  Circuit circuit;
  std::string_view name;        // "Однокаскадный стабилизатор на стабилитроне": the schematic's hint
  std::string_view reportName;  // the circuit's line in the report
  std::string_view genitive;    // "однокаскадного стабилизатора": "в схеме …"
  std::string_view netlistName;  // in the netlist's comments, which stay ASCII
  std::string_view schematic;   // the picture's control on the main window
  // The physical row: the stabilizing elements and the ballast resistors, as
  // on the schematic, and how they are wired. Resistor k feeds element k: the
  // first from the supply, each next one from the node its predecessor holds;
  // the load hangs across the last element.
  std::vector<std::string_view> elements;
  std::vector<std::string_view> resistors;
  StabilizerKind stabilizer;
  // A second cascade behind the first element.
  bool Cascaded() const { return elements.size() > 1; }
  bool IsTube() const { return stabilizer == StabilizerKind::Tube; }
  // The example data set: its menu command and the calculation it lays out.
  const std::vector<ExampleField>& (*example)();
  CalculationKind exampleKind;
  std::string_view exampleCaption;  // with the menu's accelerator
  std::string_view exampleHint;
  std::string_view exampleShortcut;
};

struct CalculationInfo {
  CalculationKind kind;
  const CircuitInfo& circuit;
  std::string_view menuCaption;  // the title with the menu's accelerator
  std::string_view shortcut;     // as QKeySequence reads it
};

const CircuitInfo& InfoOf(Circuit c);
const CalculationInfo& InfoOf(CalculationKind k);  // not for None

// Every calculation, in menu order; every circuit, in the order of `Circuit`.
const std::vector<CalculationInfo>& AllCalculations();
const std::vector<CircuitInfo>& AllCircuits();

// "Однокаскадный стабилизатор на стабилитроне, задано Uн.ном"; empty for None.
std::string CalculationTitle(CalculationKind k);

// The hint of a field or a result label in a circuit, with the load voltage
// given; empty when the circuit does not use it.
std::string_view FieldHint(Circuit c, Field f);
std::string_view ResultHint(Circuit c, ResultLabel l);
// The hints as the window shows them after a calculation of `k`: with the
// input voltage given, the first field and the first label swap theirs.
std::string_view FieldHint(CalculationKind k, Field f);
std::string_view ResultHint(CalculationKind k, ResultLabel l);
// The symbol of a field as a calculation of `k` reads it ("Iн.мин"; the
// first field is Uвх.ном when the input voltage is given); empty when the
// circuit does not use the field.
std::string_view FieldSymbol(CalculationKind k, Field f);
// The name a screen reader gives a field: its row's caption and its symbol,
// which tells the row's fields apart (мин, макс, the element's index).
std::string FieldAccessibleName(CalculationKind k, Field f, std::string_view rowCaption);
// The hint the window starts with: that of the first circuit that uses it.
std::string_view FirstHint(Field f);
std::string_view FirstHint(ResultLabel l);

}  // namespace velmora
