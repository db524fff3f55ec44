// Design files: what the window writes reads back the same for every
// calculation; a batch job opens as a design file and a design file runs as a
// batch job; a damaged or unknown file is refused with a message that says why.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "calc/examples.h"
#include "design/operating_point.h"
#include "design/series.h"
#include "batch.h"
#include "files/design_file.h"
#include "temp_dir.h"

namespace velmora::files {
namespace {

using nlohmann::json;

// Binary mode keeps the bytes as they are on disk, with no newline translation. A file that cannot
// be opened gives an empty string rather than an error, so the caller notices it only when the
// text is refused as a design.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every field of the calculation with a text of its own, as typed.
std::map<Field, std::string> TypedTexts(CalculationKind kind) {
  std::map<Field, std::string> texts;
  // Field number 7 gives "7,5 ". The comma and the trailing space are there to show that the text
  // survives as typed, neither trimmed nor turned into a number.
  for (Field field : JobFields(kind)) texts[field] = std::to_string(FieldNumber(field)) + ",5 ";
  return texts;
}

// The design check's choices of every resistor of the calculation: a
// series, tolerance and value text of its own each.
CheckChoices ChecksOf(CalculationKind kind) {
  CheckChoices c{{}, 3.5};
  size_t i = 0;
  for (std::string_view name : design::ResistorNames(CircuitOf(kind))) {
    // Raised before use, so the first resistor takes entry 1 of both tables, not entry 0, and the
    // text "1234,5"; the second takes entry 2 and "2234,5". Both tables must therefore hold more
    // entries than the circuit has resistors.
    ++i;
    const std::string typed = std::to_string(i) + "234,5";
    c.resistors.push_back({std::string(name), design::kAllSeries[i], design::kTolerances[i], typed});
  }
  return c;
}

// The parameter is the calculation kind, which decides both the fields filled in and the resistors
// given check choices.
class DesignFileRoundTrip : public testing::TestWithParam<CalculationKind> {};

TEST_P(DesignFileRoundTrip, WrittenFileReadsBackTheSameDesign) {
  BatchJob job = JobOf(GetParam(), TypedTexts(GetParam()), ",");
  job.request.series = design::Series::E96;
  job.request.tolPct = 1;
  job.request.derating = 3;
  job.request.objective = design::Objective::MaxMargin;
  job.calculated = true;
  job.check = ChecksOf(GetParam());
  // The round trip stays in memory: the text from JobText goes straight to the reader, without a
  // file between.
  const DesignFileRead read = ReadDesignFile(JobText(job));
  // ASSERT, not EXPECT: the lines below dereference read.job, which is empty when the text was
  // refused.
  ASSERT_TRUE(read.job) << read.message;
  EXPECT_EQ(read.job->kind, job.kind);
  // Compares the raw texts, so a lost trailing space or a comma changed to a point fails here.
  EXPECT_EQ(read.job->texts, job.texts);
  EXPECT_EQ(read.job->decimalSeparator, ",");
  EXPECT_EQ(read.job->request.series, design::Series::E96);
  EXPECT_EQ(read.job->request.tolPct, 1);
  EXPECT_EQ(read.job->request.derating, 3);
  EXPECT_EQ(read.job->request.objective, design::Objective::MaxMargin);
  EXPECT_TRUE(read.job->calculated);
  EXPECT_EQ(read.job->check, job.check);
  // Parsed as plain JSON, so the version is checked in the written text itself and not through the
  // reader under test.
  EXPECT_EQ(json::parse(JobText(job))["format"], kJobFormatVersion);
}

// The test names come from the enumerator's number, so renumbering the enumeration renames the
// tests. GoogleTest needs each name to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    DesignFile, DesignFileRoundTrip,
    testing::Values(CalculationKind::OneCascadeUout, CalculationKind::OneCascadeUin, CalculationKind::TwoCascadeUout,
                    CalculationKind::TwoCascadeUin, CalculationKind::TubeUout, CalculationKind::TubeUin),
    [](const testing::TestParamInfo<CalculationKind>& i) { return "Kind" + std::to_string(static_cast<int>(i.param)); });

// The job of the batch tests opens as a design file, and the design file
// written from it, with the design check's choices, runs through the batch
// command with the same answer.
TEST(DesignFileTest, BatchJobAndDesignFileAreOneFormat) {
  const std::string jobText = ReadAll(VELMORA_BATCH_JOB);
  const DesignFileRead read = ReadDesignFile(jobText);
  ASSERT_TRUE(read.job) << read.message;
  EXPECT_EQ(read.job->kind, CalculationKind::OneCascadeUout);
  // The batch job carries neither a calculated result nor check choices, and the reader must
  // report both as absent instead of filling them in.
  EXPECT_FALSE(read.job->calculated);
  EXPECT_FALSE(read.job->check);

  test::TempDir dir;
  const std::string designPath = dir.file("design.velmora");
  // A copy of the job just read, so the two runs below differ only in the calculated mark, the
  // check choices and the way JobText writes them.
  BatchJob design = *read.job;
  design.calculated = true;
  design.check = ChecksOf(design.kind);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before RunBatch opens it. A named stream would still be open then, perhaps with text in
  // its buffer.
  std::ofstream(designPath, std::ios::binary) << JobText(design);
  std::ostringstream fromJob, fromDesign, err;
  ASSERT_EQ(RunBatch(VELMORA_BATCH_JOB, std::nullopt, false, fromJob, err), 0) << err.str();
  ASSERT_EQ(RunBatch(designPath, std::nullopt, false, fromDesign, err), 0) << err.str();
  EXPECT_EQ(fromDesign.str(), fromJob.str());
  // Equal outputs could also be two identical refusals, so one of them is checked for a feasible
  // answer.
  EXPECT_NE(fromDesign.str().find("\"feasible\": true"), std::string::npos);
}

// One refused text. The name becomes part of the test's name, so it must be unique and free of
// spaces and punctuation.
struct DamagedCase {
  const char* name;
  std::string text;
  std::string shown;  // part of the message
};

// Starts from a complete tube job and changes one top-level key. The value is JSON source, not
// plain text: 2 stores a number, while a string needs its own quotes inside the argument. An empty
// value removes the key.
std::string WithKey(const std::string& key, const std::string& value) {
  json j = json::parse(JobText(JobOf(CalculationKind::TubeUout, TypedTexts(CalculationKind::TubeUout), ",")));
  if (value.empty()) j.erase(key);
  else j[key] = json::parse(value);
  // The dump is compact and starts with the brace directly followed by the first key. The cases
  // that insert a key at position 1 rely on this to land just inside the object.
  return j.dump();
}

class DamagedDesignFile : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedDesignFile, RefusedWithItsReason) {
  const DesignFileRead read = ReadDesignFile(GetParam().text);
  // EXPECT lets the test go on, so the message is checked even if the text was wrongly accepted.
  EXPECT_FALSE(read.job);
  EXPECT_NE(read.message.find(GetParam().shown), std::string::npos) << read.message;
  EXPECT_NE(read.message.find("Данные на экране не изменены"), std::string::npos) << read.message;
}

