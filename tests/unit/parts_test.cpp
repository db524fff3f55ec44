// The parts library's file form: comma-separated records, the rows read from
// them (unknown cells, faulty rows with their lines), the shipped table, the
// round trip of export and import, the number texts and the filters.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "parts/csv.h"
#include "part_with.h"
#include "parts/parts.h"

namespace velmora::parts {
namespace {

// --- Records -----------------------------------------------------------------

struct CsvCase {
  const char* name;
  std::string text;
  // One entry per expected record. `lines` runs parallel to it and holds the line each record
  // starts on, counted from 1, so both lists need the same length.
  std::vector<std::vector<std::string>> cells;
  std::vector<int> lines;
};

// GoogleTest picks this overload up by argument-dependent lookup and prints the case name in its
// reports. Without it the struct would be shown as raw bytes.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class ReadCsvTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(ReadCsvTest, SplitsRecords) {
  const CsvCase& c = GetParam();
  const std::vector<CsvRecord> records = ReadCsv(c.text);
  // This must stop the test on a mismatch, because the loop indexes the expected lists by record
  // number. Only `cells` is measured here, so a case with a shorter `lines` would be read past its
  // end.
  ASSERT_EQ(records.size(), c.cells.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].cells, c.cells[i]) << "record " << i;
    EXPECT_EQ(records[i].line, c.lines[i]) << "record " << i;
    // The cases here are well formed, so neither quote flag may be set; broken quotes have a test
    // of their own below.
    EXPECT_FALSE(records[i].unterminatedQuote);
    EXPECT_FALSE(records[i].strayQuote);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, ReadCsvTest,
    ::testing::Values(
        CsvCase{"Plain", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}, {1, 2}},
        CsvCase{"CrLf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        CsvCase{"NoFinalLineEnd", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        CsvCase{"QuotedComma", "a,b\n\"x, y\",2\n", {{"a", "b"}, {"x, y", "2"}}, {1, 2}},
        CsvCase{"DoubledQuote", "a\n\"say \"\"hi\"\"\"\n", {{"a"}, {"say \"hi\""}}, {1, 2}},
        CsvCase{"LineBreakInQuotes", "a,b\n\"one\ntwo\",2\n3,4\n", {{"a", "b"}, {"one\ntwo", "2"}, {"3", "4"}}, {1, 2, 4}},
        CsvCase{"EmptyCells", "a,b,c\n,,\n", {{"a", "b", "c"}, {"", "", ""}}, {1, 2}},
        CsvCase{"EmptyQuoted", "a,b\n\"\",x\n", {{"a", "b"}, {"", "x"}}, {1, 2}},
        CsvCase{"BlankLinesSkipped", "a\n\n\r\nb\n", {{"a"}, {"b"}}, {1, 4}},
        CsvCase{"ByteOrderMark", "\xEF\xBB\xBFpart\nX\n", {{"part"}, {"X"}}, {1, 2}},
        CsvCase{"Cyrillic", "part\nД814А\n", {{"part"}, {"Д814А"}}, {1, 2}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ReadCsv, MarksBrokenQuotes) {
  // Two different faults raise the same flag: a quote inside a cell that did not start with one
  // (x"y), and text after a closing quote ("z"w). Record 0 is the intact first line.
  const std::vector<CsvRecord> stray = ReadCsv("a,b\nx\"y,2\n\"z\"w,3\n");
  ASSERT_EQ(stray.size(), 3u);
  EXPECT_TRUE(stray[1].strayQuote);
  EXPECT_TRUE(stray[2].strayQuote);
  // A quote left open costs its own line only: reading goes on after it.
  const std::vector<CsvRecord> open = ReadCsv("a,b\n1,2\n\"never closed,3\n4,5\n");
  ASSERT_EQ(open.size(), 4u);
  EXPECT_EQ(open[2].line, 3);
  EXPECT_TRUE(open[2].unterminatedQuote);
  EXPECT_EQ(open[3].cells, (std::vector<std::string>{"4", "5"}));
  EXPECT_EQ(open[3].line, 4);
}

TEST(ReadCsv, SemicolonsAsSpreadsheetsWriteThem) {
  // Only separators outside quotes count: in the second text the semicolons belong to one quoted
  // cell and the single comma wins. A text with neither separator falls back to the comma.
  EXPECT_EQ(DetectSeparator("part;uz_nom_V;notes\n"), ';');
  EXPECT_EQ(DetectSeparator("\"a;b;c\",part\n"), ',');
  EXPECT_EQ(DetectSeparator("part\n"), ',');
  // With a semicolon as separator the comma is ordinary data, so 2,5 stays one cell without
  // quotes.
  const std::vector<CsvRecord> r = ReadCsv("a;b\n\"x; y\";2,5\n", ';');
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].cells, (std::vector<std::string>{"x; y", "2,5"}));
  // What needs quoting depends on the separator passed in: "x; y" gets quotes here and "2,5" does
  // not, the reverse of a comma file. The line written ends in CR LF.
  EXPECT_EQ(CsvLine({"x; y", "2,5"}, ';'), "\"x; y\";2,5\r\n");
}

