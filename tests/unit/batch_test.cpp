// The batch command on real files: a job of each circuit gives the
// calculation's labels and a design that the model passes at every corner;
// a bad file or field gives its message, exit code 2 and no output file;
// data the calculation refuses are an answer with exit code 4.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "circuit_cases.h"
#include "batch.h"
#include "temp_dir.h"

namespace velmora::files {
namespace {

using nlohmann::json;

constexpr const char* kOneCascadeFields =
    R"({"Uн.ном": "10", "Iн.мин": "0", "Iн.макс": "10", "δпон": "15", "δпов": "10", "Iст.мин": "3",
        "Iст.макс": "20", "Tмин": "-10", "Tном": "40", "Tмакс": "60", "aст.мин": "0", "aст.макс": "0,08", "rд": "12"})";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

std::string Job(const std::string& circuit, const std::string& given, const std::string& fields,
                const std::string& extra = "") {
  return R"({"circuit": ")" + circuit + R"(", "given": ")" + given + R"(", "fields": )" + fields + extra + "}";
}

struct Ran {
  int code;
  std::string out, err;
  bool written;
};

Ran RunJob(const std::string& job, bool toFile) {
  test::TempDir dir;
  const std::string in = dir.file("job.json"), outPath = dir.file("answer.json");
  std::ofstream(in) << job;
  std::ostringstream out, err;
  Ran r{RunBatch(in, toFile ? std::optional<std::string>(outPath) : std::nullopt, false, out, err), out.str(),
        err.str(), false};
  std::ifstream written(outPath);
  if (written) {
    std::stringstream s;
    s << written.rdbuf();
    r.out = s.str();
    r.written = true;
  }
  return r;
}

TEST(BatchTest, OneCascadeExampleGivesLabelsAndAStandardDesign) {
  const Ran r = RunJob(Job("one_cascade", "load_voltage", kOneCascadeFields), true);
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(r.written);
  const json a = json::parse(r.out);
  EXPECT_EQ(a["calculation"]["labels"][0]["text"], test::ExampleOf(Circuit::OneCascade, "Example").labels.at("L1"));
  EXPECT_EQ(a["calculation"]["labels"][0]["symbol"], "Uвх.ном");
  const json& s = a["synthesis"];
  ASSERT_TRUE(s["feasible"].get<bool>());
  EXPECT_EQ(s["resistors"][0]["name"], "Rг");
  EXPECT_TRUE(design::IsStandardValue(s["resistors"][0]["ohms"].get<double>(), design::Series::E24));
  EXPECT_GE(s["elements"][0]["min_ma"].get<double>(), 3);
  EXPECT_LE(s["elements"][0]["max_ma"].get<double>(), 20);
  EXPECT_FALSE(s["elements"][0]["min_corner"].get<std::string>().empty());
}

// With Uвх.ном given the Zener voltage follows it in the tightest ratio, so
// no resistor holds every corner: the answer names what to relax.
TEST(BatchTest, InputVoltageGivenAndInfeasibleNamesTheBindingLimits) {
  const std::string fields = Replaced(kOneCascadeFields, R"("Uн.ном": "10")", R"("Uвх.ном": "60")");
  const Ran r = RunJob(Job("one_cascade", "input_voltage", fields), false);
  ASSERT_EQ(r.code, 0) << r.err;
  const json a = json::parse(r.out);
  EXPECT_EQ(a["calculation"]["labels"][0]["symbol"], "Uн.ном");
  const json& s = a["synthesis"];
  EXPECT_FALSE(s["feasible"].get<bool>());
  EXPECT_FALSE(s.contains("uin_nom_v"));
  ASSERT_FALSE(s["binding"].empty());
  for (const json& b : s["binding"]) EXPECT_TRUE(b.contains("limit") && b.contains("needed")) << b.dump();
}

