// Writing the report file so that an existing file is never destroyed: the
// bytes go to a temporary file beside the target, which replaces the target
// only when every byte is written and flushed.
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
// existing file is byte for byte as it was and no temporary file is left.
SaveResult WriteFileReplacing(const std::string& path, const std::string& bytes);

}  // namespace velmora
