// Writes the netlist of a design (see netlist.h).
#include "spice/netlist.h"

#include <charconv>

#include "calc/calculation_info.h"
#include "numbers/number_text.h"

namespace velmora::spice {
namespace {

// The dark tube and the strike load resistor idle at this resistance in the
// sweeps: 1 TΩ draws nothing a regulator would notice.
constexpr double kOpenResistance = 1e12;

constexpr double kRelTol = 1e-6;

// The corner in the netlist's comments.
std::string CornerText(const Design& d, Corner c) {
  if (c.temperature == Temperature::Nominal) return "Tnom";
  std::string s = c.temperature == Temperature::Cold ? "Tmin" : "Tmax";
  for (std::size_t k = 0; k < d.zeners.size(); ++k)
    s += ", " + d.zeners[k].name + " coefficient at its " + (c.tcHigh[k] ? "highest" : "lowest");
  return s;
}

// Start, stop and step of a sweep of kSweepPoints points.
std::string Range(double from, double to) {
  const double step = to > from ? (to - from) / (kSweepPoints - 1) : 1;
  // A hair beyond the last point so rounding of the step cannot drop it.
  const double stop = to > from ? to + step * 1e-6 : to;
  return SpiceNumber(from) + " " + SpiceNumber(stop) + " " + SpiceNumber(step);
}

void Line(std::string& s, std::string_view text) {
  s += text;
  s += '\n';
}

void PrintVectors(std::string& s, const Design& d, SweepKind k, int index) {
  Line(s, "echo \"@sweep " + std::to_string(index) + "\"");
  for (Vector v : VectorsOf(d, k))
    Line(s, "echo \"@vec " + std::string(VectorName(v)) + "\" $&" + std::string(VectorExpression(v)));
}

}  // namespace

std::string SpiceNumber(double x) { return RoundTripText(x); }

std::vector<Corner> CornersOf(const Design& d) {
  std::vector<Corner> corners{Corner::Nominal};
  if (d.tube) return corners;
  const int combinations = 1 << d.zeners.size();
  for (Temperature t : {Temperature::Cold, Temperature::Hot})
    for (int m = 0; m < combinations; ++m) {
      Corner c{t, {true, true}};
      for (std::size_t k = 0; k < d.zeners.size(); ++k) c.tcHigh[k] = (m >> (d.zeners.size() - 1 - k)) & 1;
      corners.push_back(c);
    }
  return corners;
}

std::vector<Sweep> SweepPlan(const Design& d) {
  std::vector<Sweep> plan;
  for (Corner c : CornersOf(d))
    for (SweepKind k : {SweepKind::InputAtLoadMin, SweepKind::InputAtLoadMax, SweepKind::LoadAtInputNom})
      plan.push_back({k, c});
  if (d.tube) plan.push_back({SweepKind::Strike, Corner::Nominal});
  return plan;
}

ZenerCorner ZenerAt(const ZenerModel& z, std::size_t index, Corner c) {
  const double tc = c.tcHigh[index] ? z.tcMax : z.tcMin;
  switch (c.temperature) {
    case Temperature::Nominal:
      return {z.Tnom, tc};
    case Temperature::Cold:
      return {z.Tmin, tc};
    case Temperature::Hot:
      return {z.Tmax, tc};
  }
  return {z.Tnom, tc};
}

std::string CornerCaption(const Design& d, Corner c) {
  if (c.temperature == Temperature::Nominal) return "Tном";
  std::string s = c.temperature == Temperature::Cold ? "Tмин" : "Tмакс";
  const bool two = d.zeners.size() == 2;
  for (std::size_t k = 0; k < d.zeners.size(); ++k)
    s += std::string(", aст") + (two ? std::to_string(k + 1) : "") + (c.tcHigh[k] ? ".макс" : ".мин");
  return s;
}

std::string SweepCaption(const Design& d, const Sweep& w) {
  std::string s;
  switch (w.kind) {
    case SweepKind::InputAtLoadMin:
      s = "Uвх от Uвх.мин до Uвх.макс при Iн.мин";
      break;
    case SweepKind::InputAtLoadMax:
      s = "Uвх от Uвх.мин до Uвх.макс при Iн.макс";
      break;
    case SweepKind::LoadAtInputNom:
      s = "Iн от Iн.мин до Iн.макс при Uвх.ном";
      break;
    case SweepKind::Strike:
      return "проверка зажигания лампы при Uвх.мин и Iн.макс";
  }
  return s + ", " + CornerCaption(d, w.corner);
}

std::vector<Vector> VectorsOf(const Design& d, SweepKind k) {
  if (k == SweepKind::Strike) return {Vector::Uin, Vector::Ut};
  if (d.zeners.size() == 2) return {Vector::Uin, Vector::Il, Vector::Ul, Vector::I1, Vector::I2};
  return {Vector::Uin, Vector::Il, Vector::Ul, Vector::I1};
}

std::string ZenerCards(const ZenerModel& z, std::size_t k, bool cascaded) {
  const auto N = SpiceNumber;
  const std::string n = std::to_string(k + 1);
  const std::string node = (cascaded && k == 0) ? "n1" : "out";
  std::string s;
  Line(s, "Vm" + n + " " + node + " k" + n + " 0");
  Line(s, "D" + n + " 0 k" + n + " DZ" + n + " temp=" + N(z.Tnom));
  // IS 1e-10 A: ngspice fits the knee to pass IBV at BV by iteration, and
  // with its default 1e-14 the fit stops up to a millivolt off; the
  // leakage below the knee stays far under any working current. XTI=0 and
  // EG=0 hold that leakage constant: the part's temperature behaviour is
  // its coefficient alone, and a leakage grown ten-thousandfold at 125 °C
  // would move the fitted knee.
  Line(s, ".model DZ" + n + " D(BV=" + N(z.BV) + " IBV=" + N(z.I0) + " NBV=" + N(z.NBV) + " RS=" + N(z.RS) +
              " IS=1e-10 XTI=0 EG=0 TNOM=" + N(z.Tnom) + " TLEV=1 TCV=" + N(z.Tcv(z.tcMax)) + ")");
  return s;
}

namespace {

// What was computed and what the sweeps promise, as comments.
void WriteHeader(std::string& s, const Design& d) {
  const auto N = SpiceNumber;
  Line(s, "* Velmora: " + std::string(InfoOf(d.circuit()).netlistName) + ", cross-check by simulation");
  Line(s, "* Uin nominal " + N(d.UinNom) + " V, from " + N(d.UinMin) + " to " + N(d.UinMax) + " V;");
  Line(s, "* load current from " + N(d.IlMin) + " to " + N(d.IlMax) + " A; load voltage nominal " + N(d.UlNom) +
              " V, promised from " + N(d.UlLow) + " to " + N(d.UlHigh) + " V.");
  Line(s, "* Run: ngspice -b <this file>. Each sweep prints its vectors after an @sweep line.");
  Line(s, "");
  // The Zener knee is steep: at the default RELTOL of 1e-3 a node of tens of
  // volts counts as converged while its junction is still tens of
  // millivolts off, and the sweeps come out ragged.
  Line(s, "* Tight tolerances: the knee of a Zener and the strike of a tube are steep.");
  Line(s, ".options reltol=" + N(kRelTol) + " vntol=1e-9 abstol=1e-15");
}

// The supply, the ballast resistors and the load.
void WriteSupplyAndLoad(std::string& s, const Design& d) {
  const auto N = SpiceNumber;
  Line(s, "* The supply, swept between its extremes.");
  Line(s, "Vin in 0 DC " + N(d.UinNom));
  const bool two = d.zeners.size() == 2;
  Line(s, "* Ballast resistor" + std::string(two ? "s Rg1, Rg2: " : " Rg: ") +
              (d.standardResistors ? std::string(two ? "standard values" : "a standard value") +
                                         " chosen in the design check."
                                   : std::string(two ? "the computed values" : "the computed value") +
                                         ", not rounded to a standard series."));
  Line(s, "Rg1 in " + std::string(two ? "n1 " : "out ") + N(d.Rg1));
  if (two) Line(s, "Rg2 n1 out " + N(d.Rg2));
  Line(s, "* The load: a current source, swept over Iload min..max; vmload measures it.");
  Line(s, "Vmload out nl 0");
  Line(s, "Iload nl 0 DC " + N(d.IlMin));
}

void WriteTube(std::string& s, const TubeModel& t) {
  const auto N = SpiceNumber;
  Line(s, "* VL1, the regulator tube: it strikes at " + N(t.Uign) + " V; lit, it burns at " + N(t.U0) + " V at " +
              N(t.I0) + " A,");
  Line(s, "* rising " + N(t.rd) + " V/A (dU over its current range), down to its holding current " + N(t.Ihold) +
              " A;");
  Line(s, "* below that it goes out: its current dies away by e every " + N(t.Fade()) +
              " V, with no step for the solver to lose itself in.");
  Line(s, "* V(lit) is its state: 1 burning (the sweeps), 0 dark (the striking check).");
  Line(s, "Vlit lit 0 DC 1");
  Line(s, "Vm1 out t 0");
  Line(s, "B1 t 0 I = V(lit) * (V(t) >= " + N(t.Uhold()) + " ? (V(t)-" + N(t.Uext()) + ")/" + N(t.rd) + " : " +
              N(t.Ihold) + "*exp(min(V(t)-" + N(t.Uhold()) + ",0)/" + N(t.Fade()) + "))");
  Line(s, "* The load of the striking check: the resistance that draws Iload max at the nominal voltage;");
  Line(s, "* open in the sweeps.");
  Line(s, "Rstrike out 0 " + N(kOpenResistance));
}

void WriteZeners(std::string& s, const Design& d) {
  const auto N = SpiceNumber;
  for (std::size_t k = 0; k < d.zeners.size(); ++k) {
    const ZenerModel& z = d.zeners[k];
    Line(s, "* " + z.name + ": " + N(z.Uz) + " V at its reference current " + N(z.I0) + " A (the middle of its window) and " +
                N(z.Tnom) + " C; rd " + N(z.rd) + " Ohm there,");
    Line(s, "* shared by RS and the knee NBV*Vt/I; its coefficient lies in " + N(z.tcMin) + " .. " + N(z.tcMax) +
                " %/C.");
    s += ZenerCards(z, k, d.zeners.size() > 1);
  }
}

// Moves every Zener diode to its temperature and coefficient at `c`.
void WriteCornerChange(std::string& s, const Design& d, Corner c) {
  Line(s, "* " + CornerText(d, c));
  for (std::size_t k = 0; k < d.zeners.size(); ++k) {
    const ZenerCorner zc = ZenerAt(d.zeners[k], k, c);
    const std::string n = std::to_string(k + 1);
    Line(s, "altermod DZ" + n + " TCV=" + SpiceNumber(d.zeners[k].Tcv(zc.tc)));
    Line(s, "alter D" + n + " temp=" + SpiceNumber(zc.T));
  }
}

void WriteSweep(std::string& s, const Design& d, SweepKind kind) {
  const auto N = SpiceNumber;
  switch (kind) {
    case SweepKind::InputAtLoadMin:
      Line(s, "alter Iload dc=" + N(d.IlMin));
      Line(s, "dc Vin " + Range(d.UinMin, d.UinMax));
      break;
    case SweepKind::InputAtLoadMax:
      Line(s, "alter Iload dc=" + N(d.IlMax));
      Line(s, "dc Vin " + Range(d.UinMin, d.UinMax));
      break;
    case SweepKind::LoadAtInputNom:
      Line(s, "alter Vin dc=" + N(d.UinNom));
      Line(s, "dc Iload " + Range(d.IlMin, d.IlMax));
      break;
    case SweepKind::Strike:
      Line(s, "* Striking check: the tube dark, the supply at its lowest.");
      Line(s, "alter Vlit dc=0");
      Line(s, "alter Iload dc=0");
      Line(s, "alter Rstrike resistance=" + N(d.UlNom / d.IlMax));
      Line(s, "alter Vin dc=" + N(d.UinMin));
      Line(s, "op");
      break;
  }
}

// The control block: every sweep of the plan, each followed by its vectors.
void WriteControl(std::string& s, const Design& d, bool standalone) {
  Line(s, ".control");
  Line(s, "set noaskquit");
  int index = 0;
  Corner current = Corner::Nominal;
  for (const Sweep& w : SweepPlan(d)) {
    if (!d.tube && w.corner != current) {
      current = w.corner;
      WriteCornerChange(s, d, w.corner);
    }
    WriteSweep(s, d, w.kind);
    PrintVectors(s, d, w.kind, index++);
  }
  Line(s, "echo \"@done\"");
  if (standalone) Line(s, "quit 0");
  Line(s, ".endc");
}

}  // namespace

std::string WriteNetlist(const Design& d, bool standalone) {
  std::string s;
  WriteHeader(s, d);
  WriteSupplyAndLoad(s, d);
  if (d.tube)
    WriteTube(s, *d.tube);
  else
    WriteZeners(s, d);
  Line(s, "");
  WriteControl(s, d, standalone);
  Line(s, ".end");
  return s;
}

}  // namespace velmora::spice
