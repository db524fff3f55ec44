// Simulation of a design at every corner of the box (see corner_simulation.h).
#include "spice/corner_simulation.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "spice/design.h"
#include "spice/netlist.h"
#include "spice/runner.h"

namespace velmora::design {
namespace {

constexpr double kMilli = 1e-3;

void Line(std::string& s, const std::string& text) {
  s += text;
  s += '\n';
}

std::string N(double x) { return spice::SpiceNumber(x); }

// The numbers that follow `mark` on a line, locale-free; nothing when the
// line is not such a line or holds anything else.
std::optional<std::vector<double>> NumbersAfter(std::string_view line, std::string_view mark) {
  if (line.substr(0, mark.size()) != mark) return std::nullopt;
  const char* p = line.data() + mark.size();
  const char* const end = line.data() + line.size();
  std::vector<double> v;
  for (;;) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '"')) ++p;
    if (p == end) return v;
    double x = 0;
    const auto r = std::from_chars(p, end, x);
    if (r.ec != std::errc() || !std::isfinite(x)) return std::nullopt;
    v.push_back(x);
    p = r.ptr;
  }
}

}  // namespace

namespace {

// The supply, the ballast resistors and the load, at their nominal values.
void AppendSupplyAndBallast(std::string& s, const ModelSpec& m, const std::vector<Resistor>& r, double UinNom) {
  const bool two = m.Cascaded();
  Line(s, "Vin in 0 DC " + N(UinNom));
  Line(s, "Rg1 in " + std::string(two ? "n1 " : "out ") + N(r[0].ohms));
  if (two) Line(s, "Rg2 n1 out " + N(r[1].ohms));
  Line(s, "Vmload out nl 0");
  Line(s, "Iload nl 0 DC " + N(m.design.IlMin * kMilli));
}

// The tube as its burning line through the window; dark below its zero current.
void AppendTube(std::string& s, const Stabilizer& t) {
  const double Uext = t.VoltageAt(0, t.Tnom, 0);
  Line(s, "* VL1: burning line " + N(Uext) + " V + " + N(t.rd) + " Ohm * I");
  Line(s, "Vm1 out t 0");
  Line(s, "B1 t 0 I = max((V(t)-" + N(Uext) + ")/" + N(t.rd) + ", 0)");
}

// Each Zener diode with its ammeter; VD1 of two cascades sits at the node
// between the cascades. Returns the models, whose drift the sweep alters.
std::vector<spice::ZenerModel> AppendZeners(std::string& s, const ModelSpec& m) {
  const bool two = m.Cascaded();
  std::vector<spice::ZenerModel> zeners;
  for (size_t k = 0; k < m.elements.size(); ++k) {
    const spice::ZenerModel z = spice::ZenerOf(m.elements[k]);
    Line(s, "* " + z.name + ": " + N(z.Uz) + " V at " + N(z.I0) + " A, rd " + N(z.rd) + " Ohm");
    s += spice::ZenerCards(z, k, two);
    zeners.push_back(z);
  }
  return zeners;
}

// The commands that set a corner, one slot each: every Zener's drift and
// temperature, then each ballast resistor. A slot is written again only when
// its command changes.
constexpr int kMaxZeners = 2;
constexpr int kRg1Slot = 2 * kMaxZeners;
constexpr int kRg2Slot = kRg1Slot + 1;
constexpr int kCornerSlots = kRg2Slot + 1;

// One operating point a corner, each followed by the currents and the load
// voltage it found.
void AppendCornerSweep(std::string& s, const ModelSpec& m, const std::vector<Resistor>& r, double UinNom,
                       const std::vector<spice::ZenerModel>& zeners) {
  const bool two = m.Cascaded();
  const std::vector<Corner> corners = AllCorners(m);
  // `echo` writes six significant digits: each element's current is printed
  // as its distances from Iст.мин and from Iст.макс, so that the digits fall
  // where the verdict is decided and a design at zero margin never reads as
  // outside its window.
  std::string values, offsets;
  for (size_t k = 0; k < m.elements.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    const std::string I(spice::VectorExpression(k ? spice::Vector::I2 : spice::Vector::I1));
    offsets += "let lo" + n + " = " + I + " - " + N(m.elements[k].Imin * kMilli) + "\n";
    offsets += "let hi" + n + " = " + N(m.elements[k].Imax * kMilli) + " - " + I + "\n";
    values += " $&lo" + n + " $&hi" + n;
  }
  values += " $&" + std::string(spice::VectorExpression(spice::Vector::Ul));
  // Only what changes from one corner to the next is altered: the Zeners'
  // corners change slowest (AllCorners' order).
  std::string last[kCornerSlots];
  auto set = [&s, &last](int slot, const std::string& command) {
    if (last[slot] != command) Line(s, command), last[slot] = command;
  };
  for (size_t i = 0; i < corners.size(); ++i) {
    const CornerPoint p = PointOf(m, r, corners[i], UinNom);
    for (size_t k = 0; k < zeners.size(); ++k) {
      const std::string n = std::to_string(k + 1);
      set(int(2 * k), "altermod DZ" + n + " TCV=" + N(zeners[k].Tcv(p.a[k])));
      set(int(2 * k + 1), "alter D" + n + " temp=" + N(p.T[k]));
    }
    set(kRg1Slot, "alter Rg1 resistance=" + N(p.R[0]));
    if (two) set(kRg2Slot, "alter Rg2 resistance=" + N(p.R[1]));
    Line(s, "alter Vin dc=" + N(p.Uin));
    Line(s, "alter Iload dc=" + N(p.Il * kMilli));
    Line(s, "op");
    s += offsets;
    Line(s, "echo \"@corner " + std::to_string(i) + "\"" + values);
    // Each analysis keeps a plot; hundreds of them slow every later one.
    Line(s, "destroy all");
  }
}

}  // namespace

