// The parts library window driven as a user would: Ctrl+L opens it, the
// search finds BZX79-C10, "Подставить" fills the one-cascade fields and
// Ctrl+A computes with them; the overwrite question; filters and sorting;
// the user's own rows added, edited, deleted, imported and exported, kept in
// the user's file; the record of which part filled which element.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "Unit_Base_window.h"
#include "Unit_Parts_library.h"
#include "fake_platform.h"
#include "gui_test_main.h"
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

const QByteArray kTubeCsv =
    "part,series,uz_nom_V,iz_min_mA,iz_max_mA,kind,du_V,u_strike_V,source,confidence\n"
    "СГ1П,свои,150,5,30,tube,2.5,175,\"справочник, с. 12\",medium\n";

}  // namespace

class PartsLibraryTest : public QObject {
  Q_OBJECT

 private:
  FakePlatform platform;
  std::unique_ptr<TBase_window> w;

  TParts_library* Library() { return w->PartsLibrary(); }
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
  void Search(const QString& text) {
    // Typed text; set directly, as the test keyboard knows no Cyrillic.
    Child<QLineEdit>("Filter_text")->setText(text);
  }

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QFile::remove(UserFile());
    platform = FakePlatform{};
    w = std::make_unique<TBase_window>(platform);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  }
  void cleanup() {
    w.reset();
    QFile::remove(UserFile());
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
    QCOMPARE(platform.questions[0].text, QString::fromStdString(velmora::MessageText("EXAMPLE.CONFIRM")));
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
    Click("Apply_part");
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
    Click("Import_parts");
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
    Click("Import_parts");
    QCOMPARE(Library()->Parts().size(), size_t(146));
    const velmora::parts::Part& back = Library()->Parts().back();
    QCOMPARE(QString::fromStdString(back.name), Text("СГ1П"));
    QCOMPARE(*back.uStrike, 175.0f);
    QCOMPARE(QString::fromStdString(back.source), Text("справочник, с. 12"));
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
};

VELMORA_GUI_TEST_MAIN(PartsLibraryTest)
#include "parts_library_test.moc"
