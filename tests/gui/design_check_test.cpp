// The design check window driven as a user would: opened by Ctrl+R after a
// calculation, the standard values and tolerances of the check cases, the
// real two-cascade topology stated, the tube's striking, the window going
// stale when the inputs change, plots and the design sheet as files (dated,
// drawn as lines and text, each table on one page).
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QAreaSeries>
#include <QLineSeries>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>

#include <cmath>
#include <QtTest>

#include "gui_test_main.h"

#include "main_window/Unit_Base_window.h"
#include "design_check/design_check_window.h"
#include "design/model.h"
#include "design/series.h"
#include "design/texts.h"
#include "main_window_fixture.h"

namespace {

using velmora::Circuit;

QString Cell(QTableWidget* t, int row, int column) {
  return t->item(row, column) ? t->item(row, column)->text() : QString();
}

// The line of a two-line cell: the verdict (0) or the calculation's figures (1).
QString Line(const QString& cell, int line) { return cell.split('\n').value(line); }

// What a program prints on its standard output.
QString Output(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Index of the tolerance item with this value, %.
int Tolerance(QComboBox* box, double pct) { return box->findData(pct); }

}  // namespace

class DesignCheckTest : public QObject, MainWindowFixture {
  Q_OBJECT

 private:
  QTemporaryDir dir;

  DesignCheckWindow* OpenOneCascade() { return OpenCheck(Circuit::OneCascade); }
  // An example by its key (the question answered Yes), some fields typed
  // over, and the calculation of Ctrl+`calculation`.
  void TypedOverExample(Qt::Key example, const QList<QPair<int, QString>>& typed, Qt::Key calculation) {
    platform.answerYes = true;
    Key(example);
    Fill(typed);
    Key(calculation, Qt::ControlModifier);
  }
  // Chooses a value and a tolerance for resistor `r`.
  static void Choose(DesignCheckWindow* c, int r, const QString& ohms, double pct) {
    c->ToleranceBox(r)->setCurrentIndex(Tolerance(c->ToleranceBox(r), pct));
    c->ValueBox(r)->setEditText(ohms);
  }

 private slots:
  void init() { StartMainWindow(); }
  void cleanup() { w.reset(); }

  void commandIsEnabledOnlyWhileResultsAreOnScreen() {
    QAction* a = w->MenuItem("Design_check");
    QCOMPARE(a->text(), QString("&Проверка проекта..."));
    QCOMPARE(a->shortcut().toString(), QString("Ctrl+R"));
    QCOMPARE(a->icon().actualSize(QSize(16, 16)), QSize(16, 16));
    QVERIFY(!a->isEnabled());
    QVERIFY(!OpenCheck());
    DesignCheckWindow* c = OpenOneCascade();
    QVERIFY(a->isEnabled());
    QVERIFY(c && c->isVisible());
    QVERIFY(!c->isModal());
    QCOMPARE(w->Label("L2")->text(), ExampleLabel(Circuit::OneCascade, "Example", "L2"));  // the main window is untouched
  }

  // The check cases at Uвх.ном = 25,9 V. The first line of each cell is the
  // physical model: it adds what the calculation leaves out, the Zener's
  // coefficient anywhere in its range at both temperature ends and its slope
  // rд, so the worst currents spread wider and 1000 Ω, which the balance at
  // a constant Uст passes in a narrow range of Uвх.ном, passes at none. The
  // calculation's figures stay as the second line, unchanged.
  void oneCascadeCandidatesAtTheComputedInputVoltage() {
    DesignCheckWindow* c = OpenOneCascade();
    QCOMPARE(c->SeriesBox(0)->currentText(), QString("E24"));
    QCOMPARE(c->ToleranceBox(0)->currentText(), QString("±5 %"));
    c->ToleranceBox(0)->setCurrentIndex(Tolerance(c->ToleranceBox(0), 0));
    QTableWidget* t = c->CandidatesTable(0);
    const QString calc = "по расчётной модели: ";
    QCOMPARE(Cell(t, 0, 0), QString("910 Ом (ниже)"));
    QCOMPARE(Cell(t, 0, 1), "3,16…20,67 мА\n" + calc + "3,23…20,35 мА");
    QCOMPARE(Cell(t, 0, 2), "не годен: выше Iст.макс на 0,67 мА\n" + calc + "не годен: выше Iст.макс на 0,35 мА");
    QCOMPARE(Cell(t, 0, 3), "нет: ни при каком Uвх.ном\n" + calc + "нет: ни при каком Uвх.ном");
    QCOMPARE(Cell(t, 1, 0), QString("1000 Ом (выше)"));
    QCOMPARE(Cell(t, 1, 1), "1,99…18,83 мА\n" + calc + "2,04…18,52 мА");
    QCOMPARE(Cell(t, 1, 2), "не годен: ниже Iст.мин на 1,01 мА\n" + calc + "не годен: ниже Iст.мин на 0,96 мА");
    QCOMPARE(Cell(t, 1, 3), "нет: ни при каком Uвх.ном\n" + calc + "27,06…27,27 В");
  }

