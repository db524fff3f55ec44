// Design files in the window: saved, cleared and opened again, every example
// comes back with the same field texts and, when it was calculated, the same
// results and the same choices in the design check; the batch command's job
// opens as a design file; a damaged or unknown file, a pipe nobody writes
// to, a device or a folder gets its message at once and leaves the screen as
// it was; the recent list keeps the last five files.
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "main_window/Unit_Base_window.h"
#include "calc/circuit.h"
#include "fake_platform.h"
#include "design_check/design_check_window.h"
#include "fifo_without_writer.h"
#include "numbers/messages.h"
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
  for (velmora::Field f : velmora::kAllFields) s.fields << w.Edit(f)->text();
  for (velmora::ResultLabel l : velmora::kAllResultLabels) {
    const QWidget* label = w.Control(QString::fromUtf8(std::string(ControlName(l)).c_str()));
    if (label->isVisibleTo(&w)) s.results << QString::fromUtf8(std::string(ControlName(l)).c_str()) + "=" + Caption(label);
  }
  s.flag = Caption(w.Control("LabelFlag"));
  s.layout = static_cast<int>(w.LayoutOnScreen());
  return s;
}

// What the design check shows: the power margin, each resistor's series,
// tolerance and value, and the check's table.
QStringList CheckSeen(const DesignCheckWindow& c) {
  QStringList s{c.DeratingBox()->text()};
  for (int r = 0; c.SeriesBox(r); ++r)
    s << c.SeriesBox(r)->currentText() << c.ToleranceBox(r)->currentText() << c.ValueBox(r)->currentText();
  const QTableWidget* t = c.CheckTable();
  for (int row = 0; row < t->rowCount(); ++row)
    for (int col = 0; col < t->columnCount(); ++col) s << t->item(row, col)->text();
  return s;
}

