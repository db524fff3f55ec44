// Full-text search that knows Russian word forms: "стабилитрон",
// "стабилитроны" and "стабилитронами" are one word to it. Words are reduced
// to their stems with Snowball's Russian stemmer (libstemmer), which leaves
// Latin words as they are. Texts are UTF-8; nothing depends on the locale.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sb_stemmer;

namespace velmora::text {

// Lower case of the Latin, Greek and Cyrillic capitals, with ё written as е
// (Russian texts use both). Byte lengths do not change, so an offset into
// the folded text is the same offset into the original.
std::string FoldCase(std::string_view utf8);

// One word of a text: a run of letters and digits.
struct Word {
  std::size_t offset = 0;  // in bytes
  std::size_t size = 0;
};
std::vector<Word> SplitWords(std::string_view utf8);

class RussianStemmer {
 public:
  RussianStemmer();
  ~RussianStemmer();
  RussianStemmer(const RussianStemmer&) = delete;
  RussianStemmer& operator=(const RussianStemmer&) = delete;

  // The stem of one word, case folded first.
  std::string Stem(std::string_view word);

 private:
  sb_stemmer* stemmer_;
};

// Pages searched by every word of a query. A query word of letters only
// matches a page when one of the page's words has a stem that begins with
// the query word's stem: every form of the word, and a word typed only in
// part ("стабил"). Any other query word ("windows-1251", "Uвх.ном") is
// looked for as it is, regardless of case.
class StemSearchIndex {
 public:
  // Returns the page's number, counted from 0 in the order of adding.
  std::size_t AddPage(std::string_view utf8);

  struct Hit {
    std::size_t page = 0;
    std::string firstMatch;  // the first query word as the page writes it, to mark it there
  };
  // Pages with every word of the query, in the order of adding; none for an
  // empty query. Not for use from two threads at once (one stemmer serves all).
  std::vector<Hit> Find(std::string_view query);

 private:
  struct Page {
    std::string text, folded;
    std::vector<Word> words;
    std::vector<std::string> stems;  // one for each word
  };
  // A query word: its stem, or for any other word its folded text.
  struct Term {
    bool byStem = false;
    std::string key;
  };
  Term MakeTerm(std::string_view text);
  // The bytes of the page where the term occurs first; offset npos when absent.
  static Word Match(const Page& page, const Term& term);

  RussianStemmer stemmer_;
  std::vector<Page> pages_;
};

}  // namespace velmora::text