  void oneCascadeRangesWithTolerance_data() {
    QTest::addColumn<QString>("ohms");
    QTest::addColumn<double>("pct");
    QTest::addColumn<QString>("range");  // by the calculation's balance, the second line
    // By the physical model none of these passes at any Uвх.ном: the drift
    // and rд of the Zener widen its current beyond what 1100 Ω ±1 % leaves.
    const QString none = "нет: ни при каком Uвх.ном";
    QTest::newRow("1000 ±1 %") << "1000" << 1.0 << none;
    QTest::newRow("1100 ±1 %") << "1100" << 1.0 << "28,76…28,89 В";
    QTest::newRow("910 ±5 %") << "910" << 5.0 << none;
    QTest::newRow("1000 ±5 %") << "1000" << 5.0 << none;
    QTest::newRow("1100 ±5 %") << "1100" << 5.0 << none;
  }
  void oneCascadeRangesWithTolerance() {
    QFETCH(QString, ohms);
    QFETCH(double, pct);
    QFETCH(QString, range);
    DesignCheckWindow* c = OpenOneCascade();
    Choose(c, 0, ohms, pct);
    QCOMPARE(c->ChosenResistances(), std::vector<double>{ohms.toDouble()});
    QTableWidget* t = c->CandidatesTable(0);
    int row = -1;
    for (int r = 0; r < t->rowCount(); ++r)
      if (Cell(t, r, 0).startsWith(ohms + " Ом")) row = r;
    QVERIFY(row >= 0);
    QCOMPARE(Line(Cell(t, row, 3), 0), QString("нет: ни при каком Uвх.ном"));
    QCOMPARE(Line(Cell(t, row, 3), 1), "по расчётной модели: " + range);
  }

  // The verdicts are the physical model's: the model is built again from
  // the main window's fields, and every corner of it solved with each
  // standard neighbour (±5 %, the others as chosen), at every element.
  void neighbourVerdictsAreTheModelsWorstCase_data() {
    QTest::addColumn<bool>("twoCascade");
    QTest::newRow("F4, one cascade") << false;
    QTest::newRow("F5, two cascades") << true;
  }
  void neighbourVerdictsAreTheModelsWorstCase() {
    QFETCH(bool, twoCascade);
    namespace d = velmora::design;
    DesignCheckWindow* c = OpenCheck(twoCascade ? Circuit::TwoCascade : Circuit::OneCascade);
    const auto read = d::ModelOfFields(c->Kind(), ScreenTexts(), ",");
    QVERIFY(read.ok());
    const d::ModelSpec& m = *read.result;
    std::vector<d::Resistor> chosen;
    for (size_t k = 0; k < m.design.resistorNames.size(); ++k)
      chosen.push_back({std::string(m.design.resistorNames[k]), c->ChosenResistances()[k], 5});
    const int verdictColumn = 1 + static_cast<int>(m.elements.size());
    for (size_t r = 0; r < chosen.size(); ++r) {
      const std::optional<d::Neighbours> n = d::StandardNeighbours(m.design.exactR[r], d::Series::E24);
      QVERIFY(n);
      const double values[2] = {n->below, n->above};
      for (int row = 0; row < 2; ++row) {
        std::vector<d::Resistor> set = chosen;
        set[r].ohms = values[row];
        const d::WorstCase worst = d::WorstCaseOf(m, set, m.design.UinNom);
        QStringList expected;
        for (const d::ElementExtremes& e : worst.elements) {
          const QString v = QString::fromStdString(
              d::VerdictText({e.min, e.max, e.allowedMin, e.allowedMax}, ","));
          expected << (worst.elements.size() > 1 ? QString::fromStdString(e.name) + ": " + v : v);
        }
        const QString cell = Cell(c->CandidatesTable(static_cast<int>(r)), row, verdictColumn);
        QCOMPARE(Line(cell, 0), expected.join("; "));
        QVERIFY2(Line(cell, 1).startsWith("по расчётной модели: "), qPrintable(cell));
      }
    }
    // The check table: each element's worst current and the corners where it occurs.
    const d::WorstCase worst = d::WorstCaseOf(m, chosen, m.design.UinNom);
    QTableWidget* t = c->CheckTable();
    for (const d::ElementExtremes& e : worst.elements) {
      int row = -1;
      for (int i = 0; i < t->rowCount(); ++i)
        if (Cell(t, i, 0).startsWith("Ток " + QString::fromStdString(e.name)) && Cell(t, i, 0).endsWith("по всем углам"))
          row = i;
      QVERIFY2(row >= 0, e.name.c_str());
      QCOMPARE(Cell(t, row, 1),
               QString::fromStdString(d::SpanText({e.min, e.max, e.allowedMin, e.allowedMax}, ",")));
      QVERIFY(Cell(t, row, 2).contains(QString::fromStdString(d::CornerText(m, chosen, e.minCorner))));
      QVERIFY(Cell(t, row, 2).contains(QString::fromStdString(d::CornerText(m, chosen, e.maxCorner))));
      QVERIFY(Cell(t, row + 1, 0).startsWith("по расчётной модели: ток " + QString::fromStdString(e.name)));
    }
  }

