// The parts library: Zener diodes shipped with the program and the user's own
// Zener diodes and gas-discharge regulator tubes, one row per part, stored and
// exchanged as comma-separated text with named columns. Numbers in the files
// use a point whatever the locale; an empty cell means "unknown", never zero.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/number_text.h"  // the cells' numbers

namespace velmora::parts {

enum class PartKind { Zener, Tube };

struct Part {
  PartKind kind = PartKind::Zener;
  std::string name;    // column "part"
  std::string series;
  // A tube's burning voltage lies in uNom, its current range in izMin/izMax.
  std::optional<float> uNom, uMin, uMax;  // V
  std::string uTolerance;
  std::optional<float> izt;    // mA, test current
  std::optional<float> izMin;  // mA
  std::string izMinBasis;
  std::optional<float> izMax;  // mA
  std::string izMaxBasis;
  std::optional<float> pmax;  // W, rated dissipation
  std::optional<float> rd;    // Ω
  std::optional<float> rdAt;  // mA
  std::optional<float> tcMin, tcMax;  // %/°C
  std::string tcBasis, package, source, confidence, notes;
  std::optional<float> deltaU;   // V, tube: change of the burning voltage over the current range
  std::optional<float> uStrike;  // V, tube: striking (ignition) voltage
  // Cells of the columns the program does not know (a user's own column),
  // as (column name, text): written back as they were read.
  std::vector<std::pair<std::string, std::string>> extra;

  bool operator==(const Part&) const = default;
};

// Column names in the order the program writes them: the shipped file's
// columns, then those the user's tubes need.
std::vector<std::string_view> ColumnNames();

struct RowError {
  int line;            // 1-based line of the file where the row starts
  std::string reason;  // Russian, without the line number
};

enum class TextEncoding { Utf8, Utf8WithBom, Windows1251 };

// How a file was written, so that it can be written back the same way.
struct FileFormat {
  TextEncoding encoding = TextEncoding::Utf8;
  char separator = ',';  // ';': numbers may carry a decimal comma, as spreadsheets write them
};

struct ParseResult {
  std::vector<Part> parts;
  std::vector<RowError> errors;  // rows that were skipped, in file order
  bool headerOk = false;         // false: nothing could be read (errors says why)
  FileFormat format;
};

// Reads a whole file: its bytes in UTF-8 (with or without a byte-order mark)
// or, when they are not valid UTF-8, in Windows-1251 (the encoding of Russian
// spreadsheets and older programs); comma- or semicolon-separated. The header names the columns (any order; "part" is
// required, "kind" defaults to a Zener diode; columns the program does not
// know are kept in Part::extra). A row with a wrong number of cells, a broken
// quote, a cell that is not a number where one is expected, a missing name or
// an impossible value is skipped and reported with its line; the other rows
// are kept. The parts read follow `leading` (rows the caller shows before
// them), so that a long list is built once in its place.
ParseResult ParseParts(std::string_view fileBytes, std::vector<Part> leading = {});

// Why a row cannot be a part (Russian, names the column), or empty when it
// is sound: a name, positive voltages, currents, power and resistances, and
// each minimum not above its maximum. Reading a file and the editor share it.
std::string PartFault(const Part& part);

// The full file with the header and one row per part (CR LF): the known
// columns, then the user's own ones in the order first met. Always UTF-8,
// with a byte-order mark when the file had one or was in Windows-1251 (so
// that spreadsheets still recognise it), with the file's separator.
std::string WritePartsCsv(const std::vector<Part>& parts, const FileFormat& format = {});

// "Строка 12: ..." for the report of an import.
std::string RowErrorText(const RowError& e);

// Russian names for the table.
std::string_view KindText(PartKind kind);
std::string_view ConfidenceText(std::string_view confidence);  // "high" -> "высокая"; others unchanged

struct PartFilter {
  std::optional<float> uFrom, uTo;   // V, inclusive; a part with no voltage fails a set bound
  std::optional<float> minPower;     // W; a part with no rated power fails it
  std::optional<PartKind> kind;
  std::string series;                // exact; empty: every series
  // Substring of name, series, package or notes, in any case. Not of the
  // source: a series' rows quote the same documents, whose addresses name
  // other parts of the series.
  std::string text;

  bool operator==(const PartFilter&) const = default;
};

bool Matches(const Part& part, const PartFilter& filter);

// Indices of the matching parts, in the order of `parts`.
std::vector<size_t> FilterParts(const std::vector<Part>& parts, const PartFilter& filter);

// The user's parts after `mine` was made from `base` while the file came to
// hold `theirs` (another running copy saved in between): theirs with my
// deletions, edits and additions applied. Equal to `mine` when theirs is base.
std::vector<Part> MergeParts(const std::vector<Part>& base, const std::vector<Part>& mine,
                             const std::vector<Part>& theirs);
// The same with the base known only by its rows' keys (RowKeys), so that a
// hundred thousand rows are not held twice.
std::vector<Part> MergeParts(const std::vector<size_t>& baseKeys, const std::vector<Part>& mine,
                             const std::vector<Part>& theirs);
// A hash of every cell of a part, the user's own ones included.
size_t RowKey(const Part& part);
std::vector<size_t> RowKeys(std::span<const Part> parts);

// Distinct series names in first-seen order (for the series filter).
std::vector<std::string> SeriesNames(const std::vector<Part>& parts);

// Lower case for Latin and Cyrillic letters in UTF-8; other bytes unchanged.
std::string FoldCase(std::string_view utf8);

}  // namespace velmora::parts
