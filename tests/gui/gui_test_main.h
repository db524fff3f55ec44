// The main of every window test: QTEST_MAIN, plus the check that the run is
// under the locale ctest asked for (QApplication has just called
// setlocale(LC_ALL, "") from the environment, as it does for the program),
// with the program's settings in a folder of the run's own, so no test reads
// what the user or another test left.
#pragma once

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "locale_check.h"

// The plot windows' entry, declared as plot_windows.h does: a test of a
// window that includes the core's model cannot include the plot headers.
struct PlotWindowFactories;
extern "C" const PlotWindowFactories* velmora_plot_windows();
void UseLinkedPlotWindows(const PlotWindowFactories* factories);

#define VELMORA_GUI_TEST_MAIN(TestObject)                          \
  int main(int argc, char* argv[]) {                               \
    /* A home of its own: test programs run side by side never */  \
    /* share a parts file or a remembered folder. */               \
    QTemporaryDir homeDir;                                         \
    qputenv("HOME", homeDir.path().toLocal8Bit());                 \
    QApplication app(argc, argv);                                  \
    app.setAttribute(Qt::AA_Use96Dpi, true);                       \
    if (!velmora::test::VerifyRequestedLocale()) return 1;         \
    UseLinkedPlotWindows(velmora_plot_windows());                  \
    QTemporaryDir settingsDir;                                     \
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, \
                       settingsDir.path());                        \
    TestObject tc;                                                 \
    QTEST_SET_MAIN_SOURCE_PATH                                     \
    return QTest::qExec(&tc, argc, argv);                          \
  }
