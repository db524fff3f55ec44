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

#include <new>
#include <stdexcept>
#include <string>

#include "main_window/Unit_Base_window.h"
#include "fake_platform.h"
#include "gui_test_main.h"
#include "numbers/messages.h"
#include "report/report.h"
#include "report/report_file.h"

namespace {

using Lines = QList<QPair<QString, QString>>;  // label, value

const char* const kUout = "Стабилизированное номинальное напряжение нагрузки Uн.ном, В";
const char* const kUin = "Входное номинальное напряжение Uвх.ном, В";

// The expected file: fixed lines, the circuit line, the items; CR LF after
// every line; Windows-1251.
QByteArray ExpectedFile(const char* circuit, const Lines& inputs, const Lines& results) {
  const std::string stars(67, '*'), dashes(67, '-');
  std::string text = stars + "\r\n*                         Velmora 4.0.0.0                         *\r\n" + stars +
                     "\r\n" + dashes + "\r\n";
  if (!circuit) {
    text += "Расчёт не был произведён\r\n" + dashes + "\r\n\r\n";
  } else {
    text += "\r\n*************************Исходные данные**************************\r\n";
    text += std::string(circuit) + "\r\n";
    for (const auto& [label, value] : inputs) text += (label + " : " + value).toStdString() + "\r\n";
    text += dashes + "\r\n\r\n************************Результаты расчёта************************\r\n";
    for (const auto& [label, value] : results) text += (label + " : " + value).toStdString() + "\r\n";
    text += dashes + "\r\n\r\n";
  }
  const std::string bytes = velmora::ToWindows1251(text);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

const Lines kOneCascadeInputsTail = {
    {"Минимальный паспортный ток нагрузки Iн.мин, мА", "0"},
    {"Максимальный паспортный ток нагрузки Iн.макс, мА", "10"},
    {"Допустимое понижение Uвх.ном относительно номинального значения, %", "15"},
    {"Допустимое повышение Uвх.ном относительно номинального значения, %", "10"},
    {"Минимальный ток стабилизации через VD1, мА", "3"},
    {"Максимальный ток стабилизации через VD1, мА", "20"},
    {"Минимальная температура VD1, °C", "-10"},
    {"Номинальная температура VD1, °C", "40"},
    {"Максимальная температура VD1, °C", "60"},
    {"Минимальный температурный коэффициент применяемого стабилитрона VD1 aст, %/°C", "0"},
    {"Максимальный температурный коэффициент применяемого стабилитрона VD1 aст, %/°C", "0,08"},
    {"Дифференциальное сопротивление стабилитрона VD1, Ом", "12"},
};

Lines Join(Lines head, const Lines& tail) {
  head.append(tail);
  return head;
}

const char* const kOneCircuit = "Однокаскадный стабилизатор на полупроводниковом стабилитроне";
const char* const kTwoCircuit = "Двухкаскадный стабилизатор на полупроводниковых стабилитронах";
const char* const kTubeCircuit = "Стабилизатор на лампе газоразрядного стабилитрона";

const Lines kTwoCascadeInputsTail = {
    {"Минимальный паспортный ток нагрузки Iн.мин, мА", "0"},
    {"Максимальный паспортный ток нагрузки Iн.макс, мА", "10"},
    {"Допустимое понижение Uвх.ном относительно номинального значения, %", "15"},
    {"Допустимое повышение Uвх.ном относительно номинального значения, %", "10"},
    {"Минимальный ток стабилизации через VD1, мА", "3"},
    {"Максимальный ток стабилизации через VD1, мА", "20"},
    {"Минимальный ток стабилизации через VD2, мА", "3"},
    {"Максимальный ток стабилизации через VD2, мА", "20"},
    {"Минимальная температура VD1, °C", "-15"},
    {"Номинальная температура VD1, °C", "50"},
    {"Максимальная температура VD1, °C", "55"},
    {"Минимальная температура VD2, °C", "-15"},
    {"Номинальная температура VD2, °C", "45"},
    {"Максимальная температура VD2, °C", "50"},
    {"Минимальный температурный коэффициент применяемого стабилитрона VD1 aст, %/°C", "-0,07"},
    {"Максимальный температурный коэффициент применяемого стабилитрона VD1 aст, %/°C", "0,07"},
    {"Минимальный температурный коэффициент применяемого стабилитрона VD2 aст, %/°C", "-0,095"},
    {"Максимальный температурный коэффициент применяемого стабилитрона VD2 aст, %/°C", "0,05"},
    {"Дифференциальное сопротивление стабилитрона VD1, Ом", "12"},
    {"Дифференциальное сопротивление стабилитрона VD2, Ом", "12"},
};

Lines TwoCascadeResults(const char* l1Label, const QStringList& v) {
  const char* labels[] = {"Оптимальное входное напряжение второго каскада (напряжение стабилизации VD1) Uст1.опт, В",
                          "Сопротивление Rг1, Ом",
                          "Сопротивление Rг2, Ом",
                          "Максимальная мощность, выделяющаяся в Rг1, Вт",
                          "Максимальная мощность, выделяющаяся в Rг2, Вт",
                          "Минимальное понижение напряжения на нагрузке Uн.мин, В",
                          "Максимальное повышение напряжения на нагрузке Uн.макс, В",
                          "Максимальный ток, потребляемый стабилизатором, Iвх.макс, мА",
                          "Максимальная мощность источника питания Pип.макс, Вт",
                          "Минимальный КПД стабилизатора, %",
                          "Номинальный КПД стабилизатора, %",
                          "Номинальный коэффициент стабилизации напряжения Кстаб.ном, единиц"};
  Lines out = {{l1Label, v[0]}};
  for (int i = 0; i < 12; ++i) out.append({labels[i], v[i + 1]});
  return out;
}

Lines OneOrTubeResults(const char* l1Label, const char* l6Label, const QStringList& v, bool tube) {
  QList<const char*> labels = {l1Label,
                               "Сопротивление Rг, Ом",
                               "Максимальная мощность, выделяющаяся в Rг, Вт",
                               l6Label,
                               "Максимальное повышение напряжения на нагрузке Uн.макс, В",
                               "Максимальный ток, потребляемый стабилизатором, Iвх.макс, мА",
                               "Максимальная мощность источника питания Pип.макс, Вт",
                               "Минимальный КПД стабилизатора, %",
                               "Номинальный КПД стабилизатора, %",
                               "Номинальный коэффициент стабилизации напряжения Кстаб.ном, единиц"};
  if (tube) labels.removeAt(4);
  Lines out;
  for (int i = 0; i < labels.size(); ++i) out.append({labels[i], v[i]});
  return out;
}

const Lines kTubeInputsTail = {
    {"Минимальный паспортный ток нагрузки Iн.мин, мА", "10"},
    {"Максимальный паспортный ток нагрузки Iн.макс, мА", "20"},
    {"Допустимое понижение Uвх.ном относительно номинального значения, %", "10"},
    {"Допустимое повышение Uвх.ном относительно номинального значения, %", "10"},
    {"Минимальный ток стабилизации через VL1, мА", "5"},
    {"Максимальный ток стабилизации через VL1, мА", "30"},
    {"Изменение Uн.ном при токе лампы от минимума до максимума, В", "3"},
};

const char* const kUminLabel = "Минимальное понижение напряжения на нагрузке Uн.мин, В";
const char* const kRdLabel = "Дифференциальное сопротивление газоразрядного стабилитрона rд, Ом";

}  // namespace

class ReportSaveTest : public QObject {
  Q_OBJECT

