// Parts rows, their file form and the filters (see parts.h).
#include "parts/parts.h"

#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "parts/csv.h"

namespace velmora::parts {
namespace {

// Turns the bytes of a parts file into Part rows and back, and merges, filters and searches those
// rows. The column table drives header matching, cell reading, range checks, writing and row keys,
// so a column is added in one place. ParseParts decodes the text, picks the separator and maps the
// header; then each record passes RecordFault, ReadCells and PartFault in that order, and the
// first fault drops the row with its line number. WritePartsCsv and RowKey share KnownCells, and
// MergeParts compares rows by those keys alone.
enum class Check { Any, NonNegative, Positive };

// One table drives reading, writing and the order of the columns.
struct Column {
  std::string_view name;
  // At most one of `number` and `text` is set. Both are null for the kind column, which the code
  // recognises by its name before it looks at either pointer.
  std::optional<float> Part::*number = nullptr;
  std::string Part::*text = nullptr;
  // Looked at only for number columns. The temperature coefficients keep Any because they may be
  // negative.
  Check check = Check::Any;
};

const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = {
      {"part", nullptr, &Part::name},
      {"series", nullptr, &Part::series},
      {"uz_nom_V", &Part::uNom, nullptr, Check::Positive},
      {"uz_min_V", &Part::uMin, nullptr, Check::Positive},
      {"uz_max_V", &Part::uMax, nullptr, Check::Positive},
      {"uz_tolerance", nullptr, &Part::uTolerance},
      {"izt_mA", &Part::izt, nullptr, Check::Positive},
      {"iz_min_mA", &Part::izMin, nullptr, Check::Positive},
      {"iz_min_basis", nullptr, &Part::izMinBasis},
      {"iz_max_mA", &Part::izMax, nullptr, Check::Positive},
      {"iz_max_basis", nullptr, &Part::izMaxBasis},
      {"pmax_W", &Part::pmax, nullptr, Check::Positive},
      {"rd_ohm", &Part::rd, nullptr, Check::Positive},
      {"rd_at_mA", &Part::rdAt, nullptr, Check::Positive},
      {"tc_min_pct_per_C", &Part::tcMin},
      {"tc_max_pct_per_C", &Part::tcMax},
      {"tc_basis", nullptr, &Part::tcBasis},
      {"package", nullptr, &Part::package},
      {"source", nullptr, &Part::source},
      {"confidence", nullptr, &Part::confidence},
      {"notes", nullptr, &Part::notes},
      {"kind", nullptr, nullptr},
      {"du_V", &Part::deltaU, nullptr, Check::NonNegative},
      {"u_strike_V", &Part::uStrike, nullptr, Check::Positive},
  };
  return columns;
}

// Must match the name in the table: otherwise the kind column would fall through to the number
// branch and use a null member pointer.
constexpr std::string_view kKindColumn = "kind";
constexpr std::string_view kZenerWord = "zener";
constexpr std::string_view kTubeWord = "tube";

// Returns a view into the argument, so the argument's text must outlive it. Line breaks are not
// trimmed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A number as the files write it: point as the separator, optional sign and
// exponent, nothing else. Independent of the process locale.
bool ParseNumber(std::string_view s, float& out, bool decimalComma) {
  s = Trim(s);
  std::string withPoint;
  // "3,3" becomes "3.3"; "1,234,5" becomes "1.234.5" and is refused below, since parsing stops at
  // the second point. The copy is declared outside this block because `s` goes on pointing into
  // it.
  if (decimalComma && s.find(',') != std::string_view::npos) {
    withPoint = s;
    std::replace(withPoint.begin(), withPoint.end(), ',', '.');
    s = withPoint;
  }
  // std::from_chars does not accept a leading plus, so it is taken off here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // Looks past a minus, so that "-inf" is judged by its "i"; a lone "-" is judged as itself and
  // refused.
  const char first = s.front() == '-' && s.size() > 1 ? s[1] : s.front();
  if (!(first >= '0' && first <= '9') && first != '.') return false;  // no "inf", "nan"
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The number must use up the whole text: "12 V" stops at the space and fails, and "1e99" fails
  // as out of range for a float. `out` is written only on success.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string Quote(std::string_view s) { return "«" + std::string(s) + "»"; }

}  // namespace

std::string PartFault(const Part& p) {
  if (p.name.empty()) return "не указано название компонента (столбец part).";
  for (const Column& col : Columns()) {
    // An unknown value is never a fault; only numbers that are present are checked.
    if (!col.number || !(p.*col.number)) continue;
    const float v = *(p.*col.number);
    if (col.check == Check::Positive && v <= 0)
      return "в столбце " + std::string(col.name) + " значение должно быть больше нуля.";
    // A du_V of 0 passes here, while a uz_nom_V of 0 is refused by the check above.
    if (col.check == Check::NonNegative && v < 0) return "в столбце " + std::string(col.name) + " отрицательное значение.";
  }
  // Each pair is compared only when both ends are known, and equal ends pass.
  if (p.uMin && p.uMax && *p.uMin > *p.uMax) return "uz_min_V больше, чем uz_max_V.";
  if (p.izMin && p.izMax && *p.izMin > *p.izMax) return "iz_min_mA больше, чем iz_max_mA.";
  if (p.tcMin && p.tcMax && *p.tcMin > *p.tcMax) return "tc_min_pct_per_C больше, чем tc_max_pct_per_C.";
  return {};
}

std::vector<std::string_view> ColumnNames() {
  std::vector<std::string_view> names;
  for (const Column& c : Columns()) names.push_back(c.name);
  return names;
}

namespace {

bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xD0 is 110 10000, so two bytes. A continuation
    // byte in the lead position gives 0 and fails.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Must come before the loop below, which would otherwise read past the end of a character cut
    // short.
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    if (len == 2 && c < 0xC2) return false;  // overlong
    i += len;
  }
  return true;
}

