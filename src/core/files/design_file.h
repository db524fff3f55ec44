// Design files of the window: the batch job's format (see job.h), read by
// the same reader, with messages that speak of a project file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/form_state.h"
#include "files/job.h"

namespace velmora::files {

struct DesignFileRead {
  std::optional<BatchJob> job;
  std::string message;      // for the user, Russian; empty when job is set
  bool unreadable = false;  // no file to read there (gone, not a regular file)
};

// The design in `bytes` (the file's contents), or why it cannot be opened.
DesignFileRead ReadDesignFile(std::string_view bytes);

// The design in the file at `path` (native encoding). A pipe, a device or a
// folder is refused at once: opening never waits for a writer.
DesignFileRead ReadDesignFileAt(const std::string& path);

// A field text of a file as it is read with `to` as decimal separator. A
// file's numbers take either decimal mark, whichever separator the file
// names: the window and the batch command read them by this one rule.
std::string WithDecimalSeparator(std::string text, std::string_view to);

// The design on screen as its file stores it: the fields of the calculation
// laid out (`layout`), whether its results are shown, the synthesis choices
// the file came with and, for a calculated design, the check's choices. Two
// designs whose JobText is the same are the same file.
BatchJob JobOnScreen(CalculationKind layout, const FormState& form, const design::SynthesisRequest& request,
                     const std::optional<CheckChoices>& check);

// The name a design goes by in the title and the questions: its file's
// name, or "Без имени" for a design never saved.
std::string DesignName(std::string_view fileName);

// The question asked before a design with unsaved changes gives way.
std::string SaveChangesQuestion(std::string_view designName);

// The main window's title for a design: its name, `modifiedMark` (where the
// window marks unsaved changes) and the program's caption.
std::string DesignWindowTitle(std::string_view designName, std::string_view modifiedMark);

}  // namespace velmora::files