 private:
  FakePlatform platform;
  std::unique_ptr<TBase_window> w;
  std::unique_ptr<QTemporaryDir> dir;

  QByteArray SaveAndRead(const QString& name = "report.txt") {
    platform.saveName = dir->filePath(name);
    w->To_save_asClick();
    QFile f(platform.saveName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }
  void Fill(const QList<QPair<int, QString>>& data) {
    for (const auto& [field, text] : data) w->Edit(field)->setText(text);
  }

 private slots:
  void init() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    platform = FakePlatform{};
    w = std::make_unique<TBase_window>(platform);
    dir = std::make_unique<QTemporaryDir>();
  }
  void cleanup() {
    w.reset();
    dir.reset();
  }

  void dialogSettings() {
    platform.saveName.clear();
    w->To_save_asClick();
    QCOMPARE(platform.saveRequests.size(), 1);
    const Platform::SaveRequest& r = platform.saveRequests[0];
    QCOMPARE(r.title, QString::fromUtf8("Сохранить исходные данные и результаты расчёта в текстовый файл"));
    QCOMPARE(r.proposedName, QString("Save Velmora"));
    QCOMPARE(r.defaultSuffix, QString("txt"));
    QCOMPARE(r.filters, QStringList({QString::fromUtf8("Текстовые документы (*.txt)"),
                                     QString::fromUtf8("Все файлы (*.*)")}));
    QVERIFY(dir->isValid());
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 0);  // cancelled: nothing written
    QVERIFY(platform.messages.isEmpty());
  }

