// Every window opens within the screen a laptop has (1366×768 and 1280×800 at
// 100 %, the same area at 200 %: ctest runs this on each such screen of the
// offscreen platform) and can be shrunk to fit it.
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
    w->Design_checkClick();
    return w->DesignCheckOnScreen();
  }

 private slots:
  void init() { StartMainWindow(); }
  void cleanup() { w.reset(); }

  void theScreenIsTheOneAsked() {
    const QSize expected(qEnvironmentVariableIntValue("VELMORA_TEST_SCREEN_WIDTH"),
                         qEnvironmentVariableIntValue("VELMORA_TEST_SCREEN_HEIGHT"));
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), expected);
  }

  void windowFitsTheScreen_data() {
    QTest::addColumn<QString>("name");
    for (const char* n :
         {"Base_window", "Design_check", "Simulation_window", "Parts_library", "Help_window", "About_program"})
      QTest::newRow(n) << QString(n);
  }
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
};

VELMORA_GUI_TEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