std::optional<std::string> FromWindows1251(std::string_view bytes) {
  const iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(bytes.size() * 3, '\0');  // every character takes at most three bytes
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* o = out.data();
  size_t oLeft = out.size();
  const size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
  iconv_close(cd);
  // One byte that cannot be converted refuses the whole text. The descriptor is already closed, so
  // both outcomes release it.
  if (rc == static_cast<size_t>(-1)) return std::nullopt;
  // `oLeft` counts the unused bytes: three Cyrillic letters reserve 9, use 6 and leave 3, so the
  // text is cut to 6.
  out.resize(out.size() - oLeft);
  return out;
}

}  // namespace

namespace {

// The file's text in UTF-8: read where it lies, only Windows-1251 text is
// converted (into `converted`). Sets the format's encoding; nothing when the
// text is in neither.
std::optional<std::string_view> DecodedText(std::string_view fileBytes, FileFormat& format,
                                            std::optional<std::string>& converted) {
  std::string_view text = fileBytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    format.encoding = TextEncoding::Utf8WithBom;
    text.remove_prefix(3);
  }
  if (ValidUtf8(text)) return text;
  // Tried only for text without a byte-order mark. A marked file that is not valid UTF-8 leaves
  // `converted` empty and is refused.
  if (format.encoding == TextEncoding::Utf8) converted = FromWindows1251(text);
  if (!converted) return std::nullopt;
  format.encoding = TextEncoding::Windows1251;
  // This view points into `converted`, which the caller must keep alive as long as it uses the
  // text; the view returned earlier points into the file's bytes.
  return std::string_view(*converted);
}

// Which table column each file column fills (-1: kept as the user's own), or
// the fault of the header.
struct ColumnMap {
  // Runs parallel to the header's cells. The header "part,my,kind" gives 0, -1, 21.
  std::vector<int> columns;
  std::string fault;
};

ColumnMap MapHeader(const CsvRecord& header) {
  ColumnMap map{std::vector<int>(header.cells.size(), -1), {}};
  bool hasName = false;
  for (size_t k = 0; k < header.cells.size(); ++k) {
    const std::string_view name = Trim(header.cells[k]);
    for (size_t c = 0; c < Columns().size(); ++c) {
      if (Columns()[c].name != name) continue;
      // Only a known column may not be repeated, as its second cell would overwrite the first.
      // Unknown names keep -1 and may occur more than once.
      for (size_t j = 0; j < k; ++j)
        if (map.columns[j] == static_cast<int>(c)) {
          map.fault = "столбец " + std::string(name) + " указан дважды.";
          return map;
        }
      map.columns[k] = static_cast<int>(c);
      if (name == "part") hasName = true;
    }
  }
  // A header with broken quotes is refused as well, under the same message, because its names
  // cannot be relied on.
  if (header.unterminatedQuote || header.strayQuote || !hasName) map.fault = "в строке заголовка нет столбца part.";
  return map;
}

