// The resistor range of a given supply and given elements as rows of text,
// with the user's decimal separator: the window of this question, its part
// of the design sheet and the tests read these; and the table of the
// circuit's own figures that every view of a design shows beside the
// calculation's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "design/circuit_figures.h"
#include "design/resistor_range.h"
#include "design/worst_case.h"
#include "numbers/outcome.h"
#include "numbers/text_table.h"

namespace velmora::design {

using velmora::TextRow;
using velmora::TextTable;

struct ResistorRangeText {
  std::string headline;
  std::vector<TextTable> tables;  // the range, the standard values, the chosen design's figures
  std::vector<std::string> notes;
};

ResistorRangeText DescribeResistorRange(const ModelSpec& m, const ResistorRangeRequest& req, const ResistorRange& r,
                                        std::string_view sep);

// The circuits as the form offers them.
std::string CircuitChoiceText(Circuit c);

// The form's label of a field: "Uвх.ном, В".
std::string GivenFieldLabel(const GivenFieldRow& row);

// Why the data were refused, for the user.
std::string GivenRefusalText(const Outcome<ModelSpec>& refused);

// The rule the chosen value is picked by, in a sentence.
std::string ChoiceRuleText(ChoiceRule rule);

// The circuit's own figures, a row each: every element's worst current and
// dissipation with the rating it needs, every resistor's dissipation with
// its standard rating, Uн over the box, its change with the supply, the load
// and the temperature, what the supply gives at its worst corner, the
// efficiency and Кстаб.
TextTable CircuitFiguresTable(const CircuitFigures& f, double derating, std::string_view sep);

// The circuit's own figures of a design as bought: `choices` (in the
// circuit's order of resistors) at `UinNom`.
TextTable DesignFiguresTable(const ModelSpec& m, const std::vector<Choice>& choices, double UinNom, double derating,
                             std::string_view sep);

// Uн at every corner of the supply, the load and the temperatures, with the
// part each of them alone contributes.
TextTable CornerSharesTable(const CircuitFigures& f, std::string_view sep);

// Which of the calculation's figures the circuit's own differ from, and why,
// for the views that show both (the design sheet says which is the circuit's).
std::vector<std::string> CircuitFiguresNotes();

}  // namespace velmora::design
