// Runs ngspice on netlists for the tests and the benchmark, and solves the
// same circuits by hand: an independent model of the real topology with the
// elements' own laws, against which the simulator is checked.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "spice/design.h"
#include "spice/netlist.h"
#include "spice/output.h"

namespace velmora::test {

struct NgspiceRun {
  std::string out;  // stdout
  std::string err;  // stderr
  int status = -1;
};

// ngspice in batch mode, without its start-up script (no code models needed).
inline NgspiceRun RunNgspice(const std::string& netlist) {
  char dir[] = "/tmp/velmora-spice-XXXXXX";
  NgspiceRun run;
  if (!mkdtemp(dir)) return run;
  const std::string base = dir;
  { std::ofstream(base + "/design.cir") << netlist; }
  const std::string cmd = "ngspice -n -b '" + base + "/design.cir' >'" + base + "/out.txt' 2>'" + base + "/err.txt'";
  run.status = std::system(cmd.c_str());
  auto slurp = [](const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  };
  run.out = slurp(base + "/out.txt");
  run.err = slurp(base + "/err.txt");
  std::remove((base + "/design.cir").c_str());
  std::remove((base + "/out.txt").c_str());
  std::remove((base + "/err.txt").c_str());
  rmdir(dir);
  return run;
}

// Many designs in one ngspice run (its start-up dominates a design's time):
// a script sources each netlist in turn and marks where its output begins.
// Returns the output of each design, or nothing when the run failed.
inline std::vector<std::string> RunNgspiceBatch(const std::vector<spice::Design>& designs, std::string* err) {
  char dir[] = "/tmp/velmora-spice-XXXXXX";
  if (!mkdtemp(dir)) return {};
  const std::string base = dir;
  std::string script = "* batch\n.control\n";
  for (std::size_t k = 0; k < designs.size(); ++k) {
    const std::string file = base + "/d" + std::to_string(k) + ".cir";
    std::ofstream(file) << spice::WriteNetlist(designs[k], false);
    script += "echo \"@design " + std::to_string(k) + "\"\nsource " + file + "\nremcirc\n";
  }
  script += "quit 0\n.endc\n.end\n";
  const NgspiceRun run = RunNgspice(script);
  for (std::size_t k = 0; k < designs.size(); ++k) std::remove((base + "/d" + std::to_string(k) + ".cir").c_str());
  rmdir(dir);
  if (err) *err = run.err;
  if (run.status != 0) return {};
  std::vector<std::string> outs(designs.size());
  std::size_t pos = 0;
  for (std::size_t k = 0; k < designs.size(); ++k) {
    const std::string mark = "@design " + std::to_string(k) + "\n";
    const std::size_t start = run.out.find(mark, pos);
    if (start == std::string::npos) return {};
    const std::size_t next = run.out.find("@design " + std::to_string(k + 1) + "\n", start);
    outs[k] =
        run.out.substr(start + mark.size(), next == std::string::npos ? std::string::npos : next - start - mark.size());
    pos = start + mark.size();
  }
  return outs;
}

// Monotone root of f (increasing) on [lo, hi] by bisection.
template <class F>
double Bisect(F f, double lo, double hi, int iterations = 200) {
  for (int i = 0; i < iterations && hi - lo > 1e-13 * (std::fabs(lo) + std::fabs(hi)); ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) < 0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Current of a Zener diode at voltage U by its model law (see ZenerModel).
inline double ZenerCurrent(const spice::ZenerModel& z, double U, double T, double tc) {
  // U(I) rises with ln I; solve in ln I so the knee's tiny currents come out right.
  const double x =
      Bisect([&](double lnI) { return z.VoltageAt(std::exp(lnI), T, tc) - U; }, std::log(1e-30), std::log(100.0), 120);
  return std::exp(x);
}

// Current of the lit tube at voltage U by its model law (see TubeModel).
inline double TubeCurrent(const spice::TubeModel& t, double U) { return t.CurrentAt(U); }

struct HandPoint {
  double Ul;  // load voltage
  double I1;  // VD1 or the tube
  double I2;  // VD2
};

// The circuit solved from the load end: a guessed load voltage fixes every
// current up to the supply, and the supply needed rises with it.
inline HandPoint SolveByHand(const spice::Design& d, spice::Corner c, double Uin, double Il) {
  using namespace spice;
  if (d.tube) {
    const double U = Bisect([&](double u) { return u - Uin + d.Rg1 * (Il + TubeCurrent(*d.tube, u)); },
                            -Uin - d.Rg1 * Il - 1, Uin + 1);
    return {U, TubeCurrent(*d.tube, U), 0};
  }
  const ZenerModel& z1 = d.zeners[0];
  const ZenerCorner c1 = ZenerAt(z1, 0, c);
  if (d.zeners.size() == 1) {
    const double U = Bisect([&](double u) { return u - Uin + d.Rg1 * (Il + ZenerCurrent(z1, u, c1.T, c1.tc)); },
                            -Uin - d.Rg1 * Il - 1, Uin + 1);
    return {U, ZenerCurrent(z1, U, c1.T, c1.tc), 0};
  }
  const ZenerModel& z2 = d.zeners[1];
  const ZenerCorner c2 = ZenerAt(z2, 1, c);
  auto chain = [&](double u) {
    const double I2 = ZenerCurrent(z2, u, c2.T, c2.tc) + Il;
    const double Ua = u + d.Rg2 * I2;
    const double I1 = ZenerCurrent(z1, Ua, c1.T, c1.tc) + I2;
    return HandPoint{Ua + d.Rg1 * I1, I1 - I2, I2 - Il};  // Ul holds the supply needed here
  };
  const double U = Bisect([&](double u) { return chain(u).Ul - Uin; }, -Uin - (d.Rg1 + d.Rg2) * Il - 1, Uin + 1);
  const HandPoint p = chain(U);
  return {U, p.I1, p.I2};
}

}  // namespace velmora::test
