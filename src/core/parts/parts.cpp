// Parts rows, their file form and the filters (see parts.h).
#include "parts/parts.h"

#include <charconv>
#include <cmath>

#include "parts/csv.h"

namespace velmora::parts {
namespace {

enum class Check { Any, NonNegative, Positive };

// One table drives reading, writing and the order of the columns.
struct Column {
  std::string_view name;
  std::optional<float> Part::*number = nullptr;
  std::string Part::*text = nullptr;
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

constexpr std::string_view kKindColumn = "kind";
constexpr std::string_view kZenerWord = "zener";
constexpr std::string_view kTubeWord = "tube";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A number as the files write it: point as the separator, optional sign and
// exponent, nothing else. Independent of the process locale.
bool ParseNumber(std::string_view s, float& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const char first = s.front() == '-' && s.size() > 1 ? s[1] : s.front();
  if (!(first >= '0' && first <= '9') && first != '.') return false;  // no "inf", "nan"
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string Quote(std::string_view s) { return "«" + std::string(s) + "»"; }

}  // namespace

std::string PartFault(const Part& p) {
  if (p.name.empty()) return "не указано название компонента (столбец part).";
  for (const Column& col : Columns()) {
    if (!col.number || !(p.*col.number)) continue;
    const float v = *(p.*col.number);
    if (col.check == Check::Positive && v <= 0)
      return "в столбце " + std::string(col.name) + " значение должно быть больше нуля.";
    if (col.check == Check::NonNegative && v < 0) return "в столбце " + std::string(col.name) + " отрицательное значение.";
  }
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

ParseResult ParseParts(std::string_view csvText) {
  ParseResult result;
  const std::vector<CsvRecord> records = ReadCsv(csvText);
  if (records.empty()) {
    result.errors.push_back({1, "файл пуст: нет строки заголовка."});
    return result;
  }
  const CsvRecord& header = records.front();
  // Which table column each file column fills (-1: ignored).
  std::vector<int> map(header.cells.size(), -1);
  bool hasName = false;
  for (size_t k = 0; k < header.cells.size(); ++k) {
    const std::string_view name = Trim(header.cells[k]);
    for (size_t c = 0; c < Columns().size(); ++c) {
      if (Columns()[c].name != name) continue;
      for (size_t j = 0; j < k; ++j)
        if (map[j] == static_cast<int>(c)) {
          result.errors.push_back({header.line, "столбец " + std::string(name) + " указан дважды."});
          return result;
        }
      map[k] = static_cast<int>(c);
      if (name == "part") hasName = true;
    }
  }
  if (header.unterminatedQuote || header.strayQuote || !hasName) {
    result.errors.push_back({header.line, "в строке заголовка нет столбца part."});
    return result;
  }
  result.headerOk = true;

  for (size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& rec = records[r];
    auto fail = [&](std::string reason) { result.errors.push_back({rec.line, std::move(reason)}); };
    if (rec.unterminatedQuote) {
      fail("кавычка поля не закрыта до конца файла.");
      continue;
    }
    if (rec.strayQuote) {
      fail("кавычка внутри поля без кавычек или текст после закрывающей кавычки.");
      continue;
    }
    if (rec.cells.size() != header.cells.size()) {
      fail("полей " + std::to_string(rec.cells.size()) + ", а в заголовке " + std::to_string(header.cells.size()) +
           ".");
      continue;
    }
    Part part;
    std::string error;
    for (size_t k = 0; k < rec.cells.size() && error.empty(); ++k) {
      if (map[k] < 0) continue;
      const Column& col = Columns()[static_cast<size_t>(map[k])];
      const std::string& cell = rec.cells[k];
      if (col.name == kKindColumn) {
        const std::string_view word = Trim(cell);
        if (word.empty() || word == kZenerWord)
          part.kind = PartKind::Zener;
        else if (word == kTubeWord)
          part.kind = PartKind::Tube;
        else
          error = "в столбце kind " + Quote(word) + " вместо zener или tube.";
      } else if (col.text) {
        part.*col.text = col.text == &Part::name ? std::string(Trim(cell)) : cell;
      } else if (!Trim(cell).empty()) {
        float v = 0;
        if (ParseNumber(cell, v))
          part.*col.number = v;
        else
          error = "в столбце " + std::string(col.name) + " не число: " + Quote(cell) + ".";
      }
    }
    if (error.empty()) error = PartFault(part);
    if (!error.empty()) {
      fail(std::move(error));
      continue;
    }
    result.parts.push_back(std::move(part));
  }
  return result;
}

std::string WritePartsCsv(const std::vector<Part>& parts) {
  std::vector<std::string> header;
  for (const Column& c : Columns()) header.emplace_back(c.name);
  std::string out = CsvLine(header);
  for (const Part& p : parts) {
    std::vector<std::string> cells;
    for (const Column& c : Columns()) {
      if (c.name == kKindColumn)
        cells.emplace_back(p.kind == PartKind::Tube ? kTubeWord : kZenerWord);
      else if (c.text)
        cells.push_back(p.*c.text);
      else
        cells.push_back((p.*c.number) ? NumberText(*(p.*c.number), ".") : std::string());
    }
    out += CsvLine(cells);
  }
  return out;
}

std::string RowErrorText(const RowError& e) { return "Строка " + std::to_string(e.line) + ": " + e.reason; }

std::string NumberText(float value, std::string_view sep) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string s = ec == std::errc() ? std::string(buf, end) : std::string("0");
  if (s == "-0") s = "0";
  if (const size_t p = s.find('.'); p != std::string::npos) s.replace(p, 1, sep);
  return s;
}

std::string CellText(const std::optional<float>& value, std::string_view sep) {
  return value ? NumberText(*value, sep) : std::string("—");
}

std::string_view KindText(PartKind kind) {
  return kind == PartKind::Tube ? "газоразрядный стабилитрон" : "стабилитрон";
}

std::string_view ConfidenceText(std::string_view c) {
  if (c == "high") return "высокая";
  if (c == "medium") return "средняя";
  if (c == "low") return "низкая";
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
  if ((f.uFrom || f.uTo) && !p.uNom) return false;
  if (f.uFrom && *p.uNom < *f.uFrom) return false;
  if (f.uTo && *p.uNom > *f.uTo) return false;
  if (f.minPower && (!p.pmax || *p.pmax < *f.minPower)) return false;
  if (!f.series.empty() && p.series != f.series) return false;
  if (!f.text.empty()) {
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
  for (const Part& p : parts) {
    if (p.series.empty()) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == p.series;
    if (!seen) names.push_back(p.series);
  }
  return names;
}

}  // namespace velmora::parts
