// The user's parts file (see store.h).
#include "parts/store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>

#include "numbers/messages.h"
#include "report/report_file.h"

namespace velmora::parts {
namespace {

// Keeps a parts file on disk in step with the list in memory. A load parses the file and records
// its state, a hash of its bytes, its row keys and its format. A save takes a lock, reads the file
// again and compares it with those records to decide whether other rows must be merged in, then
// writes the result and renews the records. A file with unreadable rows is copied aside before it
// may be replaced. The free functions at the end sort imported rows into new and known and word
// the outcome for the user.
constexpr size_t kMaxListedErrors = 15;

// Equal hashes are taken to mean equal content. std::hash is only stable within one run, so the
// value must not be stored on disk.
size_t Hash(std::string_view bytes) { return std::hash<std::string_view>{}(bytes) ^ bytes.size(); }

// An exclusive advisory lock on "<file>.lock", released when the object goes
// (or the process ends, however it ends). The lock file must be a regular
// file of its own name that can be opened for writing and locked: without
// the lock another copy could save at the same time, and one of the two
// would lose its part, so then nothing is written and `Unavailable()` says why.
class FileLock {
 public:
  FileLock(const std::string& path, int waitMs) {
    // The lock sits on a file of its own because a save renames a new file over the parts file,
    // and a lock on the old one would go with it. O_NOFOLLOW turns a symbolic link into ELOOP, and
    // O_CLOEXEC keeps a started program from inheriting the descriptor and so holding the lock.
    fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd_ < 0) {
      unavailable_ = errno;
      return;
    }
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      // open succeeded, so errno has nothing to offer; EINVAL is picked because LockFault words it
      // as "not a regular file".
      unavailable_ = EINVAL;
      return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // flock has no timeout, hence the polling. The deadline is checked after a failed attempt, so
    // a wait of 0 ms still tries once.
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        unavailable_ = errno;
        return;
      }
      if (std::chrono::steady_clock::now() >= until) {
        busy_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~FileLock() {
    // Closing the descriptor drops the lock. The lock file itself stays on disk for the next save.
    if (fd_ >= 0) close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Busy() const { return busy_; }
  // The error that kept the lock from being taken, 0 when it is held or busy.
  int Unavailable() const { return unavailable_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
  int unavailable_ = 0;
};

// Why the lock file could not serve, in the user's words.
std::string LockFault(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return "нет права записи в него";
    case ELOOP: return "это символическая ссылка";
    case EISDIR:
    case EINVAL: return "это не обычный файл (папка, именованный канал или устройство)";
    case ENOENT:
    case ENOTDIR: return "его папки нет";
    case ENOLCK:
    case EOPNOTSUPP: return "файловая система не поддерживает блокировку";
    default: {
      // A glibc call that returns null for an unknown number; the number itself is then shown.
      const char* name = strerrorname_np(err);
      return "ошибка " + (name ? std::string(name) : std::to_string(err));
    }
  }
}

std::string BackupName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return path + "." + stamp + ".bak";
}

// True for empty text as well.
bool BlankText(std::string_view bytes) { return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::string FormatDescription(const FileFormat& format) {
  std::string encoding = "UTF-8";
  if (format.encoding == TextEncoding::Utf8WithBom) encoding = "UTF-8 с меткой порядка байтов (BOM)";
  if (format.encoding == TextEncoding::Windows1251) encoding = "Windows-1251";
  return FillMessage(msg::PARTS_IMPORT_FORMAT,
                     {{"encoding", encoding}, {"separator", format.separator == ';' ? "точка с запятой" : "запятая"}});
}

// Touches no file. A Save with no Load before it sees an existing file as changed, since Read
// differs from the initial Missing, and merges its rows.
PartsStore::PartsStore(std::string path, int lockWaitMs) : path_(std::move(path)), lockWaitMs_(lockWaitMs) {}

std::string PartsStore::Quoted(MessageId id) const { return FillMessage(id, {{"file", path_}}); }

std::string PartsStore::UnreadableText(const Snapshot& s) const {
  return Quoted(s.tooLarge ? msg::PARTS_TOO_LARGE : msg::PARTS_UNREADABLE);
}

PartsStore::Snapshot PartsStore::ReadFile() const {
  Snapshot s;
  // A pipe put in the file's place is unreadable, never a wait.
  FileBytes read = ReadRegularFile(path_);
  s.state = read.result == LoadResult::Ok        ? FileState::Read
            : read.result == LoadResult::Missing ? FileState::Missing
                                                 : FileState::Unreadable;
  s.tooLarge = read.result == LoadResult::TooLarge;
  s.bytes = std::move(read.bytes);
  // A blank file counts as missing, so a save replaces it without parsing it or making a copy.
  if (s.state == FileState::Read && BlankText(s.bytes)) s.state = FileState::Missing;
  // From here only the state tells a missing file from an unreadable one: both hash as empty
  // bytes.
  if (s.state != FileState::Read) s.bytes.clear();
  return s;
}

// `message` can be filled on success too, when rows were skipped but a copy exists; callers must
// pass it on either way.
bool PartsStore::MayReplace(const std::string& bytes, const ParseResult& parsed, std::string& message) {
  if (!parsed.headerOk) {
    message = FillMessage(msg::PARTS_NOT_READ, {{"file", path_}, {"reason", RowErrorText(parsed.errors.front())}});
    return false;
  }
  if (parsed.errors.empty()) return true;
  message = FillMessage(msg::PARTS_READ_PARTLY, {{"file", path_}, {"n", std::to_string(parsed.errors.size())}}) +
            ListedRowErrors(parsed.errors);
  const size_t hash = Hash(bytes);
  if (haveBackup_ && backedUpHash_ == hash) return true;
  // The rows that could not be read would be gone after a save: the file as
  // it is goes beside it first, or it is not replaced at all.
  const std::string backup = BackupName(path_);
  if (WriteFileReplacing(backup, bytes) != SaveResult::Ok) {
    message += "\n" + MessageText(msg::PARTS_BACKUP_FAILED);
    return false;
  }
  // Recorded only after the copy is written, so a failed copy is tried again at the next save.
  haveBackup_ = true;
  backedUpHash_ = hash;
  message += "\n" + FillMessage(msg::PARTS_BACKUP, {{"file", backup}});
  return true;
}

StoreOutcome PartsStore::Load(std::vector<Part> leading) {
  StoreOutcome out;
  Snapshot s = ReadFile();
  lastState_ = s.state;
  lastHash_ = Hash(s.bytes);
  baseKeys_.clear();
  format_ = {};
  mayReplace_ = true;
  // Counted before the move below empties `leading`.
  const size_t lead = leading.size();
  out.parts = std::move(leading);
  if (s.state == FileState::Unreadable) {
    mayReplace_ = false;
    out.message = UnreadableText(s);
  } else if (s.state == FileState::Read) {
    ParseResult r = ParseParts(s.bytes, std::move(out.parts));
    format_ = r.format;
    out.parts = std::move(r.parts);
    // Only the user's rows form the base: with 3 leading rows and 10 in all, the keys cover the
    // last 7. This relies on ParseParts keeping the leading rows in front.
    baseKeys_ = RowKeys(std::span<const Part>(out.parts).subspan(lead));
    mayReplace_ = MayReplace(s.bytes, r, out.message);
  }
  return out;
}

StoreOutcome PartsStore::Save(const std::vector<Part>& mine) {
  StoreOutcome out;
  // The default is true; each early return below must report a failure.
  out.saved = false;
  std::error_code ec;
  // The error is not checked here: without the folder the lock file cannot be opened, and that is
  // reported below.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // Held until the function returns, so the second read, the merge and the write form one step for
  // other copies.
  const FileLock lock(path_, lockWaitMs_);
  if (lock.Busy()) {
    out.message = Quoted(msg::PARTS_LOCKED);
    return out;
  }
  if (lock.Unavailable() != 0) {
    out.message = FillMessage(msg::PARTS_NO_LOCK, {{"file", path_ + ".lock"}, {"reason", LockFault(lock.Unavailable())}}) +
                  "\n" + MessageText(msg::PARTS_KEPT);
    return out;
  }
  // What a save killed before it could rename its file left beside it.
  RemoveStaleTemporaries(std::filesystem::path(path_).parent_path().string());
  // The file as it is now: another copy may have saved since it was read.
  Snapshot s = ReadFile();
  const size_t hash = Hash(s.bytes);
  const bool changed = s.state != lastState_ || hash != lastHash_;
  std::vector<Part> theirs;
  FileFormat format = format_;
  std::string why;
  if (s.state == FileState::Unreadable) {
    out.message = UnreadableText(s) + "\n" + MessageText(msg::PARTS_KEPT);
    return out;
  }
  // An unchanged file is parsed again only if it was refused before, which gives a failed backup
  // another chance.
  if (s.state == FileState::Read && (changed || !mayReplace_)) {
    ParseResult r = ParseParts(s.bytes);
    if (!MayReplace(s.bytes, r, why)) {
      out.message = why + "\n" + MessageText(msg::PARTS_KEPT);
      return out;
    }
    format = r.format;
    theirs = std::move(r.parts);
  }
  std::vector<Part> merged = changed || !mayReplace_ ? MergeParts(baseKeys_, mine, theirs) : mine;
  const std::string bytes = WritePartsCsv(merged, format);
  // Returning here leaves the records as they were, so the next save still compares with the same
  // base.
  if (WriteFileReplacing(path_, bytes) != SaveResult::Ok) {
    out.message = Quoted(msg::PARTS_NOT_SAVED);
    return out;
  }
  // Must come before baseKeys_ is overwritten. A file whose bytes changed but whose row keys did
  // not brings no merge message.
  const bool othersKept = changed && RowKeys(theirs) != baseKeys_;
  baseKeys_ = RowKeys(merged);
  format_ = format;
  lastState_ = FileState::Read;
  // Hashes what was just written, so the next save finds the file unchanged unless another copy
  // wrote to it.
  lastHash_ = Hash(bytes);
  mayReplace_ = true;
  out.saved = true;
  out.parts = std::move(merged);
  if (othersKept) out.message = Quoted(msg::PARTS_MERGED);
  if (!why.empty()) out.message = why + (out.message.empty() ? "" : "\n" + out.message);
  return out;
}

// Each line starts with a line feed, so the text can be appended straight to a sentence; no errors
// give an empty string.
std::string ListedRowErrors(const std::vector<RowError>& errors) {
  std::string text;
  for (size_t i = 0; i < errors.size() && i < kMaxListedErrors; ++i) text += "\n" + RowErrorText(errors[i]);
  // With 18 errors, 15 are listed and the last line says 3 more; with exactly 15 there is no such
  // line.
  if (errors.size() > kMaxListedErrors)
    text += "\n" + FillMessage(msg::PARTS_MORE_ERRORS, {{"n", std::to_string(errors.size() - kMaxListedErrors)}});
  return text;
}

ImportedRows NewRows(const std::vector<Part>& imported, const std::vector<Part>& shipped,
                     const std::vector<Part>& user) {
  ImportedRows rows;
  auto among = [](const std::vector<Part>& list, const Part& p) {
    return std::find(list.begin(), list.end(), p) != list.end();
  };
  for (const Part& p : imported) {
    // Searching rows.added catches repeats within the import: for A, A, B with B shipped, A is
    // added once and `known` is 2.
    if (among(shipped, p) || among(user, p) || among(rows.added, p))
      ++rows.known;
    else
      rows.added.push_back(p);
  }
  return rows;
}

std::string ImportSummary(const ParseResult& read, size_t added, int known) {
  std::string text = read.headerOk ? FillMessage(msg::PARTS_IMPORT_ADDED, {{"n", std::to_string(added)}})
                                   : std::string(MessageText(msg::PARTS_IMPORT_UNREAD));
  if (known > 0) text += " " + FillMessage(msg::PARTS_IMPORT_KNOWN, {{"n", std::to_string(known)}});
  if (read.errors.empty()) return text;
  // With an unreadable header no rows were skipped one by one, so the count is left out and just
  // the reasons follow.
  if (read.headerOk)
    text += "\n" + FillMessage(msg::PARTS_IMPORT_SKIPPED, {{"n", std::to_string(read.errors.size())}});
  return text + ListedRowErrors(read.errors);
}

}  // namespace velmora::parts
