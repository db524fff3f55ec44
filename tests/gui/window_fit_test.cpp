// Every window opens within the screen a laptop has (1366×768 and 1280×800 at
// 100 %, the same area at 200 %: ctest runs this on each such screen of the
// offscreen platform) and can be shrunk to fit it, also when its place was
// kept on a larger screen.
#include <QScreen>
#include <QtTest>

#include "about/Unit_About_program.h"
#include "design_check/design_check_window.h"
#include "parts_library/parts_library_dialog.h"
#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "main_window/Unit_Base_window.h"
#include "fake_platform.h"
#include "help/help_window.h"
#include "shared/window_settings.h"
#include "simulation/simulation_window.h"

class WindowFitTest : public QObject, MainWindowFixture {
  Q_OBJECT

  QWidget* Open(const QString& name) {
    platform.answerYes = true;
    if (name == "Base_window") return w.get();
    if (name == "Help_window") {
      auto* help = new HelpWindow(platform, ChmArchive::Open(QStringLiteral(VELMORA_BUILT_CHM)), w.get());
      return help;
    }
    if (name == "About_program") return new TAbout_program(platform, w.get());
    if (name == "Parts_library") {
      w->Library_of_componentsClick();
      return w->PartsLibrary();
    }
    // The two-cascade check and run are the tallest of their windows.
    CalculateItsExample(velmora::Circuit::TwoCascade);
    if (name == "Simulation_window") {
      SimulationWindow::Program() = "ngspice";
      w->Simulation_in_SPICEClick();
      return w->SimulationOnScreen();
    }
    if (name == "Design_synthesis") {
      w->Design_synthesisClick();
      return w->SynthesisOnScreen();
    }
    if (name == "Resistor_range") {
      w->Resistor_rangeClick();
      return w->ResistorRangeOnScreen();
    }
    w->Design_checkClick();
    return w->DesignCheckOnScreen();
  }
  static void Windows() {
    QTest::addColumn<QString>("name");
    for (const char* n : {"Base_window", "Design_check", "Design_synthesis", "Resistor_range", "Simulation_window", "Parts_library",
                          "Help_window", "About_program"})
      QTest::newRow(n) << QString(n);
  }

 private slots:
  void init() {
    ProgramSettings()->clear();
    StartMainWindow();
  }
  void cleanup() { w.reset(); }

  void theScreenIsTheOneAsked() {
    const QSize expected(qEnvironmentVariableIntValue("VELMORA_TEST_SCREEN_WIDTH"),
                         qEnvironmentVariableIntValue("VELMORA_TEST_SCREEN_HEIGHT"));
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), expected);
  }

  void windowFitsTheScreen_data() { Windows(); }
  void windowFitsTheScreen() {
    QFETCH(QString, name);
    QWidget* window = Open(name);
    QVERIFY(window);
    QCOMPARE(window->objectName(), name);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY2(frame.width() <= screen.width() && frame.height() <= screen.height(),
             qPrintable(QStringLiteral("%1×%2 on %3×%4")
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(screen.width())
                            .arg(screen.height())));
    // What the layout needs at the least fits too, so nothing is cut off
    // when the window is as large as the screen.
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    QVERIFY2(least.width() <= screen.width() && least.height() <= screen.height(),
             qPrintable(QStringLiteral("at least %1×%2").arg(least.width()).arg(least.height())));
    window->close();
  }

  // A window kept at its place on a larger screen, half past this one's
  // right edge, opens wholly on this screen.
  void placeFromALargerScreenIsMovedOn_data() { Windows(); }
  void placeFromALargerScreenIsMovedOn() {
    QFETCH(QString, name);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget elsewhere;
    elsewhere.setGeometry(QRect(screen.left() + screen.width() / 2, screen.top() + screen.height() / 3,
                                screen.width() - 100, screen.height() - 150));
    ProgramSettings()->setValue("geometry/" + name, elsewhere.saveGeometry());
    if (name == "Base_window") StartMainWindow(false);
    QWidget* window = Open(name);
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect frame = window->frameGeometry();
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3×%4 on %5×%6")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())
                                                    .arg(screen.width())
                                                    .arg(screen.height())));
    window->close();
  }
};

VELMORA_GUI_TEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
