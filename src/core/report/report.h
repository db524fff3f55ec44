// The text report of the inputs and results on screen: which controls go
// into a report of each kind, the lines of the report, and their bytes in the
// file (Windows-1251, CR LF). Pure: no window and no file is touched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct ReportItem {
  std::string label;  // the control's hint
  std::string value;  // the field's text or the label's caption, as shown
};

// Kind = the LabelFlag digit: 0 no calculation, 1-2 one cascade, 3-4 two
// cascades, 5-6 tube. The controls are named as in the main window.
const std::vector<std::string_view>& ReportInputControls(int kind);
const std::vector<std::string_view>& ReportResultControls(int kind);

// The lines of the report without line ends (the last one is empty).
std::vector<std::string> BuildReportText(int kind, const std::vector<ReportItem>& inputs,
                                         const std::vector<ReportItem>& results);

// UTF-8 to Windows-1251 by iconv; a character without a code, or a broken
// UTF-8 sequence, becomes one '?'. Throws std::runtime_error when the system
// has no Windows-1251 converter.
std::string ToWindows1251(std::string_view utf8);

// The file's bytes: every line in Windows-1251 followed by CR LF, no BOM.
// One converter serves the whole report.
std::string EncodeReport(const std::vector<std::string>& lines);

}  // namespace velmora
