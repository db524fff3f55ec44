// The report file on real file systems: replacing without loss, write
// protection, folders without write access, full media, names at the file
// system's limit, pipes, links, and saves killed half-way.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "report/report_file.h"

namespace velmora {
namespace {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/velmora-report-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(path_.c_str())) {
      while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
      closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteRaw(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ReportFileTest, CreatesAndReplaces) {
  TempDir dir;
  const std::string f = dir.file("report.txt");
  EXPECT_EQ(WriteFileReplacing(f, "first\r\n"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(f), "first\r\n");
  chmod(f.c_str(), 0640);
  EXPECT_EQ(WriteFileReplacing(f, "second\r\n"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(f), "second\r\n");
  struct stat st {};
  stat(f.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"report.txt"});
}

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

// Runs `body` in a child process as an unprivileged user when the tests run
// as root, so that folder permissions are really enforced.
int AsUnprivileged(const std::string& dir, const std::function<int()>& body) {
  if (geteuid() != 0) return body();
  const passwd* nobody = getpwnam("nobody");
  if (!nobody) return -1;
  if (chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder that takes no new files: a new report cannot be created there,
// but a writable file in it is overwritten in place.
TEST(ReportFileTest, FolderWithoutWriteAccess) {
  TempDir dir;
  const std::string f = dir.file("existing.txt");
  WriteRaw(f, "keep me");
  chmod(f.c_str(), 0666);
  chmod(dir.path().c_str(), 0555);
  const int rc = AsUnprivileged(dir.path(), [&] {
    if (WriteFileReplacing(dir.file("new.txt"), "x") != SaveResult::CannotCreate) return 1;
    if (WriteFileReplacing(f, "new content") != SaveResult::Ok) return 2;
    return 0;
  });
  chmod(dir.path().c_str(), 0755);
  ASSERT_NE(rc, -1) << "could not switch to an unprivileged user";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadAll(f), "new content");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"existing.txt"});
}

// Written in place, a failure half-way cannot keep the old content: it is a
// plain failure, not the message about a full medium that promises the old
// file is safe.
TEST(ReportFileTest, FailureWhileWritingInPlaceIsAFailure) {
  TempDir dir;
  if (mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  const std::string f = dir.file("report.txt");
  WriteRaw(f, "old report");
  chmod(f.c_str(), 0666);
  {
    std::ofstream filler(dir.file("filler"), std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 64 && filler; ++i) filler << block;
  }
  chmod(dir.path().c_str(), 0555);
  const int rc = AsUnprivileged(dir.path(), [&] {
    return WriteFileReplacing(f, std::string(32 * 1024, 'n')) == SaveResult::Failed ? 0 : 1;
  });
  const std::vector<std::string> entries = dir.entries();
  umount(dir.path().c_str());
  ASSERT_NE(rc, -1) << "could not switch to an unprivileged user";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(entries, (std::vector<std::string>{"filler", "report.txt"}));
}

TEST(ReportFileTest, FullMediumDevice) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not writable here";
  EXPECT_EQ(WriteFileReplacing("/dev/full", std::string(4096, 'x')), SaveResult::CannotWrite);
}

// A tiny tmpfs filled to the brim: the new report does not fit, and the
// existing file beside it is untouched.
TEST(ReportFileTest, FullFileSystemKeepsTheOldFile) {
  TempDir dir;
  if (mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  const std::string f = dir.file("report.txt");
  WriteRaw(f, "old report");
  // Fill what is left.
  {
    std::ofstream filler(dir.file("filler"), std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 64 && filler; ++i) filler << block;
  }
  const SaveResult r = WriteFileReplacing(f, std::string(32 * 1024, 'n'));
  const std::string after = ReadAll(f);
  std::vector<std::string> entries = dir.entries();
  umount(dir.path().c_str());
  EXPECT_EQ(r, SaveResult::CannotWrite);
  EXPECT_EQ(after, "old report");
  EXPECT_EQ(entries, (std::vector<std::string>{"filler", "report.txt"}));
}

TEST(ReportFileTest, FollowsALinkAndKeepsIt) {
  TempDir dir;
  const std::string target = dir.file("target.txt"), link = dir.file("link.txt");
  WriteRaw(target, "old");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(WriteFileReplacing(link, "new"), SaveResult::Ok);
  EXPECT_EQ(ReadAll(target), "new");
  struct stat st {};
  lstat(link.c_str(), &st);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}


bool IsLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A link whose file does not exist yet: the file is created where the link
// points, and the link stays a link.
TEST(ReportFileTest, DanglingLinkIntoAnExistingFolderCreatesItsFile) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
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
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"link.txt"});
}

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
  void TearDown() override { test_hooks::SetUnnamedFilesAllowed(true); }
};

TEST_P(LongNameTest, CreatesAndReplaces) {
  const LongNameCase& c = GetParam();
  test_hooks::SetUnnamedFilesAllowed(c.unnamedFiles);
  std::string name;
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

INSTANTIATE_TEST_SUITE_P(
    NameLimit, LongNameTest,
    ::testing::Values(LongNameCase{124, "", true}, LongNameCase{125, "", true}, LongNameCase{126, "", true},
                      LongNameCase{127, "", true}, LongNameCase{127, "a", true},
                      LongNameCase{124, "", false}, LongNameCase{127, "a", false}),
    [](const ::testing::TestParamInfo<LongNameCase>& info) {
      return std::to_string(info.param.letters * 2 + std::string(info.param.tail).size()) + "_bytes" +
             (info.param.unnamedFiles ? "" : "_named_temporary");
    });

// Runs `body` in a child process and gives its exit code, or -1 when it has
// not ended within `seconds` (the child is then killed): a hanging save
// fails the test instead of hanging it.
int InChildWithin(int seconds, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

TEST(ReportFileTest, PipeWithoutReaderDoesNotHang) {
  TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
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
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int rc = InChildWithin(10, [&] { return static_cast<int>(WriteFileReplacing(fifo, "report\r\n")); });
  char buf[64] = {};
  const ssize_t n = read(reader, buf, sizeof buf);
  close(reader);
  EXPECT_EQ(rc, static_cast<int>(SaveResult::Ok));
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "report\r\n");
}

// A save killed at the worst moment, with every byte written but the file
// not yet in place, leaves the folder as it was.
void StopHere(const char* step) {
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
    test_hooks::SetSaveHook(StopHere);
    WriteFileReplacing(f, std::string(100000, 'n'));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the save ended without reaching the step";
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
                         [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