// A file's numbers take either decimal mark, as the window reads them when
// it opens the file: "0,08" in a job that names "." is 0.08, and the answer
// is written with the job's separator.
TEST(BatchTest, EitherDecimalMarkReadsInAFileOfEitherSeparator) {
  const Ran comma = RunJob(Job("one_cascade", "load_voltage", kOneCascadeFields), false);
  const Ran dot = RunJob(Job("one_cascade", "load_voltage", kOneCascadeFields, R"(, "decimal_separator": ".")"), false);
  const Ran dotted = RunJob(
      Job("one_cascade", "load_voltage", Replaced(kOneCascadeFields, "0,08", "0.08"), R"(, "decimal_separator": ".")"),
      false);
  ASSERT_EQ(comma.code, 0) << comma.err;
  ASSERT_EQ(dot.code, 0) << dot.err;
  const json c = json::parse(comma.out), d = json::parse(dot.out);
  ASSERT_TRUE(d["calculation"].contains("labels")) << dot.out;
  EXPECT_EQ(dot.out, dotted.out);
  const std::string example = test::ExampleOf(Circuit::OneCascade, "Example").labels.at("L1");
  EXPECT_EQ(c["calculation"]["labels"][0]["text"], example);
  EXPECT_EQ(d["calculation"]["labels"][0]["text"], Replaced(example, ",", "."));
  EXPECT_EQ(d["synthesis"], c["synthesis"]);
}

// A text longer than a field holds is refused, not read cut short.
TEST(BatchTest, OverlongFieldIsRefused) {
  const std::string fields =
      Replaced(kOneCascadeFields, R"("rд": "12")", R"("rд": ")" + std::string(40000, '0') + R"(12")");
  const Ran r = RunJob(Job("one_cascade", "load_voltage", fields), false);
  ASSERT_EQ(r.code, 4) << r.err;
  EXPECT_FALSE(json::parse(r.out)["calculation"].contains("labels")) << r.out.substr(0, 300);
}

// Data the calculation refuses are an answer, not a bad file: the answer is
// written with the calculation's message, which the standard error repeats,
// and the exit code 4 tells a script so.
TEST(BatchTest, CalculationMessageIsAnAnswerWithItsOwnExitCode) {
  const std::string fields = Replaced(kOneCascadeFields, R"("rд": "12")", R"("rд": "500")");
  for (bool toFile : {false, true}) {
    const Ran r = RunJob(Job("one_cascade", "load_voltage", fields), toFile);
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_EQ(r.written, toFile);
    const json a = json::parse(r.out);
    EXPECT_EQ(a["calculation"]["message_id"], "ONE.K_BELOW_1");
    EXPECT_EQ(r.err, a["calculation"]["message"].get<std::string>() + "\n");
  }
}

// The synthesis does not wait on the calculation: a constant load, which the
// calculation refuses, still gets a design that holds at every corner beside
// the calculation's message; the margin asked and the ceiling set are read
// from the job and answered with.
TEST(BatchTest, SynthesisAnswersBesideTheCalculationsRefusal) {
  const std::string constant = Replaced(kOneCascadeFields, R"("Iн.мин": "0")", R"("Iн.мин": "10")");
  const Ran r = RunJob(Job("one_cascade", "load_voltage", constant, R"(, "objective": "max_margin", "margin_pct": 1,
                           "uin_ceiling_v": 80)"),
                       false);
  ASSERT_EQ(r.code, 4) << r.err;
  const json a = json::parse(r.out);
  EXPECT_TRUE(a["calculation"].contains("message_id")) << r.out;
  ASSERT_TRUE(a.contains("synthesis")) << r.out;
  const json& s = a["synthesis"];
  ASSERT_TRUE(s["feasible"].get<bool>()) << r.out;
  EXPECT_EQ(s["margin_pct"].get<double>(), 1);
  EXPECT_EQ(s["uin_ceiling_v"].get<double>(), 80);
  EXPECT_LE(s["uin_nom_v"].get<double>(), 80);
  EXPECT_GE(s["smallest_margin_pct"].get<double>(), 1);
  ASSERT_EQ(s["required_margin_ma"].size(), 1u);
  EXPECT_GT(s["required_margin_ma"][0].get<double>(), 0);
  EXPECT_GT(s["resistors"][0]["voltage_v"].get<double>(), 0);
  // A margin out of range is a bad field of the job.
  const Ran bad = RunJob(Job("one_cascade", "load_voltage", constant, R"(, "margin_pct": 60)"), false);
  EXPECT_EQ(bad.code, 2);
}

