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
  }
  return {std::nullopt, Message(msg::PROJECT_NOT_JSON, {})};
}

DesignFileRead ReadDesignFileAt(const std::string& path) {
  const FileBytes file = ReadRegularFile(path);
  if (file.result == LoadResult::Ok) return ReadDesignFile(file.bytes);
  std::string message = Message(msg::PROJECT_UNREADABLE, path);
  if (file.result == LoadResult::NotRegular) message += " " + MessageText(msg::FILE_NOT_REGULAR);
  return {std::nullopt, std::move(message), true};
}

// Only the separator changes: a text that is not a number stays as typed,
// for the calculation to name it.
std::string WithDecimalSeparator(std::string text, std::string_view from, std::string_view to) {
  if (from.size() != 1 || to.size() != 1 || from == to) return text;
  for (char& c : text)
    if (c == from[0]) c = to[0];
  return text;
}

}  // namespace velmora::files
