// Loading the plot windows' module (see plot_windows.h).
#include "shared/plot_windows.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {
const PlotWindowFactories* linkedIn = nullptr;
}

void UseLinkedPlotWindows(const PlotWindowFactories* factories) { linkedIn = factories; }

const PlotWindowFactories* PlotWindows(QString* error) {
  if (linkedIn) return linkedIn;
  using Entry = const PlotWindowFactories* (*)();
  static QString failure;
  static const PlotWindowFactories* loaded = []() -> const PlotWindowFactories* {
    // The module takes the core and the windows' code from the program, so
    // its symbols are resolved against the program's at load.
    static QLibrary library(QCoreApplication::applicationDirPath() + "/libvelmora_plots.so");
    if (auto entry = reinterpret_cast<Entry>(library.resolve("velmora_plot_windows"))) return entry();
    failure = library.errorString();
    return nullptr;
  }();
  if (!loaded && error) *error = failure;
  return loaded;
}