  void aTypedValueOutsideTheSeriesIsCheckedToo() {
    DesignCheckWindow* c = OpenOneCascade();
    Choose(c, 0, "1050", 0);
    QTableWidget* t = c->CandidatesTable(0);
    QCOMPARE(t->rowCount(), 3);
    QCOMPARE(Cell(t, 2, 0), QString("1050 Ом (выбран, не из ряда)"));
    c->ValueBox(0)->setEditText("абв");  // not a number: no value is chosen
    QVERIFY(c->ChosenResistances().empty());
  }

  // Typing "1,5k" passes through "1,5": nothing of that intermediate value
  // may stay in the tables or reach a sheet while the text is not valid.
  void anInvalidTypedValueClearsTheFiguresAndTheExports() {
    DesignCheckWindow* c = OpenOneCascade();
    QLineEdit* edit = c->ValueBox(0)->lineEdit();
    const QList<QPushButton*> exports = c->findChildren<QPushButton*>();
    QCOMPARE(exports.size(), 4);
    edit->selectAll();
    QTest::keyClicks(edit, "1,5k");
    QCOMPARE(c->ValueBox(0)->currentText(), QString("1,5k"));
    QVERIFY(c->ChosenResistances().empty());
    QCOMPARE(c->CandidatesTable(0)->rowCount(), 0);
    QCOMPARE(c->CheckTable()->rowCount(), 0);
    QVERIFY(c->PlotIds().isEmpty());
    for (QPushButton* b : exports) QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
    auto* note = c->findChild<QLabel*>("InvalidValue");
    QVERIFY(!note->isHidden());
    QVERIFY2(note->text().contains("Rг = «1,5k» не является допустимым значением"), qPrintable(note->text()));
    QVERIFY(!c->ValueBox(0)->toolTip().isEmpty());

    edit->selectAll();
    QTest::keyClicks(edit, "1500");
    QCOMPARE(c->ChosenResistances(), std::vector<double>{1500});
    QCOMPARE(Cell(c->CandidatesTable(0), 2, 0), QString("1500 Ом (выбран)"));
    QVERIFY(c->CheckTable()->rowCount() > 0);
    QVERIFY(!c->PlotIds().isEmpty());
    for (QPushButton* b : exports) QVERIFY(b->isEnabled());
    QVERIFY(note->isHidden());
    QVERIFY(c->ValueBox(0)->toolTip().isEmpty());
  }

