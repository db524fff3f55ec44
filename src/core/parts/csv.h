// Comma-separated text as the parts library stores and exchanges it: fields
// separated by commas, a field in double quotes may hold commas, line breaks
// and doubled quotes; records end with LF or CR LF. Each record keeps the
// line on which it starts, so a faulty row can be named to the user.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::parts {

struct CsvRecord {
  int line = 0;  // 1-based line of the record's first character
  std::vector<std::string> cells;
  bool unterminatedQuote = false;  // the text ended inside a quoted field
  bool strayQuote = false;         // a quote inside an unquoted field, or text after a closing quote
};

// Splits the whole text into records; blank lines are skipped and a leading
// UTF-8 byte-order mark is ignored.
std::vector<CsvRecord> ReadCsv(std::string_view text);

// One record with CR LF at its end; a cell is quoted only when it needs it.
std::string CsvLine(const std::vector<std::string>& cells);

}  // namespace velmora::parts
