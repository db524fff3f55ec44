// The physical model: operating points against circuits solved by hand
// (Kirchhoff's current law at each node, each element on its straight line
// or open), and its worst case against a dense grid inside the box.
#include <gtest/gtest.h>

#include <random>

#include "circuit_case_name.h"

#include "design/model.h"

namespace velmora::design {
namespace {

Stabilizer Line(std::string name, double U, double Iref, double rd, double Tnom = 25) {
  Stabilizer s;
  s.name = std::move(name);
  s.U = U;
  s.Iref = Iref;
  s.rd = rd;
  s.Imin = 1;
  s.Imax = 30;
  s.Tmin = s.Tnom = s.Tmax = Tnom;
  return s;
}

struct HandCase {
  const char* name;
  int cascades;
  double Uin, R1, R2, Il;  // V, Ω, Ω, mA
  double T, a;             // VD1's temperature and coefficient (VD1 at Tном = 25 °C)
  double I1, I2, Ul;       // mA, mA, V: solved by hand
};

// Zeners: VD1 10 V (one cascade) or 20 V, VD2 10 V, each at Iref 10 mA with
// rд 10 Ω, so the lines cross zero current at 9.9 V and 19.9 V.
// One cascade, conducting: Iст = (Uвх − 9.9 − Iн·Rг)/(Rг + rд).
const HandCase kHandCases[] = {
    {"OneCascadeConducting", 1, 20, 1000, 0, 5, 25, 0, 5.1 / 1010 * 1000, 0, 9.950495049504951},
    {"OneCascadeOpenBelowItsLine", 1, 12, 1000, 0, 5, 25, 0, 0, 0, 7},
    // +0.1 %/°C over 50 °C raises 10 V to 10.5 V: (20 − 10.4 − 5)/1010.
    {"OneCascadeHotWithPositiveCoefficient", 1, 20, 1000, 0, 5, 75, 0.1, 4.6 / 1010 * 1000, 0, 10.445544554455445},
    {"TwoCascadesBothConducting", 2, 40, 1000, 500, 5, 25, 0, 0.3827842315750729, 14.713387926109256,
     10.047133879261093},
    {"TwoCascadesFirstOpen", 2, 25, 1000, 500, 5, 25, 0, 0, 5.033112582781563, 9.950331125827816},
    {"TwoCascadesSecondOpen", 2, 40, 1000, 5000, 5, 25, 0, 14.950495049505008, 0, -4.950495049504953},
    {"TwoCascadesBothOpen", 2, 15, 1000, 5000, 1, 25, 0, 0, 0, 9},
};

class ModelHandSolved : public testing::TestWithParam<HandCase> {};

TEST_P(ModelHandSolved, MatchesTheNodeEquations) {
  const HandCase& c = GetParam();
  ModelSpec m;
  m.design.circuit = c.cascades == 2 ? Circuit::TwoCascade : Circuit::OneCascade;
  m.elements = {Line("VD1", c.cascades == 2 ? 20 : 10, 10, 10)};
  if (c.cascades == 2) m.elements.push_back(Line("VD2", 10, 10, 10));
  CornerPoint p;
  p.Uin = c.Uin;
  p.Il = c.Il;
  p.R[0] = c.R1;
  p.R[1] = c.R2;
  p.T[0] = c.T;
  p.a[0] = c.a;
  p.T[1] = 25;
  const OperatingPoint op = Solve(m, p);
  EXPECT_NEAR(op.I[0], c.I1, 1e-9);
  EXPECT_NEAR(op.I[1], c.I2, 1e-9);
  EXPECT_NEAR(op.Ul(), c.Ul, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Model, ModelHandSolved, testing::ValuesIn(kHandCases),
                         [](const testing::TestParamInfo<HandCase>& i) { return std::string(i.param.name); });

TEST(ModelTubeTest, BurningLineThroughItsWindow) {
  // ΔUн 2 V over 3…13 mA: rд 200 Ω, 150 V at 8 mA; Rг 10 kΩ, 250 V, 2 mA load:
  // (250 − (150 − 1.6) − 20)/(10 000 + 200) = 7.9608 mA.
  TTubeInput in{};
  in.IzMin = 3;
  in.IzMax = 13;
  in.dU = 2;
  in.Uign = 160;
  SolvedTube s;
  s.Uin = 250;
  s.Uout = 150;
  s.exact.Rg = 10000;
  s.exact.rd = 200;
  // The model reads the unrounded solution; the shown record is left unrounded.
  const ModelSpec m = ModelOf(TubeDesign{CalculationKind::TubeUout, in, s.exact, s});
  ASSERT_DOUBLE_EQ(m.elements[0].rd, 200);
  CornerPoint p;
  p.Uin = 250;
  p.Il = 2;
  p.R[0] = 10000;
  EXPECT_NEAR(Solve(m, p).I[0], (250 - 148.4 - 20) / 10200 * 1000, 1e-9);
}

// ---- Worst case over the box against a dense grid inside it ----------------

struct Box {
  ModelSpec m;
  std::vector<Resistor> r;
  double UinNom;
};

Box RandomBox(std::mt19937& g, Circuit c) {
  auto u = [&g](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); };
  Box b;
  b.m.design.circuit = c;
  b.m.design.dDrop = u(0, 0.2);
  b.m.design.dRise = u(0, 0.2);
  b.m.design.IlMin = u(0, 10);
  b.m.design.IlMax = b.m.design.IlMin + u(0, 20);
  const int n = c == Circuit::TwoCascade ? 2 : 1;
  for (int k = 0; k < n; ++k) {
    Stabilizer s = Line(k ? "VD2" : "VD1", k ? u(3, 12) : u(14, 30), u(5, 20), u(1, 30), u(15, 40));
    if (c != Circuit::Tube) {
      s.Tmin = u(-60, 0);
      s.Tmax = u(50, 125);
      s.aMin = u(-0.1, 0);
      s.aMax = u(0, 0.1);
    }
    b.m.elements.push_back(s);
  }
  b.r = {{"Rг1", u(200, 2000), u(0, 10)}};
  if (n == 2) b.r.push_back({"Rг2", u(100, 1000), u(0, 10)});
  b.UinNom = u(25, 60);
  return b;
}

class ModelWorstCase : public testing::TestWithParam<Circuit> {};

// Currents are monotonic in every quantity, so no point inside the box goes
// beyond the extremes found at its vertices; and the extremes are reached.
TEST_P(ModelWorstCase, NoPointInsideTheBoxGoesBeyondTheVertices) {
  std::mt19937 g(17 + int(GetParam()));
  constexpr int kLevels = 4;  // per quantity: both ends and two inside
  auto level = [](double lo, double hi, int i) { return lo + (hi - lo) * i / (kLevels - 1); };
  for (int trial = 0; trial < 20; ++trial) {
    const Box b = RandomBox(g, GetParam());
    const WorstCase w = WorstCaseOf(b.m, b.r, b.UinNom);
    const size_t n = b.m.elements.size();
    std::vector<double> lo(n, 1e300), hi(n, -1e300);
    const int dims = 2 + int(b.r.size()) + 2 * int(GetParam() == Circuit::Tube ? 0 : n);
    long total = 1;
    for (int d = 0; d < dims; ++d) total *= kLevels;
    for (long idx = 0; idx < total; ++idx) {
      long v = idx;
      auto next = [&v] { const int i = int(v % kLevels); v /= kLevels; return i; };
      CornerPoint p;
      p.Uin = level(b.UinNom * (1 - b.m.design.dDrop), b.UinNom * (1 + b.m.design.dRise), next());
      p.Il = level(b.m.design.IlMin, b.m.design.IlMax, next());
      for (size_t k = 0; k < b.r.size(); ++k) p.R[k] = level(b.r[k].Low(), b.r[k].High(), next());
      for (size_t k = 0; k < n; ++k) {
        const Stabilizer& s = b.m.elements[k];
        p.T[k] = s.Tnom;
        if (GetParam() == Circuit::Tube) continue;
        p.T[k] = level(s.Tmin, s.Tmax, next());
        p.a[k] = level(s.aMin, s.aMax, next());
      }
      const OperatingPoint op = Solve(b.m, p);
      for (size_t k = 0; k < n; ++k) lo[k] = std::min(lo[k], op.I[k]), hi[k] = std::max(hi[k], op.I[k]);
    }
    for (size_t k = 0; k < n; ++k) {
      const double slack = 1e-9 * (1 + std::fabs(w.elements[k].max));
      EXPECT_GE(lo[k], w.elements[k].min - slack) << "trial " << trial << " element " << k;
      EXPECT_LE(hi[k], w.elements[k].max + slack) << "trial " << trial << " element " << k;
      // The grid includes every vertex, so it reaches both extremes.
      EXPECT_NEAR(lo[k], w.elements[k].min, slack);
      EXPECT_NEAR(hi[k], w.elements[k].max, slack);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Model, ModelWorstCase,
                         testing::Values(Circuit::OneCascade, Circuit::TwoCascade, Circuit::Tube),
                         test::CircuitCaseName);

TEST(ModelWorstCaseTest, NegativeCoefficientRaisesTheVoltageWhenCold) {
  // aст from −0.1 to 0 %/°C, 20 °C below Tном: 10 V becomes 10.2 V at Tмин,
  // which starves VD1 more than any hot corner can.
  ModelSpec m;
  m.design.circuit = Circuit::OneCascade;
  Stabilizer s = Line("VD1", 10, 10, 10, 25);
  s.Tmin = 5;
  s.Tmax = 45;
  s.aMin = -0.1;
  s.aMax = 0;
  m.elements = {s};
  m.design.IlMin = m.design.IlMax = 5;
  const std::vector<Resistor> r = {{"Rг", 1000, 0}};
  const WorstCase w = WorstCaseOf(m, r, 20);
  EXPECT_NEAR(w.elements[0].min, (20 - 10.1 - 5) / 1010 * 1000, 1e-9);
  EXPECT_EQ(CornerText(m, r, w.elements[0].minCorner), "Uвх.мин, Iн.мин, VD1: Tмин, aст.мин");
}

}  // namespace
}  // namespace velmora::design
