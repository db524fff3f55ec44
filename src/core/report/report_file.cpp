// Safe replacement of a file (see report_file.h). POSIX and Linux calls only.
#include "report/report_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <utility>

#include "numbers/messages.h"

namespace velmora {
namespace {

std::atomic<test_hooks::SaveHook> g_hook{nullptr};
std::atomic<bool> g_unnamedFiles{true};

void Step(const char* name) {
  if (test_hooks::SaveHook h = g_hook.load()) h(name);
}

bool MediumFull(int err) { return err == ENOSPC || err == EDQUOT; }

SaveResult ForWriteError(int err) { return MediumFull(err) ? SaveResult::CannotWrite : SaveResult::Failed; }

// How long a reader at the other end of a pipe may keep us waiting.
constexpr int kPipeTimeoutMs = 2000;

// Writes everything; a descriptor opened without blocking that takes no more
// data for a while (a pipe whose reader stopped) is a failure, not a hang.
SaveResult WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      if (err == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, kPipeTimeoutMs);
        if (ready > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
        return SaveResult::Failed;
      }
      return ForWriteError(err);
    }
    done += static_cast<size_t>(n);
  }
  return SaveResult::Ok;
}

std::string Directory(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Follows a chain of symbolic links to the name that is finally written.
// Returns false for a loop, an unreadable link or a target whose folder does
// not exist.
bool ResolveLinks(std::string& path, struct stat& st, bool& exists) {
  for (int hops = 0; hops < 40; ++hops) {
    if (::lstat(path.c_str(), &st) != 0) {
      exists = false;
      return errno == ENOENT && IsDirectory(Directory(path));
    }
    exists = true;
    if (!S_ISLNK(st.st_mode)) return true;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return false;
    target.resize(static_cast<size_t>(n));
    path = target.starts_with('/') ? target : Directory(path) + "/" + target;
  }
  return false;  // a loop of links
}

// Something that is not a regular file (a device, a pipe) cannot be replaced
// by a rename; it is written in place, without ever waiting for a reader.
SaveResult WriteToSpecialFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return SaveResult::CannotCreate;  // also a pipe with no reader (ENXIO)
  SaveResult r = WriteAll(fd, bytes);
  if (::close(fd) != 0 && r == SaveResult::Ok) r = ForWriteError(errno);
  return r;
}

// A writable file in a folder that takes no new files: the only way to save
// is to overwrite the file itself. The old content is gone from the moment
// it is truncated, so any failure from there on is a plain failure.
SaveResult WriteInPlace(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return SaveResult::CannotCreate;
  SaveResult r = WriteAll(fd, bytes);
  if (r == SaveResult::Ok && ::fsync(fd) != 0) r = SaveResult::Failed;
  if (::close(fd) != 0) r = SaveResult::Failed;
  return r == SaveResult::Ok ? r : SaveResult::Failed;
}

