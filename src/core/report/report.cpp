// Report layout and encoding (see report.h).
#include "report/report.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "calc/circuit.h"

namespace velmora {
namespace {

const std::string kStarRule(67, '*');
const std::string kDashRule(67, '-');
const std::string kBanner = "*" + std::string(25, ' ') + "Velmora 4.0.0.0" + std::string(25, ' ') + "*";
const std::string kInputHeader = std::string(25, '*') + "Исходные данные" + std::string(26, '*');
const std::string kResultHeader = std::string(24, '*') + "Результаты расчёта" + std::string(24, '*');

std::string_view CircuitLine(Circuit circuit) {
  switch (circuit) {
    case Circuit::OneCascade: return "Однокаскадный стабилизатор на полупроводниковом стабилитроне";
    case Circuit::TwoCascade: return "Двухкаскадный стабилизатор на полупроводниковых стабилитронах";
    case Circuit::Tube: break;
  }
  return "Стабилизатор на лампе газоразрядного стабилитрона";
}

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

std::vector<std::string> BuildReportText(CalculationKind kind, const std::vector<ReportItem>& inputs,
                                         const std::vector<ReportItem>& results) {
  std::vector<std::string> lines = {kStarRule, kBanner, kStarRule, kDashRule};
  if (kind == CalculationKind::None) {
    lines.insert(lines.end(), {"Расчёт не был произведён", kDashRule, ""});
    return lines;
  }
  auto item = [](const ReportItem& i) { return i.label + " : " + i.value; };
  // Each section header is written with a leading line feed: an empty line.
  lines.insert(lines.end(), {"", kInputHeader, std::string(CircuitLine(CircuitOf(kind)))});
  for (const ReportItem& i : inputs) lines.push_back(item(i));
  lines.insert(lines.end(), {kDashRule, "", kResultHeader});
  for (const ReportItem& i : results) lines.push_back(item(i));
  lines.insert(lines.end(), {kDashRule, ""});
  return lines;
}

std::string ToWindows1251(std::string_view utf8) {
  iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no Windows-1251 converter");
  std::string out;
  char buf[256];
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    const size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, static_cast<size_t>(o - buf));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // A character without a Windows-1251 code (or a broken sequence): one
    // '?' for the whole UTF-8 character.
    out.push_back('?');
    const unsigned char lead = static_cast<unsigned char>(*in);
    size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    len = std::min(len, inLeft);
    in += len;
    inLeft -= len;
  }
  iconv_close(cd);
  return out;
}

std::string EncodeReport(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += ToWindows1251(line);
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace velmora
