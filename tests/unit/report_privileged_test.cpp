// Report files on file systems that enforce what a user may do: a folder
// without write access seen by an unprivileged user, and a full file system.
// These need root (to switch to `nobody` and to mount a small tmpfs); ctest
// runs them under the label "privileged", and each skips where it cannot
// set up its file system.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "report/report_file.h"
#include "temp_dir.h"

namespace velmora {
namespace {

using test::ReadAll;
using test::WriteRaw;

// A fresh folder per test; whatever a test leaves (a mount, a read-only
// folder, a folder owned by `nobody`) is undone in TearDown, which runs even
// when an assertion has failed.
class PrivilegedReportFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
  }

  bool MountSmallTmpfs() {
    mounted_ = mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=64k") == 0;
    return mounted_;
  }

  // Runs `body` in a child process as `nobody` when the tests run as root,
  // so that folder permissions are really enforced; the child's exit code,
  // or -1 when the switch was not possible.
  int AsUnprivileged(const std::function<int()>& body) {
    if (geteuid() != 0) return body();
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return -1;
    if (chown(dir_.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(100);
      _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? WEXITSTATUS(status) : -1;
  }

  test::TempDir dir_;
  bool mounted_ = false;
};

// A folder that takes no new files: a new report cannot be created there,
// but a writable file in it is overwritten in place.
TEST_F(PrivilegedReportFileTest, FolderWithoutWriteAccess) {
  const std::string f = dir_.file("existing.txt");
  WriteRaw(f, "keep me");
  chmod(f.c_str(), 0666);
  chmod(dir_.path().c_str(), 0555);
  const int rc = AsUnprivileged([&] {
    if (WriteFileReplacing(dir_.file("new.txt"), "x") != SaveResult::CannotCreate) return 1;
    if (WriteFileReplacing(f, "new content") != SaveResult::Ok) return 2;
    return 0;
  });
  ASSERT_NE(rc, -1) << "could not switch to an unprivileged user";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadAll(f), "new content");
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{"existing.txt"});
}

// Fills the small file system beside `report.txt` to the brim.
void Fill(const test::TempDir& dir) {
  std::ofstream filler(dir.file("filler"), std::ios::binary);
  const std::string block(4096, 'f');
  for (int i = 0; i < 64 && filler; ++i) filler << block;
}

// Written in place, a failure half-way cannot keep the old content: it is a
// plain failure, not the message about a full medium that promises the old
// file is safe.
TEST_F(PrivilegedReportFileTest, FailureWhileWritingInPlaceIsAFailure) {
  if (!MountSmallTmpfs()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  const std::string f = dir_.file("report.txt");
  WriteRaw(f, "old report");
  chmod(f.c_str(), 0666);
  Fill(dir_);
  chmod(dir_.path().c_str(), 0555);
  const int rc = AsUnprivileged(
      [&] { return WriteFileReplacing(f, std::string(32 * 1024, 'n')) == SaveResult::Failed ? 0 : 1; });
  ASSERT_NE(rc, -1) << "could not switch to an unprivileged user";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"filler", "report.txt"}));
}

// A tiny tmpfs filled to the brim: the new report does not fit, and the
// existing file beside it is untouched.
TEST_F(PrivilegedReportFileTest, FullFileSystemKeepsTheOldFile) {
  if (!MountSmallTmpfs()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  const std::string f = dir_.file("report.txt");
  WriteRaw(f, "old report");
  Fill(dir_);
  EXPECT_EQ(WriteFileReplacing(f, std::string(32 * 1024, 'n')), SaveResult::CannotWrite);
  EXPECT_EQ(ReadAll(f), "old report");
  EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"filler", "report.txt"}));
}

}  // namespace
}  // namespace velmora
