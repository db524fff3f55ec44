// Design files: what the window writes reads back the same for every
// calculation; a batch job opens as a design file and a design file runs as a
// batch job; a damaged or unknown file is refused with a message that says why.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "calc/examples.h"
#include "files/batch.h"
#include "files/design_file.h"
#include "temp_dir.h"

namespace velmora::files {
namespace {

using nlohmann::json;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every field of the calculation with a text of its own, as typed.
std::map<int, std::string> TypedTexts(CalculationKind kind) {
  std::map<int, std::string> texts;
  for (int field : JobFields(kind)) texts[field] = std::to_string(field) + ",5 ";
  return texts;
}

class DesignFileRoundTrip : public testing::TestWithParam<CalculationKind> {};

TEST_P(DesignFileRoundTrip, WrittenFileReadsBackTheSameDesign) {
  BatchJob job = JobOf(GetParam(), TypedTexts(GetParam()), ",");
  job.request.series = design::Series::E96;
  job.request.tolPct = 1;
  job.request.derating = 3;
  job.request.objective = design::Objective::MaxMargin;
  job.calculated = true;
  const DesignFileRead read = ReadDesignFile(JobText(job));
  ASSERT_TRUE(read.job) << read.message;
  EXPECT_EQ(read.job->kind, job.kind);
  EXPECT_EQ(read.job->texts, job.texts);
  EXPECT_EQ(read.job->decimalSeparator, ",");
  EXPECT_EQ(read.job->request.series, design::Series::E96);
  EXPECT_EQ(read.job->request.tolPct, 1);
  EXPECT_EQ(read.job->request.derating, 3);
  EXPECT_EQ(read.job->request.objective, design::Objective::MaxMargin);
  EXPECT_TRUE(read.job->calculated);
  EXPECT_EQ(json::parse(JobText(job))["format"], kJobFormatVersion);
}

INSTANTIATE_TEST_SUITE_P(
    DesignFile, DesignFileRoundTrip,
    testing::Values(CalculationKind::OneCascadeUout, CalculationKind::OneCascadeUin, CalculationKind::TwoCascadeUout,
                    CalculationKind::TwoCascadeUin, CalculationKind::TubeUout, CalculationKind::TubeUin),
    [](const testing::TestParamInfo<CalculationKind>& i) { return "Kind" + std::to_string(static_cast<int>(i.param)); });

// The job of the batch tests opens as a design file, and the design file
// written from it runs through the batch command with the same answer.
TEST(DesignFileTest, BatchJobAndDesignFileAreOneFormat) {
  const std::string jobText = ReadAll(VELMORA_BATCH_JOB);
  const DesignFileRead read = ReadDesignFile(jobText);
  ASSERT_TRUE(read.job) << read.message;
  EXPECT_EQ(read.job->kind, CalculationKind::OneCascadeUout);
  EXPECT_FALSE(read.job->calculated);

  test::TempDir dir;
  const std::string designPath = dir.file("design.velmora");
  std::ofstream(designPath, std::ios::binary) << JobText(*read.job);
  std::ostringstream fromJob, fromDesign, err;
  ASSERT_EQ(RunBatch(VELMORA_BATCH_JOB, std::nullopt, false, fromJob, err), 0) << err.str();
  ASSERT_EQ(RunBatch(designPath, std::nullopt, false, fromDesign, err), 0) << err.str();
  EXPECT_EQ(fromDesign.str(), fromJob.str());
  EXPECT_NE(fromDesign.str().find("\"feasible\": true"), std::string::npos);
}

struct DamagedCase {
  const char* name;
  std::string text;
  const char* shown;  // part of the message
};

std::string WithKey(const std::string& key, const std::string& value) {
  json j = json::parse(JobText(JobOf(CalculationKind::TubeUout, TypedTexts(CalculationKind::TubeUout), ",")));
  if (value.empty()) j.erase(key);
  else j[key] = json::parse(value);
  return j.dump();
}

class DamagedDesignFile : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedDesignFile, RefusedWithItsReason) {
  const DesignFileRead read = ReadDesignFile(GetParam().text);
  EXPECT_FALSE(read.job);
  EXPECT_NE(read.message.find(GetParam().shown), std::string::npos) << read.message;
  EXPECT_NE(read.message.find("Данные на экране не изменены"), std::string::npos) << read.message;
}

INSTANTIATE_TEST_SUITE_P(
    DesignFile, DamagedDesignFile,
    testing::Values(
        DamagedCase{"Empty", "", "не документ JSON"},
        DamagedCase{"CutShort", WithKey("format", "1").substr(0, 80), "не документ JSON"},
        DamagedCase{"NotAnObject", "[1, 2]", "не документ JSON"},
        DamagedCase{"NewerFormat", WithKey("format", "2"), "неизвестном формате"},
        DamagedCase{"FormatAsText", WithKey("format", "\"1\""), "неизвестном формате"},
        DamagedCase{"UnknownCircuit", WithKey("circuit", "\"bridge\""), "«bridge»"},
        DamagedCase{"FieldMissing", WithKey("fields", R"({"Uн.ном": "150"})"), "«fields.Iн.мин»"},
        DamagedCase{"CalculatedNotBoolean", WithKey("calculated", "\"yes\""), "«calculated»"}),
    [](const testing::TestParamInfo<DamagedCase>& i) { return std::string(i.param.name); });

TEST(DesignFileTest, SeparatorFollowsTheComputer) {
  EXPECT_EQ(WithDecimalSeparator("0.08", ".", ","), "0,08");
  EXPECT_EQ(WithDecimalSeparator("0,08", ",", ","), "0,08");
  EXPECT_EQ(WithDecimalSeparator("abc", ".", ","), "abc");
}

}  // namespace
}  // namespace velmora::files
