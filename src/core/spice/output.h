// Reads back what the netlist's control block printed. Strict: every sweep
// of the plan must be there, in order, with all its vectors of equal length
// and nothing but finite numbers; anything else is an error, never a pass.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/outcome.h"
#include "spice/netlist.h"

namespace velmora::spice {

struct SweepData {
  Sweep sweep;
  std::map<Vector, std::vector<double>> vectors;  // those of VectorsOf
  const std::vector<double>& at(Vector v) const { return vectors.find(v)->second; }
};

struct SimulationData {
  std::vector<SweepData> sweeps;  // in the order of SweepPlan
};

// The failure is SIM.OUTPUT_UNREAD; its detail (Russian, for the user) says
// what was wrong. A sweep that ngspice could not finish comes back cut
// short: the detail then names it (its number, what it varies, the corner)
// and where the solution was lost, instead of a bare count of points.
Outcome<SimulationData> ParseSpiceOutput(const Design& d, std::string_view output);

// What the window keeps of ngspice's standard output while it runs: only the
// lines of the control block (starting with '@'), read chunk by chunk in
// linear time; the solver's notes in between are counted and dropped. A run
// that prints more than `cap` bytes of our lines is not a run of our netlist:
// `overflow()` then says so and nothing more is kept.
class OutputCollector {
 public:
  explicit OutputCollector(std::size_t cap = kDefaultCap) : cap_(cap) {}
  void Add(std::string_view chunk);
  void Finish();  // the last line may lack its newline
  const std::string& lines() const { return lines_; }  // the '@' lines, each with its newline
  int sweepsSeen() const { return sweeps_; }
  bool overflow() const { return overflow_; }
  std::size_t bytesRead() const { return read_; }
  // Far above what the longest plan prints (27 sweeps of five vectors of 21
  // numbers: under 100 KB).
  static constexpr std::size_t kDefaultCap = 4u << 20;

 private:
  void Line(std::string_view line);
  std::size_t cap_;
  std::string partial_;  // the line being read, only while it may be ours
  bool skipping_ = false;  // the line being read is not ours
  bool atLineStart_ = true;
  std::string lines_;
  int sweeps_ = 0;
  bool overflow_ = false;
  std::size_t read_ = 0;
};

// Bytes from another program for a message: valid UTF-8 is kept, control
// characters other than a newline and bytes that are not UTF-8 are written
// as \xNN; at most `maxLines` lines of at most `maxChars` characters each,
// a longer line cut at a space and marked with "…".
std::string EscapedExcerpt(std::string_view bytes, std::size_t maxLines = 4, std::size_t maxChars = 200);

// "SIGSEGV (нарушение защиты памяти)" for signal 11; "сигнал 77" for one
// without a name here.
std::string SignalText(int signal);

}  // namespace velmora::spice
