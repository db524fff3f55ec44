// The batch command: reads a job (files/job.h) and answers in JSON with the
// calculation's labels (or its message), the synthesized design (or the
// limits that bind) and, on request, the design simulated at every corner.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "files/job.h"

namespace velmora::files {

struct BatchParse {
  std::optional<BatchJob> job;
  std::string error;  // for the user, Russian; empty when job is set
};

BatchParse ParseBatchJob(std::string_view json);

// The answer, UTF-8 JSON ending in a line feed. With `simulate` the design is
// run in ngspice at every corner.
std::string RunBatchJob(const BatchJob& job, bool simulate);

// The whole command: reads `inPath`, writes the answer to `outPath` (through
// the replacing writer) or to `out`. A bad file or field: the message on
// `err`, exit code 2, nothing written; an output that cannot be written:
// exit code 1.
int RunBatch(const std::string& inPath, const std::optional<std::string>& outPath, bool simulate, std::ostream& out,
             std::ostream& err);

}  // namespace velmora::files