constexpr std::string_view kTempPrefix = ".velmora-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kTempRandomChars = 10;
constexpr char kTempChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// A short name of our own beside the target (the target's own name may
// already fill the file system's limit on a name), with the writer's process
// id, so that one left by a killed save is known for stale.
std::string TemporaryName(const std::string& dir) {
  static std::mt19937_64 gen(static_cast<std::mt19937_64::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
  std::string name = dir + "/" + std::string(kTempPrefix) + std::to_string(::getpid()) + "-";
  for (size_t i = 0; i < kTempRandomChars; ++i) name += kTempChars[gen() % 36];
  return name + std::string(kTempSuffix);
}

// The writer's process id of one of our temporary names: 0 for the names of
// earlier versions, which carry none; nullopt for any other name.
std::optional<long> TemporaryWriter(std::string_view name) {
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return std::nullopt;
  name.remove_prefix(kTempPrefix.size());
  name.remove_suffix(kTempSuffix.size());
  long pid = 0;
  if (const size_t dash = name.find('-'); dash != std::string_view::npos) {
    const auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
    if (ec != std::errc() || end != name.data() + dash || pid <= 0) return std::nullopt;
    name.remove_prefix(dash + 1);
  }
  if (name.size() != kTempRandomChars || name.find_first_not_of(kTempChars) != std::string_view::npos)
    return std::nullopt;
  return pid;
}

// Opens a new file in `dir` for the report. `named` is empty when the file
// has no name yet (O_TMPFILE); otherwise it is the temporary name to remove
// on failure. Returns -1 with errno set.
int OpenNewFile(const std::string& dir, std::string& named) {
  named.clear();
  if (g_unnamedFiles.load()) {
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // File systems without unnamed files answer with one of these.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName(dir);
    const int nfd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (nfd >= 0) {
      named = name;
      return nfd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Gives the written file the target's name, replacing the target at once.
bool PutInPlace(int fd, const std::string& named, const std::string& dir, const std::string& target, bool exists) {
  if (!named.empty()) return ::rename(named.c_str(), target.c_str()) == 0;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (!exists) {
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;  // a file appeared meanwhile: replace it below
  }
  // linkat does not replace: link under a short name, then rename over the
  // target. Only a kill between these two calls can leave that name behind.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = TemporaryName(dir);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (::rename(temp.c_str(), target.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
  }
  return false;
}

// Closes the new file and removes its temporary name unless the save went
// through, also when an exception leaves the save.
class NewFile {
 public:
  NewFile(int fd, std::string named) : fd_(fd), named_(std::move(named)) {}
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!named_.empty()) ::unlink(named_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  int fd() const { return fd_; }
  // Closes the file; after a successful rename the temporary name is gone.
  int Close(bool placed) {
    const int rc = ::close(fd_);
    fd_ = -1;
    if (placed) named_.clear();
    return rc;
  }

 private:
  int fd_;
  std::string named_;
};

}  // namespace

void RemoveStaleTemporaries(const std::string& dir, std::chrono::seconds age) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const auto now = std::chrono::system_clock::now();
  while (const dirent* e = ::readdir(d)) {
    const std::optional<long> pid = TemporaryWriter(e->d_name);
    if (!pid) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    const bool writerGone = *pid > 0 && ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH;
    const auto written = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
    if (writerGone || now - written > age) ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

namespace test_hooks {
void SetSaveHook(SaveHook hook) { g_hook.store(hook); }
void SetUnnamedFilesAllowed(bool allowed) { g_unnamedFiles.store(allowed); }
}  // namespace test_hooks

// Refused by its kind before it is opened; opened without blocking all the
// same, for a pipe put in the file's place in between.
FileBytes ReadRegularFile(const std::string& path, std::size_t limit) {
  FileBytes out;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    out.result = errno == ENOENT ? LoadResult::Missing : LoadResult::Failed;
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.result = LoadResult::NotRegular;
    return out;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    out.result = errno == ENOENT ? LoadResult::Missing : LoadResult::Failed;
    return out;
  }
  out.result = LoadResult::Failed;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    out.result = LoadResult::NotRegular;
    return out;
  }
  if (static_cast<std::size_t>(st.st_size) > limit) {
    ::close(fd);
    out.result = LoadResult::TooLarge;
    return out;
  }
  out.bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.bytes.append(buf, static_cast<size_t>(n));
      if (out.bytes.size() <= limit) continue;
      out.result = LoadResult::TooLarge;
      break;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) out.result = LoadResult::Ok;
    break;
  }
  ::close(fd);
  if (out.result != LoadResult::Ok) out.bytes.clear();
  return out;
}

std::string ReadRefusalText(LoadResult result) {
  switch (result) {
    case LoadResult::NotRegular: return std::string(MessageText(msg::FILE_NOT_REGULAR));
    case LoadResult::TooLarge: return std::string(MessageText(msg::FILE_TOO_LARGE));
    default: return {};
  }
}

SaveResult WriteFileReplacing(const std::string& requested, const std::string& bytes) {
  std::string path = requested;
  struct stat st {};
  bool exists = false;
  if (!ResolveLinks(path, st, exists)) return SaveResult::CannotCreate;
  if (exists && S_ISDIR(st.st_mode)) return SaveResult::CannotCreate;
  if (exists && !S_ISREG(st.st_mode)) return WriteToSpecialFile(path, bytes);
  // A file whose write permissions are all cleared is write-protected, even
  // for an administrator; it keeps its content.
  if (exists && ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)) return SaveResult::CannotCreate;

  const std::string dir = Directory(path);
  std::string named;
  const int fd = OpenNewFile(dir, named);
  if (fd < 0) {
    const int err = errno;
    if (MediumFull(err)) return SaveResult::CannotWrite;
    // The folder takes no new files, but the file itself may be writable.
    if (exists && (err == EACCES || err == EPERM)) return WriteInPlace(path, bytes);
    return SaveResult::CannotCreate;
  }
  NewFile file(fd, named);
  Step("created");

  if (exists) {
    ::fchmod(fd, st.st_mode & 07777);
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) { /* keep our own ownership */ }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  SaveResult r = WriteAll(fd, bytes);
  if (r == SaveResult::Ok && ::fsync(fd) != 0) r = ForWriteError(errno);
  if (r == SaveResult::Ok) Step("written");
  const bool placed = r == SaveResult::Ok && PutInPlace(fd, named, dir, path, exists);
  if (r == SaveResult::Ok && !placed) r = SaveResult::Failed;
  if (file.Close(placed) != 0 && r == SaveResult::Ok) r = ForWriteError(errno);
  if (r != SaveResult::Ok) return r;
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return SaveResult::Ok;
}

}  // namespace velmora
