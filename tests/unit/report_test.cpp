// The report: its lines for every kind, the Windows-1251 bytes, and the safe
// replacement of files (write-protected file, full medium, links, no
// temporary file left behind). The cases that need root are in
// report_privileged_test.cpp.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "report/report.h"
#include "report/report_file.h"
#include "temp_dir.h"

namespace velmora {
namespace {

std::vector<ReportItem> Items(size_t n, const std::string& prefix) {
  std::vector<ReportItem> items;
  for (size_t i = 0; i < n; ++i) items.push_back({prefix + std::to_string(i + 1), std::to_string(i)});
  return items;
}

struct KindCase {
  CalculationKind kind;
  size_t inputs, results, lines;
  const char* circuit;
};

std::string KindName(const ::testing::TestParamInfo<KindCase>& info) {
  constexpr const char* names[] = {"None",          "OneCascadeUout", "OneCascadeUin", "TwoCascadeUout",
                                   "TwoCascadeUin", "TubeUout",       "TubeUin"};
  return names[static_cast<int>(info.param.kind)];
}

class ReportLayoutTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ReportLayoutTest, LinesOfTheKind) {
  const KindCase& c = GetParam();
  ASSERT_EQ(ReportInputControls(c.kind).size(), c.inputs);
  ASSERT_EQ(ReportResultControls(c.kind).size(), c.results);
  const auto lines = BuildReportText(c.kind, Items(c.inputs, "in"), Items(c.results, "out"));
  ASSERT_EQ(lines.size(), c.lines);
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
  const size_t n = c.inputs, m = c.results;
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
    ::testing::Values(KindCase{CalculationKind::None, 0, 0, 7, ""},
                      KindCase{CalculationKind::OneCascadeUout, 13, 10, 35, "Однокаскадный стабилизатор на полупроводниковом стабилитроне"},
                      KindCase{CalculationKind::OneCascadeUin, 13, 10, 35, "Однокаскадный стабилизатор на полупроводниковом стабилитроне"},
                      KindCase{CalculationKind::TwoCascadeUout, 21, 13, 46, "Двухкаскадный стабилизатор на полупроводниковых стабилитронах"},
                      KindCase{CalculationKind::TwoCascadeUin, 21, 13, 46, "Двухкаскадный стабилизатор на полупроводниковых стабилитронах"},
                      KindCase{CalculationKind::TubeUout, 9, 9, 30, "Стабилизатор на лампе газоразрядного стабилитрона"},
                      KindCase{CalculationKind::TubeUin, 9, 9, 30, "Стабилизатор на лампе газоразрядного стабилитрона"}),
    KindName);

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

// --- Files -------------------------------------------------------------------

using test::ReadAll;
using test::TempDir;
using test::WriteRaw;

TEST(ReportFileTest, CreatesAndReplaces) {
  TempDir dir;
  const std::string f = dir.file("report.txt");
  EXPECT_EQ(WriteFileReplacing(f, "first\r\n"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(f), "first\r\n");
  chmod(f.c_str(), 0640);
  EXPECT_EQ(WriteFileReplacing(f, "second\r\n"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(f), "second\r\n");
  struct stat st {};
  stat(f.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"report.txt"});
}

TEST(ReportFileTest, WriteProtectedFileKeepsItsContent) {
  TempDir dir;
  const std::string f = dir.file("old.txt");
  WriteRaw(f, "precious");
  chmod(f.c_str(), 0444);
  EXPECT_EQ(WriteFileReplacing(f, "new"), SaveResult::CannotCreate);
  EXPECT_EQ(ReadAll(f), "precious");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"old.txt"});
}

TEST(ReportFileTest, MissingFolderCannotBeCreated) {
  TempDir dir;
  EXPECT_EQ(WriteFileReplacing(dir.file("no/such/folder.txt"), "x"), SaveResult::CannotCreate);
}

TEST(ReportFileTest, FullMediumDevice) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not writable here";
  EXPECT_EQ(WriteFileReplacing("/dev/full", std::string(4096, 'x')), SaveResult::CannotWrite);
}

TEST(ReportFileTest, FollowsALinkAndKeepsIt) {
  TempDir dir;
  const std::string target = dir.file("target.txt"), link = dir.file("link.txt");
  WriteRaw(target, "old");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(WriteFileReplacing(link, "new"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(target), "new");
  struct stat st {};
  lstat(link.c_str(), &st);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
}  // namespace velmora
