// The text report of the inputs and results on screen: which controls go
// into a report of each kind, the lines of the report, and their bytes in the
// file (Windows-1251, CR LF). Pure: no window and no file is touched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/form_state.h"
#include "calc/kind.h"

namespace velmora {

struct ReportItem {
  std::string label;  // the control's hint
  std::string value;  // the field's text or the label's caption, as shown
};

// The controls that go into the report of a calculation, named as in the
// main window: the circuit's input fields and result labels in the order of
// its descriptor; none when nothing has been calculated.
std::vector<std::string> ReportInputControls(CalculationKind kind);
std::vector<std::string> ReportResultControls(CalculationKind kind);

// The report's items of the form on screen: the calculation's fields and
// result labels in the order of its descriptor, each with its hint as the
// window shows it and its text; none when nothing has been calculated.
std::vector<ReportItem> ReportInputs(const FormState& form);
std::vector<ReportItem> ReportResults(const FormState& form);

// The lines of the report without line ends (the last one is empty).
std::vector<std::string> BuildReportText(CalculationKind kind, const std::vector<ReportItem>& inputs,
                                         const std::vector<ReportItem>& results);
std::vector<std::string> BuildReportText(const FormState& form);

// The inputs and results on screen as plain text to paste elsewhere: the
// circuit, the input items of the layout on screen (`layout`; the
// calculation's when results are shown) and the results, one "label : value"
// line each, lines ending in '\n'. Without results it says so.
std::string ClipboardText(CalculationKind layout, const FormState& form);

// UTF-8 to Windows-1251 by iconv; a character without a code, or a broken
// UTF-8 sequence, becomes one '?'. Throws std::runtime_error when the system
// has no Windows-1251 converter.
std::string ToWindows1251(std::string_view utf8);

// The file's bytes: every line in Windows-1251 followed by CR LF, no BOM.
// One converter serves the whole report.
std::string EncodeReport(const std::vector<std::string>& lines);

}  // namespace velmora
