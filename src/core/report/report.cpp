// Report layout and encoding (see report.h).
#include "report/report.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace velmora {
namespace {

using Names = std::vector<std::string_view>;

const Names kNone;
const Names kOneCascadeInputs = {"Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6", "Edit7",
                                 "Edit13", "Edit22", "Edit14", "Edit19", "Edit17", "Edit10"};
const Names kOneCascadeResults = {"L1", "L2", "L4", "L6", "L7", "L8", "L9", "L10", "L11", "L12"};
const Names kTwoCascadeInputs = {"Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit7",
                                 "Edit8",  "Edit9",  "Edit13", "Edit22", "Edit14", "Edit15", "Edit21",
                                 "Edit16", "Edit19", "Edit17", "Edit20", "Edit18", "Edit10", "Edit11"};
const Names kTwoCascadeResults = {"L1", "L23", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11", "L12"};
const Names kTubeInputs = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit13", "Edit19"};
const Names kTubeResults = {"L1", "L2", "L4", "L6", "L8", "L9", "L10", "L11", "L12"};

const std::string kStarRule(67, '*');
const std::string kDashRule(67, '-');
const std::string kBanner = "*" + std::string(25, ' ') + "Velmora 4.0.0.0" + std::string(25, ' ') + "*";
const std::string kInputHeader = std::string(25, '*') + "Исходные данные" + std::string(26, '*');
const std::string kResultHeader = std::string(24, '*') + "Результаты расчёта" + std::string(24, '*');

std::string_view CircuitLine(int kind) {
  switch (kind) {
    case 1: case 2: return "Однокаскадный стабилизатор на полупроводниковом стабилитроне";
    case 3: case 4: return "Двухкаскадный стабилизатор на полупроводниковых стабилитронах";
    default: return "Стабилизатор на лампе газоразрядного стабилитрона";
  }
}

}  // namespace

const std::vector<std::string_view>& ReportInputControls(int kind) {
  switch (kind) {
    case 1: case 2: return kOneCascadeInputs;
    case 3: case 4: return kTwoCascadeInputs;
    case 5: case 6: return kTubeInputs;
    default: return kNone;
  }
}

const std::vector<std::string_view>& ReportResultControls(int kind) {
  switch (kind) {
    case 1: case 2: return kOneCascadeResults;
    case 3: case 4: return kTwoCascadeResults;
    case 5: case 6: return kTubeResults;
    default: return kNone;
  }
}

std::vector<std::string> BuildReportText(int kind, const std::vector<ReportItem>& inputs,
                                         const std::vector<ReportItem>& results) {
  std::vector<std::string> lines = {kStarRule, kBanner, kStarRule, kDashRule};
  if (kind < 1 || kind > 6) {
    lines.insert(lines.end(), {"Расчёт не был произведён", kDashRule, ""});
    return lines;
  }
  auto item = [](const ReportItem& i) { return i.label + " : " + i.value; };
  // Each section header is written with a leading line feed: an empty line.
  lines.insert(lines.end(), {"", kInputHeader, std::string(CircuitLine(kind))});
  for (const ReportItem& i : inputs) lines.push_back(item(i));
  lines.insert(lines.end(), {kDashRule, "", kResultHeader});
  for (const ReportItem& i : results) lines.push_back(item(i));
  lines.insert(lines.end(), {kDashRule, ""});
  return lines;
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