TEST(CsvLine, QuotesOnlyWhatNeedsIt) {
  // Spaces inside a cell and empty cells go out bare. The separator, a quote, a line break or a
  // leading space bring quotes on, and a quote inside is doubled.
  EXPECT_EQ(CsvLine({"a", "b c", ""}), "a,b c,\r\n");
  EXPECT_EQ(CsvLine({"x, y", "say \"hi\"", "one\ntwo", " pad"}),
            "\"x, y\",\"say \"\"hi\"\"\",\"one\ntwo\",\" pad\"\r\n");
}

// --- Rows --------------------------------------------------------------------

const std::string kHeader = "part,series,uz_nom_V,iz_min_mA,iz_max_mA,pmax_W,rd_ohm,tc_min_pct_per_C,tc_max_pct_per_C,source,confidence\n";

TEST(ParseParts, ReadsNumbersWithPointWhateverTheLocaleAndEmptyCellsAsUnknown) {
  // The row leaves tc_min empty and gives tc_max as -0.03, so it also shows that one known limit
  // without the other is accepted.
  const ParseResult r = ParseParts(kHeader + "Z1,S,5.1,1,78.4,0.4,60,,-0.03,\"Maker, sheet 3\",high\n");
  ASSERT_TRUE(r.headerOk);
  // GoogleTest evaluates the streamed text only when the check fails, and then `errors` has an
  // element, so indexing it here is in range.
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].reason;
  ASSERT_EQ(r.parts.size(), 1u);
  const Part& p = r.parts[0];
  EXPECT_EQ(p.name, "Z1");
  // The header has no kind column, and a part without a kind is read as a Zener diode.
  EXPECT_EQ(p.kind, PartKind::Zener);
  // Exact comparison is intended: the cell text has to give the same float as the literal 5.1f,
  // with no rounding difference on the way.
  EXPECT_EQ(p.uNom, 5.1f);
  EXPECT_EQ(p.izMax, 78.4f);
  EXPECT_EQ(p.pmax, 0.4f);
  EXPECT_FALSE(p.tcMin.has_value()) << "an empty cell is unknown, not zero";
  EXPECT_EQ(p.tcMax, -0.03f);
  EXPECT_FALSE(p.uMin.has_value()) << "a column the file lacks is unknown";
  EXPECT_EQ(p.source, "Maker, sheet 3");
  EXPECT_EQ(p.confidence, "high");
}

