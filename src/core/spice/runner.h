// ngspice run as a child process by one set of rules for the window and the
// batch command: stopped after a time limit, its standard output read as it
// comes keeping only the control block's lines (OutputCollector, bounded),
// the start of its error output kept for the message, a crash named by its
// signal. POSIX calls only.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "spice/output.h"

namespace velmora::spice {

// How long ngspice may run before it is stopped.
inline constexpr int kSpiceTimeoutMs = 60000;
// Bytes of ngspice's error output kept for the message.
inline constexpr std::size_t kKeptErrorBytes = 64 * 1024;

enum class SpiceEnd {
  Finished,   // exit code 0: `lines` holds the control block's output
  NotFound,   // no such program
  NotStarted, // it could not be started
  TimedOut,   // stopped after the time limit
  Flooded,    // stopped: more output than any run of our netlists prints
  Crashed,    // ended by `signal`
  Failed,     // ended with exit code `code`
  Cancelled,  // stopped on request
};

struct SpiceRun {
  SpiceEnd end = SpiceEnd::NotStarted;
  int code = 0;
  int signal = 0;
  std::string lines;   // the '@' lines of the standard output
  std::string errors;  // the start of the error output
  std::size_t cap = OutputCollector::kDefaultCap;  // of the '@' lines kept
};

struct SpiceRunOptions {
  std::string program = "ngspice";  // looked up in PATH unless it has a slash
  int timeoutMs = kSpiceTimeoutMs;
  std::size_t outputCap = OutputCollector::kDefaultCap;
  std::function<void(int sweepsSeen)> progress;  // called as output arrives
  const std::atomic<bool>* cancel = nullptr;     // polled while it runs
};

// Runs `program -n -b netlistPath` (-n: without the start-up script, which
// loads code models the netlist does not use) and waits for its end.
SpiceRun RunSpice(const std::string& netlistPath, const SpiceRunOptions& options = {});

// What the user is told of a run that did not finish well (Russian), with
// ngspice's own messages when it left any; empty for a finished run.
std::string SpiceFailureText(const SpiceRun& run, int timeoutMs);

}  // namespace velmora::spice
