// The main of every window test: QTEST_MAIN, plus the check that the run is
// under the locale ctest asked for (QApplication has just called
// setlocale(LC_ALL, "") from the environment, as it does for the program).
#pragma once

#include <QApplication>
#include <QtTest>

#include "locale_check.h"
#include "plot_windows.h"

#define VELMORA_GUI_TEST_MAIN(TestObject)                          \
  int main(int argc, char* argv[]) {                               \
    QApplication app(argc, argv);                                  \
    app.setAttribute(Qt::AA_Use96Dpi, true);                       \
    if (!velmora::test::VerifyRequestedLocale()) return 1;         \
    UseLinkedPlotWindows(velmora_plot_windows());                  \
    TestObject tc;                                                 \
    QTEST_SET_MAIN_SOURCE_PATH                                     \
    return QTest::qExec(&tc, argc, argv);                          \
  }
