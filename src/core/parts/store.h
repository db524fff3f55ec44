// The user's own parts file, kept so that no part is lost silently: a save
// re-reads the file under a lock and merges what another running copy wrote
// meanwhile; a file that could not be read whole is never replaced unless a
// copy of it was written first; what could not be read at all is never
// replaced. Every file goes through the replacing writer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "numbers/messages.h"
#include "parts/parts.h"

namespace velmora::parts {

struct StoreOutcome {
  bool saved = true;        // Save: the file now holds `parts`
  std::vector<Part> parts;  // the user's parts to show
  std::string message;      // for the user (Russian), empty when there is nothing to say
};

class PartsStore {
 public:
  // `path`: the file (native encoding), created on the first save with its
  // folder. A save waits up to `lockWaitMs` for another copy's save to end.
  explicit PartsStore(std::string path, int lockWaitMs = 5000);

  // The outcome's parts are `leading` (rows the caller shows before the
  // user's), then the user's.
  StoreOutcome Load(std::vector<Part> leading = {});
  // `mine`: the parts as the user wants them, made from the last outcome's.
  // Not saved: the outcome's parts are empty and `saved` false; what was
  // shown stays.
  StoreOutcome Save(const std::vector<Part>& mine);

  const std::string& Path() const { return path_; }

 private:
  enum class FileState { Missing, Unreadable, Read };
  struct Snapshot {
    FileState state = FileState::Missing;
    bool tooLarge = false;
    std::string bytes;
  };
  Snapshot ReadFile() const;
  // Whether the file as read may be replaced; when not, `message` says why.
  // A partly read file gets its copy first (once per content).
  bool MayReplace(const std::string& bytes, const ParseResult& parsed, std::string& message);
  std::string Quoted(MessageId id) const;
  std::string UnreadableText(const Snapshot& s) const;

  std::string path_;
  int lockWaitMs_;
  std::vector<size_t> baseKeys_;  // the rows as last read or written (RowKeys)
  FileFormat format_;
  FileState lastState_ = FileState::Missing;
  size_t lastHash_ = 0;       // of the bytes last read or written
  bool mayReplace_ = true;    // for the content of lastHash_
  size_t backedUpHash_ = 0;   // content of which a copy was written
  bool haveBackup_ = false;
};


// What the preview of an import says of the file: "Кодировка: Windows-1251,
// разделитель: точка с запятой." The format is the one ParseParts found.
std::string FormatDescription(const FileFormat& format);

// The first rows that could not be read, one per line, and how many more.
std::string ListedRowErrors(const std::vector<RowError>& errors);

// An imported file against the library: the rows new to it (not shipped,
// not the user's, not met earlier in the same file) and how many were known.
struct ImportedRows {
  std::vector<Part> added;
  int known = 0;
};
ImportedRows NewRows(const std::vector<Part>& imported, const std::vector<Part>& shipped,
                     const std::vector<Part>& user);

// What the user is told after an import: how many rows were added, were
// already there, could not be read, and why.
std::string ImportSummary(const ParseResult& read, size_t added, int known);

}  // namespace velmora::parts
