// The design check with the other windows: the standard resistors chosen
// there are what the SPICE commands simulate and export, the simulated
// points land on the check's plots, and a library part's rated power is
// compared with the worst-case dissipation of its element.
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXYSeries>
#include <QtTest>

#include "parts_library/parts_library_dialog.h"
#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "simulation_run.h"
#include "main_window/Unit_Base_window.h"
#include "design_check/design_check_window.h"
#include "fake_platform.h"
#include "simulation/simulation_window.h"

using velmora::design::PlotId;

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QString UserParts() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/parts.csv");
}

// The series of a plot whose names start with `prefix`.
QList<QXYSeries*> SeriesNamed(DesignCheckWindow* c, PlotId plot, const QString& prefix) {
  QList<QXYSeries*> out;
  for (QAbstractSeries* s : c->ChartView(plot)->chart()->series())
    if (s->name().startsWith(prefix)) out.append(qobject_cast<QXYSeries*>(s));
  return out;
}

}  // namespace

class CheckAndSimulationTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  QTemporaryDir dir;

  // F4 (the examples' question answered Yes), Ctrl+A.
  void OneCascadeExampleComputed() {
    Key(Qt::Key_F4);
    Key(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w->MenuItem("Design_check")->isEnabled());
  }
  QByteArray Export() {
    platform.saveName = dir.filePath("design.cir");
    QFile::remove(platform.saveName);
    w->Export_for_SPICEClick();
    QFile f(platform.saveName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  SimulationWindow* Simulate() {
    Key(Qt::Key_M, Qt::ControlModifier);
    return FinishedSimulation(*w);
  }

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    QFile::remove(UserParts());
    SimulationWindow::Program() = "ngspice";
    StartMainWindow();
  }
  void cleanup() {
    w.reset();
    QFile::remove(UserParts());
  }

  void withoutTheCheckTheComputedValueIsSimulated() {
    OneCascadeExampleComputed();
    const QByteArray netlist = Export();
    QVERIFY(netlist.contains("\nRg1 in out 925.926\n"));  // as computed; 926 Ом on screen
    QVERIFY(netlist.contains("\n* Ballast resistor Rg: the computed value, not rounded to a standard series.\n"));
  }

  void chosenStandardResistorIsSimulatedAndDrawnOverTheCheck() {
    OneCascadeExampleComputed();
    DesignCheckWindow* c = OpenCheck();
    QVERIFY(c);
    c->ValueBox(0)->setEditText("1000");
    QCOMPARE(c->ChosenResistances(), std::vector<double>{1000});

    const QByteArray netlist = Export();
    QVERIFY2(netlist.contains("\nRg1 in out 1000\n"), netlist.constData());
    QVERIFY(netlist.contains("\n* Ballast resistor Rg: a standard value chosen in the design check.\n"));

    const int currentBefore = c->ChartView(PlotId::ElementCurrent)->chart()->series().size();
    SimulationWindow* s = Simulate();
    QVERIFY(s);
    QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.value(0).text));
    QVERIFY(s->Data());
    QCOMPARE(s->Resistances()->text(),
             Text("Моделируются стандартные сопротивления, выбранные в проверке проекта: Rг = 1000 Ом; "
                  "рассчитанные напряжения до округления: Uвх.ном = 25,926 В."));
    QVERIFY(s->Table()->rowCount() > 0);  // the window keeps its own table

    // Element current against Uвх at both loads: the check's mA, not amperes.
    const QList<QXYSeries*> current = SeriesNamed(c, PlotId::ElementCurrent, "ngspice");
    QCOMPARE(c->ChartView(PlotId::ElementCurrent)->chart()->series().size(), currentBefore + 2);
    QCOMPARE(current.size(), 2);
    QCOMPARE(current[0]->name(), Text("ngspice, Iн.мин"));
    QCOMPARE(current[1]->name(), Text("ngspice, Iн.макс"));
    for (QXYSeries* series : current) {
      QCOMPARE(series->count(), 21);
      for (const QPointF& p : series->points()) {
        QVERIFY2(p.y() > 1 && p.y() < 30, qPrintable(QString::number(p.y())));  // a few mA up to Iст.макс
        QVERIFY(p.x() > 20 && p.x() < 30);                                       // Uвх, V
      }
    }
    // The heavier load leaves the Zener less current at the same Uвх.
    QVERIFY(current[1]->points().front().y() < current[0]->points().front().y());

    QCOMPARE(SeriesNamed(c, PlotId::LoadVsInput, "ngspice").size(), 2);
    const QList<QXYSeries*> load = SeriesNamed(c, PlotId::LoadVsLoadCurrent, "ngspice");
    QCOMPARE(load.size(), 1);
    QCOMPARE(load[0]->name(), Text("ngspice, Uвх.ном"));
    QVERIFY(load[0]->points().back().x() > 5);                   // Iн in mA (10 mA)
    QVERIFY(qAbs(load[0]->points().back().y() - 10) < 0.5);      // Uн, V

    // A second run replaces the points, it does not add to them.
    QVERIFY(Simulate());
    QCOMPARE(SeriesNamed(c, PlotId::ElementCurrent, "ngspice").size(), 2);
  }

  void aStaleCheckIsNotUsed() {
    OneCascadeExampleComputed();
    DesignCheckWindow* c = OpenCheck();
    QVERIFY(c);
    c->ValueBox(0)->setEditText("1000");
    w->Edit(3)->setText("11");  // the design on screen is no longer the checked one
    Key(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(c->ResultsChanged());
    const QByteArray netlist = Export();
    QVERIFY(netlist.contains("\nRg1 in out "));
    QVERIFY(!netlist.contains("\nRg1 in out 1000\n"));
    QVERIFY(netlist.contains("the computed value"));
  }

  void ratedPowerOfTheLibraryPartIsCheckedInThePowerSection() {
    Key(Qt::Key_F4);
    Key(Qt::Key_L, Qt::ControlModifier);
    PartsLibraryDialog* library = w->PartsLibrary();
    QVERIFY(library);
    library->findChild<QLineEdit*>("Filter_text")->setText("BZX79-C10");
    QVERIFY(library->SelectPart("BZX79-C10"));
    QCOMPARE(library->findChild<QComboBox*>("Target_element")->currentText(), QString("VD1"));
    QTest::mouseClick(library->findChild<QPushButton*>("Apply_part"), Qt::LeftButton);
    QVERIFY(w->AppliedParts().For(velmora::parts::Element::VD1));
    Key(Qt::Key_A, Qt::ControlModifier);
    DesignCheckWindow* c = OpenCheck();
    QVERIFY(c);
    QTableWidget* t = c->CheckTable();
    int row = -1;
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, 0)->text() == Text("Номинальная мощность VD1 (BZX79-C10, из библиотеки)")) row = r;
    QVERIFY(row > 0);
    // Right after the worst-case dissipation of VD1.
    QVERIFY(t->item(row - 1, 0)->text().startsWith(Text("Мощность в VD1")));
    QCOMPARE(t->item(row, 1)->text(), Text("0,5 Вт"));
    // The part's Iст.макс of 50 mA at 10 V is its 0,5 W; the worst case of
    // the example's tolerances drives VD1 above it, and the line says so.
    const velmora::design::ElementDissipation& vd1 = c->Check().elements[0];
    QVERIFY2(vd1.milliamps > 50 && vd1.watts > 0.5, qPrintable(QString::number(vd1.watts)));
    QCOMPARE(t->item(row, 2)->text(), Text("не годна: наихудшая мощность выше номинальной в ") +
                                          QLocale().toString(vd1.watts / 0.5, 'f', 2) + Text(" раза"));
  }
};

VELMORA_GUI_TEST_MAIN(CheckAndSimulationTest)
#include "check_and_simulation_test.moc"