  void noCalculationKind0() {
    const QByteArray file = SaveAndRead();
    QCOMPARE(file, ExpectedFile(nullptr, {}, {}));
    QCOMPARE(file.count("\r\n"), 7);
    QVERIFY(file.endsWith(QByteArray(67, '-') + "\r\n\r\n"));
    QVERIFY(!file.startsWith("\xEF\xBB\xBF"));
  }

  void oneCascadeKind1() {
    w->Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    const QByteArray file = SaveAndRead();
    QCOMPARE(file.count("\r\n"), 35);
    QCOMPARE(file, ExpectedFile(kOneCircuit, Join({{kUout, "10"}}, kOneCascadeInputsTail),
                                OneOrTubeResults(kUin, kUminLabel,
                                                 {"25,9", "926", "0,38", "9,87", "10,19", "20,1", "0,68", "17,2",
                                                  "22,4", "30"},
                                                 false)));
  }

  void oneCascadeKind2() {
    w->Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();
    w->Edit(1)->setText("26");
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick();
    const QByteArray file = SaveAndRead();
    QCOMPARE(file, ExpectedFile(kOneCircuit, Join({{kUin, "26"}}, kOneCascadeInputsTail),
                                OneOrTubeResults(kUout, kUminLabel,
                                                 {"10,0", "929", "0,38", "9,90", "10,22", "20,1", "0,68", "17,2",
                                                  "22,4", "30"},
                                                 false)));
  }

  void twoCascadeKind3() {
    w->Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick();
    w->The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    const QByteArray file = SaveAndRead();
    QCOMPARE(file.count("\r\n"), 46);
    QCOMPARE(file, ExpectedFile(kTwoCircuit, Join({{kUout, "20"}}, kTwoCascadeInputsTail),
                                TwoCascadeResults(kUin, {"75,9", "51,9", "790", "1840", "1,26", "0,59", "18,96",
                                                         "20,00", "24,5", "3,49", "9,3", "12,4", "2662"})));
  }

  void twoCascadeKind4() {
    w->Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick();
    w->The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick();
    const QByteArray file = SaveAndRead();
    QCOMPARE(file, ExpectedFile(kTwoCircuit, Join({{kUin, "20"}}, kTwoCascadeInputsTail),
                                TwoCascadeResults(kUout, {"5,3", "13,7", "208", "476", "0,33", "0,16", "4,96",
                                                          "5,28", "24,9", "0,93", "9,0", "12,2", "182"})));
  }

  void tubeKind5() {
    w->Example_for_the_stabilizer_on_a_lampClick();
    Fill({{1, "150"}, {2, "10"}, {3, "20"}, {4, "10"}, {5, "10"}, {6, "5"}, {7, "30"}, {13, "3"}, {19, "120"}});
    w->The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick();
    const QByteArray file = SaveAndRead();
    QCOMPARE(file.count("\r\n"), 30);
    QCOMPARE(file, ExpectedFile(kTubeCircuit,
                                Join(Join({{kUout, "150"}}, kTubeInputsTail),
                                     {{"Напряжение возникновения разряда в газоразрядном стабилитроне Uвх.разр, В",
                                       "120"}}),
                                OneOrTubeResults(kUin, kRdLabel,
                                                 {"264,7", "3529", "5,65", "120", "40,0", "11,65", "25,8", "34,9",
                                                  "17"},
                                                 true)));
  }

