// Design files in the window: saved, cleared and opened again, every example
// comes back with the same field texts and, when it was calculated, the same
// results; the batch command's job opens as a design file; a damaged or
// unknown file gets its message and leaves the screen as it was; the recent
// list keeps the last five files.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "main_window/Unit_Base_window.h"
#include "calc/circuit.h"
#include "fake_platform.h"
#include "shared/window_settings.h"
#include "main_window/form.h"
#include "gui_test_main.h"
#include "shared/recent_projects.h"

namespace {

// What the user sees: every field's text, the result labels shown, the
// calculation done and the layout.
struct Screen {
  QStringList fields;
  QStringList results;
  QString flag;
  int layout = 0;
  bool operator==(const Screen&) const = default;
};

Screen Seen(const TBase_window& w) {
  Screen s;
  for (velmora::Field f : velmora::kAllFields) s.fields << w.Edit(FieldNumber(f))->text();
  for (velmora::ResultLabel l : velmora::kAllResultLabels) {
    const QWidget* label = w.Control(QString::fromUtf8(std::string(ControlName(l)).c_str()));
    if (label->isVisibleTo(&w)) s.results << QString::fromUtf8(std::string(ControlName(l)).c_str()) + "=" + Caption(label);
  }
  s.flag = Caption(w.Control("LabelFlag"));
  s.layout = static_cast<int>(w.LayoutOnScreen());
  return s;
}

class DesignFileTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QTemporaryDir config;

  QString Write(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
  }

 private slots:
  // The recent list goes to a settings file of the test's own.
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
  }
  void init() { ProgramSettings()->clear(); }

  void roundTrip_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("calculation");  // empty: saved before calculating
    QTest::newRow("one cascade, calculated") << "Example_for_the_one_cascade_stabilizer_on_a_diod_Zener"
                                             << "The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nom";
    QTest::newRow("two cascades, calculated") << "Example_for_the_two_cascade_stabilizer_on_a_diod_Zener"
                                              << "The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nom";
    QTest::newRow("tube, calculated") << "Example_for_the_stabilizer_on_a_lamp"
                                      << "The_stabilizer_on_a_lamp_it_is_set_Uout_nom";
    QTest::newRow("tube, input voltage given") << "Example_for_the_stabilizer_on_a_lamp"
                                               << "The_stabilizer_on_a_lamp_it_is_set_Uin_nom";
    QTest::newRow("two cascades, not calculated") << "Example_for_the_two_cascade_stabilizer_on_a_diod_Zener" << "";
  }
  void roundTrip() {
    QFETCH(QString, example);
    QFETCH(QString, calculation);
    FakePlatform platform;
    TBase_window w(platform);
    w.MenuItem(example)->trigger();
    if (!calculation.isEmpty()) w.MenuItem(calculation)->trigger();
    const Screen before = Seen(w);
    QCOMPARE(before.flag != "0", !calculation.isEmpty());

    platform.saveName = dir.filePath("design");
    w.MenuItem("Save_project")->trigger();
    QCOMPARE(platform.saveRequests.last().filters, QStringList{"Проект Velmora (*.velmora)"});
    const QString saved = dir.filePath("design.velmora");
    QVERIFY(QFile::exists(saved));

    w.MenuItem("Clearing_of_data")->trigger();
    QVERIFY(!(Seen(w) == before));
    platform.openName = saved;
    w.MenuItem("Open_project")->trigger();
    QCOMPARE(platform.openRequests.last().filters.first(), QString("Проект Velmora (*.velmora)"));
    const Screen after = Seen(w);
    QCOMPARE(after.fields, before.fields);
    QCOMPARE(after.results, before.results);
    QCOMPARE(after.flag, before.flag);
    QCOMPARE(after.layout, before.layout);
    QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.value(0).text));
  }

  // The function the program calls for `velmora FILE`, with the batch job.
  void batchJobOpensAsDesignFile() {
    FakePlatform platform;
    TBase_window w(platform);
    QVERIFY(w.OpenDesignFile(VELMORA_BATCH_JOB));
    QCOMPARE(w.LayoutOnScreen(), velmora::CalculationKind::OneCascadeUout);
    const QString sep = QLocale().decimalPoint();
    QCOMPARE(w.Edit(1)->text(), "10");
    QCOMPARE(w.Edit(FieldNumber(velmora::Field::Tc1Max))->text(), "0" + sep + "08");  // aст.макс, typed "0,08" in the job
    QCOMPARE(Caption(w.Control("LabelFlag")), "0");
    QVERIFY(platform.messages.isEmpty());
  }

  void damagedFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
    QTest::addColumn<QString>("shown");
    QTest::newRow("not JSON") << QByteArray("{\"circuit\": \"tube\",") << "не документ JSON";
    QTest::newRow("newer format") << QByteArray(R"({"format": 7, "circuit": "tube"})") << "неизвестном формате";
    QTest::newRow("unknown circuit")
        << QByteArray(R"({"format": 1, "circuit": "bridge", "given": "load_voltage", "fields": {}})") << "«bridge»";
    QTest::newRow("field missing")
        << QByteArray(R"({"format": 1, "circuit": "tube", "given": "load_voltage", "fields": {"Uн.ном": "150"}})")
        << "«fields.";
    QTest::newRow("no such file") << QByteArray() << "Не удалось прочитать файл проекта";
  }
  void damagedFileChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    FakePlatform platform;
    TBase_window w(platform);
    w.MenuItem("Example_for_the_one_cascade_stabilizer_on_a_diod_Zener")->trigger();
    w.MenuItem("The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nom")->trigger();
    const Screen before = Seen(w);
    platform.openName = bytes.isEmpty() ? dir.filePath("missing.velmora") : Write("damaged.velmora", bytes);
    w.MenuItem("Open_project")->trigger();
    QCOMPARE(platform.messages.size(), 1);
    QVERIFY2(platform.messages.first().text.contains(shown), qPrintable(platform.messages.first().text));
    QVERIFY(Seen(w) == before);
  }

  // Newest first, five at most, each opens its file; one that is gone leaves the list.
  void recentFiles() {
    FakePlatform platform;
    TBase_window w(platform);
    QVERIFY(!w.MenuItem("Recent_projects")->menu()->isEnabled());
    w.MenuItem("Example_for_the_stabilizer_on_a_lamp")->trigger();
    for (int i = 1; i <= 6; ++i) {
      platform.saveName = dir.filePath(QString("r%1.velmora").arg(i));
      w.MenuItem("Save_project")->trigger();
    }
    QMenu* menu = w.MenuItem("Recent_projects")->menu();
    QCOMPARE(menu->actions().size(), 5);
    QCOMPARE(menu->actions().first()->text(), "&1 r6.velmora");
    QCOMPARE(RecentProjects().last(), dir.filePath("r2.velmora"));

    w.MenuItem("Clearing_of_data")->trigger();
    menu->actions().at(1)->trigger();  // r5
    QCOMPARE(w.LayoutOnScreen(), velmora::CalculationKind::TubeUout);
    QCOMPARE(RecentProjects().first(), dir.filePath("r5.velmora"));

    QFile::remove(dir.filePath("r6.velmora"));
    menu->actions().at(1)->trigger();  // r6, now second
    QCOMPARE(platform.messages.size(), 1);
    QVERIFY(!RecentProjects().contains(dir.filePath("r6.velmora")));
    QCOMPARE(menu->actions().size(), 4);
  }
};

}  // namespace

VELMORA_GUI_TEST_MAIN(DesignFileTest)
#include "design_file_test.moc"
