// The two SPICE commands driven from the main window: export of the netlist,
// the simulation in its own window with progress, Cancel and the verdict,
// and the messages when there is nothing to simulate or no simulator.
#include "simulation/simulation_window.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "simulation_run.h"

#include "main_window/Unit_Base_window.h"
#include "fake_platform.h"

namespace {

using velmora::Circuit;

// The example data set of a circuit as typed with a comma.
velmora::test::Texts Example(Circuit c) { return velmora::test::WithSeparator(velmora::test::CasesOf(c).base, ","); }

// Rows of the results table as "conditions | quantity | verdict".
QStringList Rows(QTableWidget* t) {
  QStringList rows;
  for (int r = 0; r < t->rowCount(); ++r)
    rows << t->item(r, 0)->text() + " | " + t->item(r, 1)->text() + " | " + t->item(r, 6)->text();
  return rows;
}

}  // namespace

class SimulationWindowTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  SimulationWindow* Simulate() {
    w->Simulation_in_SPICEClick();
    return FinishedSimulation(*w);
  }

 private slots:
  void init() {
    SimulationWindow::Program() = "ngspice";
    StartMainWindow();
  }
  void cleanup() {
    w.reset();
    SimulationWindow::Program() = "ngspice";
    SimulationWindow::TimeoutMs() = 60000;
  }

  void oneCascadeExamplePassesAtNominalTemperature() {
    Fill(Example(Circuit::OneCascade));
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    SimulationWindow* s = Simulate();
    QVERIFY(s);
    QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.value(0).text));
    QCOMPARE(s->Progress()->value(), s->Progress()->maximum());
    const QStringList rows = Rows(s->Table());
    QCOMPARE(rows.size(), 10);  // five corners, current and load voltage each
    QCOMPARE(rows[0], QString("Tном | Ток VD1, мА | годен"));
    // About 10 mV above the promised Uн.мин: the Zener holds Uн.ном in the
    // middle of its window, where the design check's model holds it.
    QCOMPARE(rows[1], QString("Tном | Напряжение нагрузки, В | годен"));
    QVERIFY2(s->Table()->item(1, 2)->text().contains(" (± 0,0"), qPrintable(s->Table()->item(1, 2)->text()));
    // The simulated extremes, in mA, within 3..20 mA.
    QVERIFY(s->Result()->corners[0].checks[0].pass());
  }

  void twoCascadeExampleFailsVd1Plainly() {
    Fill(Example(Circuit::TwoCascade));
    w->The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    SimulationWindow* s = Simulate();
    QVERIFY(s);
    const QStringList rows = Rows(s->Table());
    QCOMPARE(rows[0], QString("Tном | Ток VD1, мА | не годен"));
    QCOMPARE(rows[1], QString("Tном | Ток VD2, мА | годен"));
    QVERIFY(s->Result()->corners[0].checks[0].marginHigh() < -0.002);  // 22,5 mA against 20 mA
    QVERIFY(s->Status()->text().contains("не годен"));
  }

  void tubeExampleStrikes() {
    ShowExample(Circuit::Tube);
    w->The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick();
    SimulationWindow* s = Simulate();
    QVERIFY(s);
    const QStringList rows = Rows(s->Table());
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[2], QString("Uвх.мин, Iн.макс | Напряжение на лампе до разряда, В | разряд возникнет"));
  }

  // Both diodes' currents are plotted, so both windows are drawn.
  void twoCascadePlotDrawsBothWindows() {
    Fill(Example(Circuit::TwoCascade));
    w->The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    SimulationWindow* s = Simulate();
    QVERIFY(s);
    QStringList windows;
    for (QAbstractSeries* series : s->Chart()->chart()->series())
      if (auto* line = qobject_cast<QLineSeries*>(series)) {
        windows << line->name();
        QCOMPARE(line->points().front().y(), line->name().contains("мин") ? 3.0 : 20.0);
      }
    QCOMPARE(windows, QStringList({"Iст.мин VD1", "Iст.макс VD1", "Iст.мин VD2", "Iст.макс VD2"}));
  }

  // A fake ngspice (a script in its place) that hangs, crashes, writes raw
  // bytes or floods its output: each ends with a plain message, in bounded
  // memory, and never runs forever.
  void fakeSimulatorFaults_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("notInMessage");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("hangs") << QByteArray("exec sleep 30\n")
                           << QString("ngspice не завершил моделирование за 1 с и остановлен") << QString() << 1000;
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n")
                             << QString("ngspice аварийно завершился: SIGSEGV (нарушение защиты памяти).") << QString()
                             << 1000;
    QTest::newRow("raw bytes") << QByteArray("printf 'bad \\377\\033[0m byte\\n' >&2\nexit 3\n")
                               << QString("ngspice завершился с ошибкой (код 3).\nСообщения ngspice:\nbad \\xFF\\x1B[0m byte")
                               << QString(QChar(0xFFFD)) << 1000;
    // 50 MB of solver notes and no results: the parser's detail after the
    // message of an unread output.
    QTest::newRow("floods") << QByteArray("yes 'Note: Starting dynamic gmin stepping' | head -c 50000000\n")
                            << QString("Вывод ngspice не удалось прочитать. ngspice не выдал результатов моделирования.")
                            << QString("Note:") << 30000;  // 50 MB must not race the clock on a busy machine
  }
  void fakeSimulatorFaults() {
    QFETCH(QByteArray, script);
    QFETCH(QString, message);
    QFETCH(QString, notInMessage);
    QFETCH(int, timeoutMs);
    QTemporaryDir dir;
    const QString fake = dir.filePath("ngspice");
    QFile f(fake);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + script);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SimulationWindow::Program() = fake;
    SimulationWindow::TimeoutMs() = timeoutMs;
    Fill(Example(Circuit::OneCascade));
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    SimulationWindow* s = Simulate();
    QVERIFY(s);
    QVERIFY(!s->Running());
    QCOMPARE(platform.messages.size(), 1);
    const QString text = platform.messages[0].text;
    QVERIFY2(text.contains(message), qPrintable(text));
    if (!notInMessage.isEmpty()) QVERIFY2(!text.contains(notInMessage), qPrintable(text));
    QVERIFY2(s->KeptBytes() < 100000, qPrintable(QString::number(s->KeptBytes())));
  }

  void nothingOnScreenIsAMessage() {
    w->Simulation_in_SPICEClick();
    w->Export_for_SPICEClick();
    QCOMPARE(platform.messages.size(), 2);
    QVERIFY(!w->SimulationOnScreen());
    QVERIFY(platform.saveRequests.isEmpty());
  }

  void missingSimulatorNamesThePackage() {
    SimulationWindow::Program() = "ngspice-absent-from-this-machine";
    Fill(Example(Circuit::OneCascade));
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    w->Simulation_in_SPICEClick();
    QCOMPARE(platform.messages.size(), 1);
    QVERIFY(platform.messages[0].text.contains("пакет Debian «ngspice»"));
  }

  void cancelStopsTheRun() {
    Fill(Example(Circuit::OneCascade));
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    w->Simulation_in_SPICEClick();
    auto* s = static_cast<SimulationWindow*>(w->SimulationOnScreen());
    QVERIFY(s && s->Running());
    QSignalSpy done(s, &SimulationWindow::Finished);
    s->Cancel();
    QVERIFY(done.wait(10000));
    QCOMPARE(s->Status()->text(), QString("Моделирование прервано."));
    QCOMPARE(s->Table()->rowCount(), 0);
    QVERIFY(platform.messages.isEmpty());
  }

  // The simulation window is a child of the main one and goes with it, also
  // while ngspice runs; nothing of the main window runs after its destructor
  // (a sanitized build reports a write into the destroyed window).
  void closingTheMainWindowWithASimulationOpen_data() {
    QTest::addColumn<bool>("finished");
    QTest::newRow("running") << false;
    QTest::newRow("finished") << true;
  }
  void closingTheMainWindowWithASimulationOpen() {
    QFETCH(bool, finished);
    Fill(Example(Circuit::OneCascade));
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    const QPointer<SimulationWindow> s =
        finished ? Simulate() : (w->Simulation_in_SPICEClick(), static_cast<SimulationWindow*>(w->SimulationOnScreen()));
    QVERIFY(s);
    w->close();
    w.reset();
    QVERIFY(s.isNull());
  }

  void exportWritesTheNetlist() {
    QTemporaryDir dir;
    platform.saveName = dir.filePath("design.cir");
    Fill(Example(Circuit::OneCascade));
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    w->Export_for_SPICEClick();
    QCOMPARE(platform.saveRequests.size(), 1);
    QCOMPARE(platform.saveRequests[0].defaultSuffix, QString("cir"));
    QFile f(platform.saveName);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("\nRg1 in out 925.926\n"));  // as computed; 926 Ом on screen
    QVERIFY(text.contains("\n.end\n"));
  }
};

VELMORA_GUI_TEST_MAIN(SimulationWindowTest)
#include "simulation_window_test.moc"
