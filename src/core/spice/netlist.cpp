// Writes the netlist of a design (see netlist.h).
#include "spice/netlist.h"

#include <charconv>

namespace velmora::spice {
namespace {

// The dark tube and the strike load resistor idle at this resistance in the
// sweeps: 1 TΩ draws nothing a regulator would notice.
constexpr double kOpenResistance = 1e12;

constexpr double kRelTol = 1e-6;

std::string_view CircuitTitle(Circuit c) {
  switch (c) {
    case Circuit::OneCascade:
      return "one-cascade Zener stabilizer";
    case Circuit::TwoCascade:
      return "two-cascade Zener stabilizer";
    case Circuit::Tube:
      return "gas-discharge tube stabilizer";
  }
  return "";
}

std::string_view CornerText(Corner c) {
  switch (c) {
    case Corner::Nominal:
      return "Tnom";
    case Corner::ColdLowTc:
      return "Tmin, coefficient at its lowest";
    case Corner::ColdHighTc:
      return "Tmin, coefficient at its highest";
    case Corner::HotLowTc:
      return "Tmax, coefficient at its lowest";
    case Corner::HotHighTc:
      return "Tmax, coefficient at its highest";
  }
  return "";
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
  for (std::string_view v : VectorsOf(d, k)) {
    std::string expr;
    if (v == "uin")
      expr = "v(in)";
    else if (v == "il")
      expr = "i(vmload)";
    else if (v == "ul" || v == "ut")
      expr = "v(out)";
    else if (v == "i1")
      expr = "i(vm1)";
    else
      expr = "i(vm2)";
    Line(s, "echo \"@vec " + std::string(v) + "\" $&" + expr);
  }
}

}  // namespace

std::string SpiceNumber(double x) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

std::vector<Sweep> SweepPlan(const Design& d) {
  std::vector<Sweep> plan;
  const SweepKind kinds[] = {SweepKind::InputAtLoadMin, SweepKind::InputAtLoadMax, SweepKind::LoadAtInputNom};
  if (d.tube) {
    for (SweepKind k : kinds) plan.push_back({k, Corner::Nominal});
    plan.push_back({SweepKind::Strike, Corner::Nominal});
    return plan;
  }
  for (Corner c : {Corner::Nominal, Corner::ColdLowTc, Corner::ColdHighTc, Corner::HotLowTc, Corner::HotHighTc})
    for (SweepKind k : kinds) plan.push_back({k, c});
  return plan;
}

ZenerCorner ZenerAt(const ZenerModel& z, Corner c) {
  switch (c) {
    case Corner::Nominal:
      return {z.Tnom, z.tcMax};
    case Corner::ColdLowTc:
      return {z.Tmin, z.tcMin};
    case Corner::ColdHighTc:
      return {z.Tmin, z.tcMax};
    case Corner::HotLowTc:
      return {z.Tmax, z.tcMin};
    case Corner::HotHighTc:
      return {z.Tmax, z.tcMax};
  }
  return {z.Tnom, z.tcMax};
}

std::vector<std::string_view> VectorsOf(const Design& d, SweepKind k) {
  if (k == SweepKind::Strike) return {"uin", "ut"};
  if (d.zeners.size() == 2) return {"uin", "il", "ul", "i1", "i2"};
  return {"uin", "il", "ul", "i1"};
}

std::string WriteNetlist(const Design& d, bool standalone) {
  const auto N = SpiceNumber;
  std::string s;
  Line(s, "* Velmora: " + std::string(CircuitTitle(d.circuit())) + ", cross-check by simulation");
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
  Line(s, "* The supply, swept between its extremes.");
  Line(s, "Vin in 0 DC " + N(d.UinNom));
  const bool two = d.zeners.size() == 2;
  Line(s, "* Ballast resistor" + std::string(two ? "s Rg1, Rg2: " : " Rg: ") +
              (d.synthesized ? std::string(two ? "standard values" : "a standard value") + " chosen by the synthesis."
               : d.standardResistors ? std::string(two ? "standard values" : "a standard value") +
                                         " chosen in the design check."
                                   : std::string(two ? "the computed values" : "the computed value") +
                                         ", not rounded to a standard series."));
  Line(s, "Rg1 in " + std::string(two ? "n1 " : "out ") + N(d.Rg1));
  if (two) Line(s, "Rg2 n1 out " + N(d.Rg2));
  Line(s, "* The load: a current source, swept over Iload min..max; vmload measures it.");
  Line(s, "Vmload out nl 0");
  Line(s, "Iload nl 0 DC " + N(d.IlMin));

  if (d.tube) {
    const TubeModel& t = *d.tube;
    Line(s, "* VL1, the regulator tube: it strikes at " + N(t.Uign) + " V; lit, it burns at " + N(t.U0) + " V at " +
                N(t.I0) + " A,");
    Line(s, "* rising " + N(t.rd) + " V/A (dU over its current range), and goes out below " + N(t.Ihold) + " A.");
    Line(s, "* V(lit) is its state: 1 burning (the sweeps), 0 dark (the striking check).");
    Line(s, "Vlit lit 0 DC 1");
    Line(s, "Vm1 out t 0");
    const std::string burning = "(V(t)-" + N(t.Uext()) + ")/" + N(t.rd);
    Line(s, "B1 t 0 I = V(lit) * (" + burning + " >= " + N(t.Ihold) + " ? " + burning + " : 0)");
    Line(s, "* The load of the striking check: the resistance that draws Iload max at the nominal voltage;");
    Line(s, "* open in the sweeps.");
    Line(s, "Rstrike out 0 " + N(kOpenResistance));
  } else {
    for (std::size_t k = 0; k < d.zeners.size(); ++k) {
      const ZenerModel& z = d.zeners[k];
      const std::string n = std::to_string(k + 1);
      const std::string node = (two && k == 0) ? "n1" : "out";
      Line(s, "* " + z.name + ": " + N(z.Uz) + " V at its working current " + N(z.I0) + " A and " + N(z.Tnom) +
                  " C; rd " + N(z.rd) + " Ohm there,");
      Line(s, "* shared by RS and the knee NBV*Vt/I; its coefficient lies in " + N(z.tcMin) + " .. " + N(z.tcMax) +
                  " %/C.");
      Line(s, "Vm" + n + " " + node + " k" + n + " 0");
      Line(s, "D" + n + " 0 k" + n + " DZ" + n + " temp=" + N(z.Tnom));
      // IS 1e-10 A: ngspice fits the knee to pass IBV at BV by iteration, and
      // with its default 1e-14 the fit stops up to a millivolt off; the
      // leakage below the knee stays far under any working current. XTI=0 and
      // EG=0 hold that leakage constant: the part's temperature behaviour is
      // its coefficient alone, and a leakage grown ten-thousandfold at 125 °C
      // would move the fitted knee.
      Line(s, ".model DZ" + n + " D(BV=" + N(z.BV) + " IBV=" + N(z.I0) + " NBV=" + N(z.NBV) + " RS=" + N(z.RS) +
                  " IS=1e-10 XTI=0 EG=0" + " TNOM=" + N(z.Tnom) + " TLEV=1 TCV=" + N(z.Tcv(z.tcMax)) + ")");
    }
  }
  Line(s, "");
  Line(s, ".control");
  Line(s, "set noaskquit");
  int index = 0;
  Corner current = Corner::Nominal;
  for (const Sweep& w : SweepPlan(d)) {
    if (!d.tube && w.corner != current) {
      current = w.corner;
      Line(s, "* " + std::string(CornerText(w.corner)));
      for (std::size_t k = 0; k < d.zeners.size(); ++k) {
        const ZenerCorner zc = ZenerAt(d.zeners[k], w.corner);
        const std::string n = std::to_string(k + 1);
        Line(s, "altermod DZ" + n + " TCV=" + N(d.zeners[k].Tcv(zc.tc)));
        Line(s, "alter D" + n + " temp=" + N(zc.T));
      }
    }
    switch (w.kind) {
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
    PrintVectors(s, d, w.kind, index++);
  }
  Line(s, "echo \"@done\"");
  if (standalone) Line(s, "quit 0");
  Line(s, ".endc");
  Line(s, ".end");
  return s;
}

}  // namespace velmora::spice
