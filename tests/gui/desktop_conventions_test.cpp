// The windows as a desktop user expects them: verdict rows and plots
// readable in a light and a dark palette, Esc closing and F1 explaining each secondary
// window, fields named for a screen reader, what the user chose remembered
// by the next window, and the option that gives the editing keys back to the
// fields.
#include <QAbstractAxis>
#include <QAccessible>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

#include "about/Unit_About_program.h"
#include "parts_library/parts_library_dialog.h"
#include "gui_test_main.h"
#include "help/help_window.h"
#include "main_window_fixture.h"
#include "main_window/Unit_Base_window.h"
#include "design_check/design_check_window.h"
#include "fake_platform.h"
#include "shared/platform.h"
#include "shared/chart_panel.h"
#include "simulation/simulation_window.h"
#include "synthesis/synthesis_window.h"
#include "shared/window_settings.h"

namespace {

// The palette of a dark desktop theme (Breeze Dark's main roles).
QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(49, 54, 59));
  p.setColor(QPalette::WindowText, QColor(252, 252, 252));
  p.setColor(QPalette::Base, QColor(35, 38, 41));
  p.setColor(QPalette::AlternateBase, QColor(49, 54, 59));
  p.setColor(QPalette::Text, QColor(252, 252, 252));
  p.setColor(QPalette::Button, QColor(49, 54, 59));
  p.setColor(QPalette::ButtonText, QColor(252, 252, 252));
  p.setColor(QPalette::Highlight, QColor(61, 174, 233));
  p.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
  return p;
}

QString AccessibleName(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QString();
}

}  // namespace

class DesktopConventionsTest : public QObject, MainWindowFixture {
  Q_OBJECT

  QPalette lightPalette;

