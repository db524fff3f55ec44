// The one ngspice runner of the window and the batch command, run on small
// shell programs that stand in for ngspice at its worst: a crash, a run that
// never ends, a flood of output, an error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "spice/runner.h"
#include "temp_dir.h"

namespace velmora::spice {
namespace {

struct Misbehaviour {
  const char* name;
  const char* script;  // the stand-in's body
  SpiceEnd end;
  const char* said;  // in the message
};

const Misbehaviour kMisbehaviours[] = {
    {"Finishes", "echo note; echo '@point 1'; echo '@done'", SpiceEnd::Finished, ""},
    {"Crashes", "echo '@sweep 1'; kill -SEGV $$", SpiceEnd::Crashed, "SIGSEGV (нарушение защиты памяти)"},
    {"FailsWithItsMessages", "echo 'no such model' >&2; exit 3", SpiceEnd::Failed,
     "завершился с ошибкой (код 3).\nСообщения ngspice:\nno such model"},
    {"NeverEnds", "echo '@sweep 1'; exec sleep 600", SpiceEnd::TimedOut, "не завершил моделирование за 2 с"},
    {"Floods", "exec yes '@sweep 1 0.000000000000000000000000000000000000'", SpiceEnd::Flooded, "больше 4 МБ"},
};

class SpiceRunner : public ::testing::TestWithParam<Misbehaviour> {};

TEST_P(SpiceRunner, EndsByTheRules) {
  test::TempDir dir;
  const std::string program = dir.file("ngspice");
  test::WriteRaw(program, std::string("#!/bin/sh\n") + GetParam().script + "\n");
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  SpiceRunOptions options;
  options.program = program;
  options.timeoutMs = 2000;
  const SpiceRun run = RunSpice(dir.file("design.cir"), options);
  EXPECT_EQ(run.end, GetParam().end);
  const std::string text = SpiceFailureText(run, options.timeoutMs);
  EXPECT_NE(text.find(GetParam().said), std::string::npos) << text;
  // Only the control block's lines are kept, and never more than the bound.
  EXPECT_LE(run.lines.size(), OutputCollector::kDefaultCap);
  if (run.end == SpiceEnd::Finished) {
    EXPECT_EQ(run.lines, "@point 1\n@done\n");
  }
}

INSTANTIATE_TEST_SUITE_P(StandIns, SpiceRunner, ::testing::ValuesIn(kMisbehaviours),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(SpiceRunnerStart, MissingProgramIsNamed) {
  SpiceRunOptions options;
  options.program = "velmora-no-such-simulator";
  const SpiceRun run = RunSpice("/nonexistent.cir", options);
  EXPECT_EQ(run.end, SpiceEnd::NotFound);
  EXPECT_NE(SpiceFailureText(run, options.timeoutMs).find("ngspice не найдена"), std::string::npos);
}

}  // namespace
}  // namespace velmora::spice
