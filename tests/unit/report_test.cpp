// The report: its lines for every kind and the Windows-1251 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc/circuit.h"
#include "report/report.h"

namespace velmora {
namespace {

std::vector<ReportItem> Items(size_t n, const std::string& prefix) {
  std::vector<ReportItem> items;
  for (size_t i = 0; i < n; ++i) items.push_back({prefix + std::to_string(i + 1), std::to_string(i)});
  return items;
}

struct KindCase {
  CalculationKind kind;
  const char* circuit;
};

class ReportLayoutTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ReportLayoutTest, LinesOfTheKind) {
  const KindCase& c = GetParam();
  // A line for each field and each result the circuit's descriptor has;
  // around them, the header, two section headings and their rules.
  const bool calculated = c.kind != CalculationKind::None;
  const size_t inputs = calculated ? FieldsOf(CircuitOf(c.kind)).size() : 0;
  const size_t results = calculated ? ResultLabelsOf(CircuitOf(c.kind)).size() : 0;
  ASSERT_EQ(ReportInputControls(c.kind).size(), inputs);
  ASSERT_EQ(ReportResultControls(c.kind).size(), results);
  const auto lines = BuildReportText(c.kind, Items(inputs, "in"), Items(results, "out"));
  ASSERT_EQ(lines.size(), calculated ? inputs + results + 12 : 7);
  const std::string stars(67, '*'), dashes(67, '-');
  EXPECT_EQ(lines[0], stars);
  EXPECT_EQ(lines[1], "*                         Velmora 4.0.0.0                         *");
  EXPECT_EQ(lines[2], stars);
  EXPECT_EQ(lines[3], dashes);
  EXPECT_EQ(lines[lines.size() - 2], dashes);
  EXPECT_EQ(lines.back(), "");
  if (c.kind == CalculationKind::None) {
    EXPECT_EQ(lines[4], "Расчёт не был произведён");
    return;
  }
  const size_t n = inputs, m = results;
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "*************************Исходные данные**************************");
  EXPECT_EQ(lines[6], c.circuit);
  EXPECT_EQ(lines[7], "in1 : 0");
  EXPECT_EQ(lines[6 + n], "in" + std::to_string(n) + " : " + std::to_string(n - 1));
  EXPECT_EQ(lines[7 + n], dashes);
  EXPECT_EQ(lines[8 + n], "");
  EXPECT_EQ(lines[9 + n], "************************Результаты расчёта************************");
  EXPECT_EQ(lines[10 + n], "out1 : 0");
  EXPECT_EQ(lines[9 + n + m], "out" + std::to_string(m) + " : " + std::to_string(m - 1));
  // Empty lines: one before each header and the last one, none elsewhere.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string()), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportLayoutTest,
    ::testing::Values(KindCase{CalculationKind::None, ""},
                      KindCase{CalculationKind::OneCascadeUout, "Однокаскадный стабилизатор на полупроводниковом стабилитроне"},
                      KindCase{CalculationKind::OneCascadeUin, "Однокаскадный стабилизатор на полупроводниковом стабилитроне"},
                      KindCase{CalculationKind::TwoCascadeUout, "Двухкаскадный стабилизатор на полупроводниковых стабилитронах"},
                      KindCase{CalculationKind::TwoCascadeUin, "Двухкаскадный стабилизатор на полупроводниковых стабилитронах"},
                      KindCase{CalculationKind::TubeUout, "Стабилизатор на лампе газоразрядного стабилитрона"},
                      KindCase{CalculationKind::TubeUin, "Стабилизатор на лампе газоразрядного стабилитрона"}),
    [](const ::testing::TestParamInfo<KindCase>& c) {
      return "kind" + std::to_string(static_cast<int>(c.param.kind));
    });

TEST(ReportTest, HeadersAreSixtySixCharactersAndRulesSixtySeven) {
  const auto lines = BuildReportText(CalculationKind::OneCascadeUout, Items(13, "a"), Items(10, "b"));
  auto chars = [](const std::string& s) {  // UTF-8 characters
    return std::count_if(s.begin(), s.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
  };
  EXPECT_EQ(chars(lines[1]), 67);
  EXPECT_EQ(chars(lines[5]), 66);
  EXPECT_EQ(chars(lines[22]), 66);
}

TEST(ReportTest, ItemValuesAndLabelsAreWrittenUnchanged) {
  const auto lines = BuildReportText(
      CalculationKind::TubeUout, {{"Минимальный температурный коэффициент, %/°C", "10,50"}, {"x %s %d", " 7 "}}, {{"P, Вт", "менее 1 мВт"}});
  EXPECT_EQ(lines[7], "Минимальный температурный коэффициент, %/°C : 10,50");
  EXPECT_EQ(lines[8], "x %s %d :  7 ");
  EXPECT_EQ(lines[12], "P, Вт : менее 1 мВт");
}

TEST(ReportTest, Windows1251Bytes) {
  EXPECT_EQ(ToWindows1251("Аа Яя Ёё"), "\xC0\xE0 \xDF\xFF \xA8\xB8");
  EXPECT_EQ(ToWindows1251("°C №"), "\xB0""C \xB9");
  // No code in Windows-1251: one '?' per character.
  EXPECT_EQ(ToWindows1251("a中b😀c"), "a?b?c");
  const std::string bytes = EncodeReport({"Расчёт", ""});
  EXPECT_EQ(bytes, "\xD0\xE0\xF1\xF7\xB8\xF2\r\n\r\n");
}

// A broken UTF-8 sequence costs one '?' and nothing of what follows it.
TEST(ReportTest, BrokenSequencesKeepTheTextAfterThem) {
  EXPECT_EQ(ToWindows1251("\xC3""ABC"), "?ABC");
  EXPECT_EQ(ToWindows1251("x\xE2\x82""y"), "x?y");        // three-byte sequence cut after two
  EXPECT_EQ(ToWindows1251("\x80""Я"), "?\xDF");            // a stray continuation byte
  EXPECT_EQ(ToWindows1251("Я\xF0\x9F\x98"), "\xDF?");      // cut short at the end of the text
  EXPECT_EQ(EncodeReport({"a\xC3", "b"}), "a?\r\nb\r\n");   // one line's fault stays in its line
}

// Lines longer than the converter's buffer are converted whole.
TEST(ReportTest, LongLinesAreConvertedWhole) {
  std::string line, expected;
  for (int i = 0; i < 400; ++i) {
    line += "Ё";
    expected += '\xA8';
  }
  EXPECT_EQ(EncodeReport({line}), expected + "\r\n");
}

}  // namespace
}  // namespace velmora
