// Simulated sweeps as overlays of the design plots (see overlay.h).
#include "spice/overlay.h"

namespace velmora::spice {

namespace {

// Pairs sample k of one vector with sample k of the other, each scaled to the plot's unit: I1 of
// 0.02 A with a factor of 1000 becomes 20 mA. If the lengths differ, the surplus tail is left out.
std::vector<design::Point> Points(const SweepData& s, Vector x, double kx, Vector y, double ky) {
  const std::vector<double>& xs = s.at(x);
  const std::vector<double>& ys = s.at(y);
  std::vector<design::Point> out;
  out.reserve(xs.size());
  for (std::size_t k = 0; k < xs.size() && k < ys.size(); ++k) out.push_back({xs[k] * kx, ys[k] * ky});
  return out;
}

}  // namespace

std::vector<PlotOverlay> DesignOverlays(const Design& d, const SimulationData& data, std::string_view label) {
  using design::PlotId;
  constexpr double kMilli = 1000;  // the plots draw currents in mA
  const std::string prefix(label);
  std::vector<PlotOverlay> out;
  for (const SweepData& s : data.sweeps) {
    if (s.sweep.corner != Corner::Nominal) continue;
    switch (s.sweep.kind) {
      case SweepKind::InputAtLoadMin:
      case SweepKind::InputAtLoadMax: {
        // Both loads go to the same plots, so this suffix is what tells their series apart.
        const std::string load = s.sweep.kind == SweepKind::InputAtLoadMin ? ", Iн.мин" : ", Iн.макс";
        out.push_back({PlotId::ElementCurrent, prefix + load, Points(s, Vector::Uin, 1, Vector::I1, kMilli)});
        // SweepData::at() does not check that the vector is present, so I2 is asked for only when
        // the design has two diodes.
        if (d.zeners.size() == 2)
          out.push_back({PlotId::SecondElementCurrent, prefix + load, Points(s, Vector::Uin, 1, Vector::I2, kMilli)});
        out.push_back({PlotId::LoadVsInput, prefix + load, Points(s, Vector::Uin, 1, Vector::Ul, 1)});
        // The tube is across the load: its voltage is the load voltage.
        if (d.tube) out.push_back({PlotId::TubeVoltAmpere, prefix + load, Points(s, Vector::I1, kMilli, Vector::Ul, 1)});
        break;
      }
      case SweepKind::LoadAtInputNom:
        // The load current is the abscissa here, so kMilli scales x and not y as it does for
        // ElementCurrent.
        out.push_back({PlotId::LoadVsLoadCurrent, prefix + ", Uвх.ном", Points(s, Vector::Il, kMilli, Vector::Ul, 1)});
        break;
      case SweepKind::Strike:
        break;
    }
  }
  return out;
}

}  // namespace velmora::spice