  void tubeKind6() {
    w->Example_for_the_stabilizer_on_a_lampClick();
    Fill({{1, "300"}, {2, "10"}, {3, "20"}, {4, "10"}, {5, "10"}, {6, "5"}, {7, "30"}, {13, "3"}, {19, "140"}});
    w->The_stabilizer_on_a_lamp_it_is_set_Uin_nomClick();
    const QByteArray file = SaveAndRead();
    QCOMPARE(file, ExpectedFile(kTubeCircuit,
                                Join(Join({{kUin, "300"}}, kTubeInputsTail),
                                     {{"Напряжение возникновения разряда в газоразрядном стабилитроне Uвх.разр, В",
                                       "140"}}),
                                OneOrTubeResults(kUout, kRdLabel,
                                                 {"170,0", "4000", "6,40", "120", "40,0", "13,20", "25,8", "34,9",
                                                  "19"},
                                                 true)));
  }

  void valuesAreWrittenAsShown() {
    // A typed "10,50" stays as typed; a small power is written as its text.
    Fill({{1, "1"}, {2, "0"}, {3, "0,50"}, {4, "10"}, {5, "10,50"}, {6, "1"}, {7, "2"}, {13, "20"}, {22, "25"},
          {14, "30"}, {19, "0"}, {17, "0"}, {10, "5"}});
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    QCOMPARE(w->Label("L4")->text(), QString::fromUtf8("менее 1 мВт"));
    const QByteArray file = SaveAndRead();
    QVERIFY(file.contains(QByteArray::fromStdString(velmora::ToWindows1251(
        "Допустимое повышение Uвх.ном относительно номинального значения, % : 10,50\r\n"))));
    QVERIFY(file.contains(QByteArray::fromStdString(
        velmora::ToWindows1251("Максимальная мощность, выделяющаяся в Rг, Вт : менее 1 мВт\r\n"))));
    QVERIFY(file.contains(QByteArray::fromStdString(velmora::ToWindows1251("%/°C : 0\r\n"))));
  }

  void editAfterCalculationGivesKind0() {
    w->Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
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
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old content"));
    f.close();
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
      QVERIFY(::chmod(QFile::encodeName(name).constData(), 0444) == 0);
    } else if (target == "missing") {
      name = dir->filePath("no/such/folder/report.txt");
    } else if (!QFileInfo(target).isWritable()) {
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
    velmora::test_hooks::SetSaveHook(fault == 0 ? [](const char* step) {
      if (std::string(step) == "written") throw std::bad_alloc();
    } : [](const char* step) {
      if (std::string(step) == "created") throw std::runtime_error("no converter");
    });
    platform.saveName = name;
    w->To_save_asClick();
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
    platform.saveName.clear();
    w->To_save_asClick();
    QCOMPARE(platform.saveFolders.last(), last);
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
    w->To_save_asClick();
    const QString start = platform.saveFolders.last();
    if (mounted) ::umount2(QFile::encodeName(last).constData(), MNT_DETACH);
    QVERIFY2(start != last, qPrintable(start));
    QVERIFY2(QFileInfo(start).isDir() && QFileInfo(start).isWritable(), qPrintable(start));
  }

  void savingChangesNothingOnScreen() {
    w->Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();
    w->The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
    const QString before = w->Label("L1")->text();
    SaveAndRead();
    QCOMPARE(w->Label("LabelFlag")->text(), QString("1"));
    QCOMPARE(w->Label("L1")->text(), before);
    QVERIFY(!w->Control("L1")->isHidden());
  }
};

VELMORA_GUI_TEST_MAIN(ReportSaveTest)
#include "report_save_test.moc"