// Most expected parts name the offending key by its full path, so a refusal for another reason
// does not pass. The duplicate key is inserted ahead of the one already in the job, since a parsed
// object could not hold both. In the huge format case the quote mark and 59 digits make 60
// characters before the ellipsis, which shows that a million characters never reach the message.
INSTANTIATE_TEST_SUITE_P(
    DesignFile, DamagedDesignFile,
    testing::Values(
        DamagedCase{"Empty", "", "не документ JSON"},
        DamagedCase{"CutShort", WithKey("format", "1").substr(0, 80), "не документ JSON"},
        DamagedCase{"NotAnObject", "[1, 2]", "не документ JSON"},
        DamagedCase{"NestedDeep", "{\"format\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
                    "не документ JSON"},
        DamagedCase{"MisspeltKey", WithKey("format", "1").insert(1, "\"calculatd\": true, "),
                    "опечатка). Данные на экране не изменены: «calculatd»"},
        DamagedCase{"DuplicateKey", WithKey("format", "1").insert(1, "\"given\": \"load_voltage\", "),
                    "ключ повторяется. Данные на экране не изменены: «given»"},
        DamagedCase{"HugeFormatQuotedShort", WithKey("format", "\"" + std::string(1000000, '7') + "\""),
                    "«\"" + std::string(59, '7') + "…»"},
        DamagedCase{"NewerFormat", WithKey("format", "2"), "неизвестном формате"},
        DamagedCase{"FormatAsText", WithKey("format", "\"1\""), "неизвестном формате"},
        DamagedCase{"UnknownCircuit", WithKey("circuit", "\"bridge\""), "«bridge»"},
        DamagedCase{"FieldMissing", WithKey("fields", R"({"Uн.ном": "150"})"), "«fields.Iн.мин»"},
        DamagedCase{"CalculatedNotBoolean", WithKey("calculated", "\"yes\""), "«calculated»"},
        DamagedCase{"CheckNotAnObject", WithKey("design_check", "[]"), "«design_check»"},
        DamagedCase{"CheckResistorOfAnotherCircuit",
                    WithKey("design_check", R"({"resistors": {"Rг": {"value": "1"}, "Rг2": {"value": "1"}}})"),
                    "«design_check.resistors.Rг2»"},
        DamagedCase{"CheckResistorMissing", WithKey("design_check", R"({"resistors": {}})"),
                    "«design_check.resistors.Rг»"},
        DamagedCase{"CheckToleranceNotOffered",
                    WithKey("design_check", R"({"resistors": {"Rг": {"value": "1", "tolerance_pct": 3}}})"),
                    "«design_check.resistors.Rг.tolerance_pct»"},
        DamagedCase{"CheckValueNotText", WithKey("design_check", R"({"resistors": {"Rг": {"value": 1200}}})"),
                    "«design_check.resistors.Rг.value»"},
        DamagedCase{"CheckDeratingOutOfRange",
                    WithKey("design_check", R"({"derating": 0, "resistors": {"Rг": {"value": "1"}}})"),
                    "«design_check.derating»"}),
    [](const testing::TestParamInfo<DamagedCase>& i) { return std::string(i.param.name); });

// Either decimal mark of a file's number becomes the reader's separator,
// whichever the file names.
TEST(DesignFileTest, SeparatorFollowsTheComputer) {
  // The mark is replaced in both directions, left alone when it already matches, and text without
  // a mark comes back unchanged.
  EXPECT_EQ(WithDecimalSeparator("0.08", ","), "0,08");
  EXPECT_EQ(WithDecimalSeparator("0,08", ","), "0,08");
  EXPECT_EQ(WithDecimalSeparator("0,08", "."), "0.08");
  EXPECT_EQ(WithDecimalSeparator("abc", ","), "abc");
}

}  // namespace
}  // namespace velmora::files
