// RFC 4180 reading and writing (see csv.h).
#include "parts/csv.h"

namespace velmora::parts {
namespace {

// Reads and writes separated text, keeping faults inside the record where they occur.
// CsvReader::Next skips blank lines and lets ParseRecord split one record while position and line
// number advance together; if a faulty record ran over several lines, Next rewinds to just after
// its first line. ReadCsv repeats this to the end of the text, DetectSeparator guesses the
// separator from the first line, and CsvLine writes a record with the quoting ParseRecord undoes.
bool LineEndAt(std::string_view text, size_t i) {
  return text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
}

// Parses the record that starts at `i` (not a blank line); moves `i` and
// `line` past it.
void ParseRecord(std::string_view text, char sep, size_t& i, int& line, CsvRecord& rec) {
  std::string cell;
  bool quoted = false;     // inside a quoted field
  bool wasQuoted = false;  // the current field started with a quote
  bool closed = false;     // the quoted field has been closed
  bool endOfRecord = false;
  while (i < text.size() && !endOfRecord) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          i += 2;
          continue;
        }
        quoted = false;
        closed = true;
      } else {
        // Line ends inside quotes are data but still count, so later records report their true
        // line.
        if (c == '\n') ++line;
        cell += c;
      }
      ++i;
      continue;
    }
    if (c == sep) {
      rec.cells.push_back(std::move(cell));
      cell.clear();
      wasQuoted = closed = false;
    } else if (LineEndAt(text, i)) {
      if (c == '\r') ++i;
      ++line;
      endOfRecord = true;
    } else if (c == '"' && cell.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else {
      // Faulty characters are kept and flagged: both ab"c and "ab"c set strayQuote, the latter
      // giving the cell abc.
      if (c == '"' || closed) rec.strayQuote = true;
      cell += c;
    }
    ++i;
  }
  if (quoted) rec.unterminatedQuote = true;
  // The last cell has no separator after it, so "a," yields two cells, the second empty.
  rec.cells.push_back(std::move(cell));
}

}  // namespace

CsvReader::CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
}

bool CsvReader::Next(CsvRecord& rec, size_t expectedCells) {
  // A blank line is no record.
  while (pos_ < text_.size() && LineEndAt(text_, pos_)) {
    pos_ += text_[pos_] == '\r' ? 2 : 1;
    ++line_;
  }
  if (pos_ >= text_.size()) return false;
  // A fresh record clears old cells and flags, and lets ReadCsv reuse one it has moved from.
  rec = CsvRecord{};
  rec.line = line_;
  const size_t start = pos_;
  ParseRecord(text_, separator_, pos_, line_, rec);
  const bool faulty =
      rec.unterminatedQuote || rec.strayQuote || (expectedCells != 0 && rec.cells.size() != expectedCells);
  if (faulty && line_ > rec.line + 1) {
    // The quote swallowed the following lines: keep only the first one as
    // the broken record and read on after it.
    size_t end = text_.find('\n', start);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    if (end == std::string_view::npos) end = text_.size();
    if (end > start && text_[end - 1] == '\r') --end;
    line_ = rec.line + 1;
    rec.cells.assign(1, std::string(text_.substr(start, end - start)));
    rec.unterminatedQuote = true;
    rec.strayQuote = false;
  }
  return true;
}

std::vector<CsvRecord> ReadCsv(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  CsvReader reader(text, separator);
  CsvRecord rec;
  while (reader.Next(rec)) records.push_back(std::move(rec));
  return records;
}

char DetectSeparator(std::string_view text) {
  size_t commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    // A doubled quote flips the state twice, so it needs no special case.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    commas += c == ',';
    semicolons += c == ';';
  }
  // A tie, or neither character, gives the comma.
  return semicolons > commas ? ';' : ',';
}

std::string CsvLine(const std::vector<std::string>& cells, char separator) {
  const char special[] = {separator, '"', '\r', '\n', '\0'};
  std::string out;
  for (size_t k = 0; k < cells.size(); ++k) {
    if (k) out += separator;
    const std::string& c = cells[k];
    // Outer spaces also force quotes. The empty test must precede front() and back(), which need a
    // character. A cell a"b is written as "a""b".
    if (c.find_first_of(special) == std::string::npos && (c.empty() || (c.front() != ' ' && c.back() != ' '))) {
      out += c;
      continue;
    }
    out += '"';
    for (char ch : c) {
      if (ch == '"') out += '"';
      out += ch;
    }
    out += '"';
  }
  out += "\r\n";
  return out;
}

}  // namespace velmora::parts