  // The list holds 910 and 1000: a typed "100" stays 100.
  void aTypedValueIsNotCompleted() {
    DesignCheckWindow* c = OpenOneCascade();
    QLineEdit* edit = c->ValueBox(0)->lineEdit();
    QApplication::setActiveWindow(c);
    edit->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(c));
    edit->selectAll();
    QTest::keyClicks(edit, "100");
    QCOMPARE(edit->text(), QString("100"));
    QCOMPARE(c->ChosenResistances(), std::vector<double>{100});
  }

  // Every recompute builds the shown chart anew; the old chart goes with
  // every series it had, the lines that bound the window's area included.
  void recomputingLeavesNoSeriesBehind() {
    DesignCheckWindow* c = OpenOneCascade();
    using velmora::design::PlotId;
    QList<QPointer<QObject>> before;
    for (QAbstractSeries* s : c->ChartView(PlotId::ElementCurrent)->chart()->series()) {
      before.append(s);
      if (auto* area = qobject_cast<QAreaSeries*>(s)) before << area->upperSeries() << area->lowerSeries();
    }
    QVERIFY(before.size() > 3);
    Choose(c, 0, "1000", 5);
    Choose(c, 0, "910", 5);
    for (const QPointer<QObject>& s : before) QVERIFY2(s.isNull(), s ? qPrintable(s->metaObject()->className()) : "");
  }

  // A two-cascade design whose Rг1 and Rг2 are computed below half an ohm
  // (shown as 0 Ом): the check opens, with standard values around the
  // computed ones, and says what the second cascade draws.
  void twoCascadeWithResistorsBelowHalfAnOhm() {
    TypedOverExample(Qt::Key_F5,
                     {{1, "10"}, {3, "100"}, {6, "40"}, {7, "400"}, {8, "100"}, {9, "6000"}, {10, "0,001"}, {11, "0,001"}},
                     Qt::Key_D);
    QCOMPARE(w->Label("L2")->text(), QString("0"));
    QCOMPARE(w->Label("L3")->text(), QString("0"));
    DesignCheckWindow* c = OpenCheck();
    QVERIFY(c && c->isVisible());
    QVERIFY(platform.messages.isEmpty());
    for (int r = 0; r < 2; ++r) {
      const QString below = Cell(c->CandidatesTable(r), 0, 0), above = Cell(c->CandidatesTable(r), 1, 0);
      QVERIFY2(below.startsWith("0,") && above.startsWith("0,") && below != above, qPrintable(below + " / " + above));
    }
    const QString note = c->findChild<QLabel*>("TwoCascadeNote")->text();
    QVERIFY2(note.contains("Ток в Rг2 постоянен"), qPrintable(note));
    QCOMPARE(w->Label("L2")->text(), QString("0"));
  }