// The fault of a record's shape, before its cells are read.
std::string RecordFault(const CsvRecord& rec, const CsvRecord& header) {
  if (rec.unterminatedQuote) return "кавычка поля не закрыта.";
  if (rec.strayQuote) return "кавычка внутри поля без кавычек или текст после закрывающей кавычки.";
  // ReadCells indexes the map and the header by the record's own cell number, so the counts must
  // agree before it runs.
  if (rec.cells.size() != header.cells.size())
    return "полей " + std::to_string(rec.cells.size()) + ", а в заголовке " + std::to_string(header.cells.size()) +
           ".";
  return {};
}

// Fills `part` from one record's cells; the fault of the first bad cell.
std::string ReadCells(CsvRecord& rec, const CsvRecord& header, const std::vector<int>& map, bool decimalComma,
                      Part& part) {
  std::string error;
  // Stops at the first bad cell. By then `part` is partly filled and some cells have been moved
  // out of the record, so the caller drops both.
  for (size_t k = 0; k < rec.cells.size() && error.empty(); ++k) {
    std::string& cell = rec.cells[k];
    if (map[k] < 0) {
      // The column name is kept untrimmed, as the header had it, so that it can be written back
      // unchanged.
      part.extra.emplace_back(header.cells[k], std::move(cell));
      continue;
    }
    const Column& col = Columns()[static_cast<size_t>(map[k])];
    if (col.name == kKindColumn) {
      const std::string_view word = Trim(cell);
      // An empty kind cell means a Zener diode, just as a file without that column does.
      if (word.empty() || word == kZenerWord)
        part.kind = PartKind::Zener;
      else if (word == kTubeWord)
        part.kind = PartKind::Tube;
      else
        error = "в столбце kind " + Quote(word) + " вместо zener или tube.";
    } else if (col.text) {
      // Only the name is trimmed, so a name of spaces alone becomes empty and PartFault refuses
      // it. Other texts keep their spaces.
      part.*col.text = col.text == &Part::name ? std::string(Trim(cell)) : std::move(cell);
    } else if (!Trim(cell).empty()) {
      float v = 0;
      if (ParseNumber(cell, v, decimalComma))
        part.*col.number = v;
      else
        error = "в столбце " + std::string(col.name) + " не число: " + Quote(cell) + ".";
    }
  }
  return error;
}

}  // namespace

ParseResult ParseParts(std::string_view fileBytes, std::vector<Part> leading) {
  ParseResult result;
  // The caller's rows stay in the result even when the file is refused; `headerOk` tells the two
  // cases apart.
  result.parts = std::move(leading);
  // Declared here because `text`, and the reader working on it, may point into it until the
  // function ends.
  std::optional<std::string> converted;
  const std::optional<std::string_view> decoded = DecodedText(fileBytes, result.format, converted);
  if (!decoded) {
    result.errors.push_back({1, "текст файла не в кодировке UTF-8 и не в Windows-1251."});
    return result;
  }
  const std::string_view text = *decoded;
  result.format.separator = DetectSeparator(text);
  // In a comma-separated file even a quoted "3,3" is not a number; with semicolons it reads as
  // 3.3.
  const bool decimalComma = result.format.separator == ';';
  CsvReader reader(text, result.format.separator);
  CsvRecord header;
  if (!reader.Next(header)) {
    result.errors.push_back({1, "файл пуст: нет строки заголовка."});
    return result;
  }
  const ColumnMap map = MapHeader(header);
  if (!map.fault.empty()) {
    result.errors.push_back({header.line, map.fault});
    return result;
  }
  result.headerOk = true;
  // One row per line at most: no regrowth of a hundred thousand rows.
  result.parts.reserve(result.parts.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);

  CsvRecord rec;
  // The header's cell count lets the reader recognise a record that a stray quote has stretched
  // over several lines, and cut it back.
  while (reader.Next(rec, header.cells.size())) {
    Part part;
    std::string error = RecordFault(rec, header);
    if (error.empty()) error = ReadCells(rec, header, map.columns, decimalComma, part);
    // Runs last, because the minimum and maximum checks need all cells of the row.
    if (error.empty()) error = PartFault(part);
    if (!error.empty()) {
      result.errors.push_back({rec.line, std::move(error)});
      continue;
    }
    result.parts.push_back(std::move(part));
  }
  return result;
}

