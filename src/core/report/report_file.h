// Writing the report file so that an existing file is never destroyed: the
// bytes go to a new file beside the target, which replaces the target only
// when every byte is written and flushed. The new file has no name until
// then where the file system allows it, so a save that is cut short (even by
// a killed process) leaves nothing behind.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace velmora {

enum class SaveResult {
  Ok,
  CannotCreate,  // the file cannot be created, or the existing one is write-protected
  CannotWrite,   // the medium takes no data (full disk, quota)
  Failed,        // any other error
};

// `path` is a file-system path (native encoding). After any failure an
// existing regular file is byte for byte as it was and no temporary file is
// left, except when it had to be written in place (its folder takes no new
// files): then a failure is `Failed` and what was written stays.
//
// A symbolic link is kept: the file it points to is written, created if
// missing, as long as that file's folder exists; a dangling link into a
// missing folder, or a loop of links, cannot be created. Anything that is
// not a regular file (a pipe, a device) is written in place; a save never
// waits for a reader that does not come.
SaveResult WriteFileReplacing(const std::string& path, const std::string& bytes);

enum class LoadResult {
  Ok,
  Missing,     // no such file
  NotRegular,  // a pipe, a device, a folder: nothing the user means by a file
  TooLarge,    // more bytes than the caller reads
  Failed,      // no read permission, an error of the medium
};

// The files the program reads (designs, jobs, parts, settings) take a few
// kilobytes; one above this is no file of ours and is not read into memory.
inline constexpr std::size_t kReadLimitBytes = std::size_t{1} << 20;

struct FileBytes {
  LoadResult result = LoadResult::Failed;
  std::string bytes;  // the whole file when Ok, else empty
};

// Reads a regular file whole; a symbolic link is followed. Anything else is
// refused before it is read: a read never waits for a writer that does not
// come, nor for a device. A file over `limit` bytes is refused by its size
// before it is read, and while it is read should it grow meanwhile.
FileBytes ReadRegularFile(const std::string& path, std::size_t limit = kReadLimitBytes);

// Why a file was not read, as a sentence for the user to add to the message
// that names the file; empty when the kind of failure has nothing to add.
std::string ReadRefusalText(LoadResult result);

// Removes the temporary files a killed save left in `dir`: only names of
// this program's own making, only when the process that wrote one is gone
// or it is older than `age`.
void RemoveStaleTemporaries(const std::string& dir, std::chrono::seconds age = std::chrono::minutes(10));

// For tests only: ways to reach the paths that real faults take.
namespace test_hooks {
// Called at the named steps of a save ("created", and "written": the bytes
// are in the new, still unnamed file). Tests stop, kill or fail a save there.
using SaveHook = void (*)(const char* step);
void SetSaveHook(SaveHook hook);
// false: behave as on a file system that refuses unnamed files (O_TMPFILE).
void SetUnnamedFilesAllowed(bool allowed);
}  // namespace test_hooks

}  // namespace velmora
