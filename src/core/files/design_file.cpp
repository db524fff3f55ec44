// Design files (see design_file.h).
#include "files/design_file.h"

#include "numbers/messages.h"
#include "report/report_file.h"

namespace velmora::files {
namespace {

std::string Message(MessageId id, std::string_view detail) {
  return MessageText(id) + (detail.empty() ? "." : ": «" + std::string(detail) + "».");
}

}  // namespace

DesignFileRead ReadDesignFile(std::string_view bytes) {
  JobRead read = ReadJob(bytes);
  switch (read.problem) {
    case JobProblem::None: return {std::move(read.job), {}};
    case JobProblem::NotJson: return {std::nullopt, Message(msg::PROJECT_NOT_JSON, {})};
    case JobProblem::BadField: return {std::nullopt, Message(msg::PROJECT_BAD_FIELD, read.detail)};
    case JobProblem::UnknownFormat: return {std::nullopt, Message(msg::PROJECT_UNKNOWN_FORMAT, read.detail)};
    case JobProblem::UnknownCircuit: return {std::nullopt, Message(msg::PROJECT_UNKNOWN_CIRCUIT, read.detail)};
    case JobProblem::UnknownKey: return {std::nullopt, Message(msg::PROJECT_UNKNOWN_KEY, read.detail)};
    case JobProblem::DuplicateKey: return {std::nullopt, Message(msg::PROJECT_DUPLICATE_KEY, read.detail)};
  }
  return {std::nullopt, Message(msg::PROJECT_NOT_JSON, {})};
}

DesignFileRead ReadDesignFileAt(const std::string& path) {
  const FileBytes file = ReadRegularFile(path);
  if (file.result == LoadResult::Ok) return ReadDesignFile(file.bytes);
  std::string message = Message(msg::PROJECT_UNREADABLE, path);
  if (const std::string why = ReadRefusalText(file.result); !why.empty()) message += " " + why;
  return {std::nullopt, std::move(message), true};
}

// Only the separator changes: a text that is not a number stays as typed,
// for the calculation to name it.
std::string WithDecimalSeparator(std::string text, std::string_view to) {
  if (to.size() != 1) return text;
  for (char& c : text)
    if (c == ',' || c == '.') c = to[0];
  return text;
}

}  // namespace velmora::files
