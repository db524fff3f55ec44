// What the parts library window shows, as text: the columns of its table and
// each cell, the count of parts shown, the details of a part and the preview
// of an import. The window fills its views from these.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/text_table.h"
#include "parts/parts.h"
#include "parts/store.h"

namespace velmora::parts {

struct LibraryColumn {
  std::string_view title;
  std::optional<float> Part::*number;  // nullptr: a text column
};
// The table's columns, in order.
const std::vector<LibraryColumn>& LibraryColumns();
inline constexpr size_t kVoltageColumn = 2;  // Uст.ном: the table is first sorted by it
inline constexpr size_t kSourceColumn = 12;  // the source: its first line, the whole in the tip

// A cell of `p` (one shipped with the program, or the user's own).
std::string LibraryCell(const Part& p, size_t column, bool shipped, std::string_view decimalSeparator);

// "Показано 12 из 140 (встроенных 138, своих 2)"
std::string ShownCountText(size_t shown, size_t total, size_t shipped);

// The name of a part, which library it is in, its source, confidence and notes.
std::string PartDetails(const Part& p, bool shipped);

// The question before a user part is deleted.
std::string DeleteQuestion(const Part& p);
// The editor's title for a new part, for the element it is meant for (none: "").
std::string NewPartTitle(std::string_view element);
// Why the editor does not take its fields: a field that is no number, or
// the part's fault (PartFault).
std::string NotANumberText(std::string_view caption);
std::string RefusedPartText(std::string_view fault);

// A number typed in a filter or the part editor: blank is unknown, and a text
// that is no number is not valid.
struct TypedNumber {
  bool valid = true;
  std::optional<float> value;
};
TypedNumber ReadTypedNumber(std::string_view text, std::string_view decimalSeparator);

// What an import would do, shown before anything is stored: the file's
// format, the rows it adds, knows and skips, and the first of the rows added.
inline constexpr size_t kPreviewRows = 20;
struct ImportPreview {
  std::string format;
  std::string summary;
  TextTable rows;
};
ImportPreview PreviewOfImport(const ParseResult& read, const ImportedRows& rows, std::string_view decimalSeparator);

}  // namespace velmora::parts