namespace {

// The cells of the known columns, in their order.
void KnownCells(const Part& p, std::string_view point, std::vector<std::string>& cells) {
  // The caller's vector is emptied and refilled, so one buffer serves many rows.
  cells.clear();
  for (const Column& c : Columns()) {
    if (c.name == kKindColumn)
      cells.emplace_back(p.kind == PartKind::Tube ? kTubeWord : kZenerWord);
    else if (c.text)
      cells.push_back(p.*c.text);
    else
      cells.push_back((p.*c.number) ? ShortestFixed(*(p.*c.number), point) : std::string());
  }
}

}  // namespace

namespace {

// The n-th (from 0) of the user's own columns named `name`, as an index into
// `header` past the `known` columns; header.size() when there is none.
size_t OwnColumn(const std::vector<std::string>& header, size_t known, const std::string& name, int n) {
  // `n` is counted down only on a matching name, because && stops before it otherwise. With own
  // columns x, y, x and n = 1 the first x is passed over and the second is returned. Starting at
  // `known` keeps an own cell from landing in a known column.
  for (size_t k = known; k < header.size(); ++k)
    if (header[k] == name && n-- == 0) return k;
  return header.size();
}

}  // namespace

// Two own columns may share a name (or both have none): each keeps its cells,
// the n-th cell of a name going to the n-th column of that name.
std::string WritePartsCsv(const std::vector<Part>& parts, const FileFormat& format) {
  std::vector<std::string> header;
  for (const Column& c : Columns()) header.emplace_back(c.name);
  const size_t known = header.size();
  // The first pass only completes the header, as it has to be written before any row. `seen`
  // starts afresh for each part: if one part has two cells named x and another has one, there are
  // two x columns, and the second part leaves its last one empty.
  for (const Part& p : parts) {
    std::map<std::string, int> seen;
    for (const auto& [name, value] : p.extra)
      if (OwnColumn(header, known, name, seen[name]++) == header.size()) header.push_back(name);
  }
  const char sep = format.separator;
  // Mirrors ParseParts, which accepts a decimal comma only with the semicolon.
  const std::string_view point = sep == ';' ? "," : ".";
  std::string out = format.encoding == TextEncoding::Utf8 ? "" : "\xEF\xBB\xBF";
  out += CsvLine(header, sep);
  std::vector<std::string> cells;
  for (const Part& p : parts) {
    KnownCells(p, point, cells);
    // Pads the row with empty cells up to the header's width, so the indexing below stays in range
    // and every row has the same number of fields.
    cells.resize(header.size());
    std::map<std::string, int> seen;
    // The header pass counted names in the same way, so a column is found for each cell.
    for (const auto& [name, value] : p.extra) cells[OwnColumn(header, known, name, seen[name]++)] = value;
    out += CsvLine(cells, sep);
  }
  return out;
}

size_t RowKey(const Part& p) {
  std::vector<std::string> cells;
  // The point is fixed, so a row's key does not depend on the separator of the file it came from.
  KnownCells(p, ".", cells);
  std::string key = CsvLine(cells);
  // The two control characters mark where a name and a value end; without them ("ab", "c") and
  // ("a", "bc") would give the same text.
  for (const auto& [name, value] : p.extra) key += name + '\x1F' + value + '\x1E';
  // std::hash promises equal results only within one run of the program, so keys are for comparing
  // in memory, not for storing.
  return std::hash<std::string>{}(key);
}

std::vector<size_t> RowKeys(std::span<const Part> parts) {
  std::vector<size_t> keys;
  keys.reserve(parts.size());
  for (const Part& p : parts) keys.push_back(RowKey(p));
  return keys;
}

