// Writing the report file so that an existing file is never destroyed: the
// bytes go to a new file beside the target, which replaces the target only
// when every byte is written and flushed. The new file has no name until
// then where the file system allows it, so a save that is cut short (even by
// a killed process) leaves nothing behind.
#pragma once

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
  Failed,      // no read permission, an error of the medium
};

struct FileBytes {
  LoadResult result = LoadResult::Failed;
  std::string bytes;  // the whole file when Ok, else empty
};

// Reads a regular file whole; a symbolic link is followed. Anything else is
// refused before it is read: a read never waits for a writer that does not
// come, nor for a device.
FileBytes ReadRegularFile(const std::string& path);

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
