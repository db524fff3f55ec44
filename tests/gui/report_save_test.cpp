// The report command in the window: the whole file of every kind byte for
// byte, the save dialog's settings, the overwrite question, and failures
// that leave an existing file as it was.
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <new>
#include <stdexcept>
#include <string>

#include "main_window/Unit_Base_window.h"
#include "fake_platform.h"
#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "numbers/messages.h"
#include "report/report.h"
#include "report/report_file.h"
#include "calc/calculation_info.h"
#include "calc/circuit.h"
#include "circuit_cases.h"

namespace {

using Lines = QList<QPair<QString, QString>>;  // label, value

// The expected file: fixed lines, the circuit line, the items; CR LF after
// every line; Windows-1251.
QByteArray ExpectedFile(const char* circuit, const Lines& inputs, const Lines& results) {
  // Both rules are 67 characters wide. They are std::string objects rather than literals, so the +
  // chains that start with them concatenate text.
  const std::string stars(67, '*'), dashes(67, '-');
  std::string text = stars + "\r\n*                         Velmora 4.0.0.0                         *\r\n" + stars +
                     "\r\n" + dashes + "\r\n";
  // A null circuit selects the report of a window without a calculation; inputs and results are
  // then ignored, so callers pass empty lists.
  if (!circuit) {
    text += "Расчёт не был произведён\r\n" + dashes + "\r\n\r\n";
  } else {
    // The leading CR LF closes no text: it makes the empty line between the header's dashes and
    // the section heading.
    text += "\r\n*************************Исходные данные**************************\r\n";
    text += std::string(circuit) + "\r\n";
    for (const auto& [label, value] : inputs) text += (label + " : " + value).toStdString() + "\r\n";
    text += dashes + "\r\n\r\n************************Результаты расчёта************************\r\n";
    for (const auto& [label, value] : results) text += (label + " : " + value).toStdString() + "\r\n";
    text += dashes + "\r\n\r\n";
  }
  // The text is assembled as UTF-8 and converted once at the end, so labels, values and fixed
  // lines all pass through the same conversion.
  const std::string bytes = velmora::ToWindows1251(text);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

using velmora::Circuit;
using F = velmora::Field;

// The circuit lines are spelled out here, while field and result labels come from the program's
// own hints. A changed circuit wording in the program therefore fails the comparison.
const char* const kOneCircuit = "Однокаскадный стабилизатор на полупроводниковом стабилитроне";
const char* const kTwoCircuit = "Двухкаскадный стабилизатор на полупроводниковых стабилитронах";
const char* const kTubeCircuit = "Стабилизатор на лампе газоразрядного стабилитрона";

// The length is passed explicitly because a string_view need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The input lines of a worked example: each field of the circuit's
// descriptor under its hint in the calculation, as typed.
Lines InputLines(Circuit c, const velmora::test::ExampleCase& e) {
  const velmora::test::Texts typed = velmora::test::TypedTexts(velmora::test::CasesOf(c), e, ",");
  // A circuit has two calculation kinds, told apart by whether the input voltage is given. The
  // kind decides the hints, so it has to come from the same example as the values.
  const velmora::CalculationKind kind = velmora::test::KindOf(c, e.inputGiven);
  Lines out;
  for (F f : velmora::FieldsOf(c)) out.append({Q(velmora::FieldHint(kind, f)), QString::fromStdString(typed.at(f))});
  return out;
}

// The result lines of a worked example: each label of the circuit's
// descriptor under its hint in the calculation, its text as the circuit
// cases show it.
Lines ResultLines(Circuit c, const velmora::test::ExampleCase& e) {
  const velmora::CalculationKind kind = velmora::test::KindOf(c, e.inputGiven);
  Lines out;
  // The descriptor's order becomes the order of the lines, and the byte comparison makes that
  // order part of what is tested.
  for (velmora::ResultLabel l : velmora::ResultLabelsOf(c))
    out.append({Q(velmora::ResultHint(kind, l)), QString::fromStdString(e.labels.at(std::string(ControlName(l))))});
  return out;
}

}  // namespace

// QObject has to stay the first base class, as moc requires. The fixture supplies the window w and
// the fake platform whose answers and recorded calls the tests use.
class ReportSaveTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir;

