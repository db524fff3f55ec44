// The user's parts file as the store keeps it: the merge of two copies' edits,
// a second running copy (a real second process) saving in between or holding
// the lock, and files that must not be replaced: damaged without a copy,
// unreadable, or of no known encoding.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include "numbers/messages.h"
#include "parts/store.h"
#include "part_with.h"
#include "temp_dir.h"

namespace velmora::parts {
namespace {

using test::ReadAll;
using test::WriteRaw;

Part Named(const char* name) {
  Part p;
  p.name = name;
  return p;
}

std::vector<Part> Parts(std::initializer_list<const char*> names) {
  std::vector<Part> out;
  for (const char* n : names) out.push_back(Named(n));
  return out;
}

// --- Merge -------------------------------------------------------------------

struct MergeCase {
  const char* name;
  std::vector<Part> base, mine, theirs, merged;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTest, KeepsBothCopiesChanges) {
  const MergeCase& c = GetParam();
  EXPECT_EQ(MergeParts(c.base, c.mine, c.theirs), c.merged);
}

Part Edited(const char* name) {
  Part p = Named(name);
  p.uNom = 5.1f;
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeTest,
    ::testing::Values(
        MergeCase{"NobodyElse", Parts({"A", "B"}), Parts({"B", "C", "A"}), Parts({"A", "B"}), Parts({"B", "C", "A"})},
        MergeCase{"BothAdded", Parts({"A"}), Parts({"A", "M"}), Parts({"A", "T"}), Parts({"A", "T", "M"})},
        MergeCase{"SameAddedTwice", Parts({"A"}), Parts({"A", "X"}), Parts({"A", "X"}), Parts({"A", "X"})},
        MergeCase{"IDeletedTheyAdded", Parts({"A", "B"}), Parts({"B"}), Parts({"A", "B", "T"}), Parts({"B", "T"})},
        MergeCase{"TheyDeletedIAdded", Parts({"A", "B"}), Parts({"A", "B", "M"}), Parts({"B"}), Parts({"B", "M"})},
        MergeCase{"IEditedTheyAdded", Parts({"A"}), {Edited("A")}, Parts({"A", "T"}), {Named("T"), Edited("A")}}),
    [](const auto& c) { return std::string(c.param.name); });

// --- The file ------------------------------------------------------------------

const std::string kFile = "part,uz_nom_V\nA,5.1\nB,6.2\n";

// kFile in a folder of its own, loaded by a store that waits `lockWaitMs`
// for the lock.
struct LoadedFile {
  explicit LoadedFile(int lockWaitMs) : store((WriteRaw(path, kFile), path), lockWaitMs), loaded(store.Load()) {}
  test::TempDir dir;
  const std::string path = dir.file("parts.csv");
  PartsStore store;
  StoreOutcome loaded;
};

// Runs `body` in a child process: another running copy of the program.
int InSecondProcess(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PartsStore, SecondCopySavingInBetweenIsMergedAndSaid) {
  test::TempDir dir;
  const std::string f = dir.file("parts.csv");
  WriteRaw(f, kFile);
  PartsStore mine(f);
  std::vector<Part> parts = mine.Load().parts;
  ASSERT_EQ(parts.size(), 2u);
  ASSERT_EQ(InSecondProcess([&] {
              PartsStore theirs(f);
              std::vector<Part> p = theirs.Load().parts;
              p.push_back(Named("T"));
              return theirs.Save(p).saved ? 0 : 1;
            }),
            0);
  parts.erase(parts.begin());
  parts.push_back(Named("M"));
  const StoreOutcome r = mine.Save(parts);
  EXPECT_TRUE(r.saved);
  EXPECT_EQ(r.parts.size(), 3u);
  EXPECT_NE(r.message.find("изменила другая копия программы"), std::string::npos) << r.message;
  const ParseResult stored = ParseParts(ReadAll(f));
  EXPECT_EQ(stored.parts, r.parts);
  EXPECT_EQ(stored.parts[1].name, "T");
  EXPECT_EQ(stored.parts[2].name, "M");
  // Nobody else saved since: nothing to say.
  EXPECT_EQ(mine.Save(r.parts).message, "");
}

TEST(PartsStore, LockHeldByAnotherCopyRefusesAndKeepsTheFile) {
  LoadedFile file(200);
  const std::string& f = file.path;
  PartsStore& store = file.store;
  ASSERT_EQ(file.loaded.parts.size(), 2u);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open((f + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    const bool locked = fd >= 0 && flock(fd, LOCK_EX) == 0;
    (void)!write(ready[1], locked ? "y" : "n", 1);
    sleep(3);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  const StoreOutcome r = store.Save(Parts({"X"}));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find("другая копия программы"), std::string::npos) << r.message;
  EXPECT_EQ(ReadAll(f), kFile);
  // The lock is gone with the process: the save goes through.
  EXPECT_TRUE(store.Save(Parts({"X"})).saved);
}

// A lock file that cannot be opened and locked: without the lock two copies
// could lose a part, so nothing is written and the message says why.
struct BrokenLock {
  const char* name;
  void (*make)(const std::string& lockPath);
  const char* reason;
};

const BrokenLock kBrokenLocks[] = {
    {"Folder", [](const std::string& l) { mkdir(l.c_str(), 0755); }, "не обычный файл"},
    {"NamedPipe", [](const std::string& l) { mkfifo(l.c_str(), 0644); }, "не обычный файл"},
    {"DanglingLink", [](const std::string& l) { (void)!symlink("/nonexistent/parts.lock", l.c_str()); },
     "символическая ссылка"},
};

class PartsStoreLock : public ::testing::TestWithParam<BrokenLock> {};

TEST_P(PartsStoreLock, UnavailableLockWritesNothing) {
  LoadedFile file(200);
  const std::string& f = file.path;
  ASSERT_EQ(file.loaded.parts.size(), 2u);
  GetParam().make(f + ".lock");
  const StoreOutcome r = file.store.Save(Parts({"X"}));
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find(f + ".lock"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find(GetParam().reason), std::string::npos) << r.message;
  EXPECT_EQ(ReadAll(f), kFile);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PartsStoreLock, ::testing::ValuesIn(kBrokenLocks),
                         [](const auto& c) { return std::string(c.param.name); });

// Temporaries that killed saves left beside the file go at the next save:
// only names of the program's own making whose writer is gone or that are
// old; a fresh one of a running writer and anything else stay.
TEST(PartsStore, StaleTemporariesGoAtTheNextSave) {
  test::TempDir dir;
  const std::string f = dir.file("parts.csv");
  WriteRaw(f, kFile);
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string mine = std::to_string(getpid());
  const std::string deadWriter = ".velmora-" + std::to_string(gone) + "-abcdefghij.tmp";
  const std::string liveWriter = ".velmora-" + mine + "-abcdefghij.tmp";
  const std::string oldUnnamed = ".velmora-0123456789.tmp";
  const std::string freshUnnamed = ".velmora-abcdef0123.tmp";
  const std::string notOurs = ".velmora-notes.tmp";
  for (const std::string& n : {deadWriter, liveWriter, oldUnnamed, freshUnnamed, notOurs}) WriteRaw(dir.file(n), "x");
  const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.file(oldUnnamed).c_str(), hourAgo, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, dir.file(notOurs).c_str(), hourAgo, 0), 0);
  PartsStore store(f);
  ASSERT_EQ(store.Load().parts.size(), 2u);
  ASSERT_TRUE(store.Save(Parts({"X"})).saved);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{liveWriter, freshUnnamed, notOurs, "parts.csv", "parts.csv.lock"}));
}

