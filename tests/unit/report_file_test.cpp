// The report file on real file systems: replacing without loss, write
// protection, a full medium, names at the file system's limit, pipes, links,
// and saves killed half-way. Folders without write access and full file
// systems need root: report_privileged_test.cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "fifo_without_writer.h"
#include "report/report_file.h"
#include "temp_dir.h"

namespace velmora {
namespace {

using test::InChildWithin;
using test::ReadAll;
using test::TempDir;
using test::WriteRaw;

// Listing the folder at the end shows that neither save left a temporary file beside the report.
TEST(ReportFileTest, CreatesAndReplaces) {
  TempDir dir;
  const std::string f = dir.file("report.txt");
  EXPECT_EQ(WriteFileReplacing(f, "first\r\n"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(f), "first\r\n");
  // The mode is changed between the saves so that it differs from what a new file usually gets:
  // under a umask of 022 that is 0644, so a replacement that dropped the old mode would show.
  chmod(f.c_str(), 0640);
  EXPECT_EQ(WriteFileReplacing(f, "second\r\n"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(f), "second\r\n");
  struct stat st {};
  stat(f.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"report.txt"});
}

// The folder stays writable, and a rename over the file needs only the folder's permission. The
// refusal therefore has to come from the mode of the file itself.
TEST(ReportFileTest, WriteProtectedFileKeepsItsContent) {
  TempDir dir;
  const std::string f = dir.file("old.txt");
  WriteRaw(f, "precious");
  chmod(f.c_str(), 0444);
  EXPECT_EQ(WriteFileReplacing(f, "new"), SaveResult::CannotCreate);
  EXPECT_EQ(ReadAll(f), "precious");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"old.txt"});
}

TEST(ReportFileTest, MissingFolderCannotBeCreated) {
  TempDir dir;
  EXPECT_EQ(WriteFileReplacing(dir.file("no/such/folder.txt"), "x"), SaveResult::CannotCreate);
}

// This device opens normally and fails each write with ENOSPC, so the expected result is
// CannotWrite and not CannotCreate.
TEST(ReportFileTest, FullMediumDevice) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not writable here";
  EXPECT_EQ(WriteFileReplacing("/dev/full", std::string(4096, 'x')), SaveResult::CannotWrite);
}