// Every number of the answer is the figure shown, not the binary tail of a
// single-precision field (Iст.макс 20,1 is no 20.100000381469727).
void ExpectShortNumbers(const json& j, const std::string& path) {
  if (j.is_number_float()) {
    std::string digits;
    for (char c : j.dump())
      if (c >= '0' && c <= '9') digits += c;
    while (!digits.empty() && digits.front() == '0') digits.erase(digits.begin());
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    EXPECT_LE(digits.size(), 9u) << path << " = " << j.dump();
  }
  if (j.is_structured())
    for (auto it = j.begin(); it != j.end(); ++it)
      ExpectShortNumbers(*it, path + "/" + (j.is_object() ? it.key() : std::string("#")));
}

TEST(BatchTest, NumbersAreTheFiguresShown) {
  const std::string odd = Replaced(Replaced(kOneCascadeFields, R"("Iст.макс": "20")", R"("Iст.макс": "20,1")"),
                                   R"("Iст.мин": "3")", R"("Iст.мин": "3,3")");
  for (const std::string& fields : {std::string(kOneCascadeFields), odd}) {
    const Ran r = RunJob(Job("one_cascade", "load_voltage", fields), false);
    ASSERT_EQ(r.code, 0) << r.err;
    const json a = json::parse(r.out);
    ASSERT_TRUE(a["synthesis"]["feasible"].get<bool>()) << r.out;
    ExpectShortNumbers(a["synthesis"], "synthesis");
  }
  const json a = json::parse(RunJob(Job("one_cascade", "load_voltage", odd), false).out);
  EXPECT_EQ(a["synthesis"]["elements"][0]["window_ma"][1].get<double>(), 20.1);
  EXPECT_EQ(a["synthesis"]["elements"][0]["window_ma"][0].get<double>(), 3.3);
  // Refused: the limits that bind, as the window words them.
  const std::string tight = Replaced(kOneCascadeFields, R"("Iст.макс": "20")", R"("Iст.макс": "17,1")");
  const json b = json::parse(RunJob(Job("one_cascade", "load_voltage", tight), false).out);
  ASSERT_TRUE(b.contains("synthesis")) << b.dump();
  ASSERT_FALSE(b["synthesis"]["feasible"].get<bool>()) << b.dump();
  ASSERT_FALSE(b["synthesis"]["binding"].empty());
  ExpectShortNumbers(b["synthesis"], "synthesis");
  EXPECT_EQ(b["synthesis"]["binding"][0]["now"].get<double>(), 17.1);
}

// "given": "both": the textbook question. A fixed 20 V supply, a 10 V Zener,
// load 0…20 mA, window 10…100 mA: unloaded the Zener takes all,
// Rг ≥ 10 В/100 мА = 100 Ом; at 20 mA it keeps 10 mA, Rг ≤ 10 В/30 мА =
// 333,33 Ом; with ±5 % the E24 values within 105,3…317,5 Ом.
constexpr const char* kGivenFields =
    R"({"Uвх.ном": "20", "δпон": "0", "δпов": "0", "Iн.мин": "0", "Iн.макс": "20", "Uст": "10", "Iст.мин": "10",
        "Iст.макс": "100", "rд": "0,001", "Tмин": "25", "Tном": "25", "Tмакс": "25", "aст.мин": "0", "aст.макс": "0"})";

