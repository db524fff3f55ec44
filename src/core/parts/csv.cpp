// RFC 4180 reading and writing (see csv.h).
#include "parts/csv.h"

namespace velmora::parts {

std::vector<CsvRecord> ReadCsv(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<CsvRecord> records;
  size_t i = 0;
  int line = 1;
  while (i < text.size()) {
    // A blank line is no record.
    if (text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      i += text[i] == '\r' ? 2 : 1;
      ++line;
      continue;
    }
    CsvRecord rec;
    rec.line = line;
    std::string cell;
    bool quoted = false;      // inside a quoted field
    bool wasQuoted = false;   // the current field started with a quote
    bool closed = false;      // the quoted field has been closed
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
          if (c == '\n') ++line;
          cell += c;
        }
        ++i;
        continue;
      }
      if (c == ',') {
        rec.cells.push_back(std::move(cell));
        cell.clear();
        wasQuoted = closed = false;
      } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
        if (c == '\r') ++i;
        ++line;
        endOfRecord = true;
      } else if (c == '"' && cell.empty() && !wasQuoted) {
        quoted = wasQuoted = true;
      } else {
        if (c == '"' || closed) rec.strayQuote = true;
        cell += c;
      }
      ++i;
    }
    if (quoted) rec.unterminatedQuote = true;
    rec.cells.push_back(std::move(cell));
    records.push_back(std::move(rec));
  }
  return records;
}

std::string CsvLine(const std::vector<std::string>& cells) {
  std::string out;
  for (size_t k = 0; k < cells.size(); ++k) {
    if (k) out += ',';
    const std::string& c = cells[k];
    if (c.find_first_of(",\"\r\n") == std::string::npos && (c.empty() || (c.front() != ' ' && c.back() != ' '))) {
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