TEST(ParseParts, ColumnsInAnyOrderUnknownOnesKept) {
  const ParseResult r = ParseParts("comment,rd_ohm,part,kind,u_strike_V,du_V\nfoo,12,СГ1П,tube,180,1.5\n");
  ASSERT_TRUE(r.errors.empty());
  ASSERT_EQ(r.parts.size(), 1u);
  EXPECT_EQ(r.parts[0].name, "СГ1П");
  EXPECT_EQ(r.parts[0].kind, PartKind::Tube);
  EXPECT_EQ(r.parts[0].rd, 12.0f);
  EXPECT_EQ(r.parts[0].uStrike, 180.0f);
  EXPECT_EQ(r.parts[0].deltaU, 1.5f);
  // A column the parser does not know is kept as a pair of its header name and the cell, which
  // lets the writer put it back later.
  EXPECT_EQ(r.parts[0].extra, (std::vector<std::pair<std::string, std::string>>{{"comment", "foo"}}));
}

struct BadRowCase {
  const char* name;
  std::string body;  // rows after the header (which is line 1)
  int line;          // the line reported
  const char* reasonPart;
};

void PrintTo(const BadRowCase& c, std::ostream* os) { *os << c.name; }

class MalformedRowTest : public ::testing::TestWithParam<BadRowCase> {};

// Every faulty row is skipped and named by its line; the good rows around it stay.
TEST_P(MalformedRowTest, IsSkippedWithItsLine) {
  const BadRowCase& c = GetParam();
  const ParseResult r = ParseParts(kHeader + "GOOD1,S,5,1,2,0.5,10,-0.1,0.1,src,high\n" + c.body +
                                   "GOOD2,S,6,1,2,0.5,10,,,src,medium\n");
  ASSERT_TRUE(r.headerOk);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].line, c.line);
  // Only a fragment of the reason is compared, so the rest of the wording can change without
  // touching the cases.
  EXPECT_NE(r.errors[0].reason.find(c.reasonPart), std::string::npos) << r.errors[0].reason;
  ASSERT_EQ(r.parts.size(), 2u);
  EXPECT_EQ(r.parts[0].name, "GOOD1");
  EXPECT_EQ(r.parts[1].name, "GOOD2");
}

// Apart from the two cell count cases, each row has the eleven cells of kHeader, so that the
// intended fault is the one reported and not the count. That is why the decimal comma is quoted: a
// bare 5,1 would be two cells. "inf" is listed because common number parsers accept it, while a
// part value has to be finite. A name made of one space counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Rows, MalformedRowTest,
    ::testing::Values(
        BadRowCase{"TooFewCells", "Z,S,5,1\n", 3, "полей 4, а в заголовке 11"},
        BadRowCase{"TooManyCells", "Z,S,5,1,2,0.5,10,,,src,high,extra\n", 3, "полей 12"},
        BadRowCase{"NotANumber", "Z,S,five,1,2,0.5,10,,,src,high\n", 3, "uz_nom_V не число: «five»"},
        BadRowCase{"DecimalComma", "Z,S,\"5,1\",1,2,0.5,10,,,src,high\n", 3, "uz_nom_V не число: «5,1»"},
        BadRowCase{"Infinity", "Z,S,inf,1,2,0.5,10,,,src,high\n", 3, "не число"},
        BadRowCase{"TrailingJunk", "Z,S,5V,1,2,0.5,10,,,src,high\n", 3, "не число"},
        BadRowCase{"ZeroVoltage", "Z,S,0,1,2,0.5,10,,,src,high\n", 3, "uz_nom_V значение должно быть больше нуля"},
        BadRowCase{"NegativeCurrent", "Z,S,5,-1,2,0.5,10,,,src,high\n", 3, "iz_min_mA"},
        BadRowCase{"CurrentsSwapped", "Z,S,5,20,2,0.5,10,,,src,high\n", 3, "iz_min_mA больше, чем iz_max_mA"},
        BadRowCase{"CoefficientsSwapped", "Z,S,5,1,2,0.5,10,0.1,-0.1,src,high\n", 3, "tc_min_pct_per_C больше"},
        BadRowCase{"NoName", " ,S,5,1,2,0.5,10,,,src,high\n", 3, "не указано название"},
        BadRowCase{"StrayQuote", "Z\"x,S,5,1,2,0.5,10,,,src,high\n", 3, "кавычка"}),
    [](const auto& c) { return std::string(c.param.name); });

