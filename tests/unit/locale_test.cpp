// The worked examples of all six calculations give the same label texts and
// the same report bytes whatever locale the process runs under: the C
// library's locale never reaches a digit, and the separator comes only from
// the caller (the window takes it from the user's settings).
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <map>
#include <set>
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

// The worked examples of the shared cases that name every label of their
// calculation.
struct Worked {
  CalculationKind kind;
  Texts texts;
  Labels labels;  // every label of the calculation, written with a comma
};

const std::vector<Worked>& WorkedExamples() {
  static const std::vector<Worked> w = [] {
    std::vector<Worked> all;
    for (const test::CircuitCases& c : test::AllCircuitCases())
      for (const test::ExampleCase& e : c.examples)
        if (e.labels.size() == ResultLabelsOf(c.circuit).size())
          all.push_back({test::KindOf(c.circuit, e.inputGiven), test::Patched(c.base, e.texts), e.labels});
    return all;
  }();
  return w;
}

std::string Separated(std::string s, const std::string& sep) {
  if (auto p = s.find(','); p != std::string::npos) s.replace(p, 1, sep);
  return s;
}

// The report of a worked example as the window writes it; the items carry
// the control names as labels, the values are the texts on screen.
std::string ReportBytes(const Worked& w, const Texts& texts, const Labels& labels) {
  std::vector<ReportItem> inputs, results;
  for (const std::string& name : ReportInputControls(w.kind))
    inputs.push_back({name, texts.at(static_cast<Field>(std::stoi(name.substr(4))))});
  for (const std::string& name : ReportResultControls(w.kind)) results.push_back({name, labels.at(name)});
  return EncodeReport(BuildReportText(w.kind, inputs, results));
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
  std::set<CalculationKind> kinds;
  for (const Worked& w : WorkedExamples()) kinds.insert(w.kind);
  ASSERT_EQ(kinds.size(), 6u) << "every calculation has a worked example";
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
    SCOPED_TRACE(std::string("calculation ") + FlagDigit(w.kind));
    const Texts texts = test::WithSeparator(w.texts, sep);
    const test::Run run = test::RunCommand(w.kind, texts, sep);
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