  DesignCheckWindow* OpenTwoCascadeCheck() {
    CalculateItsExample(velmora::Circuit::TwoCascade);
    w->Design_checkClick();
    return static_cast<DesignCheckWindow*>(w->DesignCheckOnScreen());
  }
  SimulationWindow* SimulateTwoCascade() {
    CalculateItsExample(velmora::Circuit::TwoCascade);
    SimulationWindow::Program() = "ngspice";
    w->Simulation_in_SPICEClick();
    return static_cast<SimulationWindow*>(w->SimulationOnScreen());
  }
  QWidget* Open(const QString& name) {
    if (name == "Design_check") return OpenTwoCascadeCheck();
    if (name == "Simulation_window") return SimulateTwoCascade();
    if (name == "Help_window")
      return new HelpWindow(platform, ChmArchive::Open(QStringLiteral(VELMORA_BUILT_CHM)), w.get());
    if (name == "About_program") return new TAbout_program(platform, w.get());
    w->Library_of_componentsClick();
    return w->PartsLibrary();
  }
  // A light and a dark palette.
  static void Palettes() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  static void ShowActive(QWidget* window) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The offscreen platform leaves activation to the application.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
  }
  // Every coloured verdict cell: its text against its background.
  static int CheckContrast(QTableWidget* t, QSet<QRgb>* backgrounds) {
    int cells = 0;
    for (int r = 0; r < t->rowCount(); ++r)
      for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* item = t->item(r, c);
        if (!item || item->background().style() == Qt::NoBrush) continue;
        const QColor text =
            item->foreground().style() == Qt::NoBrush ? t->palette().color(QPalette::Text) : item->foreground().color();
        const double ratio = ContrastRatio(item->background().color(), text);
        if (ratio < 4.5) qWarning() << t->objectName() << r << c << item->text() << ratio;
        if (ratio < 4.5) return -1;
        backgrounds->insert(item->background().color().rgb());
        ++cells;
      }
    return cells;
  }

 private slots:
  void initTestCase() { lightPalette = QApplication::palette(); }
  void init() {
    ProgramSettings()->clear();
    StartMainWindow(false);
    ShowActive(w.get());
  }
  void cleanup() {
    w.reset();
    QApplication::setPalette(lightPalette);
  }

  void verdictRowsAreReadable_data() { Palettes(); }
  void verdictRowsAreReadable() {
    QFETCH(bool, dark);
    if (dark) QApplication::setPalette(DarkPalette());
    // The two-cascade example has passing and failing rows in both windows.
    DesignCheckWindow* check = OpenTwoCascadeCheck();
    QVERIFY(check);
    QSet<QRgb> backgrounds;
    int cells = 0;
    for (QTableWidget* t : {check->CandidatesTable(0), check->CandidatesTable(1),
                            check->findChild<QTableWidget*>("CheckTable")}) {
      const int n = CheckContrast(t, &backgrounds);
      QVERIFY(n >= 0);
      cells += n;
    }
    SimulationWindow* s = SimulateTwoCascade();
    QVERIFY(s);
    QSignalSpy done(s, &SimulationWindow::Finished);
    if (s->Running()) QVERIFY(done.wait(60000));
    const int n = CheckContrast(s->Table(), &backgrounds);
    QVERIFY(n > 0);
    cells += n;
    QVERIFY(cells > 0);
    QVERIFY(backgrounds.size() >= 2);  // a pass and a fail colour
  }

  // The plots on screen are drawn in the palette's colours: its base behind
  // them, its text for the axes' numbers and titles, a grid between the two,
  // and every curve, band edge and marker at least 3:1 from the background.
  void plotsTakeThePalettesColours_data() { Palettes(); }
  void plotsTakeThePalettesColours() {
    QFETCH(bool, dark);
    if (dark) QApplication::setPalette(DarkPalette());
    const QPalette palette = QApplication::palette();
    const QColor base = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
    DesignCheckWindow* check = OpenTwoCascadeCheck();
    QVERIFY(check);
    QList<ChartPanel*> panels;
    for (velmora::design::PlotId id : check->PlotIds()) panels << check->ChartBox(id);
    w->Design_synthesisClick();
    auto* synthesis = static_cast<SynthesisWindow*>(w->SynthesisOnScreen());
    QVERIFY(synthesis);
    panels << synthesis->Chart();
    int series = 0;
    for (ChartPanel* panel : panels) {
      const QChart* chart = panel->View()->chart();
      QCOMPARE(chart->backgroundBrush().color(), base);
      for (const QAbstractAxis* a : chart->axes()) {
        QCOMPARE(a->labelsBrush().color(), text);
        QCOMPARE(a->titleBrush().color(), text);
        const double grid = ContrastRatio(a->gridLinePen().color(), base);
        QVERIFY2(grid > 1.2 && grid < ContrastRatio(text, base), qPrintable(QString::number(grid)));
      }
      for (QAbstractSeries* s : chart->series()) {
        QColor colour;
        if (auto* line = qobject_cast<QLineSeries*>(s)) colour = line->pen().color();
        else if (auto* scatter = qobject_cast<QScatterSeries*>(s)) colour = scatter->borderColor();
        else if (auto* area = qobject_cast<QAreaSeries*>(s)) colour = area->borderColor();
        QVERIFY2(ContrastRatio(colour, base) >= 3,
                 qPrintable(s->name() + ": " + colour.name() + QString(" %1").arg(ContrastRatio(colour, base))));
        ++series;
      }
      QCOMPARE(panel->Title()->palette().color(QPalette::WindowText), palette.color(QPalette::WindowText));
      QVERIFY(!panel->Legend()->text().isEmpty());
    }
    QVERIFY(series > 10);
  }

  void escClosesTheWindow_data() {
    QTest::addColumn<QString>("name");
    for (const char* n : {"Design_check", "Simulation_window", "Parts_library", "Help_window", "About_program"})
      QTest::newRow(n) << QString(n);
  }
  void escClosesTheWindow() {
    QFETCH(QString, name);
    QPointer<QWidget> window = Open(name);
    QVERIFY(window);
    ShowActive(window);
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.data(), Qt::Key_Escape);
    QVERIFY(!window || !window->isVisible());
  }

  void f1OpensTheWindowsOwnPage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    QTest::newRow("design check") << "Design_check" << "design_check.html";
    QTest::newRow("simulation") << "Simulation_window" << "spice.html";
    QTest::newRow("parts library") << "Parts_library" << "parts.html";
    QTest::newRow("help") << "Help_window" << "help_window.html";
  }
  void f1OpensTheWindowsOwnPage() {
    QFETCH(QString, name);
    QFETCH(QString, page);
    QVERIFY(QFile::exists(QStringLiteral(VELMORA_HELP_SOURCE "/") + page));
    QWidget* window = Open(name);
    QVERIFY(window);
    ShowActive(window);
    QStringList asked;
    SetHelpPageOpener([&asked](const QString& p) { asked << p; });
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_F1);
    QCOMPARE(asked, QStringList{page});
  }

  // A screen reader reads each field of the main window by its row's caption
  // in the circuit on screen and its symbol, so the fields of one row
  // (мин, макс) have names of their own; Alt+the caption's letter would
  // reach the row's first field.
  void fieldsAreNamedByTheirCaptions_data() {
    QTest::addColumn<int>("example");  // 4, 5, 6: F4, F5, F6
    QTest::addColumn<QString>("calculation");  // then this, to lay out its fields; empty: the example's
    QTest::addColumn<int>("fields");
    QTest::newRow("one cascade") << 4 << "" << 13;
    QTest::newRow("one cascade, Uвх.ном given")
        << 4 << "The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nom" << 13;
    QTest::newRow("two cascades") << 5 << "" << 21;
    QTest::newRow("tube") << 6 << "" << 9;
  }
  void fieldsAreNamedByTheirCaptions() {
    QFETCH(int, example);
    QFETCH(QString, calculation);
    QFETCH(int, fields);
    platform.answerYes = true;
    QTest::keyClick(w->Edit(1), Qt::Key(Qt::Key_F1 + example - 1));
    if (!calculation.isEmpty()) w->MenuItem(calculation)->trigger();
    const QString firstSymbol = calculation.endsWith("Uin_nom") || example == 5 ? "Uвх.ном" : "Uн.ном";
    QSet<QString> names;
    int named = 0;
    for (QLineEdit* edit : w->findChildren<QLineEdit*>()) {
      if (edit->isHidden()) continue;
      // The row's caption is the buddy of the row's first field.
      QLabel* caption = nullptr;
      for (QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy() && l->buddy()->parentWidget() == edit->parentWidget() && l->buddy()->y() == edit->y())
          caption = l;
      QVERIFY2(caption, qPrintable(edit->objectName()));
      QVERIFY(caption->isVisible());
      QVERIFY(caption->buddy()->x() <= edit->x());
      const QString name = AccessibleName(edit);
      QVERIFY2(name.startsWith(caption->text() + ": "), qPrintable(name));
      if (edit == w->Edit(1)) QCOMPARE(name, caption->text() + ": " + firstSymbol);
      if (edit == w->Edit(2)) QVERIFY2(name.endsWith("мин"), qPrintable(name));
      if (edit == w->Edit(3)) QVERIFY2(name.endsWith("макс"), qPrintable(name));
      names.insert(name);
      ++named;
    }
    QCOMPARE(named, fields);
    QCOMPARE(names.size(), fields);  // no two fields by one name
  }

  void secondaryWindowFieldsHaveNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("design check") << "Design_check";
    QTest::newRow("parts library") << "Parts_library";
  }
  void secondaryWindowFieldsHaveNames() {
    QFETCH(QString, name);
    QWidget* window = Open(name);
    QVERIFY(window);
    QList<QWidget*> fields;
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
      if (!qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
        fields << e;
    for (QComboBox* c : window->findChildren<QComboBox*>()) fields << c;
    for (QAbstractSpinBox* s : window->findChildren<QAbstractSpinBox*>()) fields << s;
    QVERIFY(fields.size() >= 4);
    QSet<QString> names;
    for (QWidget* f : fields) {
      QVERIFY2(!f->accessibleName().isEmpty(), qPrintable(f->objectName()));
      // A combo box reads out its text as its name on Linux; the others
      // theirs.
      if (!qobject_cast<QComboBox*>(f)) QCOMPARE(AccessibleName(f), f->accessibleName());
      names.insert(f->accessibleName());
    }
    QCOMPARE(names.size(), fields.size());  // no two fields by one name
  }

  // What a window was left at, the next one of its kind opens at.
  void geometryIsRestoredByTheNextWindow_data() {
    QTest::addColumn<QString>("name");
    for (const char* n : {"Design_check", "Simulation_window", "Parts_library", "Help_window"})
      QTest::newRow(n) << QString(n);
  }
  void geometryIsRestoredByTheNextWindow() {
    QFETCH(QString, name);
    QWidget* first = Open(name);
    QVERIFY(first);
    ShowActive(first);
    first->setGeometry(QRect(QPoint(60, 50), QSize(640, 470)));
    const QRect left = first->frameGeometry();
    first->close();
    w = std::make_unique<TBase_window>(platform);  // and the windows it owned
    QWidget* next = Open(name);
    QVERIFY(next);
    next->show();
    QVERIFY(QTest::qWaitForWindowExposed(next));
    QCOMPARE(next->frameGeometry(), left);
  }

  void mainWindowPlaceIsRestored() {
    w->move(w->pos() + QPoint(-11, 9));
    const QRect place = w->frameGeometry();
    w->close();
    w = std::make_unique<TBase_window>(platform);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->frameGeometry(), place);
  }

  void designChoicesAreRestored() {
    DesignCheckWindow* first = OpenTwoCascadeCheck();
    first->SeriesBox(1)->setCurrentText("E12");
    first->ToleranceBox(1)->setCurrentIndex(first->ToleranceBox(1)->findData(1.0));
    first->findChild<QDoubleSpinBox*>()->setValue(3.5);
    first->close();
    w = std::make_unique<TBase_window>(platform);
    DesignCheckWindow* next = OpenTwoCascadeCheck();
    for (int r : {0, 1}) {
      QCOMPARE(next->SeriesBox(r)->currentText(), QString("E12"));
      QCOMPARE(next->ToleranceBox(r)->currentData().toDouble(), 1.0);
    }
    QCOMPARE(next->findChild<QDoubleSpinBox*>()->value(), 3.5);
  }

  // The real file dialog: first in Documents (or home), then where the user
  // last saved, also in a later run.
  void fileDialogStartsInTheLastFolder() {
    QTemporaryDir elsewhere;
    QtPlatform desktop;
    QStringList startedIn;
    const auto answer = [&](const QString& file) {
      QTimer::singleShot(0, [&startedIn, file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        startedIn << QDir(dialog->directory()).absolutePath();
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept();
      });
    };
    const Platform::SaveRequest request{"Сохранить отчёт", "report.txt", "txt", {"Текст (*.txt)"}};
    answer(elsewhere.filePath("report.txt"));
    QCOMPARE(desktop.AskSaveFileName(w.get(), request), elsewhere.filePath("report.txt"));
    ProgramSettings()->sync();
    answer(elsewhere.filePath("again.txt"));
    desktop.AskSaveFileName(w.get(), request);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(startedIn.value(0), QDir(QDir(documents).exists() ? documents : QDir::homePath()).absolutePath());
    QCOMPARE(startedIn.value(1), QDir(elsewhere.path()).absolutePath());
  }

  // Option off (as users know the program): the menu's keys win in a field.
  void editingKeysOffRunTheCommands() {
    platform.answerYes = true;
    QTest::keyClick(w->Edit(1), Qt::Key_F4);
    QVERIFY(w->Label("L1")->isHidden());
    QTest::keyClick(w->Edit(1), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!w->Label("L1")->isHidden());
    QTest::keyClick(w->Edit(1), Qt::Key_Delete);
    QCOMPARE(w->Edit(2)->text(), QString("0"));
  }

  // Option on: the keys edit the field; the commands move to Ctrl+1...6 and
  // Shift+Del; the choice is remembered.
  void editingKeysOnEditTheField() {
    platform.answerYes = true;
    QAction* option = w->MenuItem("Standard_editing_keys");
    QVERIFY(option);
    QVERIFY(option->isCheckable() && !option->isChecked());
    QCOMPARE(option->text(), QString("Стандартные клавиши правки в полях ввода"));
    option->trigger();
    w = std::make_unique<TBase_window>(platform);
    ShowActive(w.get());
    QVERIFY(w->MenuItem("Standard_editing_keys")->isChecked());
    QTest::keyClick(w->Edit(1), Qt::Key_F4);
    QLineEdit* e = w->Edit(1);
    e->setFocus();
    const QString typed = e->text();
    QVERIFY(typed != "0");
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(e->selectedText(), typed);
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), typed);
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(e->text(), QString());
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e->text(), typed + typed);
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e->text(), typed);
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClick(e, Qt::Key_Delete);
    QCOMPARE(e->text(), typed.mid(1));
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w->Label("L1")->isHidden());  // none of those calculated
    QTest::keyClick(e, Qt::Key_1, Qt::ControlModifier);
    QVERIFY(!w->Label("L1")->isHidden());
    QTest::keyClick(e, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(e->text(), QString("0"));
  }
};

VELMORA_GUI_TEST_MAIN(DesktopConventionsTest)
#include "desktop_conventions_test.moc"