// A quoted cell spanning lines is kept whole and moves the next row's line on.
TEST(ParseParts, MultiLineCellIsKeptAndCounted) {
  const ParseResult r =
      ParseParts(kHeader + "Q,S,5,1,2,0.5,10,,,\"two\nlines\",high\nZ,S,x,1,2,0.5,10,,,src,high\n");
  ASSERT_EQ(r.parts.size(), 1u);
  EXPECT_EQ(r.parts[0].source, "two\nlines");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].line, 4);
}

// A quote left open, whether nothing or a later quote closes it, costs its
// row only; the rows after it are read.
TEST(ParseParts, UnclosedQuoteCostsOneRow) {
  // The first continuation has no further quote in the file. The second has one, before src, which
  // a plain reader would take as the end of the cell opened in row B, losing row C with it.
  for (const char* next : {"C,S,5,1,2,0.5,10,,,src,high\n", "C,S,5,1,2,0.5,10,,,\"src\",high\n"}) {
    const ParseResult r =
        ParseParts(kHeader + "A,S,5,1,2,0.5,10,,,src,high\nB,S,5,1,2,0.5,10,,,\"open,high\n" + next);
    ASSERT_EQ(r.parts.size(), 2u) << next;
    EXPECT_EQ(r.parts[1].name, "C");
    ASSERT_EQ(r.errors.size(), 1u);
    // Header, A, B: the error names the line where the quote was opened, not the place where the
    // search for its end gave up.
    EXPECT_EQ(r.errors[0].line, 3);
    EXPECT_NE(r.errors[0].reason.find("не закрыта"), std::string::npos);
  }
}

// Files of other programs: the encoding and the separator are recognised and
// written back so that the same program reads them again.
struct ForeignFileCase {
  const char* name;
  std::string bytes;
  const char* partName;
  float voltage;
  // The encoding and separator expected to be recognised in `bytes`. The encoding written back can
  // differ from it, as the Windows-1251 cases show.
  FileFormat format;
  const char* written;  // the start of the file written back
};

void PrintTo(const ForeignFileCase& c, std::ostream* os) { *os << c.name; }

class ForeignFileTest : public ::testing::TestWithParam<ForeignFileCase> {};

TEST_P(ForeignFileTest, ReadsAndWritesBack) {
  const ForeignFileCase& c = GetParam();
  const ParseResult r = ParseParts(c.bytes);
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].reason;
  ASSERT_EQ(r.parts.size(), 1u);
  EXPECT_EQ(r.parts[0].name, c.partName);
  EXPECT_EQ(r.parts[0].uNom, c.voltage);
  EXPECT_EQ(r.format.encoding, c.format.encoding);
  EXPECT_EQ(r.format.separator, c.format.separator);
  const std::string back = WritePartsCsv(r.parts, r.format);
  // Only the start is compared, cut to the length of the expected text. It goes past the first
  // column because the writer puts out its full column list, not the two columns that were read.
  EXPECT_EQ(back.substr(0, std::string(c.written).size()), c.written);
  // The bytes written are read once more, so a change of encoding or separator in the writer that
  // the reader cannot follow fails here.
  const ParseResult again = ParseParts(back);
  EXPECT_EQ(again.parts, r.parts);
}