std::vector<Part> MergeParts(const std::vector<size_t>& base, const std::vector<Part>& mine,
                             const std::vector<Part>& theirs) {
  // When the file has not changed, my list is returned as it is, in my order.
  if (RowKeys(theirs) == base) return mine;
  // What I changed: rows taken out of the base (count > 0 left over) and rows
  // put in.
  std::unordered_map<size_t, long> count;
  // Counts rather than a set, so that identical rows are matched one for one.
  for (size_t k : base) ++count[k];
  std::vector<Part> added;
  for (const Part& p : mine) {
    long& c = count[RowKey(p)];
    if (c > 0)
      --c;
    else
      added.push_back(p);
  }
  std::vector<Part> merged;
  std::unordered_map<size_t, long> present;
  for (const Part& p : theirs) {
    const size_t key = RowKey(p);
    if (const auto it = count.find(key); it != count.end() && it->second > 0) {
      --it->second;  // I deleted or edited it
      continue;
    }
    ++present[key];
    merged.push_back(p);
  }
  for (const Part& p : added)
    if (present[RowKey(p)]++ == 0) merged.push_back(p);  // not when the other copy added the same
  return merged;
}

std::vector<Part> MergeParts(const std::vector<Part>& base, const std::vector<Part>& mine,
                             const std::vector<Part>& theirs) {
  return MergeParts(RowKeys(base), mine, theirs);
}

std::string RowErrorText(const RowError& e) { return "Строка " + std::to_string(e.line) + ": " + e.reason; }

std::string_view KindText(PartKind kind) {
  return kind == PartKind::Tube ? "газоразрядный стабилитрон" : "стабилитрон";
}

std::string_view ConfidenceText(std::string_view c) {
  if (c == "high") return "высокая";
  if (c == "medium") return "средняя";
  if (c == "low") return "низкая";
  // An unknown word is returned as a view of the argument, so the caller's string must outlive the
  // result.
  return c;
}

std::string FoldCase(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xD0 && i + 1 < s.size()) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      ++i;
      if (d >= 0x90 && d <= 0x9F) {  // А..П -> а..п
        out += '\xD0';
        out += static_cast<char>(d + 0x20);
      } else if (d >= 0xA0 && d <= 0xAF) {  // Р..Я -> р..я
        out += '\xD1';
        out += static_cast<char>(d - 0x20);
      } else if (d == 0x81) {  // Ё -> ё
        out += "\xD1\x91";
      } else {
        out += '\xD0';
        out += static_cast<char>(d);
      }
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool Matches(const Part& p, const PartFilter& f) {
  if (f.kind && p.kind != *f.kind) return false;
  // Also guards the two lines below, which read uNom without checking it.
  if ((f.uFrom || f.uTo) && !p.uNom) return false;
  if (f.uFrom && *p.uNom < *f.uFrom) return false;
  if (f.uTo && *p.uNom > *f.uTo) return false;
  if (f.minPower && (!p.pmax || *p.pmax < *f.minPower)) return false;
  if (!f.series.empty() && p.series != f.series) return false;
  if (!f.text.empty()) {
    // Both sides are folded, so the search ignores case; the filter's text is folded once, not for
    // each field.
    const std::string needle = FoldCase(f.text);
    bool found = false;
    for (const std::string* hay : {&p.name, &p.series, &p.package, &p.notes})
      if (FoldCase(*hay).find(needle) != std::string::npos) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return true;
}

std::vector<size_t> FilterParts(const std::vector<Part>& parts, const PartFilter& filter) {
  std::vector<size_t> out;
  for (size_t i = 0; i < parts.size(); ++i)
    if (Matches(parts[i], filter)) out.push_back(i);
  return out;
}

std::vector<std::string> SeriesNames(const std::vector<Part>& parts) {
  std::vector<std::string> names;
  // The views point into `parts`, which does not change here. Views into `names` would not do,
  // since its strings can move as it grows.
  std::unordered_set<std::string_view> seen;
  for (const Part& p : parts)
    if (!p.series.empty() && seen.insert(p.series).second) names.push_back(p.series);
  return names;
}

}  // namespace velmora::parts
