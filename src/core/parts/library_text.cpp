// The parts library window's texts (see library_text.h).
#include "parts/library_text.h"

#include <algorithm>

#include "numbers/number_text.h"
#include "numbers/numbers.h"

namespace velmora::parts {

// Builds the Russian texts of the library window from parts, counts and import results; each
// function only formats what it is given, and the one thing kept between calls is the fixed column
// table. LibraryCell asks that table first: a column with a member pointer is printed as a number,
// the others go to a switch on the column's index. The table's order, the switch labels,
// kVoltageColumn and kSourceColumn therefore have to change together. PreviewOfImport reuses the
// same cell formatting for the first rows of an import.
const std::vector<LibraryColumn>& LibraryColumns() {
  static const std::vector<LibraryColumn> columns = {
      {"Компонент", nullptr},          {"Серия", nullptr},
      {"Uст.ном, В", &Part::uNom},     {"Iст.мин, мА", &Part::izMin},
      {"Iст.макс, мА", &Part::izMax},  {"Pмакс, Вт", &Part::pmax},
      {"rд, Ом", &Part::rd},           {"aст.мин, %/°C", &Part::tcMin},
      {"aст.макс, %/°C", &Part::tcMax}, {"ΔUн, В", &Part::deltaU},
      {"Uвх.разр, В", &Part::uStrike}, {"Достоверность", nullptr},
      {"Источник", nullptr},           {"Корпус", nullptr},
      {"Тип", nullptr},                {"Библиотека", nullptr},
  };
  return columns;
}

std::string LibraryCell(const Part& p, size_t column, bool shipped, std::string_view sep) {
  // An index past the table gives an empty cell; the check has to come before the lookup below.
  if (column >= LibraryColumns().size()) return {};
  // An unknown value still goes to CellText. The switch then lists only the columns without a
  // number: 0, 1 and 11 to 15.
  if (const auto number = LibraryColumns()[column].number) return CellText(p.*number, sep);
  switch (column) {
    case 0: return p.name;
    case 1: return p.series;
    case 11: return std::string(ConfidenceText(p.confidence));
    // With no line break find gives npos, and substr then takes the whole source.
    case kSourceColumn: return p.source.substr(0, p.source.find('\n'));
    case 13: return p.package;
    case 14: return std::string(KindText(p.kind));
    case 15: return shipped ? "встроенная" : "своя";
  }
  return {};
}

std::string ShownCountText(size_t shown, size_t total, size_t shipped) {
  // The counts are unsigned, so `shipped` must not exceed `total`: 140 and 138 give 2 own parts.
  return "Показано " + std::to_string(shown) + " из " + std::to_string(total) + " (встроенных " +
         std::to_string(shipped) + ", своих " + std::to_string(total - shipped) + ")";
}

std::string PartDetails(const Part& p, bool shipped) {
  std::string text = p.name + (shipped ? " (встроенная библиотека, только чтение)" : " (своя библиотека)");
  text += "\nИсточник: " + (p.source.empty() ? std::string("не указан") : p.source);
  text += "\nДостоверность: " +
          (p.confidence.empty() ? std::string("не указана") : std::string(ConfidenceText(p.confidence)));
  if (!p.notes.empty()) text += "\nПримечания: " + p.notes;
  return text;
}

std::string DeleteQuestion(const Part& p) { return "Удалить компонент " + p.name + " из своей библиотеки?"; }

std::string NewPartTitle(std::string_view element) {
  return element.empty() ? "Новый компонент" : "Новый компонент для " + std::string(element);
}

std::string NotANumberText(std::string_view caption) { return "Поле «" + std::string(caption) + "»: не число."; }

std::string RefusedPartText(std::string_view fault) { return "Данные не приняты: " + std::string(fault); }

TypedNumber ReadTypedNumber(std::string_view text, std::string_view sep) {
  // Blank text returns the default: valid with no value, so an empty field means "unknown" and is
  // not refused.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
  const ReadResult r = ReadFieldValue(text, sep);
  if (r.status != ReadStatus::Ok) return {false, std::nullopt};
  return {true, r.value};
}

ImportPreview PreviewOfImport(const ParseResult& read, const ImportedRows& rows, std::string_view sep) {
  ImportPreview preview;
  preview.format = FormatDescription(read.format);
  preview.summary = "Будет добавлено компонентов: " + std::to_string(rows.added.size()) + ".";
  if (rows.known > 0) preview.summary += " Уже есть в библиотеке: " + std::to_string(rows.known) + ".";
  if (!read.errors.empty())
    preview.summary += " Строк с ошибками (будут пропущены): " + std::to_string(read.errors.size()) + ".";
  // Exactly 20 added rows are all shown, so the note appears only from the 21st on.
  if (rows.added.size() > kPreviewRows) preview.summary += "\nПоказаны первые " + std::to_string(kPreviewRows) + ".";
  preview.rows.header = {"Компонент", "Тип", "Uст.ном, В", "Iст.мин, мА", "Iст.макс, мА"};
  for (size_t i = 0; i < std::min(rows.added.size(), kPreviewRows); ++i) {
    const Part& p = rows.added[i];
    preview.rows.rows.push_back(
        {{p.name, std::string(KindText(p.kind)), CellText(p.uNom, sep), CellText(p.izMin, sep), CellText(p.izMax, sep)},
         std::nullopt});
  }
  return preview;
}

}  // namespace velmora::parts