// Files read as Windows-1251 go back out as UTF-8 with a byte order mark, while the separator is
// kept. In the semicolon file 8,5 reads as 8.5, though the same text in a comma file is a faulty
// cell. The digits in the Windows-1251 names are written as hex escapes because a C++ hex escape
// takes in every hex digit that follows it, so a plain 8 after \xC4 would become part of that
// escape.
INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFileTest,
    ::testing::Values(
        ForeignFileCase{"Utf8", "part,uz_nom_V\nД814А,8\n", "Д814А", 8.0f, {TextEncoding::Utf8, ','}, "part,series,"},
        ForeignFileCase{"Utf8WithMark", "\xEF\xBB\xBFpart,uz_nom_V\nД814А,8\n", "Д814А", 8.0f,
                        {TextEncoding::Utf8WithBom, ','}, "\xEF\xBB\xBFpart,series,"},
        ForeignFileCase{"Windows1251", "part,uz_nom_V\n\xC4\x38\x31\x34\xC0,8\n", "Д814А", 8.0f,
                        {TextEncoding::Windows1251, ','}, "\xEF\xBB\xBFpart,series,"},
        ForeignFileCase{"SpreadsheetSemicolons", "part;uz_nom_V\n\xC4\x38\x31\x34\xC0;8,5\n", "Д814А", 8.5f,
                        {TextEncoding::Windows1251, ';'}, "\xEF\xBB\xBFpart;series;"}),
    [](const auto& c) { return std::string(c.param.name); });

// A byte Windows-1251 has no character for: nothing is read, nothing guessed.
TEST(ParseParts, TextInNoKnownEncodingReadsNothing) {
  // The byte 0x98 on its own is not valid UTF-8 either, so both readings fail. The header is plain
  // ASCII, yet headerOk stays false: the text is refused as a whole, not row by row.
  const ParseResult r = ParseParts("part\nA\x98\n");
  EXPECT_FALSE(r.headerOk);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].reason.find("Windows-1251"), std::string::npos);
}

// The user's own columns come back after the known ones, each part's cell in
// its place.
TEST(WritePartsCsv, OwnColumnsRoundTrip) {
  const ParseResult r = ParseParts("shelf,part,lot\nbox 7,A,1\n,B,\n");
  ASSERT_EQ(r.parts.size(), 2u);
  const std::string back = WritePartsCsv(r.parts);
  // The own columns follow the last known one in the order they had in the file, shelf before lot,
  // although part stood between them.
  EXPECT_NE(back.find(",u_strike_V,shelf,lot\r\n"), std::string::npos) << back;
  EXPECT_NE(back.find(",box 7,1\r\n"), std::string::npos) << back;
  EXPECT_EQ(ParseParts(back).parts, r.parts);
}

// Own columns of one name, or with no name at all, each keep their cells.
TEST(WritePartsCsv, OwnColumnsOfOneNameKeepEveryCell) {
  // Columns that share a name can be told apart only by position. B has nothing in the first note
  // column, and that empty cell has to be kept: if it were dropped, "only second" would move into
  // the first column on the way back.
  const ParseResult r = ParseParts("note,part,note,,\nfirst,A,second,x,y\n,B,only second,,z\n");
  ASSERT_EQ(r.parts.size(), 2u);
  const std::string back = WritePartsCsv(r.parts);
  EXPECT_NE(back.find(",u_strike_V,note,note,,\r\n"), std::string::npos) << back;
  EXPECT_NE(back.find(",first,second,x,y\r\n"), std::string::npos) << back;
  EXPECT_NE(back.find(",,only second,,z\r\n"), std::string::npos) << back;
  EXPECT_EQ(ParseParts(back).parts, r.parts);
}

TEST(ParseParts, UnknownKindIsAFaultyRow) {
  const ParseResult r = ParseParts("part,kind\nA,zener\nB,valve\nC,\n");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].line, 3);
  ASSERT_EQ(r.parts.size(), 2u);
  EXPECT_EQ(r.parts[1].kind, PartKind::Zener) << "an empty kind is a Zener diode";
}

