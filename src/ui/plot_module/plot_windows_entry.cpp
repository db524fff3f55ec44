// The entry of the plot windows' library (see plot_windows.h).
#include "design_check/design_check_window.h"
#include "resistor_range/resistor_range_window.h"
#include "shared/plot_windows.h"
#include "simulation/simulation_window.h"

namespace {

// Puts the functions that create the plot windows into one table and hands it out through a single
// exported function. The loader finds that function by name, either in the running process or in
// the library, and then opens windows only through the table's pointers.
DesignCheckView* NewDesignCheck(Platform& platform, const velmora::SolvedDesign& design,
                                const QList<QStringList>& inputs, const QList<QStringList>& results,
                                QWidget* parent) {
  return new DesignCheckWindow(platform, design, inputs, results, parent);
}

SimulationView* NewSimulation(Platform& platform, const velmora::spice::Design& design, QWidget* parent) {
  auto* w = new SimulationWindow(platform, design, parent);
  // onFinished is tested when the signal arrives, so the caller may set it after the factory has
  // returned.
  QObject::connect(w, &SimulationWindow::Finished, w, [w] {
    if (w->onFinished) w->onFinished();
  });
  return w;
}

}  // namespace

// C linkage keeps the name unmangled for the lookup by string, and default visibility keeps it
// exported even in a build that hides symbols.
extern "C" __attribute__((visibility("default"))) const PlotWindowFactories* velmora_plot_windows() {
  static const PlotWindowFactories factories{&NewDesignCheck, &NewSimulation, &NewSynthesisWindow, &NewResistorRangeWindow};
  return &factories;
}