TEST(ReportFileTest, FollowsALinkAndKeepsIt) {
  TempDir dir;
  const std::string target = dir.file("target.txt"), link = dir.file("link.txt");
  WriteRaw(target, "old");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(WriteFileReplacing(link, "new"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(target), "new");
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and describe the target, which is a
  // regular file either way.
  lstat(link.c_str(), &st);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}


// Also true for dangling and looping links, since lstat does not follow the last component. A path
// that does not exist gives false.
bool IsLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A link whose file does not exist yet: the file is created where the link
// points, and the link stays a link.
TEST(ReportFileTest, DanglingLinkIntoAnExistingFolderCreatesItsFile) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
  // A relative link text counts from the folder holding the link, not from the working directory
  // of the process, so the save has to join it to that folder.
  ASSERT_EQ(symlink("sub/target.txt", dir.file("link.txt").c_str()), 0);
  EXPECT_EQ(WriteFileReplacing(dir.file("link.txt"), "new"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(dir.file("sub/target.txt")), "new");
  EXPECT_TRUE(IsLink(dir.file("link.txt")));
}

TEST(ReportFileTest, DanglingLinkIntoAMissingFolderCannotBeCreated) {
  TempDir dir;
  ASSERT_EQ(symlink("missing/target.txt", dir.file("link.txt").c_str()), 0);
  EXPECT_EQ(WriteFileReplacing(dir.file("link.txt"), "new"), SaveResult::CannotCreate);
  EXPECT_TRUE(IsLink(dir.file("link.txt")));
  // The listing also shows that the missing folder was not made on the way.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"link.txt"});
}

// a.txt and b.txt point at each other, so following them has to end by itself: no child process
// with a time limit guards this call.
TEST(ReportFileTest, LoopOfLinksCannotBeCreated) {
  TempDir dir;
  ASSERT_EQ(symlink("b.txt", dir.file("a.txt").c_str()), 0);
  ASSERT_EQ(symlink("a.txt", dir.file("b.txt").c_str()), 0);
  EXPECT_EQ(WriteFileReplacing(dir.file("a.txt"), "new"), SaveResult::CannotCreate);
  EXPECT_TRUE(IsLink(dir.file("a.txt")));
  EXPECT_TRUE(IsLink(dir.file("b.txt")));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A chain of relative links is followed to the end.
TEST(ReportFileTest, ChainOfRelativeLinks) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
  WriteRaw(dir.file("sub/target.txt"), "old");
  // Each text is relative to its own link's folder: outer.txt leads to sub/inner.txt, whose
  // "target.txt" then means sub/target.txt. Resolving both texts from the top folder would miss
  // the old file.
  ASSERT_EQ(symlink("target.txt", dir.file("sub/inner.txt").c_str()), 0);
  ASSERT_EQ(symlink("sub/inner.txt", dir.file("outer.txt").c_str()), 0);
  EXPECT_EQ(WriteFileReplacing(dir.file("outer.txt"), "new"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(dir.file("sub/target.txt")), "new");
  EXPECT_TRUE(IsLink(dir.file("outer.txt")));
  EXPECT_TRUE(IsLink(dir.file("sub/inner.txt")));
}

// Valid names up to the file system's limit of 255 bytes: Cyrillic letters
// take two bytes each in the native encoding.
struct LongNameCase {
  int letters;
  const char* tail;  // ASCII added after the letters
  bool unnamedFiles;  // false: as on a file system without O_TMPFILE
};

class LongNameTest : public ::testing::TestWithParam<LongNameCase> {
 protected:
  // The setting outlives a single test, so it is put back here, which also happens after a failed
  // assertion. Otherwise later tests would run without unnamed files.
  void TearDown() override { test_hooks::SetUnnamedFilesAllowed(true); }
};

TEST_P(LongNameTest, CreatesAndReplaces) {
  const LongNameCase& c = GetParam();
  test_hooks::SetUnnamedFilesAllowed(c.unnamedFiles);
  std::string name;
  // One letter adds two bytes in UTF-8, so 127 letters and the tail "a" make 2 * 127 + 1 = 255
  // bytes, exactly the limit.
  for (int i = 0; i < c.letters; ++i) name += "Ж";
  name += c.tail;
  ASSERT_LE(name.size(), 255u);
  TempDir dir;
  const std::string f = dir.file(name);
  EXPECT_EQ(WriteFileReplacing(f, "first"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(f), "first");
  EXPECT_EQ(WriteFileReplacing(f, "second"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(f), "second");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{name});
}

// The names are 248, 250, 252, 254 and 255 bytes long. A temporary name made by lengthening the
// report's name would pass the limit somewhere in this range, at 255 bytes with any suffix. The
// shortest and the longest are repeated with unnamed files switched off.
INSTANTIATE_TEST_SUITE_P(
    NameLimit, LongNameTest,
    ::testing::Values(LongNameCase{124, "", true}, LongNameCase{125, "", true}, LongNameCase{126, "", true},
                      LongNameCase{127, "", true}, LongNameCase{127, "a", true},
                      LongNameCase{124, "", false}, LongNameCase{127, "a", false}),
    [](const ::testing::TestParamInfo<LongNameCase>& c) {
      // Test names must be unique and plain ASCII, so the byte count stands for the letters, and
      // the suffix separates cases of equal length.
      return std::to_string(c.param.letters * 2 + std::string(c.param.tail).size()) + "_bytes" +
             (c.param.unnamedFiles ? "" : "_named_temporary");
    });

TEST(ReportFileTest, PipeWithoutReaderDoesNotHang) {
  TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // Opening a pipe for writing normally blocks until a reader comes, so the save runs in a child
  // with a limit, and its result travels back as the exit code.
  const int rc = InChildWithin(10, [&] {
    return static_cast<int>(WriteFileReplacing(fifo, "report\r\n"));
  });
  ASSERT_NE(rc, -1) << "the save waited for a reader";
  EXPECT_EQ(rc, static_cast<int>(SaveResult::CannotCreate));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"pipe"});
}

TEST(ReportFileTest, PipeWithReaderGetsTheReport) {
  TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The reader must be open before the save starts. O_NONBLOCK lets this open return although
  // nobody is writing yet.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int rc = InChildWithin(10, [&] { return static_cast<int>(WriteFileReplacing(fifo, "report\r\n")); });
  char buf[64] = {};
  // The short report fits in the pipe's buffer, so the child can finish before anything is read,
  // and the bytes wait here because the reading end is still open.
  const ssize_t n = read(reader, buf, sizeof buf);
  close(reader);
  EXPECT_EQ(rc, static_cast<int>(SaveResult::Ok));
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "report\r\n");
}