  // Sets the name the fake dialog will answer with, runs the command and reads the file back. The
  // file is opened without text mode, so CR LF arrives unchanged. A file that cannot be opened
  // gives an empty array, which matches no expected report.
  QByteArray SaveAndRead(const QString& name = "report.txt") {
    platform.saveName = dir->filePath(name);
    w->To_save_asClick();
    QFile f(platform.saveName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }

 private slots:
  // Qt Test runs this before each test function and again before each data row, so every row
  // starts with a new window and an empty folder.
  void init() {
    StartMainWindow(false);
    dir = std::make_unique<QTemporaryDir>();
  }
  void cleanup() {
    // The window goes before the folder, so no window is alive when the temporary directory is
    // deleted.
    w.reset();
    dir.reset();
  }

  void dialogSettings() {
    platform.saveName.clear();
    w->To_save_asClick();
    // This check has to precede the access to element 0: a failing QCOMPARE returns from the test
    // function.
    QCOMPARE(platform.saveRequests.size(), 1);
    const Platform::SaveRequest& r = platform.saveRequests[0];
    QCOMPARE(r.title, QString::fromUtf8("Сохранить исходные данные и результаты расчёта в текстовый файл"));
    QCOMPARE(r.proposedName, QString("Save Velmora"));
    QCOMPARE(r.defaultSuffix, QString("txt"));
    QCOMPARE(r.filters, QStringList({QString::fromUtf8("Текстовые документы (*.txt)"),
                                     QString::fromUtf8("Все файлы (*.*)")}));
    // Without a valid temporary directory, the empty listing below would prove nothing.
    QVERIFY(dir->isValid());
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 0);  // cancelled: nothing written
    QVERIFY(platform.messages.isEmpty());
  }

  void noCalculationKind0() {
    const QByteArray file = SaveAndRead();
    QCOMPARE(file, ExpectedFile(nullptr, {}, {}));
    // Three lines of the starred box, the dashes, the message, the dashes again and one empty line
    // make 7.
    QCOMPARE(file.count("\r\n"), 7);
    QVERIFY(file.endsWith(QByteArray(67, '-') + "\r\n\r\n"));
    // The three bytes are the UTF-8 byte order mark, which has no place in a Windows-1251 file.
    QVERIFY(!file.startsWith("\xEF\xBB\xBF"));
  }

