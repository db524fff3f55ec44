// Loading the plot windows' library (see plot_windows.h).
#include "plot_windows.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QLibrary>

const PlotWindowFactories* PlotWindows(QString* error) {
  using Entry = const PlotWindowFactories* (*)();
  static QString failure;
  static const PlotWindowFactories* factories = []() -> const PlotWindowFactories* {
    // Already in the process (linked in): use that copy.
    if (auto entry = reinterpret_cast<Entry>(dlsym(RTLD_DEFAULT, "velmora_plot_windows"))) return entry();
    static QLibrary library(QCoreApplication::applicationDirPath() + "/libvelmora_plots.so");
    if (auto entry = reinterpret_cast<Entry>(library.resolve("velmora_plot_windows"))) return entry();
    failure = library.errorString();
    return nullptr;
  }();
  if (!factories && error) *error = failure;
  return factories;
}
