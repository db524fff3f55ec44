// Design files (see design_file.h).
#include "files/design_file.h"

#include "numbers/messages.h"
#include "report/report_file.h"

namespace velmora::files {
namespace {

// Connects the window to the batch job format. When a file is opened, its bytes go through
// ReadJob, and each JobProblem becomes a sentence in which Message quotes the offending detail or,
// without one, simply ends with a full stop. When a design is saved, JobOnScreen gathers the
// form's texts and choices into the BatchJob. The remaining functions build strings for the
// decimal mark, the design's name, the question and the title; no state is kept between calls.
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
  // Each enumerator returns above, so this serves only a value outside them. Leaving out a default
  // lets a compiler warn about a new JobProblem without a case.
  return {std::nullopt, Message(msg::PROJECT_NOT_JSON, {})};
}

DesignFileRead ReadDesignFileAt(const std::string& path) {
  const FileBytes file = ReadRegularFile(path);
  if (file.result == LoadResult::Ok) return ReadDesignFile(file.bytes);
  std::string message = Message(msg::PROJECT_UNREADABLE, path);
  if (const std::string why = ReadRefusalText(file.result); !why.empty()) message += " " + why;
  // The last member sets `unreadable`; refused contents leave it false.
  return {std::nullopt, std::move(message), true};
}

// Only the separator changes: a text that is not a number stays as typed,
// for the calculation to name it.
std::string WithDecimalSeparator(std::string text, std::string_view to) {
  // Replacement is byte for byte, so an empty or longer separator changes nothing.
  if (to.size() != 1) return text;
  for (char& c : text)
    if (c == ',' || c == '.') c = to[0];
  return text;
}

BatchJob JobOnScreen(CalculationKind layout, const FormState& form, const design::SynthesisRequest& request,
                     const std::optional<CheckChoices>& check) {
  std::map<Field, std::string> texts;
  for (Field field : JobFields(layout)) texts[field] = form.Text(field);
  BatchJob job = JobOf(layout, std::move(texts), form.decimalSeparator);
  job.request = request;
  // Results belong to the saved layout only if the form was calculated for that same kind.
  job.calculated = form.kind == layout;
  if (job.calculated) job.check = check;
  return job;
}

std::string DesignName(std::string_view fileName) {
  return fileName.empty() ? MessageText(msg::PROJECT_UNTITLED) : std::string(fileName);
}

std::string SaveChangesQuestion(std::string_view designName) {
  return FillMessage(msg::PROJECT_SAVE_CHANGES, {{"name", std::string(designName)}});
}

std::string DesignWindowTitle(std::string_view designName, std::string_view modifiedMark) {
  return std::string(designName) + std::string(modifiedMark) + " — " + MessageText(msg::MAIN_WINDOW_CAPTION);
}

}  // namespace velmora::files