DesignCheckWindow* OpenCheck(TBase_window& w) {
  w.MenuItem("Design_check")->trigger();
  return static_cast<DesignCheckWindow*>(w.DesignCheckOnScreen());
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

  // Choices of the user's own in the design check (another series and
  // tolerance, the other standard value or a typed one, another margin) come
  // back with the design: in a check opened after the file, or in the check
  // that was open on another design when the file was opened.
  void checkChoicesRoundTrip_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("calculation");
    QTest::addColumn<bool>("typed");           // Rг or Rг1 typed, not chosen from the list; Rг2 always typed
    QTest::addColumn<bool>("openWhileOpening");  // a check window is open when the file is opened
    QTest::newRow("one cascade, check opened later")
        << "Example_for_the_one_cascade_stabilizer_on_a_diod_Zener"
        << "The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nom" << false << false;
    QTest::newRow("two cascades, check open while opening")
        << "Example_for_the_two_cascade_stabilizer_on_a_diod_Zener"
        << "The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nom" << false << true;
    QTest::newRow("tube, typed value, check open while opening")
        << "Example_for_the_stabilizer_on_a_lamp" << "The_stabilizer_on_a_lamp_it_is_set_Uout_nom" << true << true;
  }
  void checkChoicesRoundTrip() {
    QFETCH(QString, example);
    QFETCH(QString, calculation);
    QFETCH(bool, typed);
    QFETCH(bool, openWhileOpening);
    FakePlatform platform;
    TBase_window w(platform);
    w.MenuItem(example)->trigger();
    w.MenuItem(calculation)->trigger();
    DesignCheckWindow* check = OpenCheck(w);
    QVERIFY(check);
    const QStringList fresh = CheckSeen(*check);
    check->DeratingBox()->setValue(3.5);
    for (int r = 0; check->SeriesBox(r); ++r) {
      check->SeriesBox(r)->setCurrentIndex(check->SeriesBox(r)->findText("E96"));
      check->ToleranceBox(r)->setCurrentIndex(1);  // ±1 %
      QComboBox* value = check->ValueBox(r);
      if (typed || r > 0) value->setEditText("123" + QLocale().decimalPoint() + "4");
      else value->setCurrentIndex(value->count() - 1 - value->currentIndex());
    }
    const QStringList chosen = CheckSeen(*check);
    QVERIFY(chosen != fresh);
    platform.saveName = dir.filePath("checked.velmora");
    w.MenuItem("Save_project")->trigger();
    check->close();

    w.MenuItem("Clearing_of_data")->trigger();
    if (openWhileOpening) {
      w.MenuItem("Example_for_the_one_cascade_stabilizer_on_a_diod_Zener")->trigger();
      w.MenuItem("The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nom")->trigger();
      QVERIFY(OpenCheck(w));
    }
    platform.openName = platform.saveName;
    w.MenuItem("Open_project")->trigger();
    DesignCheckWindow* reopened = static_cast<DesignCheckWindow*>(w.DesignCheckOnScreen());
    QCOMPARE(reopened && reopened->isVisible(), openWhileOpening);
    if (!openWhileOpening) reopened = OpenCheck(w);
    QVERIFY(reopened);
    QVERIFY(!reopened->ResultsChanged());
    QCOMPARE(CheckSeen(*reopened), chosen);
    QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.value(0).text));
  }

  // A pipe nobody writes to, a folder or a device, chosen with Ctrl+O or
  // given as `velmora FILE`: a message at once, the screen as it was.
  void notARegularFileIsRefusedAtOnce_data() {
    QTest::addColumn<QString>("path");  // "pipe", "folder": the test's own
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("pipe, Ctrl+O") << "pipe" << false;
    QTest::newRow("pipe, command line") << "pipe" << true;
    QTest::newRow("folder, Ctrl+O") << "folder" << false;
    QTest::newRow("device, command line") << "/dev/null" << true;
  }
  void notARegularFileIsRefusedAtOnce() {
    QFETCH(QString, path);
    QFETCH(bool, commandLine);
    velmora::test::FifoWithoutWriter pipe(QFile::encodeName(dir.filePath("pipe.velmora")).toStdString());
    QVERIFY(pipe.made());
    if (path == "pipe") path = dir.filePath("pipe.velmora");
    if (path == "folder") path = dir.path();
    FakePlatform platform;
    TBase_window w(platform);
    w.MenuItem("Example_for_the_stabilizer_on_a_lamp")->trigger();
    w.MenuItem("The_stabilizer_on_a_lamp_it_is_set_Uout_nom")->trigger();
    const Screen before = Seen(w);
    if (commandLine) {
      QVERIFY(!w.OpenDesignFile(path));
    } else {
      platform.openName = path;
      w.MenuItem("Open_project")->trigger();
    }
    QVERIFY2(!pipe.Rescued(), "opening waited for a writer");
    QCOMPARE(platform.messages.size(), 1);
    const QString text = platform.messages.first().text;
    const QString refusal = QString::fromStdString(velmora::MessageText(velmora::msg::FILE_NOT_REGULAR));
    QVERIFY2(text.contains(refusal), qPrintable(text));
    QVERIFY2(text.contains(path), qPrintable(text));
    QVERIFY(Seen(w) == before);
  }

  // The function the program calls for `velmora FILE`, with the batch job.
  void batchJobOpensAsDesignFile() {
    FakePlatform platform;
    TBase_window w(platform);
    QVERIFY(w.OpenDesignFile(VELMORA_BATCH_JOB));
    QCOMPARE(w.LayoutOnScreen(), velmora::CalculationKind::OneCascadeUout);
    const QString sep = QLocale().decimalPoint();
    QCOMPARE(w.Edit(1)->text(), "10");
    QCOMPARE(w.Edit(velmora::Field::Tc1Max)->text(), "0" + sep + "08");  // aст.макс, typed "0,08" in the job
    QCOMPARE(Caption(w.Control("LabelFlag")), "0");
    QVERIFY(platform.messages.isEmpty());
  }

  // A file's numbers take either decimal mark, as the batch command reads
  // them: a point in a file that names the comma calculates as well.
  void eitherDecimalMarkOfAFileCalculates() {
    QFile job(VELMORA_BATCH_JOB);
    QVERIFY(job.open(QIODevice::ReadOnly));
    QByteArray bytes = job.readAll();
    bytes.replace("\"0,08\"", "\"0.08\"").replace("\"objective\"", "\"calculated\": true, \"objective\"");
    FakePlatform platform;
    TBase_window w(platform);
    QVERIFY(w.OpenDesignFile(Write("point.velmora", bytes)));
    QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.value(0).text));
    QCOMPARE(Caption(w.Control("LabelFlag")), "1");
    QCOMPARE(w.Edit(velmora::Field::Tc1Max)->text(), "0" + QLocale().decimalPoint() + "08");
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
    QTest::newRow("nested deep") << "{\"format\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}"
                                 << "не документ JSON";
    QTest::newRow("misspelt key") << QByteArray(R"({"format": 1, "circuit": "tube", "givne": "load_voltage"})")
                                  << "опечатка). Данные на экране не изменены: «givne»";
    QTest::newRow("duplicate key")
        << QByteArray(R"({"format": 1, "circuit": "tube", "circuit": "one_cascade"})")
        << "повторяется. Данные на экране не изменены: «circuit»";
    QTest::newRow("over 1 MB") << QByteArray(R"({"format": 1, "circuit": "tube"})") + QByteArray(1 << 20, ' ')
                               << "больше 1 МБ";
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
      w.MenuItem("Save_project_as")->trigger();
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
