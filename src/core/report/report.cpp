// Report layout and encoding (see report.h).
#include "report/report.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "calc/calculation_info.h"

namespace velmora {
namespace {

const std::string kStarRule(67, '*');
const std::string kDashRule(67, '-');
// The program's name and version centred between two stars. The report's
// lines are fixed to the character, so that reports made by any release read
// and compare alike: the banner keeps the version of the report's layout,
// whatever the package's version is.
std::string Banner() {
  const std::string title = "Velmora 4.0.0.0";
  const size_t inner = kStarRule.size() - 2, left = (inner - title.size()) / 2;
  return "*" + std::string(left, ' ') + title + std::string(inner - title.size() - left, ' ') + "*";
}
const std::string kBanner = Banner();
const std::string kInputs = "Исходные данные";
const std::string kResults = "Результаты расчёта";
const std::string kInputHeader = std::string(25, '*') + kInputs + std::string(26, '*');
const std::string kResultHeader = std::string(24, '*') + kResults + std::string(24, '*');
const std::string kNotCalculated = "Расчёт не был произведён";

}  // namespace

std::vector<std::string> ReportInputControls(CalculationKind kind) {
  std::vector<std::string> names;
  if (kind == CalculationKind::None) return names;
  for (Field f : FieldsOf(CircuitOf(kind))) names.push_back(ControlName(f));
  return names;
}

std::vector<std::string> ReportResultControls(CalculationKind kind) {
  std::vector<std::string> names;
  if (kind == CalculationKind::None) return names;
  for (ResultLabel l : ResultLabelsOf(CircuitOf(kind))) names.emplace_back(ControlName(l));
  return names;
}

std::vector<ReportItem> ReportInputs(const FormState& form) {
  std::vector<ReportItem> items;
  if (form.kind == CalculationKind::None) return items;
  for (Field f : FieldsOf(CircuitOf(form.kind))) items.push_back({std::string(FieldHint(form.kind, f)), form.Text(f)});
  return items;
}

std::vector<ReportItem> ReportResults(const FormState& form) {
  std::vector<ReportItem> items;
  if (form.kind == CalculationKind::None) return items;
  for (ResultLabel l : ResultLabelsOf(CircuitOf(form.kind)))
    items.push_back({std::string(ResultHint(form.kind, l)), form.Text(l)});
  return items;
}

std::vector<std::string> BuildReportText(const FormState& form) {
  return BuildReportText(form.kind, ReportInputs(form), ReportResults(form));
}

std::vector<std::string> BuildReportText(CalculationKind kind, const std::vector<ReportItem>& inputs,
                                         const std::vector<ReportItem>& results) {
  std::vector<std::string> lines = {kStarRule, kBanner, kStarRule, kDashRule};
  if (kind == CalculationKind::None) {
    lines.insert(lines.end(), {kNotCalculated, kDashRule, ""});
    return lines;
  }
  auto item = [](const ReportItem& i) { return i.label + " : " + i.value; };
  // Each section header is written with a leading line feed: an empty line.
  lines.insert(lines.end(), {"", kInputHeader, std::string(InfoOf(CircuitOf(kind)).reportName)});
  for (const ReportItem& i : inputs) lines.push_back(item(i));
  lines.insert(lines.end(), {kDashRule, "", kResultHeader});
  for (const ReportItem& i : results) lines.push_back(item(i));
  lines.insert(lines.end(), {kDashRule, ""});
  return lines;
}

std::string ClipboardText(CalculationKind layout, const FormState& form) {
  FormState shown = form;
  if (shown.kind == CalculationKind::None) shown.kind = layout;
  if (shown.kind == CalculationKind::None) return {};
  auto items = [](const std::vector<ReportItem>& list) {
    std::string text;
    for (const ReportItem& i : list) text += i.label + " : " + i.value + "\n";
    return text;
  };
  std::string text = CalculationTitle(shown.kind) + "\n\n" + kInputs + "\n" + items(ReportInputs(shown));
  if (form.kind == CalculationKind::None) return text + "\n" + kNotCalculated + "\n";
  return text + "\n" + kResults + "\n" + items(ReportResults(shown));
}

namespace {

// One converter for a whole report; iconv keeps no state between lines here
// (Windows-1251 has no shift states).
class Windows1251Encoder {
 public:
  Windows1251Encoder() : cd_(iconv_open("WINDOWS-1251", "UTF-8")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no Windows-1251 converter");
  }
  ~Windows1251Encoder() { iconv_close(cd_); }
  Windows1251Encoder(const Windows1251Encoder&) = delete;
  Windows1251Encoder& operator=(const Windows1251Encoder&) = delete;

  void Append(std::string_view utf8, std::string& out) {
    char buf[256];
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    while (inLeft > 0) {
      char* o = buf;
      size_t oLeft = sizeof buf;
      const size_t rc = iconv(cd_, &in, &inLeft, &o, &oLeft);
      const int err = errno;  // before anything else can change it
      out.append(buf, static_cast<size_t>(o - buf));
      if (rc != static_cast<size_t>(-1) || err == E2BIG) continue;
      // A character without a Windows-1251 code, or a broken sequence: one
      // '?' for the lead byte and the continuation bytes that belong to it,
      // never for the bytes after a sequence cut short.
      out.push_back('?');
      const size_t len = SequenceLength(reinterpret_cast<const unsigned char*>(in), inLeft);
      in += len;
      inLeft -= len;
    }
  }

 private:
  static size_t SequenceLength(const unsigned char* p, size_t left) {
    const unsigned char lead = p[0];
    const size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t len = 1;
    while (len < expected && len < left && (p[len] & 0xC0) == 0x80) ++len;
    return len;
  }

  iconv_t cd_;
};

}  // namespace

std::string ToWindows1251(std::string_view utf8) {
  Windows1251Encoder encoder;
  std::string out;
  encoder.Append(utf8, out);
  return out;
}

std::string EncodeReport(const std::vector<std::string>& lines) {
  Windows1251Encoder encoder;
  std::string bytes;
  for (const std::string& line : lines) {
    encoder.Append(line, bytes);
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace velmora