// Reading takes a regular file, through a link too; a pipe nobody writes
// to, a device or a folder is refused at once.
struct ReadCase {
  const char* name;
  const char* path;  // in the test's folder, or absolute
  LoadResult result;
  // Not compared for "limit", where only the size is checked.
  const char* bytes;
};

class ReadRegularFileTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadRegularFileTest, ReadsOnlyRegularFilesAndNeverWaits) {
  TempDir dir;
  WriteRaw(dir.file("file"), "design\n");
  ASSERT_EQ(symlink("file", dir.file("link").c_str()), 0);
  // One byte over the limit and exactly at it, so the pair pins the limit as inclusive.
  WriteRaw(dir.file("huge"), std::string(kReadLimitBytes + 1, ' '));
  WriteRaw(dir.file("limit"), std::string(kReadLimitBytes, ' '));
  test::FifoWithoutWriter pipe(dir.file("pipe"));
  ASSERT_TRUE(pipe.made());
  const std::string path = GetParam().path[0] == '/' ? GetParam().path : dir.file(GetParam().path);
  const FileBytes read = ReadRegularFile(path);
  EXPECT_FALSE(pipe.Rescued()) << "the read waited for a writer";
  EXPECT_EQ(read.result, GetParam().result);
  // Wrapping one side in std::string compares the characters; two plain pointers would compare
  // addresses.
  if (GetParam().path == std::string("limit")) {
    EXPECT_EQ(read.bytes.size(), kReadLimitBytes);
  } else {
    EXPECT_EQ(read.bytes, GetParam().bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Read, ReadRegularFileTest,
                         ::testing::Values(ReadCase{"RegularFile", "file", LoadResult::Ok, "design\n"},
                                           ReadCase{"LinkToRegularFile", "link", LoadResult::Ok, "design\n"},
                                           ReadCase{"Missing", "missing", LoadResult::Missing, ""},
                                           ReadCase{"OverTheLimit", "huge", LoadResult::TooLarge, ""},
                                           ReadCase{"AtTheLimit", "limit", LoadResult::Ok, ""},
                                           ReadCase{"PipeWithoutWriter", "pipe", LoadResult::NotRegular, ""},
                                           ReadCase{"Folder", ".", LoadResult::NotRegular, ""},
                                           ReadCase{"Device", "/dev/null", LoadResult::NotRegular, ""},
                                           ReadCase{"EndlessDevice", "/dev/zero", LoadResult::NotRegular, ""}),
                         [](const ::testing::TestParamInfo<ReadCase>& c) { return std::string(c.param.name); });

// A save killed at the worst moment, with every byte written but the file
// not yet in place, leaves the folder as it was.
void StopHere(const char* step) {
  // Stopping instead of dying lets the parent see that this step was reached before it kills the
  // process. Other steps pass through.
  if (std::string(step) == "written") raise(SIGSTOP);
}

struct KillCase {
  const char* name;
  bool existing;
};

class ReportFileKillTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(ReportFileKillTest, KilledSaveLeavesNothingBehind) {
  TempDir dir;
  const std::string f = dir.file("report.txt");
  if (GetParam().existing) WriteRaw(f, "old report");
  const pid_t pid = fork();
  if (pid == 0) {
    // Set after the fork, so the hook exists only in the child.
    test_hooks::SetSaveHook(StopHere);
    WriteFileReplacing(f, std::string(100000, 'n'));
    // Reached only if the save was not stopped. Returning instead would let the child carry on
    // with the parent's remaining tests and remove the shared folder.
    _exit(0);
  }
  int status = 0;
  // WUNTRACED makes waitpid report a stopped child as well; without it the parent would wait
  // forever for a process that is not going to end.
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the save ended without reaching the step";
  // SIGKILL ends a stopped process without resuming it, so the save gets no chance to clean up.
  // The second wait collects the child before the folder is examined.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  if (GetParam().existing) {
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"report.txt"});
    EXPECT_EQ(ReadAll(f), "old report");
  } else {
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Kill, ReportFileKillTest,
                         ::testing::Values(KillCase{"new_file", false}, KillCase{"existing_file", true}),
                         [](const ::testing::TestParamInfo<KillCase>& c) { return c.param.name; });

}  // namespace
}  // namespace velmora
