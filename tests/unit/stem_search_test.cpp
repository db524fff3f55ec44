// Help search by word stems: the forms of one Russian word share a stem and
// other words do not; case and ё do not matter; a page is found by any form
// of every query word, symbols and numbers are found as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/stem_search.h"

namespace velmora::text {
namespace {

// The first entry of `forms` supplies the stem the others are compared with, so the list must not
// be empty.
struct StemCase {
  const char* name;
  std::vector<std::string> forms;  // all share one stem
  std::string other;               // a different word: a different stem
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StemCase; failures then show the case name instead of a dump of the struct.
void PrintTo(const StemCase& c, std::ostream* os) { *os << c.name; }

class RussianStemTest : public ::testing::TestWithParam<StemCase> {};

TEST_P(RussianStemTest, FormsShareOneStemOtherWordsDoNot) {
  const StemCase& c = GetParam();
  RussianStemmer stemmer;
  // The stem's text is not pinned, only its equality across forms, so the stemmer may cut
  // elsewhere as long as a case's forms still agree. Forms go in unfolded, so Stem itself has to
  // level case and ё.
  const std::string stem = stemmer.Stem(c.forms[0]);
  for (const std::string& form : c.forms) EXPECT_EQ(stemmer.Stem(form), stem) << form;
  EXPECT_NE(stemmer.Stem(c.other), stem) << c.other;
}

INSTANTIATE_TEST_SUITE_P(
    Words, RussianStemTest,
    ::testing::Values(
        StemCase{"Zener",
                 {"стабилитрон", "стабилитроны", "стабилитрона", "стабилитронов", "стабилитронами", "Стабилитрон",
                  "СТАБИЛИТРОНЫ"},
                 "стабилизатор"},
        StemCase{"Calculation", {"расчёт", "расчет", "Расчёта", "расчёты"}, "рассчитать"},
        StemCase{"Voltage", {"напряжение", "напряжения", "напряжением", "напряжений"}, "нагрузка"},
        StemCase{"Current", {"ток", "тока", "токи", "токов"}, "точка"},
        StemCase{"LatinKeptAsIs", {"Windows", "windows", "WINDOWS"}, "window"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(FoldCaseTest, LowersCapitalsFoldsYoAndKeepsBytes) {
  const std::string text = "ЁЛКА Ёж Δпон Uвх.НОМ 1N4742A ×";
  const std::string folded = FoldCase(text);
  EXPECT_EQ(folded, "елка еж δпон uвх.ном 1n4742a ×");
  // Equal length in bytes, not just in letters: ё and е take two bytes each in UTF-8, as do Δ and
  // δ, so folding need not shift positions in the text.
  EXPECT_EQ(folded.size(), text.size());
}

// Offsets and sizes count bytes of the original string, which is why substr gives the words back.
// The dot splits Uвх.ном in two, while 1N4742A, mixing digits and letters, stays whole.
TEST(SplitWordsTest, RunsOfLettersAndDigits) {
  const std::string text = "Uвх.ном, «стабилитрон» (1N4742A)—δпон";
  std::vector<std::string> words;
  for (const Word& w : SplitWords(text)) words.push_back(text.substr(w.offset, w.size));
  EXPECT_EQ(words, (std::vector<std::string>{"Uвх", "ном", "стабилитрон", "1N4742A", "δпон"}));
}

// `pages` holds zero-based numbers in the order of the AddPage calls, and `marked` runs parallel
// to it.
struct FindCase {
  const char* name;
  std::string query;
  std::vector<std::size_t> pages;
  std::vector<std::string> marked;  // the first query word as each page writes it
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class StemSearchTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(StemSearchTest, FindsPagesWithEveryWordInAnyForm) {
  StemSearchIndex index;
  index.AddPage("Выбор стабилитрона по току. Ток через Стабилитроны.");
  index.AddPage("Два стабилитрона в каскадах; Uвх.ном задано.");
  index.AddPage("Отчёт в кодировке Windows-1251.");
  index.AddPage("Газоразрядный стабилизатор.");
  const FindCase& c = GetParam();
  std::vector<std::size_t> pages;
  std::vector<std::string> marked;
  for (const auto& hit : index.Find(c.query)) {
    pages.push_back(hit.page);
    marked.push_back(hit.firstMatch);
  }
  // Vectors are compared element by element, so the order of the hits is checked too.
  EXPECT_EQ(pages, c.pages);
  EXPECT_EQ(marked, c.marked);
}

// For "токи стабилитронов" page 1 drops out because it has no form of ток, and page 0 reports
// "току", which stands before "Ток". One absent word empties the result, and a blank query finds
// no page rather than all four.
INSTANTIATE_TEST_SUITE_P(
    Queries, StemSearchTest,
    ::testing::Values(
        FindCase{"SingularFindsOtherForms", "стабилитрон", {0, 1}, {"стабилитрона", "стабилитрона"}},
        FindCase{"PluralFindsTheSamePages", "Стабилитроны", {0, 1}, {"стабилитрона", "стабилитрона"}},
        FindCase{"EveryWordOnThePage", "токи стабилитронов", {0}, {"току"}},
        FindCase{"BeginningOfAWord", "стабил", {0, 1, 3}, {"стабилитрона", "стабилитрона", "стабилизатор"}},
        FindCase{"YoAsE", "отчет", {2}, {"Отчёт"}},
        FindCase{"SymbolAsTyped", "uВХ.НОМ", {1}, {"Uвх.ном"}},
        FindCase{"NumberAsTyped", "windows-1251", {2}, {"Windows-1251"}},
        FindCase{"MissingWord", "стабилитрон абракадабра", {}, {}},
        FindCase{"EmptyQuery", "  ", {}, {}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace velmora::text