  // Each calculation kind: the circuit's example command, then the worked
  // example of the circuit cases typed over it and calculated.
  void calculatedKinds_data() {
    // The circuit travels as an int because a test column of the enum type would need a metatype
    // declaration; the test casts it back.
    QTest::addColumn<int>("circuit");
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("circuitLine");
    QTest::newRow("kind 1") << int(Circuit::OneCascade) << "Example" << kOneCircuit;
    QTest::newRow("kind 2") << int(Circuit::OneCascade) << "InputGiven26" << kOneCircuit;
    QTest::newRow("kind 3") << int(Circuit::TwoCascade) << "LoadVoltageGiven" << kTwoCircuit;
    QTest::newRow("kind 4") << int(Circuit::TwoCascade) << "InputVoltageGiven" << kTwoCircuit;
    QTest::newRow("kind 5") << int(Circuit::Tube) << "LoadVoltageGiven" << kTubeCircuit;
    QTest::newRow("kind 6") << int(Circuit::Tube) << "InputVoltageGiven" << kTubeCircuit;
  }
  void calculatedKinds() {
    QFETCH(int, circuit);
    QFETCH(QString, example);
    QFETCH(QString, circuitLine);
    const auto c = static_cast<Circuit>(circuit);
    const velmora::test::ExampleCase& e = velmora::test::ExampleOf(c, example.toStdString());
    ShowExample(c);
    CalculateExample(c, e);
    // value(0) yields a default entry for an empty list, so the description can be built even when
    // no message was shown.
    QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.value(0).text));
    const QByteArray file = SaveAndRead();
    const Lines inputs = InputLines(c, e), results = ResultLines(c, e);
    // A line per field and per result; around them the header, the section
    // headings, their rules and the empty lines between.
    QCOMPARE(file.count("\r\n"), inputs.size() + results.size() + 12);
    // The temporary from toUtf8() lives until the whole call expression ends, so the pointer stays
    // valid while ExpectedFile copies the text.
    QCOMPARE(file, ExpectedFile(circuitLine.toUtf8().constData(), inputs, results));
  }

  void valuesAreWrittenAsShown() {
    // A typed "10,50" stays as typed; a small power is written as its text.
    Fill({{1, "1"}, {2, "0"}, {3, "0,50"}, {4, "10"}, {5, "10,50"}, {6, "1"}, {7, "2"}, {13, "20"}, {22, "25"},
          {14, "30"}, {19, "0"}, {17, "0"}, {10, "5"}});
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    // Makes sure the label really shows words instead of a number before the file is checked for
    // the same words.
    QCOMPARE(w->Label("L4")->text(), QString::fromUtf8("менее 1 мВт"));
    const QByteArray file = SaveAndRead();
    // The searched text is converted too, since the file holds Windows-1251 bytes. The CR LF in it
    // pins the end of the value: "10,5" or "10,500" would not match.
    QVERIFY(file.contains(QByteArray::fromStdString(velmora::ToWindows1251(
        "Допустимое повышение Uвх.ном относительно номинального значения, % : 10,50\r\n"))));
    QVERIFY(file.contains(QByteArray::fromStdString(
        velmora::ToWindows1251("Максимальная мощность, выделяющаяся в Rг, Вт : менее 1 мВт\r\n"))));
    // The search starts in the middle of a label, but the line end right after the 0 rules out
    // values such as "0,5".
    QVERIFY(file.contains(QByteArray::fromStdString(velmora::ToWindows1251("%/°C : 0\r\n"))));
  }

  void editAfterCalculationGivesKind0() {
    w->Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    // Changing one input makes the shown results stale. The report must then be the one without a
    // calculation, although both commands before it ran.
    w->Edit(2)->setText("1");
    QCOMPARE(SaveAndRead(), ExpectedFile(nullptr, {}, {}));
  }

  void overwriteQuestionNoKeepsTheFile() {
    const QString name = dir->filePath("old.txt");
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old content");
    f.close();
    platform.answerYes = false;
    platform.saveName = name;
    w->To_save_asClick();
    QCOMPARE(platform.questions.size(), 1);
    QCOMPARE(platform.questions[0].caption, QString::fromUtf8("Внимание!"));
    QCOMPARE(platform.questions[0].text, QString::fromUtf8("Перезаписать существующий файл ") + name + " ?");
    // The same QFile object is reopened after the command, so the read sees what is on disk at
    // that moment.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old content"));
    f.close();
    // saveName still holds the old name, so the second run meets the same existing file and this
    // time replaces its content entirely.
    platform.answerYes = true;
    w->To_save_asClick();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), ExpectedFile(nullptr, {}, {}));
  }

  void failuresShowTheirMessageAndKeepTheFile_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("write-protected") << "protected" << "SAVE.CANNOT_CREATE";
    QTest::newRow("missing folder") << "missing" << "SAVE.CANNOT_CREATE";
    // On Linux this device can be opened, but writes to it fail with "no space left". That reaches
    // the write failure, while the other two rows fail at creation.
    QTest::newRow("full medium") << "/dev/full" << "SAVE.CANNOT_WRITE";
  }
  void failuresShowTheirMessageAndKeepTheFile() {
    QFETCH(QString, target);
    QFETCH(QString, message);
    QString name = target;
    if (target == "protected") {
      name = dir->filePath("protected.txt");
      QFile f(name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("keep");
      f.close();
      // Only the file loses its write permission; the folder stays writable, so replacing the file
      // through a new one would still be possible there.
      QVERIFY(::chmod(QFile::encodeName(name).constData(), 0444) == 0);
    } else if (target == "missing") {
      name = dir->filePath("no/such/folder/report.txt");
    } else if (!QFileInfo(target).isWritable()) {
      // QSKIP leaves only the current data row; the other rows still run.
      QSKIP("/dev/full is not writable here");
    }
    platform.saveName = name;
    w->To_save_asClick();
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(platform.messages[0].caption, QString("Velmora"));
    QCOMPARE(platform.messages[0].text, QString::fromStdString(velmora::MessageText(velmora::MessageIdOf(message.toStdString()))));
    if (target == "protected") {
      QFile f(name);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), QByteArray("keep"));
      // Listing hidden files as well reveals a temporary file left behind by the failed save.
      QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
               QStringList({"protected.txt"}));
    }
  }

  // Whatever is thrown during a save (exhausted memory, a missing
  // converter) ends in the catch-all message; nothing reaches the event
  // loop, and the existing file and its folder are as they were.
  void exceptionsDuringASaveEndInTheFailureMessage_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("out of memory while writing") << 0;
    QTest::newRow("runtime error after creating") << 1;
  }
  void exceptionsDuringASaveEndInTheFailureMessage() {
    QFETCH(int, fault);
    const QString name = dir->filePath("old.txt");
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old content");
    f.close();
    // Neither lambda captures anything, so both convert to the same function pointer type, which
    // gives the conditional its common type; a capture would break this. Each throws only at its
    // own step: fault 0 at "written", fault 1 at "created".
    velmora::test_hooks::SetSaveHook(fault == 0 ? [](const char* step) {
      if (std::string(step) == "written") throw std::bad_alloc();
    } : [](const char* step) {
      if (std::string(step) == "created") throw std::runtime_error("no converter");
    });
    platform.saveName = name;
    w->To_save_asClick();
    // The hook is removed before the first check, because a failing check returns at once and
    // would leave the hook set for the tests that follow.
    velmora::test_hooks::SetSaveHook(nullptr);
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(platform.messages[0].text, QString::fromStdString(velmora::MessageText(velmora::MessageIdOf("SAVE.FAIL"))));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old content"));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"old.txt"}));
  }

  // A dialog starts in the folder of the last file saved in this run, but
  // never in one the user can no longer write.
  void startFolderIsTheLastOneTheUserCanWrite_data() {
    QTest::addColumn<QString>("spoil");
    QTest::newRow("write-protected") << "protected";
    QTest::newRow("removed") << "removed";
  }
  void startFolderIsTheLastOneTheUserCanWrite() {
    QFETCH(QString, spoil);
    const QString last = dir->filePath("last");
    QVERIFY(QDir().mkpath(last));
    platform.saveName = QDir(last).filePath("report.txt");
    w->To_save_asClick();
    QVERIFY(platform.messages.isEmpty());
    // An empty name cancels the dialog, but the folder it started in is still recorded. This run
    // confirms that the folder is remembered before it is spoiled.
    platform.saveName.clear();
    w->To_save_asClick();
    QCOMPARE(platform.saveFolders.last(), last);
    // Remembers whether there is a mount to undo after the last dialog.
    bool mounted = false;
    if (spoil == "removed") {
      QVERIFY(QDir(last).removeRecursively());
    } else if (::geteuid() == 0) {
      // Root writes through permissions: only a read-only file system stops it.
      mounted = ::mount("tmpfs", QFile::encodeName(last).constData(), "tmpfs", MS_RDONLY, "size=4k") == 0;
      if (!mounted) QSKIP("cannot mount a read-only tmpfs here");
    } else {
      QVERIFY(::chmod(QFile::encodeName(last).constData(), 0555) == 0);
    }
    // saveName is still empty, so this dialog is cancelled too and only its start folder matters.
    w->To_save_asClick();
    const QString start = platform.saveFolders.last();
    // Unmounting comes before the checks, since a failing one would return and leave the mount
    // inside the temporary folder. MNT_DETACH detaches it even if it is still in use.
    if (mounted) ::umount2(QFile::encodeName(last).constData(), MNT_DETACH);
    QVERIFY2(start != last, qPrintable(start));
    // Differing from the spoiled folder is not enough: the replacement must exist and be writable.
    QVERIFY2(QFileInfo(start).isDir() && QFileInfo(start).isWritable(), qPrintable(start));
  }

  void savingChangesNothingOnScreen() {
    w->Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    const QString before = w->Label("L1")->text();
    SaveAndRead();
    // The flag still names the calculation kind after the save, so saving has not discarded the
    // result as an edit would.
    QCOMPARE(w->Label("LabelFlag")->text(), QString("1"));
    QCOMPARE(w->Label("L1")->text(), before);
    // isHidden() asks whether the control itself was hidden, so the answer does not depend on its
    // parents being visible.
    QVERIFY(!w->Control("L1")->isHidden());
  }
};

// The .moc file has to be included after the class because a Q_OBJECT class defined in a .cpp file
// gets its meta-object code that way.
VELMORA_GUI_TEST_MAIN(ReportSaveTest)
#include "report_save_test.moc"