  // Rг = 0,2·9,81 V/1000 mA = 1,962 Ω, shown as 2: the E24 values around it
  // are 1,8 and 2,0, not 2,0 and 2,2 around the rounded 2.
  void neighboursAreTakenFromTheComputedValue() {
    TypedOverExample(Qt::Key_F4,
                     {{1, "9,81"}, {2, "0"}, {3, "10"}, {4, "10"}, {5, "10"}, {6, "10"}, {7, "1020"}, {10, "0,001"}},
                     Qt::Key_B);
    QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.value(0).text));
    QCOMPARE(w->Label("L2")->text(), QString("2"));
    DesignCheckWindow* c = OpenCheck();
    QVERIFY(c);
    QCOMPARE(c->ValueBox(0)->itemText(0), QString("1,80"));
    QCOMPARE(c->ValueBox(0)->itemText(1), QString("2,00"));
    QCOMPARE(c->ValueBox(0)->currentText(), QString("2,00"));
    QCOMPARE(Cell(c->CandidatesTable(0), 0, 0), QString("1,80 Ом (ниже)"));
    QCOMPARE(Cell(c->CandidatesTable(0), 1, 0), QString("2,00 Ом (выше)"));
    QVERIFY(c->findChild<QGroupBox*>()->title().contains("расчётное значение 1,96 Ом"));
    // 1,80 from the list is the standard value, though typed values are read in single precision.
    c->ValueBox(0)->setCurrentIndex(0);
    QCOMPARE(c->ChosenResistances(), std::vector<double>{1.8});
    QCOMPARE(c->CandidatesTable(0)->rowCount(), 2);
  }

  void changingAnInputMarksTheWindowStale() {
    DesignCheckWindow* c = OpenOneCascade();
    QVERIFY(!c->ResultsChanged());
    w->Edit(3)->setText("11");
    QVERIFY(c->ResultsChanged());
    QVERIFY(!c->findChild<QLabel*>("Banner")->isHidden());
    QVERIFY(!w->MenuItem("Design_check")->isEnabled());
  }

  void twoCascadeStatesTheRealCurrentOfTheFirstZener() {
    DesignCheckWindow* c = OpenCheck(Circuit::TwoCascade);
    Choose(c, 0, "790", 0);
    Choose(c, 1, "1840", 0);
    QCOMPARE(c->ChosenResistances(), (std::vector<double>{790, 1840}));
    // As wired, VD1 stops conducting at the starving corner (no current, not
    // a negative one) and its coefficient and slope raise the top: the first
    // row is the model's; the calculation's balance follows it.
    QCOMPARE(Cell(c->CheckTable(), 0, 1), QString("0,00…27,28 мА"));
    QVERIFY(Cell(c->CheckTable(), 0, 2).startsWith("не годен"));
    QVERIFY(Cell(c->CheckTable(), 1, 0).startsWith("по расчётной модели: ток VD1"));
    QCOMPARE(Cell(c->CheckTable(), 1, 1), QString("-1,30…22,71 мА"));
    QVERIFY(Cell(c->CheckTable(), 1, 2).startsWith("не годен"));
    const QString note = c->findChild<QLabel*>("TwoCascadeNote")->text();
    QVERIFY2(note.contains("от -1,30 мА при Uвх.мин до 22,71 мА при Uвх.макс"), qPrintable(note));
    QVERIFY(note.contains("выходит из стабилизации"));
    QVERIFY(c->ChartView(velmora::design::PlotId::SecondElementCurrent));
  }

  void tubeStrikesAndHasItsVoltAmpereLine() {
    DesignCheckWindow* c = OpenCheck(Circuit::Tube);
    QVERIFY(c->Check().strike.has_value());
    QVERIFY(c->Check().strike->strikes());
    QTableWidget* t = c->CheckTable();
    QCOMPARE(Cell(t, t->rowCount() - 1, 2), QString("разряд возникнет"));
    QVERIFY(c->ChartView(velmora::design::PlotId::TubeVoltAmpere));
  }

  void overlaysAreDrawnOverAPlotAndKeptOnANewChoice() {
    DesignCheckWindow* c = OpenOneCascade();
    using velmora::design::PlotId;
    const int before = c->ChartView(PlotId::ElementCurrent)->chart()->series().size();
    c->AddOverlay(PlotId::ElementCurrent, "Моделирование", {{23, 5}, {25, 10}});
    QCOMPARE(c->ChartView(PlotId::ElementCurrent)->chart()->series().size(), before + 1);
    Choose(c, 0, "1000", 5);
    QCOMPARE(c->ChartView(PlotId::ElementCurrent)->chart()->series().size(), before + 1);
  }

  void plotsAreSavedAsPngAndSvgAndCopied() {
    DesignCheckWindow* c = OpenOneCascade();
    platform.saveName = dir.filePath("plot.png");
    c->Save_plotClick();
    QVERIFY(!QImage(platform.saveName).isNull());
    platform.saveName = dir.filePath("plot.svg");
    c->Save_plotClick();
    QFile svg(platform.saveName);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));
    // An existing file is replaced only when the user says Yes.
    const qsizetype asked = platform.questions.size();
    platform.answerYes = false;
    QFile(platform.saveName).resize(0);
    c->Save_plotClick();
    QCOMPARE(platform.questions.size(), asked + 1);
    QCOMPARE(QFileInfo(platform.saveName).size(), 0);
    c->Copy_plotClick();
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(1000, 640));
    QVERIFY(platform.messages.isEmpty());
  }

  // The design sheet: a PDF whose first page is not blank, and HTML in UTF-8.
  void designSheetAsPdfAndHtml() {
    DesignCheckWindow* c = OpenOneCascade();
    platform.saveName = dir.filePath("sheet.pdf");
    c->Save_sheet_pdfClick();
    QVERIFY(QFile::exists(platform.saveName));
    const QString prefix = dir.filePath("page");
    QCOMPARE(QProcess::execute("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", platform.saveName, prefix}), 0);
    const QStringList pages = QDir(dir.path()).entryList({"page*.png"});
    QCOMPARE(pages.size(), 1);
    const QImage page(dir.filePath(pages.first()));
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    QVERIFY2(dark > 500, qPrintable(QString::number(dark)));

    // The schematic and the plots are drawn as lines and text: the file
    // holds no picture, and its text holds every plot's axis numbers.
    const QStringList imageRows = Output("pdfimages", {"-list", platform.saveName}).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(imageRows.size(), 2);  // the two header lines alone
    const QString pdf = Output("pdftotext", {"-layout", platform.saveName, "-"});
    for (velmora::design::PlotId id : c->PlotIds()) {
      const auto* y = qobject_cast<QValueAxis*>(c->ChartView(id)->chart()->axes(Qt::Vertical).first());
      const int decimals = y->labelFormat().mid(2, 1).toInt();  // "%.Nf"
      for (int k = 0; y->tickAnchor() + k * y->tickInterval() <= y->max(); ++k) {
        const double v = y->tickAnchor() + k * y->tickInterval();
        const QString number = QLocale().toString(std::abs(v) < 1e-12 ? 0.0 : v, 'f', decimals);
        QVERIFY2(pdf.contains(number), qPrintable(number));
      }
    }

    platform.saveName = dir.filePath("sheet.html");
    c->Save_sheet_htmlClick();
    QFile html(platform.saveName);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QByteArray bytes = html.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    QVERIFY(!utf8.hasError());
    QVERIFY(text.contains("<meta charset=\"utf-8\">"));
    QVERIFY(text.contains("Проверка проекта"));
    QVERIFY(text.contains("910 Ом (ниже)"));
    QVERIFY(text.contains("data:image/png;base64,"));
    QVERIFY(platform.messages.isEmpty());
  }

  // The PDF sheet of each circuit is dated and prints each table on one
  // page: the results' title and every row of them on the same page.
  void pdfSheetIsDatedAndKeepsTheResultsOnOnePage_data() {
    QTest::addColumn<Circuit>("circuit");
    QTest::newRow("one cascade") << Circuit::OneCascade;
    QTest::newRow("two cascades") << Circuit::TwoCascade;
    QTest::newRow("tube") << Circuit::Tube;
  }
  void pdfSheetIsDatedAndKeepsTheResultsOnOnePage() {
    QFETCH(Circuit, circuit);
    DesignCheckWindow* c = OpenCheck(circuit);
    QVERIFY(c);
    platform.saveName = dir.filePath("dated.pdf");
    const QDate before = QDate::currentDate();
    c->Save_sheet_pdfClick();
    const QString all = Output("pdftotext", {platform.saveName, "-"});
    QVERIFY2(all.contains("Дата: " + before.toString("dd.MM.yyyy")) ||
                 all.contains("Дата: " + QDate::currentDate().toString("dd.MM.yyyy")),
             qPrintable(all.left(300)));
    const SheetTable results = c->Sheet().tables.value(1);
    QCOMPARE(results.title, QString("Результаты расчёта"));
    QVERIFY(!results.rows.isEmpty());
    // Each page's text, its lines' spaces made single.
    QStringList pages;
    for (int p = 1;; ++p) {
      const QString page = Output("pdftotext", {"-f", QString::number(p), "-l", QString::number(p), "-layout",
                                                platform.saveName, "-"});
      if (page.trimmed().isEmpty()) break;
      pages << page.simplified();
    }
    const auto pageOf = [&pages](const QString& text) {
      for (int p = 0; p < pages.size(); ++p)
        if (pages[p].contains(text.simplified())) return p;
      return -1;
    };
    const int titlePage = pageOf(results.title);
    QVERIFY(titlePage >= 0);
    // A long quantity wraps in its cell: the row is found by its first words.
    for (const QStringList& row : results.rows) {
      const QString start = row.value(0).simplified().section(' ', 0, 2);
      QVERIFY2(pages[titlePage].contains(start),
               qPrintable(QString("«%1» not on page %2 of %3").arg(start).arg(titlePage + 1).arg(pages.size())));
    }
  }
};

VELMORA_GUI_TEST_MAIN(DesignCheckTest)
#include "design_check_test.moc"
