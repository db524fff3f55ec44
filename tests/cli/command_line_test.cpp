// The program as a script or a desktop starts it: the real executable in a
// child process, with its standard output captured, on /dev/full or closed,
// with files that are damaged, huge, nested, named pipes or the output
// itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fifo_without_writer.h"
#include "program_run.h"
#include "temp_dir.h"

namespace velmora::test {
namespace {

const std::string kProgram = VELMORA_PROGRAM;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Job() { return Slurp(VELMORA_BATCH_JOB); }

// The sample job with `from` replaced by `to` once.
std::string JobWith(const std::string& from, const std::string& to) {
  std::string job = Job();
  const size_t at = job.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return job.replace(at, from.size(), to);
}

// No display at all: what the batch command, --help and --version need.
ProgramRun WithoutDisplay(const std::vector<std::string>& args, ProgramSetup setup = {}) {
  setup.env.insert(setup.env.end(), {"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"});
  return RunProgram(args, setup);
}

ProgramRun Batch(std::vector<std::string> args, ProgramSetup setup = {}) {
  args.insert(args.begin(), {kProgram, "--batch"});
  return WithoutDisplay(args, setup);
}

// The window on the offscreen platform, ended once it has been painted, with
// its settings in `config`.
ProgramRun Window(std::vector<std::string> args, const std::string& config, int seconds = 20) {
  args.insert(args.begin(), kProgram);
  ProgramSetup setup;
  setup.env = {"QT_QPA_PLATFORM=offscreen", "VELMORA_QUIT_WHEN_SHOWN=1", "XDG_CONFIG_HOME=" + config,
               "XDG_DATA_HOME=" + config};
  setup.seconds = seconds;
  return RunProgram(args, setup);
}

std::string Nested(int levels) {
  return "{\"format\": " + std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']') +
         "}";
}

TEST(CommandLine, NestedFileIsDamagedNotACrash) {
  TempDir dir;
  Put(dir.file("nested.velmora"), Nested(100000));
  const ProgramRun batch = Batch({dir.file("nested.velmora")});
  EXPECT_EQ(batch.signal, 0);
  EXPECT_EQ(batch.code, 2);
  EXPECT_NE(batch.err.find("не является документом JSON"), std::string::npos) << batch.err;

  // The window says so over itself and stays; it is ended by the test.
  const ProgramRun window = Window({dir.file("nested.velmora")}, dir.path(), 10);
  EXPECT_EQ(window.signal, 0) << window.err;
  EXPECT_TRUE(window.killed || window.code == 0) << window.err;
}

struct RefusedInput {
  const char* name;
  std::string (*make)(const TempDir&);  // the path given to --batch
  const char* said;                     // in the message on stderr
};

const RefusedInput kRefusedInputs[] = {
    {"OverOneMegabyte",
     [](const TempDir& d) {
       Put(d.file("big.json"), JobWith("{", "{" + std::string(1 << 20, ' ')));
       return d.file("big.json");
     },
     "больше 1 МБ"},
    {"Device", [](const TempDir&) { return std::string("/dev/zero"); }, "не обычный файл"},
    {"Folder", [](const TempDir& d) { return d.path(); }, "не обычный файл"},
    {"MisspeltKey",
     [](const TempDir& d) {
       Put(d.file("job.json"), JobWith("\"series\"", "\"seires\""));
       return d.file("job.json");
     },
     "неизвестный ключ (возможно, опечатка): «seires»"},
    {"DuplicateKey",
     [](const TempDir& d) {
       Put(d.file("job.json"), JobWith("{", "{\"circuit\": \"tube\", "));
       return d.file("job.json");
     },
     "ключ повторяется: «circuit»"},
    {"DuplicateField",
     [](const TempDir& d) {
       Put(d.file("job.json"), JobWith("\"rд\": \"12\"", "\"rд\": \"12\", \"rд\": \"13\""));
       return d.file("job.json");
     },
     "ключ повторяется: «rд»"},
};

class BatchRefuses : public ::testing::TestWithParam<RefusedInput> {};

TEST_P(BatchRefuses, WithAMessageAndExitCode2) {
  TempDir dir;
  const ProgramRun run = Batch({GetParam().make(dir)});
  EXPECT_EQ(run.code, 2) << run.err;
  EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, BatchRefuses, ::testing::ValuesIn(kRefusedInputs),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(CommandLine, BatchOnAPipeWithoutWriterIsRefusedAtOnce) {
  TempDir dir;
  FifoWithoutWriter fifo(dir.file("job.json"), 5);
  ASSERT_TRUE(fifo.made());
  const ProgramRun run = Batch({fifo.path()});
  EXPECT_FALSE(fifo.Rescued()) << "the program waited for a writer";
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("не обычный файл"), std::string::npos) << run.err;
}

// A key of almost a megabyte is named by its first characters only.
TEST(CommandLine, AHugeBadKeyIsQuotedShort) {
  TempDir dir;
  Put(dir.file("job.json"), JobWith("{", "{\"" + std::string(1000000, 'x') + "\": 1, "));
  const ProgramRun run = Batch({dir.file("job.json")});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("«" + std::string(60, 'x') + "…»"), std::string::npos) << run.err.substr(0, 300);
  EXPECT_LT(run.err.size(), 400u);
}