std::string CornerNetlist(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom, bool standalone) {
  std::string s;
  Line(s, "* Velmora: a design at every corner of supply, load, resistor tolerance and temperature");
  Line(s, ".options reltol=1e-6 vntol=1e-9 abstol=1e-15");
  AppendSupplyAndBallast(s, m, r, UinNom);
  std::vector<spice::ZenerModel> zeners;
  if (m.IsTube())
    AppendTube(s, m.elements[0]);
  else
    zeners = AppendZeners(s, m);
  Line(s, ".control");
  Line(s, "set noaskquit");
  AppendCornerSweep(s, m, r, UinNom, zeners);
  Line(s, "echo \"@done\"");
  if (standalone) Line(s, "quit 0");
  Line(s, ".endc");
  Line(s, ".end");
  return s;
}

std::optional<std::vector<SimulatedCorner>> ParseCornerOutput(const ModelSpec& m, std::string_view output) {
  const size_t count = AllCorners(m).size();
  const size_t values = 2 * m.elements.size() + 1;
  std::vector<SimulatedCorner> out;
  size_t pos = 0;
  while (pos < output.size()) {
    const size_t end = std::min(output.find('\n', pos), output.size());
    const std::string_view line = output.substr(pos, end - pos);
    pos = end + 1;
    if (line.substr(0, 8) != "@corner ") continue;
    // "@corner <index>", each element's current above Iст.мин and below
    // Iст.макс in A, the load voltage; the nearer edge gives the figure.
    const auto v = NumbersAfter(line, "@corner ");
    if (!v || v->size() != 1 + values || (*v)[0] != double(out.size())) return std::nullopt;
    SimulatedCorner c;
    for (size_t k = 0; k < m.elements.size(); ++k) {
      const double above = (*v)[1 + 2 * k] / kMilli, below = (*v)[2 + 2 * k] / kMilli;
      c.I[k] = std::fabs(above) <= std::fabs(below) ? m.elements[k].Imin + above : m.elements[k].Imax - below;
    }
    c.Ul = v->back();
    out.push_back(c);
  }
  if (out.size() != count) return std::nullopt;
  return out;
}

