/*
 * Finds the pages that contain every term of a query, whatever the case and, for plain words, the
 * Russian ending. Each added page is kept as its original text, a case-folded copy, the positions
 * of its words and one stem per word. A query is cut at white space; a term that is a single word
 * is compared by stem, any other as a folded substring. Folding never changes a byte length, so an
 * offset found in the folded copy or the word list also holds in the original text, from which the
 * hit's excerpt is cut.
 */
#include "text/stem_search.h"

#include <libstemmer.h>

#include <algorithm>
#include <new>

namespace velmora::text {

namespace {

// One code point of UTF-8 at `at`; a malformed byte stands for itself with
// a length of one and is never part of a word.
struct CodePoint {
  char32_t value;
  std::size_t size;
};

CodePoint Decode(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  std::size_t size = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // Size 0 is a byte that cannot start a sequence; the second test catches one cut off by the end
  // of the text. Advancing by one byte lets decoding pick up again at the next.
  if (size == 0 || at + size > s.size()) return {0xFFFD, 1};
  // The mask keeps the lead byte's payload bits. For Я, bytes D0 AF: 0xD0 & 0x1F = 0x10, then 0x10
  // << 6 | 0x2F = 0x42F.
  char32_t value = size == 1 ? lead : lead & (0x7F >> size);
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFD, 1};
    value = value << 6 | (byte(at + i) & 0x3F);
  }
  return {value, size};
}

bool IsWordChar(char32_t c) {
  // 0xD7 and 0xF7 are the signs × and ÷. The 0xFFFD of a malformed byte lies outside all the
  // ranges, so it ends a word.
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||  // Latin with diacritics
         (c >= 0x391 && c <= 0x3C9) ||                          // Greek (δпон, Δ)
         (c >= 0x400 && c <= 0x4FF);                            // Cyrillic
}

// Folding keeps the number of bytes: every pair below lies in one UTF-8 length.
char32_t Fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  // Must come before the range below, which contains 0x401 and would turn Ё into ё instead of е.
  if (c == 0x401 || c == 0x451) return 0x435;  // Ё, ё → е
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

// Writes `c` in the length its source had, which keeps offsets aligned. For я, 0x44F in 2 bytes:
// 0xC0 | 0x11 = D1, then 0x80 | 0x0F = 8F.
void Encode(char32_t c, std::size_t size, std::string& out) {
  if (size == 1) {
    out += static_cast<char>(c);
    return;
  }
  const unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(lead[size] | (c >> (6 * (size - 1))));
  for (std::size_t i = size - 1; i-- > 0;) out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

// The one word must cover the whole term: "0,5" splits in two and "ток." leaves a dot over, so
// both are searched as substrings.
bool IsPlainWord(std::string_view term) {
  const std::vector<Word> words = SplitWords(term);
  return words.size() == 1 && words[0].size == term.size();
}

}  // namespace

std::string FoldCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const CodePoint cp = Decode(utf8, at);
    // A malformed byte is copied as it is. A genuine U+FFFD in the text has size 3 and goes
    // through Encode.
    if (cp.value == 0xFFFD && cp.size == 1)
      out += utf8[at];
    else
      Encode(Fold(cp.value), cp.size, out);
    at += cp.size;
  }
  return out;
}

std::vector<Word> SplitWords(std::string_view utf8) {
  std::vector<Word> words;
  bool inWord = false;
  for (std::size_t at = 0; at < utf8.size();) {
    const CodePoint cp = Decode(utf8, at);
    const bool letter = IsWordChar(cp.value);
    // A word opens with size 0 and grows by the bytes of each character, this one included.
    if (letter && !inWord) words.push_back({at, 0});
    if (letter) words.back().size += cp.size;
    inWord = letter;
    at += cp.size;
  }
  return words;
}

RussianStemmer::RussianStemmer() : stemmer_(sb_stemmer_new("russian", "UTF_8")) {
  if (!stemmer_) throw std::bad_alloc();
}

RussianStemmer::~RussianStemmer() { sb_stemmer_delete(stemmer_); }

std::string RussianStemmer::Stem(std::string_view word) {
  const std::string folded = FoldCase(word);
  const sb_symbol* stem =
      sb_stemmer_stem(stemmer_, reinterpret_cast<const sb_symbol*>(folded.data()), static_cast<int>(folded.size()));
  if (!stem) throw std::bad_alloc();
  // The stem lies in the stemmer's own buffer, which the next call overwrites, hence the copy.
  return std::string(reinterpret_cast<const char*>(stem), static_cast<std::size_t>(sb_stemmer_length(stemmer_)));
}

std::size_t StemSearchIndex::AddPage(std::string_view utf8) {
  Page page{std::string(utf8), FoldCase(utf8), SplitWords(utf8), {}};
  page.stems.reserve(page.words.size());
  // stems[i] belongs to words[i]; Match relies on the two lists running in parallel.
  for (const Word& w : page.words) page.stems.push_back(stemmer_.Stem(page.folded.substr(w.offset, w.size)));
  pages_.push_back(std::move(page));
  return pages_.size() - 1;
}

StemSearchIndex::Term StemSearchIndex::MakeTerm(std::string_view text) {
  return IsPlainWord(text) ? Term{true, stemmer_.Stem(text)} : Term{false, FoldCase(text)};
}

Word StemSearchIndex::Match(const Page& page, const Term& term) {
  if (term.byStem) {
    // A prefix is enough, so a key also finds longer stems that begin with it. The first such word
    // in page order is returned.
    for (std::size_t i = 0; i < page.words.size(); ++i)
      if (page.stems[i].starts_with(term.key)) return page.words[i];
    return {std::string::npos, 0};
  }
  // When nothing is found the offset is npos, and callers test only that; the size then means
  // nothing.
  return {page.folded.find(term.key), term.key.size()};
}

std::vector<StemSearchIndex::Hit> StemSearchIndex::Find(std::string_view query) {
  std::vector<Term> terms;
  for (std::size_t at = 0; at < query.size();) {
    // For the last term find_first_of gives npos, which min turns into the query's end. Of two
    // separators in a row the second gives end == at and no term.
    const std::size_t end = std::min(query.find_first_of(" \t\r\n", at), query.size());
    if (end > at) terms.push_back(MakeTerm(query.substr(at, end - at)));
    at = end + 1;
  }
  std::vector<Hit> hits;
  if (terms.empty()) return hits;
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    // The first term supplies the excerpt; the others need only occur somewhere on the page, in
    // any order.
    const Word first = Match(pages_[p], terms[0]);
    bool all = first.offset != std::string::npos;
    for (std::size_t t = 1; all && t < terms.size(); ++t) all = Match(pages_[p], terms[t]).offset != std::string::npos;
    if (all) hits.push_back({p, pages_[p].text.substr(first.offset, first.size)});
  }
  return hits;
}

}  // namespace velmora::text