TEST(BatchTest, BothGivenAnswersTheResistorRangeAndTheCircuitsFigures) {
  const Ran r = RunJob(Job("one_cascade", "both", kGivenFields), false);
  ASSERT_EQ(r.code, 0) << r.err;
  const json a = json::parse(r.out);
  EXPECT_EQ(a["given"], "both");
  EXPECT_FALSE(a.contains("calculation"));
  const json& x = a["resistor_range"];
  ASSERT_TRUE(x["exists"].get<bool>()) << r.out;
  EXPECT_EQ(x["from"]["ohms"].get<double>(), 100);
  EXPECT_EQ(x["from"]["limit"], "Iст.макс");
  EXPECT_EQ(x["to"]["ohms"].get<double>(), 333.33);
  EXPECT_EQ(x["to"]["limit"], "Iст.мин");
  EXPECT_EQ(x["standard_values"], json::parse("[[110],[120],[130],[150],[160],[180],[200],[220],[240],[270],[300]]"));
  EXPECT_EQ(x["chosen"]["ohms"], json::parse("[150]"));
  // 150 Ом −5 % unloaded: 10 В/142,5 Ом = 70,18 mA in the Zener, 0,702 W.
  EXPECT_EQ(x["circuit_figures"]["elements"][0]["max_ma"].get<double>(), 70.18);
  EXPECT_EQ(x["circuit_figures"]["elements"][0]["power_w"].get<double>(), 0.702);
  EXPECT_EQ(x["circuit_figures"]["line_regulation_mv"], json::parse("[0.0, 0.0]"));
  ExpectShortNumbers(x, "resistor_range");
  // The same job as written back reads as the same job.
  const BatchParse parsed = ParseBatchJob(Job("one_cascade", "both", kGivenFields));
  ASSERT_TRUE(parsed.job) << parsed.error;
  const BatchParse again = ParseBatchJob(JobText(*parsed.job));
  ASSERT_TRUE(again.job) << again.error;
  EXPECT_TRUE(again.job->bothGiven);
  EXPECT_EQ(again.job->givenTexts, parsed.job->givenTexts);
}

// The three circuits' examples through --batch: each answers with a chosen
// standard set that the model passes at every corner with its tolerance.
TEST(BatchTest, BothGivenExamplesOfEveryCircuitChooseASetThatHolds) {
  for (Circuit c : {Circuit::OneCascade, Circuit::TwoCascade, Circuit::Tube}) {
    json fields = json::object();
    for (const auto& [field, text] : design::GivenExample(c, ","))
      for (const design::GivenFieldRow& row : design::GivenFieldsOf(c))
        if (row.field == field) fields[row.symbol] = text;
    const std::string circuit = c == Circuit::OneCascade ? "one_cascade" : c == Circuit::TwoCascade ? "two_cascade" : "tube";
    const Ran r = RunJob(Job(circuit, "both", fields.dump()), false);
    ASSERT_EQ(r.code, 0) << circuit << ": " << r.err;
    const json x = json::parse(r.out)["resistor_range"];
    ASSERT_TRUE(x.contains("chosen")) << r.out;
    const std::vector<double> ohms = x["chosen"]["ohms"].get<std::vector<double>>();
    const BatchParse job = ParseBatchJob(Job(circuit, "both", fields.dump()));
    ASSERT_TRUE(job.job);
    const auto m = design::ModelOfGiven(
        c, [&job](design::GivenField f) { return job.job->givenTexts.at(f); }, ",");
    ASSERT_TRUE(m.ok());
    std::vector<design::Resistor> set;
    for (size_t k = 0; k < ohms.size(); ++k) set.push_back({std::string(m->design.resistorNames[k]), ohms[k], 5});
    EXPECT_TRUE(design::WorstCaseOf(*m, set, m->design.UinNom).pass()) << circuit;
    EXPECT_EQ(x["circuit_figures"]["elements"].size(), m->elements.size());
  }
}

// Data no resistor can serve are an answer with the calculation's exit code;
// a field of another circuit or a missing one is a bad file.
TEST(BatchTest, BothGivenRefusalsAreAnswersAndBadFieldsAreNot) {
  const Ran below = RunJob(Job("one_cascade", "both", Replaced(kGivenFields, R"("Uвх.ном": "20")", R"("Uвх.ном": "9")")), false);
  EXPECT_EQ(below.code, 4);
  const json a = json::parse(below.out);
  EXPECT_EQ(a["data"]["message_id"], "GIVEN.SUPPLY_BELOW");
  EXPECT_EQ(below.err, a["data"]["message"].get<std::string>() + "\n");
  const Ran other = RunJob(Job("one_cascade", "both", Replaced(kGivenFields, R"("Uст")", R"("Uст1")")), false);
  EXPECT_EQ(other.code, 2);
  EXPECT_NE(other.err.find("fields.Uст1"), std::string::npos) << other.err;
  const Ran missing = RunJob(Job("tube", "both", kGivenFields), false);
  EXPECT_EQ(missing.code, 2);
}

