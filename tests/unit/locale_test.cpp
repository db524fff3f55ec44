// The worked examples of all six calculations give the same label texts and
// the same report bytes whatever locale the process runs under: the C
// library's locale never reaches a digit, and the separator comes only from
// the caller (the window takes it from the user's settings).
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <map>
#include <string>
#include <vector>

#include "calc/commands.h"
#include "calc/examples.h"
#include "calc_harness.h"
#include "locale_check.h"
#include "report/report.h"

namespace velmora {
namespace {

using test::Labels;
using test::Texts;

const Texts kOneCascade = {{1, "10"},  {2, "0"},   {3, "10"},  {4, "15"}, {5, "10"},   {6, "3"},   {7, "20"},
                           {13, "-10"}, {22, "40"}, {14, "60"}, {19, "0"}, {17, "0.08"}, {10, "12"}};
const Texts kTwoCascade = {{1, "20"},     {2, "0"},      {3, "10"},   {4, "15"},    {5, "10"},  {6, "3"},
                           {7, "20"},     {8, "3"},      {9, "20"},   {13, "-15"},  {22, "50"}, {14, "55"},
                           {15, "-15"},   {21, "45"},    {16, "50"},  {19, "-0.07"}, {17, "0.07"},
                           {20, "-0.095"}, {18, "0.05"}, {10, "12"},  {11, "12"}};
const Texts kTube = {{1, "150"}, {2, "10"}, {3, "20"}, {4, "10"}, {5, "10"}, {6, "5"}, {7, "30"}, {13, "3"}, {19, "120"}};

struct Worked {
  const CalculationCommand& (*command)();
  Texts texts;
  Labels labels;  // every label of the calculation, written with a comma
};

const std::vector<Worked>& WorkedExamples() {
  static const std::vector<Worked> w = {
      {OneCascadeUoutCommand, kOneCascade,
       {{"L1", "25,9"}, {"L2", "926"}, {"L4", "0,38"}, {"L6", "9,87"}, {"L7", "10,19"},
        {"L8", "20,1"}, {"L9", "0,68"}, {"L10", "17,2"}, {"L11", "22,4"}, {"L12", "30"}}},
      {OneCascadeUinCommand, test::Patched(kOneCascade, {{1, "26"}}),
       {{"L1", "10,0"}, {"L2", "929"}, {"L4", "0,38"}, {"L6", "9,90"}, {"L7", "10,22"},
        {"L8", "20,1"}, {"L9", "0,68"}, {"L10", "17,2"}, {"L11", "22,4"}, {"L12", "30"}}},
      {TwoCascadeUoutCommand, kTwoCascade,
       {{"L1", "75,9"}, {"L23", "51,9"}, {"L2", "790"}, {"L3", "1840"}, {"L4", "1,26"}, {"L5", "0,59"},
        {"L6", "18,96"}, {"L7", "20,00"}, {"L8", "24,5"}, {"L9", "3,49"}, {"L10", "9,3"}, {"L11", "12,4"},
        {"L12", "2662"}}},
      {TwoCascadeUinCommand, kTwoCascade,
       {{"L1", "5,3"}, {"L23", "13,7"}, {"L2", "208"}, {"L3", "476"}, {"L4", "0,33"}, {"L5", "0,16"},
        {"L6", "4,96"}, {"L7", "5,28"}, {"L8", "24,9"}, {"L9", "0,93"}, {"L10", "9,0"}, {"L11", "12,2"},
        {"L12", "182"}}},
      {TubeUoutCommand, kTube,
       {{"L1", "264,7"}, {"L2", "3529"}, {"L4", "5,65"}, {"L6", "120"}, {"L8", "40,0"}, {"L9", "11,65"},
        {"L10", "25,8"}, {"L11", "34,9"}, {"L12", "17"}}},
      {TubeUinCommand, test::Patched(kTube, {{1, "300"}, {19, "140"}}),
       {{"L1", "170,0"}, {"L2", "4000"}, {"L4", "6,40"}, {"L6", "120"}, {"L8", "40,0"}, {"L9", "13,20"},
        {"L10", "25,8"}, {"L11", "34,9"}, {"L12", "19"}}},
  };
  return w;
}

std::string Separated(std::string s, const std::string& sep) {
  if (auto p = s.find(','); p != std::string::npos) s.replace(p, 1, sep);
  return s;
}

// The report of a worked example as the window writes it; the items carry
// the control names as labels, the values are the texts on screen.
std::string ReportBytes(const Worked& w, const Texts& texts, const Labels& labels) {
  const int kind = static_cast<int>(w.command().kind);
  std::vector<ReportItem> inputs, results;
  for (std::string_view name : ReportInputControls(kind))
    inputs.push_back({std::string(name), texts.at(std::stoi(std::string(name.substr(4))))});
  for (std::string_view name : ReportResultControls(kind))
    results.push_back({std::string(name), labels.at(std::string(name))});
  return EncodeReport(BuildReportText(kind, inputs, results));
}

struct LocaleRow {
  const char* locale;
  const char* separator;  // what the window takes from the user's settings there
};

std::string LocaleName(const ::testing::TestParamInfo<LocaleRow>& info) {
  std::string n = info.param.locale;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

class LocaleTableTest : public ::testing::TestWithParam<LocaleRow> {
 protected:
  void SetUp() override { saved_ = std::setlocale(LC_ALL, nullptr); }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
  std::string saved_;
};

TEST_P(LocaleTableTest, WorkedExamplesGiveTheSameTextsAndReportBytes) {
  const LocaleRow& row = GetParam();
  const std::string sep = row.separator;
  // The expected report bytes are made under "C", from the expected texts.
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  std::vector<std::string> reference;
  for (const Worked& w : WorkedExamples()) {
    Labels expected;
    for (const auto& [label, text] : w.labels) expected[label] = Separated(text, sep);
    reference.push_back(ReportBytes(w, test::WithSeparator(w.texts, sep), expected));
  }
  EXPECT_NE(reference[0].find("L1 : 25" + sep + "9\r\nL2 : 926\r\nL4 : 0" + sep + "38\r\n"), std::string::npos);

  ASSERT_NE(std::setlocale(LC_ALL, row.locale), nullptr) << row.locale << " is not generated on this machine";
  ASSERT_STREQ(std::localeconv()->decimal_point, test::ExpectedCDecimalPoint(row.locale));
  for (size_t i = 0; i < WorkedExamples().size(); ++i) {
    const Worked& w = WorkedExamples()[i];
    SCOPED_TRACE(std::string("calculation ") + FlagDigit(w.command().kind));
    const Texts texts = test::WithSeparator(w.texts, sep);
    const test::Run run = test::RunCommand(w.command(), texts, sep);
    ASSERT_EQ(run.failure, "");
    Labels expected;
    for (const auto& [label, text] : w.labels) expected[label] = Separated(text, sep);
    EXPECT_EQ(run.labels, expected);
    EXPECT_EQ(ReportBytes(w, texts, run.labels), reference[i]);
  }
  // The example commands write their values the same way.
  EXPECT_EQ(ExampleFieldText(0.08, sep), "0" + sep + "08");
  EXPECT_EQ(ExampleFieldText(-0.095, sep), "-0" + sep + "095");
  EXPECT_EQ(ExampleFieldText(-15, sep), "-15");
  EXPECT_EQ(ExampleFieldText(500, sep), "500");
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleTableTest,
                         ::testing::Values(LocaleRow{"C", "."}, LocaleRow{"en_US.UTF-8", "."},
                                           LocaleRow{"de_DE.UTF-8", ","}, LocaleRow{"ru_RU.UTF-8", ","}),
                         LocaleName);

}  // namespace
}  // namespace velmora
