// Runs a calculation command on a set of field texts, as the window does, and
// records which fields were read.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calc/commands.h"
#include "numbers/numbers.h"

namespace velmora::test {

using Texts = std::map<int, std::string>;

struct Run {
  std::string failure;                        // empty on success
  std::map<std::string, std::string> labels;  // label name -> caption
  std::vector<int> reads;                     // fields in the order they were read
};

inline Run RunCommand(const CalculationCommand& cmd, const Texts& texts, const std::string& sep = ",") {
  Run run;
  const auto result = RunCalculationCommand(
      cmd,
      [&](int f) {
        run.reads.push_back(f);
        auto it = texts.find(f);
        return it == texts.end() ? std::string("0") : it->second;
      },
      sep);
  run.failure = std::string(result.failure);
  if (result.ok())
    for (const LabelText& l : *result.result) run.labels[std::string(l.label)] = l.text;
  return run;
}

// Texts with the point replaced by the separator under test.
inline Texts WithSeparator(Texts t, const std::string& sep) {
  for (auto& [f, s] : t)
    for (size_t p = s.find('.'); p != std::string::npos; p = s.find('.', p + sep.size())) s.replace(p, 1, sep);
  return t;
}

inline Texts Patched(Texts base, const Texts& patch) {
  for (const auto& [f, s] : patch) base[f] = s;
  return base;
}

// The fields a plan reads up to and including the step that fails with `id`.
inline std::vector<int> ReadsUntil(const CheckPlan& plan, const std::string& id) {
  std::vector<int> reads;
  for (const CheckStep& s : plan) {
    if (s.kind == CheckKind::Read) reads.push_back(s.field);
    if (s.message == id) break;
  }
  return reads;
}

using Labels = std::map<std::string, std::string>;

// A worked example: field texts (a patch of a base set, or the whole set) and
// the label texts it shows, written with a comma.
struct ExampleCase {
  const char* name;
  bool inputGiven;
  Texts texts;
  Labels labels;  // only the labels a case names are compared
};

struct FailureCase {
  const char* name;
  bool inputGiven;
  Texts texts;
  const char* failure;
};

// One row of a table of input checks: a patch that fails exactly there.
struct CheckCase {
  int row;
  Texts patch;
  const char* message;
};

// The run succeeded with `count` labels, and the named ones read as given
// (their comma replaced by `sep`).
inline void ExpectLabels(const Run& run, const Labels& expected, const std::string& sep, size_t count) {
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.labels.size(), count);
  for (auto [k, v] : expected) {
    if (auto p = v.find(','); p != std::string::npos) v.replace(p, 1, sep);
    EXPECT_EQ(run.labels.at(k), v) << k;
  }
}

// The command stops with `expected`, and no field after that check is read.
inline void ExpectStopsExactlyAt(const CalculationCommand& cmd, const Texts& texts, const std::string& expected,
                                 int row) {
  Run run = RunCommand(cmd, texts);
  EXPECT_EQ(run.failure, expected) << "row " << row;
  EXPECT_EQ(run.reads, ReadsUntil(CheckPlanOf(cmd.kind), expected)) << "row " << row;
  EXPECT_TRUE(run.labels.empty());
}

// The id of rows 1 to 5 when Edit1 holds Uвх.ном: UOUT.X becomes UIN.X, and
// the zero and lower-limit texts take the variant suffix where they have one.
inline std::string InputGivenId(const std::string& id, int row, const std::string& variantSuffix) {
  if (row > 5) return id;
  std::string in = "UIN." + id.substr(id.find('.') + 1);
  if (in == "UIN.ZERO" || (in == "UIN.LOW05V")) in += variantSuffix;
  return in;
}

inline std::string ExampleName(const ::testing::TestParamInfo<std::tuple<ExampleCase, std::string>>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == "," ? "_comma" : "_point");
}

inline std::string CheckName(const ::testing::TestParamInfo<std::tuple<bool, CheckCase>>& info) {
  return std::string(std::get<0>(info.param) ? "Uin_" : "Uout_") + "row" + std::to_string(std::get<1>(info.param).row);
}

}  // namespace velmora::test