// Files that are never replaced: one that cannot be read at all, and a
// damaged one while its copy cannot be written.
TEST(PartsStore, WhatCouldNotBeReadIsNeverReplaced) {
  test::TempDir dir;
  const std::string f = dir.file("parts.csv");
  const std::string undecodable = "part\nA\x98\n";
  WriteRaw(f, undecodable);
  PartsStore store(f);
  const StoreOutcome loaded = store.Load();
  EXPECT_TRUE(loaded.parts.empty());
  EXPECT_NE(loaded.message.find("не будет перезаписан"), std::string::npos) << loaded.message;
  const StoreOutcome saved = store.Save(Parts({"X"}));
  EXPECT_FALSE(saved.saved);
  EXPECT_NE(saved.message.find(MessageText(msg::PARTS_KEPT)), std::string::npos) << saved.message;
  EXPECT_EQ(ReadAll(f), undecodable);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"parts.csv", "parts.csv.lock"}));
}

TEST(PartsStore, DamagedFileIsCopiedOnceBeforeItIsReplaced) {
  test::TempDir dir;
  const std::string f = dir.file("parts.csv");
  const std::string damaged = kFile + "C,x\n";
  WriteRaw(f, damaged);
  PartsStore store(f);
  const StoreOutcome loaded = store.Load();
  ASSERT_EQ(loaded.parts.size(), 2u);
  EXPECT_NE(loaded.message.find("не прочитано строк: 1"), std::string::npos) << loaded.message;
  EXPECT_NE(loaded.message.find("Копия файла: " + f + "."), std::string::npos) << loaded.message;
  const std::vector<std::string> names = dir.entries();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(ReadAll(dir.file(names[0])), damaged);
  EXPECT_TRUE(store.Save(loaded.parts).saved);
  EXPECT_EQ(dir.entries().size(), 3u);  // the copy, the file, its lock
}

// An import adds only what the library lacks: a row shipped, already the
// user's, or met earlier in the same file counts as known.
TEST(PartsImport, AddsOnlyRowsNewToTheLibrary) {
  const Part shipped = test::PartWith(PartKind::Zener, "КС147А", "", {});
  const Part own = test::PartWith(PartKind::Zener, "Мой", "", {});
  const Part fresh = test::PartWith(PartKind::Tube, "СГ1П", "", {});
  const ImportedRows rows = NewRows({shipped, fresh, own, fresh}, {shipped}, {own});
  ASSERT_EQ(rows.added.size(), 1u);
  EXPECT_EQ(rows.added[0].name, "СГ1П");
  EXPECT_EQ(rows.known, 3);
}

TEST(PartsImport, SummarySaysWhatWasAddedKnownAndSkipped) {
  ParseResult read;
  read.headerOk = true;
  EXPECT_EQ(ImportSummary(read, 2, 0), "Добавлено компонентов: 2.");
  read.errors.resize(17, RowError{3, "кавычка поля не закрыта."});
  const std::string text = ImportSummary(read, 1, 4);
  EXPECT_EQ(text.substr(0, text.find('\n')), "Добавлено компонентов: 1. Уже были в библиотеке: 4.");
  EXPECT_NE(text.find("\nПропущено строк с ошибками: 17.\n"), std::string::npos);
  EXPECT_NE(text.find("\n… и ещё 2."), std::string::npos);  // fifteen are listed
  read.headerOk = false;
  EXPECT_EQ(ImportSummary(read, 0, 0).rfind("Файл не прочитан.\n", 0), 0u);
}

}  // namespace
}  // namespace velmora::parts
