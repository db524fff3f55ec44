// The parts library window driven as a user would: Ctrl+L opens it, the
// search finds BZX79-C10, "Подставить" fills the one-cascade fields and
// Ctrl+A computes with them; the overwrite question; filters and sorting;
// the user's own rows added, edited, deleted, imported and exported, kept in
// the user's file; the record of which part filled which element. The user's
// file survives what users do to it: a second running copy (a real second
// process), a folder that takes no copy and a file that cannot be read (run
// as an unprivileged user), encodings and separators of other programs, a
// column of the user's own and a quote left open.
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "parts_library/parts_library_dialog.h"
#include "main_window/Unit_Base_window.h"
#include "fake_platform.h"
#include "fifo_without_writer.h"
#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "numbers/messages.h"

using velmora::parts::Element;

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QString UserFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/parts.csv");
}

QByteArray ReadAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& name, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(name).absolutePath());
  QFile f(name);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Runs the second copy of the library (parts_library_copy) on `file`, adding
// `names`; as the user `nobody` when the tests run as root, so that file
// permissions hold. The messages it showed, or a failed check.
QStringList RunSecondCopy(const QString& file, const QStringList& names, bool unprivileged = false) {
  QProcess copy;
  QStringList args{file};
  args += names;
  if (unprivileged && geteuid() == 0) {
    args.prepend(VELMORA_PARTS_COPY);
    args.prepend("--clear-groups");
    args.prepend("--regid=65534");
    args.prepend("--reuid=65534");
    copy.start("setpriv", args);
  } else {
    copy.start(VELMORA_PARTS_COPY, args);
  }
  if (!copy.waitForFinished(60000) || copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0) {
    qWarning("second copy failed: %s", copy.readAllStandardError().constData());
    return {"FAILED"};
  }
  QStringList messages = QString::fromUtf8(copy.readAllStandardOutput()).split("\n---\n", Qt::SkipEmptyParts);
  messages.removeAll("\n");
  return messages;
}

// A folder the unprivileged user owns (the tests' own are root's).
void HandOver(const QString& path) {
  if (geteuid() == 0) QVERIFY(chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
}

QString MessageText(const char* id) { return QString::fromStdString(velmora::MessageText(velmora::MessageIdOf(id))); }

const QByteArray kTubeCsv =
    "part,series,uz_nom_V,iz_min_mA,iz_max_mA,kind,du_V,u_strike_V,source,confidence\n"
    "СГ1П,свои,150,5,30,tube,2.5,175,\"справочник, с. 12\",medium\n";

}  // namespace

class PartsLibraryTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  PartsLibraryDialog* Library() { return w->PartsLibrary(); }
  template <class T>
  T* Child(const char* name) {
    T* c = Library()->findChild<T*>(name);
    if (!c) qFatal("no control %s", name);
    return c;
  }
  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
  void OpenLibrary() {
    QTest::keyClick(w->Edit(1), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(Library());
    QVERIFY(Library()->isVisible());
  }
  void AddPart(const char* name) {
    platform.dialogScript = [name](QDialog& d) {
      d.findChild<QLineEdit*>("part")->setText(Text(name));
      d.findChild<QLineEdit*>("uz_nom_V")->setText("9,1");
      d.accept();
      return d.result() == QDialog::Accepted;
    };
    Click("Add_part");
  }
  QStringList UserNames() {
    QStringList names;
    for (size_t i = Library()->ShippedCount(); i < Library()->Parts().size(); ++i)
      names << QString::fromStdString(Library()->Parts()[i].name);
    return names;
  }
  // Accepts the preview of an import and keeps what it showed.
  struct Preview {
    QString format;
    QStringList names;
  };
  void AcceptImport(bool accept = true) {
    preview = {};
    platform.dialogScript = [this, accept](QDialog& d) {
      if (d.objectName() != "Import_preview") return false;
      preview.format = d.findChild<QLabel*>("Import_format")->text();
      const auto* rows = d.findChild<QTableWidget*>("Import_rows");
      for (int r = 0; r < rows->rowCount(); ++r) preview.names << rows->item(r, 0)->text();
      QTest::mouseClick(d.findChild<QPushButton*>(accept ? "Import_accept" : "Import_cancel"), Qt::LeftButton);
      return d.result() == QDialog::Accepted;
    };
  }
  Preview preview;
  void Search(const QString& text) {
    // Typed text; set directly, as the test keyboard knows no Cyrillic.
    Child<QLineEdit>("Filter_text")->setText(text);
  }

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    cleanup();
    StartMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  }
  void cleanup() {
    w.reset();
    // The file, its lock and the copies of damaged ones.
    QDir folder = QFileInfo(UserFile()).dir();
    for (const QString& name : folder.entryList({"parts.csv*"}, QDir::Files)) folder.remove(name);
  }

  void menuItem() {
    QAction* a = w->MenuItem("Library_of_components");
    QVERIFY(a);
    QCOMPARE(a->text(), Text("&Библиотека компонентов..."));
    QCOMPARE(a->shortcut(), QKeySequence("Ctrl+L"));
    QCOMPARE(a->parent()->objectName(), QString("Options"));
  }

  // The whole path of the task: BZX79-C10 into the one-cascade layout with the
  // load voltage given, then Ctrl+A computes with its data.
  void bzx79C10FillsTheOneCascadeFieldsAndComputes() {
    QTest::keyClick(w->Edit(1), Qt::Key_F4);  // the example supplies the load and temperatures
    platform.questions.clear();
    OpenLibrary();
    Search("BZX79-C10");
    QCOMPARE(Library()->ShownParts().size(), size_t(1));
    QVERIFY(Library()->SelectPart("BZX79-C10"));
    QCOMPARE(Child<QComboBox>("Target_element")->currentText(), QString("VD1"));
    Click("Apply_part");

    // The example's data is replaced only after the examples' question.
    QCOMPARE(platform.questions.size(), 1);
    QCOMPARE(platform.questions[0].caption, Text("Внимание!"));
    QCOMPARE(platform.questions[0].text,
             Text("Заменить данные VD1 (Iст.мин, Iст.макс, rд, aст.макс) данными BZX79-C10?"));  // Uн.ном is 10 already
    QCOMPARE(w->Edit(1)->text(), QString("10"));    // Uн.ном
    QCOMPARE(w->Edit(6)->text(), QString("1"));     // Iст.мин
    QCOMPARE(w->Edit(7)->text(), QString("50"));    // Iст.макс
    QCOMPARE(w->Edit(10)->text(), QString("20"));   // rд
    QCOMPARE(w->Edit(17)->text(), QString("0,1"));  // aст.макс
    QCOMPARE(w->Edit(19)->text(), QString("0"));    // aст.мин: +0,03 widened to the field's rule
    // The load and temperatures stay the example's.
    QCOMPARE(w->Edit(3)->text(), QString("10"));
    QCOMPARE(w->Edit(13)->text(), QString("-10"));
    // One message says which value was adjusted.
    QCOMPARE(platform.messages.size(), 1);
    QVERIFY2(platform.messages[0].text.contains(Text("aст.мин = 0")), qPrintable(platform.messages[0].text));

    const velmora::parts::AppliedPart* applied = w->AppliedParts().For(Element::VD1);
    QVERIFY(applied);
    QCOMPARE(QString::fromStdString(applied->part.name), QString("BZX79-C10"));
    QCOMPARE(*applied->part.pmax, 0.5f);

    platform.messages.clear();
    QTest::keyClick(w->Edit(1), Qt::Key_A, Qt::ControlModifier);
    QVERIFY2(platform.messages.isEmpty(), platform.messages.isEmpty() ? "" : qPrintable(platform.messages[0].text));
    QCOMPARE(w->Label("LabelFlag")->text(), QString("1"));
    QCOMPARE(w->Label("L1")->text(), Text("12,8"));
    QCOMPARE(w->Label("L2")->text(), Text("82"));
    QVERIFY(!w->Label("L1")->isHidden());
    // Computing does not touch the fields, so the record stays.
    QVERIFY(w->AppliedParts().For(Element::VD1));

    // Editing one of the part's fields by hand ends the record.
    w->Edit(7)->setText("45");
    QVERIFY(!w->AppliedParts().For(Element::VD1));
  }

  // A low-voltage diode turns the example's zero aст.мин negative: the
  // question names it with the others it replaces.
  void theQuestionNamesEveryFieldThePartChanges() {
    QTest::keyClick(w->Edit(1), Qt::Key_F4);
    platform.questions.clear();
    OpenLibrary();
    Search("BZX79-C3V3");
    QVERIFY(Library()->SelectPart("BZX79-C3V3"));
    Click("Apply_part");
    QCOMPARE(platform.questions.size(), 1);
    QCOMPARE(platform.questions[0].text,
             Text("Заменить данные VD1 (Uн.ном, Iст.мин, Iст.макс, rд, aст.макс, aст.мин) данными BZX79-C3V3?"));
    QCOMPARE(w->Edit(19)->text(), QString("-0,08"));  // aст.мин
    QCOMPARE(w->Edit(17)->text(), QString("0"));      // aст.макс: −0,05 widened to the field's rule
  }

  void noAnswerLeavesTheFields() {
    QTest::keyClick(w->Edit(1), Qt::Key_F4);
    platform.answerYes = false;
    OpenLibrary();
    Search("BZX79-C10");
    QVERIFY(Library()->SelectPart("BZX79-C10"));
    Click("Apply_part");
    QCOMPARE(platform.questions.size(), 2);  // the example's and the part's
    QCOMPARE(w->Edit(7)->text(), QString("20"));
    QCOMPARE(w->Edit(10)->text(), QString("12"));
    QVERIFY(!w->AppliedParts().For(Element::VD1));
  }

  void zerosAreNotAskedAboutAndResultsAreReset() {
    QTest::keyClick(w->Edit(1), Qt::Key_F4);
    QTest::keyClick(w->Edit(1), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w->Label("LabelFlag")->text(), QString("1"));
    // The fields the part fills hold their own data again: no question.
    for (auto [f, t] : {std::pair{1, "10"}, {6, "1"}, {7, "50"}, {10, "20"}, {17, "0,1"}, {19, "0"}})
      w->Edit(f)->setText(t);
    QTest::keyClick(w->Edit(1), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w->Label("LabelFlag")->text(), QString("1"));
    platform.questions.clear();
    OpenLibrary();
    Search("BZX79-C10");
    QVERIFY(Library()->SelectPart("BZX79-C10"));
    Click("Apply_part");
    QVERIFY(platform.questions.isEmpty());
    // Nothing changed, and still the results are reset as after any fill.
    QCOMPARE(w->Label("LabelFlag")->text(), QString("0"));
    QVERIFY(w->Label("L1")->isHidden());
  }

  void twoCascadesOfferVd1AndVd2() {
    QTest::keyClick(w->Edit(1), Qt::Key_F5);  // two-cascade layout, input voltage given
    OpenLibrary();
    QComboBox* target = Child<QComboBox>("Target_element");
    QCOMPARE(target->count(), 2);
    QCOMPARE(target->itemText(0), QString("VD1"));
    QCOMPARE(target->itemText(1), QString("VD2"));
    Search("1N4740A");
    QVERIFY(Library()->SelectPart("1N4740A"));
    target->setCurrentIndex(1);
    platform.questions.clear();
    Click("Apply_part");
    QCOMPARE(platform.questions.size(), 1);
    QCOMPARE(platform.questions[0].text, Text("Заменить данные VD2 (Iст2.мин, Iст2.макс, rд2) данными 1N4740A?"));
    QCOMPARE(w->Edit(1)->text(), QString("20"));  // Uвх.ном is not the Zener's voltage
    QCOMPARE(w->Edit(11)->text(), QString("7"));  // rд2
    QCOMPARE(w->Edit(10)->text(), QString("12"));  // VD1 untouched
    QVERIFY(w->AppliedParts().For(Element::VD2));
    QVERIFY(!w->AppliedParts().For(Element::VD1));
    // Back to one cascade: only VD1 is offered.
    QTest::keyClick(w->Edit(1), Qt::Key_F4);
    QCOMPARE(target->count(), 1);
  }

  void filtersAndSorting() {
    OpenLibrary();
    const size_t all = Library()->ShownParts().size();
    QCOMPARE(all, size_t(145));
    QTest::keyClicks(Child<QLineEdit>("Filter_u_from"), "5,1");
    QTest::keyClicks(Child<QLineEdit>("Filter_u_to"), "5,6");
    for (size_t i : Library()->ShownParts()) {
      QVERIFY(*Library()->Parts()[i].uNom >= 5.1f);
      QVERIFY(*Library()->Parts()[i].uNom <= 5.6f);
    }
    QCOMPARE(Library()->ShownParts().size(), size_t(8));  // 5.1 and 5.6 V of each of the four series
    QTest::keyClicks(Child<QLineEdit>("Filter_power"), "1");
    QCOMPARE(Library()->ShownParts().size(), size_t(2));  // the 1 W 1N47xxA pair
    QComboBox* series = Child<QComboBox>("Filter_series");
    series->setCurrentIndex(series->findText("BZX79-C"));
    QCOMPARE(Library()->ShownParts().size(), size_t(0));
    Child<QLineEdit>("Filter_power")->clear();
    QCOMPARE(Library()->ShownParts().size(), size_t(2));
    // A text that is not a number leaves that bound open and marks the field.
    Child<QLineEdit>("Filter_u_to")->setText("abc");
    QVERIFY(!Child<QLineEdit>("Filter_u_to")->styleSheet().isEmpty());
    series->setCurrentIndex(0);
    Child<QLineEdit>("Filter_u_from")->clear();
    QCOMPARE(Library()->ShownParts().size(), all);

    // Sorted by voltage at first; the voltage header sorts down on a click.
    std::vector<size_t> shown = Library()->ShownParts();
    for (size_t k = 1; k < shown.size(); ++k)
      QVERIFY(*Library()->Parts()[shown[k - 1]].uNom <= *Library()->Parts()[shown[k]].uNom);
    Child<QTableView>("Parts_table")->sortByColumn(2, Qt::DescendingOrder);
    shown = Library()->ShownParts();
    QCOMPARE(*Library()->Parts()[shown.front()].uNom, 100.0f);
  }

  void sourceAndConfidenceShown() {
    OpenLibrary();
    Search("BZX84-C12");
    QVERIFY(Library()->SelectPart("BZX84-C12"));
    const QString details = Child<QPlainTextEdit>("Part_details")->toPlainText();
    QVERIFY2(details.contains(Text("Источник: ")), qPrintable(details));
    QVERIFY2(details.contains(Text("Достоверность: ")), qPrintable(details));
    QVERIFY(details.contains(Text("только чтение")));
    // Shipped rows cannot be edited or deleted.
    QVERIFY(!Child<QPushButton>("Edit_part")->isEnabled());
    QVERIFY(!Child<QPushButton>("Delete_part")->isEnabled());
  }

  void userTubeAddedEditedDeletedAndKept() {
    QTest::keyClick(w->Edit(1), Qt::Key_F6);  // tube layout
    OpenLibrary();
    platform.dialogScript = [](QDialog& d) {
      auto set = [&](const char* name, const char* text) { d.findChild<QLineEdit*>(name)->setText(Text(text)); };
      d.findChild<QComboBox*>("kind")->setCurrentIndex(1);
      set("part", "СГ2П");
      set("uz_nom_V", "108");
      set("iz_min_mA", "5");
      set("iz_max_mA", "30");
      set("du_V", "3,5");
      set("u_strike_V", "127");
      set("source", "справочник");
      d.accept();
      return d.result() == QDialog::Accepted;
    };
    Click("Add_part");
    QCOMPARE(platform.dialogs, QList<QString>{"Part_editor"});
    QVERIFY(ReadAll(UserFile()).contains("СГ2П"));
    const velmora::parts::Part* added = Library()->SelectedPart();
    QVERIFY(added);
    QCOMPARE(added->kind, velmora::parts::PartKind::Tube);
    QCOMPARE(*added->deltaU, 3.5f);
    QVERIFY(!added->rd.has_value());

    QCOMPARE(Child<QComboBox>("Target_element")->currentText(), QString("VL1"));
    Click("Apply_part");
    QCOMPARE(w->Edit(1)->text(), QString("108"));
    QCOMPARE(w->Edit(13)->text(), QString("3,5"));
    QCOMPARE(w->Edit(19)->text(), QString("127"));
    QVERIFY(w->AppliedParts().For(Element::VL1));

    // Editing keeps the row in the file; a wrong entry is refused in the form.
    platform.dialogScript = [](QDialog& d) {
      d.findChild<QLineEdit*>("iz_min_mA")->setText("50");  // above the maximum
      d.accept();
      return d.result() == QDialog::Accepted;
    };
    Click("Edit_part");
    QCOMPARE(*Library()->SelectedPart()->izMin, 5.0f);
    platform.dialogScript = [](QDialog& d) {
      d.findChild<QLineEdit*>("iz_min_mA")->setText("6");
      d.accept();
      return d.result() == QDialog::Accepted;
    };
    Click("Edit_part");
    QCOMPARE(*Library()->SelectedPart()->izMin, 6.0f);

    // A new window reads the user's file.
    w = std::make_unique<TBase_window>(platform);
    OpenLibrary();
    QCOMPARE(Library()->Parts().size(), size_t(146));
    QCOMPARE(*Library()->Parts().back().izMin, 6.0f);

    Search(Text("СГ2П"));
    QVERIFY(Library()->SelectPart(Text("СГ2П")));
    platform.answerYes = false;
    Click("Delete_part");
    QCOMPARE(Library()->Parts().size(), size_t(146));
    platform.answerYes = true;
    Click("Delete_part");
    QCOMPARE(Library()->Parts().size(), size_t(145));
    QVERIFY(!ReadAll(UserFile()).contains("СГ2П"));
  }

  void zenerRefusedByTheTubeLayout() {
    QTest::keyClick(w->Edit(1), Qt::Key_F6);
    OpenLibrary();
    Search("BZX79-C10");
    QVERIFY(Library()->SelectPart("BZX79-C10"));
    Click("Apply_part");
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(w->Edit(1)->text(), QString("500"));
  }

  void importReportsFaultyRowsAndKeepsTheStore() {
    WriteAll(UserFile(), kTubeCsv);
    OpenLibrary();
    QCOMPARE(Library()->Parts().size(), size_t(146));
    QTemporaryDir dir;
    const QString import = dir.filePath("import.csv");
    WriteAll(import,
             "part,uz_nom_V,iz_min_mA,iz_max_mA,rd_ohm\n"
             "Д814А,8,3,40,6\n"
             "BAD1,eight,3,40,6\n"
             "Д814Б,9,3,36,10\n"
             "BAD2,9,3\n");
    platform.openName = import;
    AcceptImport();
    Click("Import_parts");
    QCOMPARE(preview.names, (QStringList{Text("Д814А"), Text("Д814Б")}));
    QCOMPARE(platform.messages.size(), 1);
    const QString report = platform.messages[0].text;
    QVERIFY2(report.contains(Text("Добавлено компонентов: 2.")), qPrintable(report));
    QVERIFY2(report.contains(Text("Строка 3: ")), qPrintable(report));
    QVERIFY2(report.contains(Text("Строка 5: ")), qPrintable(report));
    QCOMPARE(Library()->Parts().size(), size_t(148));
    const QByteArray stored = ReadAll(UserFile());
    QVERIFY(stored.contains("СГ1П"));  // what was stored before stays
    QVERIFY(stored.contains("Д814А"));
    QVERIFY(stored.contains("Д814Б"));
    QVERIFY(!stored.contains("BAD"));

    // The same file again adds nothing.
    platform.messages.clear();
    Click("Import_parts");
    QVERIFY(platform.messages[0].text.contains(Text("Добавлено компонентов: 0.")));
    QCOMPARE(Library()->Parts().size(), size_t(148));
  }

  // A pipe nobody writes to, or a device, chosen in the import dialog: a
  // message at once, no preview, the library as it was.
  void importRefusesWhatIsNotARegularFile_data() {
    QTest::addColumn<bool>("pipe");
    QTest::newRow("pipe without writer") << true;
    QTest::newRow("device") << false;
  }
  void importRefusesWhatIsNotARegularFile() {
    QFETCH(bool, pipe);
    OpenLibrary();
    const size_t count = Library()->Parts().size();
    QTemporaryDir dir;
    velmora::test::FifoWithoutWriter fifo(QFile::encodeName(dir.filePath("parts.csv")).toStdString());
    QVERIFY(fifo.made());
    platform.openName = pipe ? dir.filePath("parts.csv") : QStringLiteral("/dev/null");
    Click("Import_parts");
    QVERIFY2(!fifo.Rescued(), "the import waited for a writer");
    QVERIFY(platform.dialogs.isEmpty());
    QCOMPARE(platform.messages.size(), 1);
    const QString text = platform.messages[0].text;
    QVERIFY2(text.contains(MessageText("FILE.NOT_REGULAR")), qPrintable(text));
    QCOMPARE(Library()->Parts().size(), count);
  }

  void exportImportsBackIntoAnotherStore() {
    WriteAll(UserFile(), kTubeCsv);
    OpenLibrary();
    QTemporaryDir dir;
    const QString exported = dir.filePath("mine.csv");
    platform.saveName = exported;
    Click("Export_parts");
    QVERIFY(platform.messages.isEmpty());
    QCOMPARE(platform.saveRequests.size(), 1);
    QCOMPARE(platform.saveRequests[0].defaultSuffix, QString("csv"));
    const QByteArray bytes = ReadAll(exported);
    QVERIFY(bytes.startsWith("part,series,uz_nom_V,"));
    QVERIFY(bytes.contains("\"справочник, с. 12\""));

    // An empty store imports it whole.
    w.reset();
    QFile::remove(UserFile());
    w = std::make_unique<TBase_window>(platform);
    OpenLibrary();
    platform.openName = exported;
    AcceptImport();
    Click("Import_parts");
    QCOMPARE(Library()->Parts().size(), size_t(146));
    const velmora::parts::Part& back = Library()->Parts().back();
    QCOMPARE(QString::fromStdString(back.name), Text("СГ1П"));
    QCOMPARE(*back.uStrike, 175.0f);
    QCOMPARE(QString::fromStdString(back.source), Text("справочник, с. 12"));
  }

  // A file as a Russian spreadsheet writes it: the preview says how it was
  // read and lists the names as they are meant; Cancel stores nothing.
  void importPreviewNamesEncodingAndSeparator_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("format");
    QTest::newRow("Windows-1251, semicolons")
        << QByteArray("part;series;uz_nom_V;iz_min_mA;iz_max_mA\r\n"
                      "\xC4" "814\xC0;\xF1\xE2\xEE\xE8;8,5;3;40\r\n"
                      "\xC4" "818\xC5;\xF1\xE2\xEE\xE8;9;3;33\r\n")
        << Text("Кодировка: Windows-1251, разделитель: точка с запятой.");
    QTest::newRow("UTF-8 with mark, commas")
        << QByteArray("\xEF\xBB\xBFpart,series,uz_nom_V,iz_min_mA,iz_max_mA\n") + Text("Д814А,свои,8.5,3,40\nД818Е,свои,9,3,33\n").toUtf8()
        << Text("Кодировка: UTF-8 с меткой порядка байтов (BOM), разделитель: запятая.");
  }
  void importPreviewNamesEncodingAndSeparator() {
    QFETCH(QByteArray, content);
    QFETCH(QString, format);
    OpenLibrary();
    QTemporaryDir dir;
    platform.openName = dir.filePath("excel.csv");
    WriteAll(platform.openName, content);
    const QStringList names{Text("Д814А"), Text("Д818Е")};

    AcceptImport(false);
    Click("Import_parts");
    QCOMPARE(platform.dialogs, QList<QString>{"Import_preview"});
    QCOMPARE(preview.format, format);
    QCOMPARE(preview.names, names);
    QVERIFY(platform.messages.isEmpty());
    QVERIFY(UserNames().isEmpty());
    QVERIFY(!QFile::exists(UserFile()));

    AcceptImport();
    Click("Import_parts");
    QCOMPARE(preview.format, format);
    QCOMPARE(UserNames(), names);
    QCOMPARE(*Library()->Parts().back().uNom, 9.0f);
    QCOMPARE(*Library()->Parts()[Library()->ShippedCount()].uNom, 8.5f);
    QCOMPARE(QString::fromStdString(Library()->Parts().back().series), Text("свои"));
    QVERIFY(ReadAll(UserFile()).contains(Text("Д818Е").toUtf8()));
  }

  // "Добавить..." opens the form on the element being filled, with the
  // captions of its quantities, not the file's column names.
  void addFormOpensOnTheElementBeingFilled_data() {
    QTest::addColumn<int>("layoutKey");
    QTest::addColumn<int>("element");  // index in the element list
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("captions");  // of the rows shown, after the name and series
    const QStringList zener{Text("Uст.ном, В"), Text("Uст.мин, В"), Text("Uст.макс, В"), Text("Iст.мин, мА"),
                            Text("Iст.макс, мА"), Text("Pмакс, Вт"), Text("rд, Ом"), Text("aст.мин, %/°C"),
                            Text("aст.макс, %/°C")};
    QTest::newRow("one cascade") << int(Qt::Key_F4) << 0 << Text("Новый компонент для VD1") << Text("Стабилитрон")
                                 << zener;
    QTest::newRow("two cascades, VD2") << int(Qt::Key_F5) << 1 << Text("Новый компонент для VD2")
                                       << Text("Стабилитрон") << zener;
    QTest::newRow("tube") << int(Qt::Key_F6) << 0 << Text("Новый компонент для VL1")
                          << Text("Газоразрядный стабилитрон (лампа)")
                          << QStringList{Text("Uгор, напряжение горения, В"), Text("Iст.мин, мА"),
                                         Text("Iст.макс, мА"), Text("Pмакс, Вт"), Text("ΔUн, В"),
                                         Text("Uвх.разр, напряжение зажигания, В")};
  }
  void addFormOpensOnTheElementBeingFilled() {
    QFETCH(int, layoutKey);
    QFETCH(int, element);
    QFETCH(QString, title);
    QFETCH(QString, kind);
    QFETCH(QStringList, captions);
    QTest::keyClick(w->Edit(1), Qt::Key(layoutKey));
    OpenLibrary();
    Search("BZX79-C10");  // a Zener selected does not decide the form of a tube
    Child<QComboBox>("Target_element")->setCurrentIndex(element);
    QStringList shown;
    QString formTitle, formKind;
    platform.dialogScript = [&](QDialog& d) {
      formTitle = d.windowTitle();
      formKind = d.findChild<QComboBox*>("kind")->currentText();
      const auto* form = qobject_cast<QFormLayout*>(d.layout());
      for (int r = 0; r < form->rowCount(); ++r) {
        const QLayoutItem* label = form->itemAt(r, QFormLayout::LabelRole);
        const QLayoutItem* field = form->itemAt(r, QFormLayout::FieldRole);
        if (label && field && qobject_cast<QLineEdit*>(field->widget()) && !field->widget()->isHidden())
          shown << qobject_cast<QLabel*>(label->widget())->text();
      }
      return false;
    };
    Click("Add_part");
    QCOMPARE(formTitle, title);
    QCOMPARE(formKind, kind);
    const QStringList expected =
        QStringList{Text("Название"), Text("Серия")} + captions + QStringList{Text("Корпус"), Text("Источник данных"), Text("Примечания")};
    QCOMPARE(shown, expected);
  }

  void faultyRowInTheStoredFileIsReportedAndKeptAside() {
    WriteAll(UserFile(), kTubeCsv + "BROKEN,x,5,30,tube,,,src,\n");
    OpenLibrary();
    QCOMPARE(Library()->Parts().size(), size_t(146));
    QCOMPARE(platform.messages.size(), 1);
    QVERIFY(platform.messages[0].text.contains(Text("Строка 3: ")));
    // The file as it was is copied beside the store before anything rewrites it.
    const QStringList copies = QFileInfo(UserFile()).dir().entryList({"parts.csv.*.bak"});
    QCOMPARE(copies.size(), 1);
    const QString copy = QFileInfo(UserFile()).dir().filePath(copies[0]);
    QVERIFY(ReadAll(copy).contains("BROKEN"));
    QFile::remove(copy);
  }

  // Another copy adds a part after this one read the file: saving here keeps
  // it, says so, and shows it.
  void secondCopyAddsWhileThisOneIsOpen() {
    WriteAll(UserFile(), kTubeCsv);
    OpenLibrary();
    QCOMPARE(RunSecondCopy(UserFile(), {Text("Д814В")}), QStringList());
    AddPart("Д818Е");
    const QByteArray stored = ReadAll(UserFile());
    for (const char* name : {"СГ1П", "Д814В", "Д818Е"}) QVERIFY2(stored.contains(name), stored.constData());
    QCOMPARE(UserNames(), (QStringList{Text("СГ1П"), Text("Д814В"), Text("Д818Е")}));
    QCOMPARE(platform.messages.size(), 1);
    QVERIFY2(platform.messages[0].text.contains(Text("изменила другая копия программы")),
             qPrintable(platform.messages[0].text));
  }

  // Two copies saving at the same time, twenty times each: the lock and the
  // re-read keep every part.
  void twoCopiesSavingTogetherLoseNothing() {
    WriteAll(UserFile(), kTubeCsv);
    QStringList first, second;
    for (int k = 0; k < 20; ++k) {
      first << QStringLiteral("A%1").arg(k);
      second << QStringLiteral("B%1").arg(k);
    }
    QProcess other;
    other.start(VELMORA_PARTS_COPY, QStringList{UserFile()} + second);
    RunSecondCopy(UserFile(), first);
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);
    const QByteArray stored = ReadAll(UserFile());
    for (const QString& name : first + second) QVERIFY2(stored.contains((name + ",").toUtf8()), qPrintable(name));
    QVERIFY(stored.contains(Text("СГ1П").toUtf8()));
  }

  // Files the window cannot read whole, opened by an unprivileged user: the
  // message says what happened and a save leaves the file as it was.
  void unreadableFileIsNeverReplaced_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("firstMessage");
    const QByteArray damaged = kTubeCsv + "BROKEN1,x,5,30,tube,,,src,\nBROKEN2,,5,30,valve,,,src,\n";
    // The copy of a damaged file cannot be written beside it.
    QTest::newRow("damaged, folder without write access")
        << damaged << 0666 << 0555 << MessageText("PARTS.BACKUP_FAILED");
    QTest::newRow("write-only file") << kTubeCsv << 0222 << 0755 << MessageText("PARTS.UNREADABLE").left(20);
  }
  void unreadableFileIsNeverReplaced() {
    QFETCH(QByteArray, content);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(QString, firstMessage);
    QTemporaryDir dir;
    const QString file = dir.filePath("parts.csv");
    WriteAll(file, content);
    HandOver(dir.path());
    HandOver(file);
    QFile::setPermissions(dir.path(), QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOther);
    ::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(fileMode));
    ::chmod(QFile::encodeName(dir.path()).constData(), static_cast<mode_t>(folderMode | 0011));
    const QStringList messages = RunSecondCopy(file, {"NEW"}, true);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(file).constData(), 0644);
    QCOMPARE(messages.size(), 2);  // on opening, and on the refused save
    QVERIFY2(messages[0].contains(firstMessage), qPrintable(messages[0]));
    QVERIFY2(!messages[0].contains(Text("Копия файла:")), qPrintable(messages[0]));
    QVERIFY2(messages[1].contains(MessageText("PARTS.KEPT")), qPrintable(messages[1]));
    QCOMPARE(ReadAll(file), content);
    QCOMPARE(QDir(dir.path()).entryList({"*.bak"}, QDir::Files), QStringList());
  }

  // Files written by other programs and by the user's own hand read as they
  // were meant, and a save changes nothing but what the user changed: names
  // in Windows-1251, semicolons and decimal commas of a Russian spreadsheet,
  // a column the user added, a quote left open in one row.
  void otherProgramsFilesKeptOnSave_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<float>("voltage");  // of the first part
    QTest::addColumn<QByteArray>("keptOnSave");
    QTest::addColumn<QString>("message");
    QTest::newRow("Windows-1251") << QByteArray("part,uz_nom_V,iz_min_mA,iz_max_mA\n\xC4\x38\x31\x34\xC0,8,3,40\n")
                                  << QStringList{Text("Д814А")} << 8.0f << QByteArray("Д814А,") << QString();
    QTest::newRow("spreadsheet, semicolons")
        << QByteArray("part;uz_nom_V;notes\n\xC4\x38\x31\x34\xC1;8,5;\"\xEF\xF0\xE8\xEC\xE5\xF0; 2\"\n")
        << QStringList{Text("Д814Б")} << 8.5f << QByteArray("Д814Б;;8,5;") << QString();
    QTest::newRow("UTF-8 with mark, own column")
        << QByteArray("\xEF\xBB\xBFpart,uz_nom_V,shelf\nZ1,5.1,box 7\n") << QStringList{"Z1"} << 5.1f
        << QByteArray(",shelf\r\nZ1,") << QString();
    QByteArray quote = "part,uz_nom_V,notes\nQ1,5,\"open\n";
    for (int k = 2; k <= 40; ++k) quote += "Q" + QByteArray::number(k) + ",5,ok\n";
    QStringList quoteNames;
    for (int k = 2; k <= 40; ++k) quoteNames << QStringLiteral("Q%1").arg(k);
    QTest::newRow("quote left open") << quote << quoteNames << 5.0f << QByteArray("Q40,") << Text("не прочитано строк: 1.");
  }
  void otherProgramsFilesKeptOnSave() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(float, voltage);
    QFETCH(QByteArray, keptOnSave);
    QFETCH(QString, message);
    WriteAll(UserFile(), content);
    OpenLibrary();
    QCOMPARE(UserNames(), names);
    QCOMPARE(*Library()->Parts()[Library()->ShippedCount()].uNom, voltage);
    if (message.isEmpty())
      QCOMPARE(platform.messages.size(), 0);
    else
      QVERIFY2(platform.messages.size() == 1 && platform.messages[0].text.contains(message),
               platform.messages.isEmpty() ? "no message" : qPrintable(platform.messages[0].text));
    // An edit with nothing typed writes every name back as it was read.
    QVERIFY(Library()->SelectPart(names[0]));
    platform.dialogScript = [](QDialog& d) {
      d.accept();
      return d.result() == QDialog::Accepted;
    };
    platform.messages.clear();
    Click("Edit_part");
    AddPart("NEW");
    QVERIFY2(platform.messages.isEmpty(), platform.messages.isEmpty() ? "" : qPrintable(platform.messages[0].text));
    const QByteArray stored = ReadAll(UserFile());
    QVERIFY2(!stored.contains("\xEF\xBF\xBD"), stored.constData());  // no replacement character
    QVERIFY2(stored.contains(keptOnSave), stored.constData());
    for (const QString& name : names + QStringList{"NEW"}) QVERIFY2(stored.contains(name.toUtf8()), qPrintable(name));
  }
};

VELMORA_GUI_TEST_MAIN(PartsLibraryTest)
#include "parts_library_test.moc"