TEST(ParseParts, HeaderFaultsReadNothing) {
  for (const char* text : {"", "series,uz_nom_V\nS,5\n", "part,part\nA,B\n"}) {
    const ParseResult r = ParseParts(text);
    EXPECT_FALSE(r.headerOk) << text;
    EXPECT_TRUE(r.parts.empty()) << text;
    ASSERT_EQ(r.errors.size(), 1u) << text;
    EXPECT_EQ(r.errors[0].line, 1) << text;
  }
}

TEST(RowErrorText, NamesTheLine) { EXPECT_EQ(RowErrorText({12, "причина."}), "Строка 12: причина."); }

// --- The shipped table -------------------------------------------------------

std::string ShippedText() {
  // The path is a macro that the build has to define. If the file cannot be opened, the text comes
  // back empty, and the header check in EveryRowReads then fails instead of passing on nothing.
  // Binary mode keeps the line ends as they are in the file.
  std::ifstream in(VELMORA_SHIPPED_PARTS, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ShippedParts, EveryRowReads) {
  const ParseResult r = ParseParts(ShippedText());
  ASSERT_TRUE(r.headerOk);
  // ADD_FAILURE does not end the test, so one run lists each faulty row of the table.
  for (const RowError& e : r.errors) ADD_FAILURE() << RowErrorText(e);
  // The row count and the series list are fixed here and have to change together with the table.
  // The series are compared in order, and that order is not alphabetical, so SeriesNames must not
  // sort them.
  EXPECT_EQ(r.parts.size(), 145u);
  EXPECT_EQ(SeriesNames(r.parts),
            (std::vector<std::string>{"BZX79-C", "1N4728A-1N4764A", "1N5221B-1N5267B", "BZX84-C"}));
  for (const Part& p : r.parts) {
    // These are demands on the shipped table alone. The parser accepts rows without a source or a
    // confidence, as other tests here rely on.
    EXPECT_FALSE(p.source.empty()) << p.name;
    EXPECT_TRUE(p.confidence == "high" || p.confidence == "medium") << p.name;
  }
}

TEST(ShippedParts, Bzx79C10AsTheSheetGivesIt) {
  const ParseResult r = ParseParts(ShippedText());
  // The row is looked up by name, so rows may be added or moved without breaking the test.
  const auto it = std::find_if(r.parts.begin(), r.parts.end(), [](const Part& p) { return p.name == "BZX79-C10"; });
  ASSERT_NE(it, r.parts.end());
  // An empty optional never equals a number, so a value lost in reading fails these comparisons
  // without a separate has_value check.
  EXPECT_EQ(it->uNom, 10.0f);
  EXPECT_EQ(it->izMin, 1.0f);
  EXPECT_EQ(it->izMax, 50.0f);
  EXPECT_EQ(it->pmax, 0.5f);
  EXPECT_EQ(it->rd, 20.0f);
  EXPECT_EQ(it->tcMin, 0.03f);
  EXPECT_EQ(it->tcMax, 0.1f);
  EXPECT_EQ(it->confidence, "high");
}

// --- Round trip ---------------------------------------------------------------

TEST(ExportImport, RoundTripKeepsEveryRowExactly) {
  std::vector<Part> parts = ParseParts(ShippedText()).parts;
  // The shipped rows are joined by a tube whose texts hold a comma, quotes, a line break and
  // Cyrillic letters, and by a part with very small and negative numbers. Together they exercise
  // the quoting and the number texts.
  Part tube = test::PartWith(PartKind::Tube, "СГ2П", "свои",
                             {{&Part::uNom, 108.0f}, {&Part::izMin, 5.0f}, {&Part::izMax, 30.0f},
                              {&Part::deltaU, 3.5f}, {&Part::uStrike, 127.0f}});
  tube.source = "справочник, с. 12; \"Радио\" 1975";
  tube.notes = "две строки\nзаметок, с запятой";
  parts.push_back(tube);
  parts.push_back(test::PartWith(PartKind::Zener, "TINY", "",
                                 {{&Part::izMin, 0.0015f}, {&Part::tcMin, -0.095f}, {&Part::tcMax, 1e-5f}}));

  const std::string text = WritePartsCsv(parts);
  const ParseResult back = ParseParts(text);
  ASSERT_TRUE(back.errors.empty()) << RowErrorText(back.errors[0]);
  ASSERT_EQ(back.parts.size(), parts.size());
  // Comparing part by part, after the sizes are known to match, lets a failure name the part
  // instead of printing two whole lists.
  for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(back.parts[i], parts[i]) << parts[i].name;
  // This holds only if a number's text reads back to the same float and that float gives the same
  // text again.
  EXPECT_EQ(WritePartsCsv(back.parts), text) << "a second export is byte for byte the first";
}

TEST(ExportImport, HeaderStartsWithTheShippedColumns) {
  // An empty list still produces the header. The whole line is compared, so a new column has to be
  // added here, and one placed last also upsets the own column tests, which look for their names
  // right after u_strike_V.
  const std::string text = WritePartsCsv({});
  EXPECT_EQ(text,
            "part,series,uz_nom_V,uz_min_V,uz_max_V,uz_tolerance,izt_mA,iz_min_mA,iz_min_basis,iz_max_mA,"
            "iz_max_basis,pmax_W,rd_ohm,rd_at_mA,tc_min_pct_per_C,tc_max_pct_per_C,tc_basis,package,source,"
            "confidence,notes,kind,du_V,u_strike_V\r\n");
}

// --- Numbers ------------------------------------------------------------------

struct NumberCase {
  const char* name;
  float value;
  // The decimal separator to write, not a separator between cells.
  const char* sep;
  const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, ShortestFixedText) {
  EXPECT_EQ(ShortestFixed(GetParam().value, GetParam().sep), GetParam().text);
}

// The texts are the shortest that still stand for the float: 208.3f is not exactly 208.3 in
// binary, but no stray digits may show. Small values are written out without an exponent, and
// negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTextTest,
    ::testing::Values(NumberCase{"Whole", 10.0f, ",", "10"}, NumberCase{"Fraction", 0.08f, ",", "0,08"},
                      NumberCase{"FractionPoint", 0.08f, ".", "0.08"}, NumberCase{"Negative", -0.095f, ",", "-0,095"},
                      NumberCase{"NegativeZero", -0.0f, ",", "0"}, NumberCase{"Derived", 208.3f, ",", "208,3"},
                      NumberCase{"Small", 1e-5f, ",", "0,00001"}, NumberCase{"Large", 12000.0f, ",", "12000"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(CellText, UnknownIsADash) {
  // The dash keeps an unknown value apart from a real zero, which would be shown as a number.
  EXPECT_EQ(CellText(std::nullopt, ","), "—");
  EXPECT_EQ(CellText(0.5f, ","), "0,5");
}

// --- Filters ------------------------------------------------------------------

std::vector<Part> FilterSample() {
  // The filter cases name parts by their position in this list, so new parts belong at the end;
  // inserting one would shift the expected numbers.
  auto zener = [](const char* name, const char* series, float u, std::optional<float> p, const char* src) {
    Part z;
    z.name = name;
    z.series = series;
    z.uNom = u;
    z.pmax = p;
    z.source = src;
    return z;
  };
  // The first part's source mentions BZX79-C12, which is the name of another part. That overlap is
  // what shows a text search leaving sources out.
  std::vector<Part> parts = {zener("BZX79-C5V1", "BZX79-C", 5.1f, 0.5f, "NXP BZX79-C12"),
                             zener("BZX84-C5V1", "BZX84-C", 5.1f, 0.25f, "Nexperia"),
                             zener("1N4733A", "1N4728A-1N4764A", 5.1f, 1.0f, "Vishay"),
                             zener("BZX79-C12", "BZX79-C", 12.0f, 0.5f, "NXP"),
                             zener("Д814А", "Д814", 8.0f, std::nullopt, "справочник")};
  parts[1].notes = "small-signal zener";
  parts[4].notes = "старый справочник";
  parts.push_back(test::PartWith(PartKind::Tube, "СГ1П", "", {{&Part::uNom, 150.0f}}));
  // A part with no numbers at all, there to show that a limit on voltage or power leaves unknown
  // values out.
  parts.push_back(test::PartWith(PartKind::Zener, "UNKNOWN", "", {}));
  return parts;
}

struct FilterCase {
  const char* name;
  PartFilter filter;
  // Positions in FilterSample, in ascending order; FilterParts returns indexes rather than copies
  // of the parts.
  std::vector<size_t> expected;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, Selects) { EXPECT_EQ(FilterParts(FilterSample(), GetParam().filter), GetParam().expected); }

// A filter with one condition set.
template <class Condition, class Value>
PartFilter With(Condition PartFilter::*condition, Value value) {
  // The other conditions keep their defaults, which select everything, as the case None shows.
  PartFilter f;
  f.*condition = value;
  return f;
}
PartFilter Volts(std::optional<float> from, std::optional<float> to) {
  // A bound given as nullopt leaves that side open.
  PartFilter f = With(&PartFilter::uFrom, from);
  f.uTo = to;
  return f;
}
PartFilter Text(const char* t) { return With(&PartFilter::text, t); }

// From 5.1 to 8 V takes in parts 0, 1 and 2 at the lower bound and part 4 at the upper one. With
// only an upper bound, part 6 is still left out, because its voltage is unknown. For a power of at
// least 0.5 W, part 1 falls short with 0.25 and parts 4 to 6 have no power given.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(FilterCase{"None", {}, {0, 1, 2, 3, 4, 5, 6}},
                      FilterCase{"VoltageBoundsInclusive", Volts(5.1f, 8.0f), {0, 1, 2, 4}},
                      FilterCase{"VoltageFromOnly", Volts(10.0f, std::nullopt), {3, 5}},
                      FilterCase{"VoltageToOnly", Volts(std::nullopt, 5.1f), {0, 1, 2}},
                      FilterCase{"PowerAtLeast", With(&PartFilter::minPower, 0.5f), {0, 2, 3}},
                      FilterCase{"Series", With(&PartFilter::series, "BZX79-C"), {0, 3}},
                      FilterCase{"TextAnyCaseLatin", Text("bzx84"), {1}},
                      FilterCase{"TextInNotes", Text("ZENER"), {1}},
                      FilterCase{"NotTheSource", Text("nxp"), {}},
                      FilterCase{"PartNumberNotMatchedBySourcesNamingIt", Text("BZX79-C12"), {3}},
                      FilterCase{"TextAnyCaseCyrillic", Text("д814а"), {4}},
                      FilterCase{"TextCyrillicUpperNeedle", Text("СПРАВОЧНИК"), {4}},
                      FilterCase{"KindTube", With(&PartFilter::kind, PartKind::Tube), {5}},
                      FilterCase{"NoMatch", Text("KC133"), {}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Filter, ConditionsCombine) {
  // Each condition removes a part that the other two would let through: the voltage range drops
  // part 3 at 12 V, the power drops part 1 at 0.25 W, and the text drops part 2, whose texts do
  // not contain "bzx". Part 0 alone meets all three.
  PartFilter f = Volts(5.0f, 6.0f);
  f.minPower = 0.5f;
  f.text = "bzx";
  EXPECT_EQ(FilterParts(FilterSample(), f), (std::vector<size_t>{0}));
}

TEST(FoldCase, LatinAndCyrillic) {
  // Ё is tested separately because Unicode places it outside the run from А to Я, so shifting that
  // range alone would miss it. Digits, spaces and letters already in lower case pass through
  // unchanged.
  EXPECT_EQ(FoldCase("AbZ ЁЖЯ Ёж абв 5V1"), "abz ёжя ёж абв 5v1");
}

}  // namespace
}  // namespace velmora::parts
