// The report: its lines for every kind, the Windows-1251 bytes, and the safe
// replacement of files on real file systems (write-protected file, folder
// without write access, full medium, no temporary file left behind).
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "report/report.h"
#include "report/report_file.h"

namespace velmora {
namespace {

std::vector<ReportItem> Items(size_t n, const std::string& prefix) {
  std::vector<ReportItem> items;
  for (size_t i = 0; i < n; ++i) items.push_back({prefix + std::to_string(i + 1), std::to_string(i)});
  return items;
}

struct KindCase {
  CalculationKind kind;
  size_t inputs, results, lines;
  const char* circuit;
};

class ReportLayoutTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ReportLayoutTest, LinesOfTheKind) {
  const KindCase& c = GetParam();
  ASSERT_EQ(ReportInputControls(c.kind).size(), c.inputs);
  ASSERT_EQ(ReportResultControls(c.kind).size(), c.results);
  const auto lines = BuildReportText(c.kind, Items(c.inputs, "in"), Items(c.results, "out"));
  ASSERT_EQ(lines.size(), c.lines);
  const std::string stars(67, '*'), dashes(67, '-');
  EXPECT_EQ(lines[0], stars);
  EXPECT_EQ(lines[1], "*                         Velmora 4.0.0.0                         *");
  EXPECT_EQ(lines[2], stars);
  EXPECT_EQ(lines[3], dashes);
  EXPECT_EQ(lines[lines.size() - 2], dashes);
  EXPECT_EQ(lines.back(), "");
  if (c.kind == CalculationKind::None) {
    EXPECT_EQ(lines[4], "Расчёт не был произведён");
    return;
  }
  const size_t n = c.inputs, m = c.results;
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "*************************Исходные данные**************************");
  EXPECT_EQ(lines[6], c.circuit);
  EXPECT_EQ(lines[7], "in1 : 0");
  EXPECT_EQ(lines[6 + n], "in" + std::to_string(n) + " : " + std::to_string(n - 1));
  EXPECT_EQ(lines[7 + n], dashes);
  EXPECT_EQ(lines[8 + n], "");
  EXPECT_EQ(lines[9 + n], "************************Результаты расчёта************************");
  EXPECT_EQ(lines[10 + n], "out1 : 0");
  EXPECT_EQ(lines[9 + n + m], "out" + std::to_string(m) + " : " + std::to_string(m - 1));
  // Empty lines: one before each header and the last one, none elsewhere.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string()), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportLayoutTest,
    ::testing::Values(KindCase{CalculationKind::None, 0, 0, 7, ""},
                      KindCase{CalculationKind::OneCascadeUout, 13, 10, 35, "Однокаскадный стабилизатор на полупроводниковом стабилитроне"},
                      KindCase{CalculationKind::OneCascadeUin, 13, 10, 35, "Однокаскадный стабилизатор на полупроводниковом стабилитроне"},
                      KindCase{CalculationKind::TwoCascadeUout, 21, 13, 46, "Двухкаскадный стабилизатор на полупроводниковых стабилитронах"},
                      KindCase{CalculationKind::TwoCascadeUin, 21, 13, 46, "Двухкаскадный стабилизатор на полупроводниковых стабилитронах"},
                      KindCase{CalculationKind::TubeUout, 9, 9, 30, "Стабилизатор на лампе газоразрядного стабилитрона"},
                      KindCase{CalculationKind::TubeUin, 9, 9, 30, "Стабилизатор на лампе газоразрядного стабилитрона"}));

TEST(ReportTest, HeadersAreSixtySixCharactersAndRulesSixtySeven) {
  const auto lines = BuildReportText(CalculationKind::OneCascadeUout, Items(13, "a"), Items(10, "b"));
  auto chars = [](const std::string& s) {  // UTF-8 characters
    return std::count_if(s.begin(), s.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
  };
  EXPECT_EQ(chars(lines[1]), 67);
  EXPECT_EQ(chars(lines[5]), 66);
  EXPECT_EQ(chars(lines[22]), 66);
}

TEST(ReportTest, ItemValuesAndLabelsAreWrittenUnchanged) {
  const auto lines = BuildReportText(
      CalculationKind::TubeUout, {{"Минимальный температурный коэффициент, %/°C", "10,50"}, {"x %s %d", " 7 "}}, {{"P, Вт", "менее 1 мВт"}});
  EXPECT_EQ(lines[7], "Минимальный температурный коэффициент, %/°C : 10,50");
  EXPECT_EQ(lines[8], "x %s %d :  7 ");
  EXPECT_EQ(lines[12], "P, Вт : менее 1 мВт");
}

TEST(ReportTest, Windows1251Bytes) {
  EXPECT_EQ(ToWindows1251("Аа Яя Ёё"), "\xC0\xE0 \xDF\xFF \xA8\xB8");
  EXPECT_EQ(ToWindows1251("°C №"), "\xB0""C \xB9");
  // No code in Windows-1251: one '?' per character.
  EXPECT_EQ(ToWindows1251("a中b😀c"), "a?b?c");
  const std::string bytes = EncodeReport({"Расчёт", ""});
  EXPECT_EQ(bytes, "\xD0\xE0\xF1\xF7\xB8\xF2\r\n\r\n");
}

// --- Files -------------------------------------------------------------------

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

TEST(ReportFileTest, FolderWithoutWriteAccess) {
  TempDir dir;
  const std::string f = dir.file("existing.txt");
  WriteRaw(f, "keep me");
  chmod(f.c_str(), 0666);
  chmod(dir.path().c_str(), 0555);
  const int rc = AsUnprivileged(dir.path(), [&] {
    const bool created = WriteFileReplacing(dir.file("new.txt"), "x") == SaveResult::CannotCreate;
    const bool replaced = WriteFileReplacing(f, "x") == SaveResult::CannotCreate;
    return created && replaced ? 0 : 1;
  });
  chmod(dir.path().c_str(), 0755);
  ASSERT_NE(rc, -1) << "could not switch to an unprivileged user";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadAll(f), "keep me");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"existing.txt"});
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

}  // namespace
}  // namespace velmora