SpiceRunResult RunNgspice(const std::string& netlist, int designs) {
  char dir[] = "/tmp/velmora-corners-XXXXXX";
  if (!mkdtemp(dir)) return {std::nullopt, "Не удалось создать временную папку для ngspice."};
  const std::string base = dir;
  { std::ofstream(base + "/design.cir") << netlist; }
  // The limits of one design's run, for each started hundred designs.
  const int scale = 1 + std::max(designs - 1, 0) / 100;
  spice::SpiceRunOptions options;
  options.timeoutMs = spice::kSpiceTimeoutMs * scale;
  options.outputCap = spice::OutputCollector::kDefaultCap * static_cast<size_t>(scale);
  const spice::SpiceRun run = spice::RunSpice(base + "/design.cir", options);
  std::remove((base + "/design.cir").c_str());
  rmdir(dir);
  if (run.end != spice::SpiceEnd::Finished) return {std::nullopt, spice::SpiceFailureText(run, options.timeoutMs)};
  return {run.lines, {}};
}

std::optional<std::vector<std::vector<SimulatedCorner>>> SimulateCorners(const std::vector<CornerJob>& jobs,
                                                                         std::string* failure) {
  char dir[] = "/tmp/velmora-corners-XXXXXX";
  if (!mkdtemp(dir)) return std::nullopt;
  const std::string base = dir;
  std::string script = "* many designs\n.control\n";
  for (size_t k = 0; k < jobs.size(); ++k) {
    const std::string file = base + "/d" + std::to_string(k) + ".cir";
    std::ofstream(file) << CornerNetlist(*jobs[k].model, jobs[k].resistors, jobs[k].UinNom, false);
    script += "echo \"@design " + std::to_string(k) + "\"\nsource " + file + "\nremcirc\n";
  }
  script += "echo \"@design end\"\nquit 0\n.endc\n.end\n";
  const SpiceRunResult ran = RunNgspice(script, static_cast<int>(jobs.size()));
  for (size_t k = 0; k < jobs.size(); ++k) std::remove((base + "/d" + std::to_string(k) + ".cir").c_str());
  rmdir(dir);
  if (failure) *failure = ran.failure;
  if (!ran.lines) return std::nullopt;
  const std::string* out = &*ran.lines;
  std::vector<std::vector<SimulatedCorner>> all;
  for (size_t k = 0; k < jobs.size(); ++k) {
    const std::string mark = "@design " + std::to_string(k) + "\n";
    const size_t start = out->find(mark);
    const size_t next = out->find("@design ", start + mark.size());
    if (start == std::string::npos || next == std::string::npos) return std::nullopt;
    const auto corners =
        ParseCornerOutput(*jobs[k].model, std::string_view(*out).substr(start + mark.size(), next - start - mark.size()));
    if (!corners) return std::nullopt;
    all.push_back(*corners);
  }
  return all;
}

bool CornerProofElement::pass() const { return min >= allowedMin - uncertainty && max <= allowedMax + uncertainty; }

bool CornerProof::pass() const {
  return std::all_of(elements.begin(), elements.end(), [](const CornerProofElement& e) { return e.pass(); });
}

CornerProof ProveCorners(const ModelSpec& m, const std::vector<Resistor>& r, double UinNom,
                         const std::vector<SimulatedCorner>& corners) {
  CornerProof proof;
  proof.corners = corners.size();
  // No element can carry more than the whole supply through Rг (Rг1) at its
  // lowest: beyond it a figure is the simulator's failure to converge.
  const double most = UinNom * (1 + m.design.dRise) / r[0].Low() / kMilli;
  const std::vector<double> uncertainty = ModelUncertainty(m, r);
  for (size_t k = 0; k < m.elements.size(); ++k) {
    const Stabilizer& s = m.elements[k];
    CornerProofElement e{s.name, 0, 0, s.Imin, s.Imax, uncertainty[k], false};
    e.min = std::numeric_limits<double>::infinity();
    e.max = -e.min;
    for (const SimulatedCorner& c : corners) {
      double I = c.I[k];
      if (!(std::fabs(I) <= most)) I = std::clamp(std::isnan(I) ? most : I, -most, most), e.clamped = true;
      e.min = std::min(e.min, I), e.max = std::max(e.max, I);
    }
    proof.elements.push_back(e);
  }
  return proof;
}

}  // namespace velmora::design
