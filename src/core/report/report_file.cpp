// Safe replacement of a file (see report_file.h). POSIX calls only.
#include "report/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace velmora {
namespace {

bool MediumFull(int err) { return err == ENOSPC || err == EDQUOT; }

SaveResult ForWriteError(int err) { return MediumFull(err) ? SaveResult::CannotWrite : SaveResult::Failed; }

SaveResult WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ForWriteError(errno);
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

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Something that is not a regular file (a device, a pipe) cannot be replaced
// by a rename; it is written in place.
SaveResult WriteInPlace(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return SaveResult::CannotCreate;
  SaveResult r = WriteAll(fd, bytes);
  if (::close(fd) != 0 && r == SaveResult::Ok) r = ForWriteError(errno);
  return r;
}

}  // namespace

SaveResult WriteFileReplacing(const std::string& requested, const std::string& bytes) {
  std::string path = requested;
  struct stat st {};
  bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    // Replace the file the link points to, keeping the link.
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) {
      path = resolved;
      exists = ::stat(path.c_str(), &st) == 0;
    } else {
      exists = false;
    }
  }
  if (exists && S_ISDIR(st.st_mode)) return SaveResult::CannotCreate;
  if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(path, bytes);
  // A file whose write permissions are all cleared is write-protected, even
  // for an administrator; it keeps its content.
  if (exists && ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)) return SaveResult::CannotCreate;

  std::string temp = Directory(path) + "/." + BaseName(path) + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return MediumFull(errno) ? SaveResult::CannotWrite : SaveResult::CannotCreate;

  SaveResult r = SaveResult::Ok;
  if (exists) {
    ::fchmod(fd, st.st_mode & 07777);
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) { /* keep our own ownership */ }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  r = WriteAll(fd, bytes);
  if (r == SaveResult::Ok && ::fsync(fd) != 0) r = ForWriteError(errno);
  if (::close(fd) != 0 && r == SaveResult::Ok) r = ForWriteError(errno);
  if (r == SaveResult::Ok && ::rename(temp.c_str(), path.c_str()) != 0) r = SaveResult::Failed;
  if (r != SaveResult::Ok) {
    ::unlink(temp.c_str());
    return r;
  }
  const int dirFd = ::open(Directory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return SaveResult::Ok;
}

}  // namespace velmora
