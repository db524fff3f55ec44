// Delimited text as the parts library stores and exchanges it: fields
// separated by commas (or semicolons, as Russian spreadsheets write them), a
// field in double quotes may hold separators, line breaks and doubled quotes;
// records end with LF or CR LF. Each record keeps the line on which it
// starts, so a faulty row can be named to the user.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::parts {

struct CsvRecord {
  int line = 0;  // 1-based line of the record's first character
  std::vector<std::string> cells;
  bool unterminatedQuote = false;  // a quoted field was not closed (at the end of the text, or of a cut record)
  bool strayQuote = false;         // a quote inside an unquoted field, or text after a closing quote
};

// Reads records one by one. A record that runs over several lines and is
// faulty (a quote left open, text after a closing quote, or another number of
// cells than expected) is cut back to its first line and reported as a
// broken quote; reading goes on at the next line, so one stray quote costs
// one row, not the rest of the file. Blank lines are skipped and a leading
// UTF-8 byte-order mark is ignored.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text, char separator = ',');
  // false at the end of the text. `expectedCells` 0: any number of cells.
  bool Next(CsvRecord& record, size_t expectedCells = 0);

 private:
  std::string_view text_;
  char separator_;
  size_t pos_ = 0;
  int line_ = 1;
};

// All records of the text (see CsvReader).
std::vector<CsvRecord> ReadCsv(std::string_view text, char separator = ',');

// The separator of a file: a semicolon when its first line holds more
// semicolons than commas outside quotes, else a comma.
char DetectSeparator(std::string_view text);

// One record with CR LF at its end; a cell is quoted only when it needs it.
std::string CsvLine(const std::vector<std::string>& cells, char separator = ',');

}  // namespace velmora::parts