struct BrokenOutput {
  const char* name;
  ProgramSetup::Out to;
  const char* file;
};

class BatchOutput : public ::testing::TestWithParam<BrokenOutput> {};

TEST_P(BatchOutput, ThatCannotBeWrittenFailsLoudly) {
  ProgramSetup setup;
  setup.stdoutTo = GetParam().to;
  setup.stdoutFile = GetParam().file;
  const ProgramRun run = Batch({VELMORA_BATCH_JOB}, setup);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("стандартный вывод"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Streams, BatchOutput,
                         ::testing::Values(BrokenOutput{"DevFull", ProgramSetup::Out::ToFile, "/dev/full"},
                                           BrokenOutput{"Closed", ProgramSetup::Out::Closed, ""}),
                         [](const auto& c) { return std::string(c.param.name); });

// --out naming the job itself, by its path or through a link, is refused and
// the job stays as it was.
TEST(CommandLine, OutputOverTheJobIsRefused) {
  TempDir dir;
  const std::string job = dir.file("job.json");
  Put(job, Job());
  std::filesystem::create_symlink(job, dir.file("link.json"));
  for (const std::string& out : {job, dir.path() + "/./job.json", dir.file("link.json")}) {
    const ProgramRun run = Batch({job, "--out", out});
    EXPECT_EQ(run.code, 2) << out;
    EXPECT_NE(run.err.find("сам файл задания"), std::string::npos) << run.err;
    EXPECT_EQ(Slurp(job), Job());
  }
}

// --simulate runs ngspice by the window's rules: a stand-in that crashes is
// named by its signal, the answer still goes out, and the exit code says so.
TEST(CommandLine, SimulationCrashIsNamedAndFails) {
  TempDir dir;
  Put(dir.file("ngspice"), "#!/bin/sh\nkill -SEGV $$\n");
  ASSERT_EQ(chmod(dir.file("ngspice").c_str(), 0755), 0);
  ProgramSetup setup;
  setup.env = {"PATH=" + dir.path() + ":" + getenv("PATH")};
  const ProgramRun run = Batch({VELMORA_BATCH_JOB, "--simulate"}, setup);
  EXPECT_EQ(run.code, 3) << run.err;
  EXPECT_NE(run.err.find("SIGSEGV"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("\"error\": \"Моделирование в ngspice не удалось: ngspice аварийно завершился: SIGSEGV"),
            std::string::npos)
      << run.out;
}

// Qt's own options are Qt's: the window starts with them.
TEST(CommandLine, QtOptionsAreTakenByQt) {
  TempDir dir;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-style", "Fusion"}, {"-platform", "offscreen"}, {"-reverse"}, {"-style=Windows", "-reverse"}}) {
    const ProgramRun run = Window(args, dir.path());
    EXPECT_EQ(run.code, 0) << args.front() << ": " << run.err;
    EXPECT_EQ(run.err.find("Unknown option"), std::string::npos) << run.err;
  }
}

// Without a window Qt's window options mean nothing, but a desktop or a
// script passes them all the same: --batch takes them as the window does,
// before or after its own, and answers exactly as without them.
TEST(CommandLine, BatchTakesQtOptions) {
  const ProgramRun plain = Batch({VELMORA_BATCH_JOB});
  ASSERT_EQ(plain.code, 0) << plain.err;
  ASSERT_FALSE(plain.out.empty());
  for (const std::vector<std::string>& qt : std::vector<std::vector<std::string>>{
           {"-style", "Fusion"}, {"-platform", "offscreen"}, {"-reverse"}, {"-style=Windows", "--reverse"}}) {
    std::vector<std::string> after{VELMORA_BATCH_JOB};
    after.insert(after.end(), qt.begin(), qt.end());
    const ProgramRun behind = Batch(after);
    EXPECT_EQ(behind.code, 0) << qt.front() << ": " << behind.err;
    EXPECT_EQ(behind.out, plain.out) << qt.front();

    std::vector<std::string> before{kProgram};
    before.insert(before.end(), qt.begin(), qt.end());
    before.insert(before.end(), {"--batch", VELMORA_BATCH_JOB});
    const ProgramRun ahead = WithoutDisplay(before);
    EXPECT_EQ(ahead.code, 0) << qt.front() << ": " << ahead.err;
    EXPECT_EQ(ahead.out, plain.out) << qt.front();
  }
}

// The window's keys that are easy to miss, each in --help and in both
// manual pages: the synthesis, the editing-keys option and the keys it
// moves, the design-file saves and the copy.
const std::vector<std::string> kListedKeys = {"Ctrl+G",       "Стандартные клавиши правки", "Ctrl+1", "Ctrl+6",
                                              "Shift+Del",    "Ctrl+Shift+S",               "Ctrl+Alt+S",
                                              "Ctrl+Shift+C", "Ctrl+S",                     "Ctrl+O"};

// --help speaks Russian throughout: Qt's own lines too, and lists the keys.
TEST(CommandLine, HelpIsRussianAndListsTheKeys) {
  const ProgramRun run = WithoutDisplay({kProgram, "--help"});
  ASSERT_EQ(run.code, 0) << run.err;
  for (const char* russian : {"Использование:", "Параметры:", "Аргументы:", "Вывод справки"})
    EXPECT_NE(run.out.find(russian), std::string::npos) << russian << "\n" << run.out;
  for (const char* english : {"Usage", "Options:", "Arguments:", "Displays", "version information", "FILE"})
    EXPECT_EQ(run.out.find(english), std::string::npos) << english << "\n" << run.out;
  for (const std::string& key : kListedKeys) EXPECT_NE(run.out.find(key), std::string::npos) << key;
}

class ManualPage : public ::testing::TestWithParam<const char*> {};

TEST_P(ManualPage, ListsTheKeys) {
  const std::string page = Slurp(std::string(VELMORA_MANUAL_PAGES) + "/" + GetParam());
  ASSERT_FALSE(page.empty());
  for (const std::string& key : kListedKeys) EXPECT_NE(page.find(key), std::string::npos) << key;
  // The version of the package that installs it.
  EXPECT_NE(page.find("\"velmora " VELMORA_VERSION "\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, ManualPage, ::testing::Values("velmora.1", "velmora.ru.1"),
                         [](const auto& c) { return std::string(c.param[8] == 'r' ? "Russian" : "English"); });

// A settings file that is a named pipe does not stop the start.
TEST(CommandLine, SettingsPipeDoesNotStopTheStart) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("Velmora"));
  FifoWithoutWriter fifo(dir.file("Velmora/velmora.ini"), 10);
  ASSERT_TRUE(fifo.made());
  const ProgramRun run = Window({}, dir.path());
  EXPECT_FALSE(fifo.Rescued()) << "the program waited for a writer";
  EXPECT_EQ(run.code, 0) << run.err;
}

}  // namespace
}  // namespace velmora::test