// --simulate: the chosen design at every corner of its own box, with a
// verdict that carries the model's stated uncertainty.
TEST(BatchTest, SimulationJudgesTheChosenDesignAtItsCorners) {
  test::TempDir dir;
  const std::string in = dir.file("job.json");
  std::ofstream(in) << Job("one_cascade", "load_voltage", kOneCascadeFields);
  std::ostringstream out, err;
  ASSERT_EQ(RunBatch(in, std::nullopt, true, out, err), 0) << err.str();
  const json a = json::parse(out.str());
  const json& sim = a["simulation"];
  ASSERT_FALSE(sim.contains("error")) << sim.dump();
  EXPECT_EQ(sim["corners"].get<int>(), 2 * 2 * 2 * 4);
  EXPECT_TRUE(sim["holds"].get<bool>()) << sim.dump();
  ASSERT_EQ(sim["elements"].size(), 1u);
  const json& e = sim["elements"][0];
  EXPECT_GT(e["uncertainty_ma"].get<double>(), 0);
  EXPECT_TRUE(e["holds"].get<bool>());
  EXPECT_GE(e["min_ma"].get<double>(), 3 - e["uncertainty_ma"].get<double>());
  EXPECT_LE(e["max_ma"].get<double>(), 20 + e["uncertainty_ma"].get<double>());
  EXPECT_FALSE(e.contains("clamped"));
  ExpectShortNumbers(sim, "simulation");
}

struct BadJob {
  const char* name;
  std::string job;
  const char* shown;  // part of the message
};

class BatchBadJob : public testing::TestWithParam<BadJob> {};

TEST_P(BatchBadJob, ExitCodeTwoMessageAndNothingWritten) {
  const Ran r = RunJob(GetParam().job, true);
  EXPECT_EQ(r.code, 2);
  EXPECT_FALSE(r.written);
  EXPECT_NE(r.err.find(GetParam().shown), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Batch, BatchBadJob,
    testing::Values(BadJob{"NotJson", "{circuit", "не является документом JSON"},
                    BadJob{"UnknownCircuit", Job("three_cascade", "load_voltage", kOneCascadeFields), "«circuit»"},
                    BadJob{"UnknownGiven", Job("tube", "current", kOneCascadeFields), "«given»"},
                    BadJob{"MissingField", Job("one_cascade", "load_voltage", R"({"Uн.ном": "10"})"), "«fields.Iн.мин»"},
                    BadJob{"FieldOfAnotherCircuit", Job("tube", "load_voltage", kOneCascadeFields), "«fields."},
                    BadJob{"FieldNotText", Job("one_cascade", "load_voltage", R"({"Uн.ном": 10})"), "«fields.Uн.ном»"},
                    BadJob{"UnknownSeries", Job("one_cascade", "load_voltage", kOneCascadeFields, R"(, "series": "E7")"),
                           "«series»"},
                    BadJob{"ToleranceOutOfRange",
                           Job("one_cascade", "load_voltage", kOneCascadeFields, R"(, "tolerance_pct": -1)"),
                           "«tolerance_pct»"},
                    BadJob{"UnknownObjective",
                           Job("one_cascade", "load_voltage", kOneCascadeFields, R"(, "objective": "cheap")"),
                           "«objective»"}),
    [](const testing::TestParamInfo<BadJob>& i) { return std::string(i.param.name); });

TEST(BatchTest, MissingFileIsExitCodeTwo) {
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch("/nonexistent/job.json", std::nullopt, false, out, err), 2);
  EXPECT_NE(err.str().find("Не удалось прочитать файл задания"), std::string::npos);
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace velmora::files
