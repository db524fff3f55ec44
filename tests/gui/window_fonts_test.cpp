// The design check and the synthesis window at the user's own font, as a
// desktop sets it for every program (the application font): the default
// one, DejaVu Sans 10 and 11, on a 1366×768 screen and again at 200 % (ctest
// runs this with QT_SCALE_FACTOR=2 too). No text of theirs is cut: every
// header and cell fits its column (a long cell wraps within its row, no word
// broken), no row grows very tall, a table wider than its column scrolls
// sideways, every wrapped label is as tall as its text at its width and lies
// within the visible width, and each plot's title, legend and axis titles
// are shown whole.
#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontDatabase>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "design_check/design_check_window.h"
#include "fake_platform.h"
#include "gui_test_main.h"
#include "main_window_fixture.h"
#include "shared/chart_panel.h"
#include "shared/window_settings.h"
#include "synthesis/synthesis_window.h"

namespace {

using velmora::Circuit;
using velmora::design::PlotId;

// The tallest a row may be, in lines of its font: the longest texts, a
// verdict with its corners or two verdicts with the calculation's figures
// (some two hundred characters), take six or seven lines at forty
// characters a line.
constexpr int kMostLinesInARow = 8;

// `widget`'s horizontal extent within the viewport of the scroll area it is
// in, or within its window.
bool WithinVisibleWidth(const QWidget* widget) {
  const QWidget* frame = widget->window();
  for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
    if (const auto* scroll = qobject_cast<const QScrollArea*>(p)) {
      frame = scroll->viewport();
      break;
    }
  const QPoint at = widget->mapTo(frame->window(), QPoint(0, 0)) - frame->mapTo(frame->window(), QPoint(0, 0));
  return at.x() >= 0 && at.x() + widget->width() <= frame->width();
}

void CheckTable(const QTableWidget* t, QStringList& cut) {
  const QHeaderView* header = t->horizontalHeader();
  const QFontMetrics hfm(header->font());
  const int headerMargin = t->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const int cellMargin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
  int columns = 0;
  for (int c = 0; c < t->columnCount(); ++c) {
    const int width = header->sectionSize(c);
    columns += width;
    const QString title = t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString();
    if (hfm.horizontalAdvance(title) + 2 * headerMargin > width)
      cut << QString("%1: header «%2» in %3 px").arg(t->objectName(), title).arg(width);
    for (int r = 0; r < t->rowCount(); ++r) {
      const QTableWidgetItem* item = t->item(r, c);
      if (!item) continue;
      const QFontMetrics fm(item->font());
      const int room = width - 2 * cellMargin;
      for (const QString& word : item->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > room)
          cut << QString("%1: word «%2» in %3 px").arg(t->objectName(), word).arg(room);
      const int height = fm.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, item->text()).height();
      if (height > t->rowHeight(r))
        cut << QString("%1: «%2» needs %3 px, its row has %4").arg(t->objectName(), item->text()).arg(height).arg(
                   t->rowHeight(r));
      if (t->rowHeight(r) > kMostLinesInARow * fm.lineSpacing() + 2 * cellMargin)
        cut << QString("%1: row %2 is %3 px tall, %4 px a line").arg(t->objectName()).arg(r).arg(t->rowHeight(r)).arg(
                   fm.lineSpacing());
    }
  }
  const int rows = t->viewport()->height();
  int needed = 0;
  for (int r = 0; r < t->rowCount(); ++r) needed += t->rowHeight(r);
  if (needed > rows) cut << QString("%1: rows need %2 px, it shows %3").arg(t->objectName()).arg(needed).arg(rows);
  if (columns > t->viewport()->width() && !t->horizontalScrollBar()->isVisible())
    cut << QString("%1: columns of %2 px in %3 px, no scroll bar").arg(t->objectName()).arg(columns).arg(
               t->viewport()->width());
  if (!WithinVisibleWidth(t)) cut << t->objectName() + ": past the visible width";
}

void CheckLabel(const QLabel* l, QStringList& cut) {
  const QString name = l->objectName().isEmpty() ? l->text().left(40) : l->objectName();
  if (l->wordWrap()) {
    if (l->height() < l->heightForWidth(l->width()))
      cut << QString("label %1: %2 px tall, its text needs %3").arg(name).arg(l->height()).arg(
                 l->heightForWidth(l->width()));
    if (!WithinVisibleWidth(l)) cut << "label " + name + ": past the visible width";
  } else if (l->width() < l->minimumSizeHint().width() || !WithinVisibleWidth(l)) {
    cut << QString("label %1: %2 px wide, needs %3").arg(name).arg(l->width()).arg(l->minimumSizeHint().width());
  }
}

// Controls with a caption of their own: as wide as it needs.
void CheckCaptions(const QWidget* window, QStringList& cut) {
  for (const QWidget* c : window->findChildren<QWidget*>()) {
    if (!c->isVisible() || !(qobject_cast<const QGroupBox*>(c) || qobject_cast<const QPushButton*>(c) ||
                             qobject_cast<const QComboBox*>(c)))
      continue;
    if (c->width() < c->minimumSizeHint().width() || !WithinVisibleWidth(c))
      cut << QString("%1 «%2»: %3 px wide, needs %4")
                 .arg(c->metaObject()->className(), c->property("title").toString() + c->property("text").toString() +
                                                        c->property("currentText").toString())
                 .arg(c->width())
                 .arg(c->minimumSizeHint().width());
  }
}

// The chart's title and legend are the panel's labels; the axis titles are
// drawn whole in the chart.
void CheckChart(const ChartPanel* panel, QStringList& cut) {
  const QChart* chart = panel->View()->chart();
  if (chart->legend()->isVisible()) cut << "the chart's own legend is shown";
  if (panel->Title()->text().isEmpty()) cut << "a plot without its title";
  if (chart->legend()->markers().isEmpty()) cut << "a plot without its legend";
  for (QLegendMarker* m : chart->legend()->markers())
    if (m->isVisible() && !panel->Legend()->text().contains(m->label().toHtmlEscaped()))
      cut << "legend entry «" + m->label() + "» not shown";
  QStringList drawn;
  for (const QGraphicsItem* item : chart->scene()->items())
    if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item); text && text->isVisible())
      drawn << text->toPlainText();
  for (const QAbstractAxis* a : chart->axes())
    if (!drawn.contains(a->titleText())) cut << "axis title «" + a->titleText() + "» cut";
}

QStringList CutTexts(QWidget* window) {
  QStringList cut;
  for (const QTableWidget* t : window->findChildren<QTableWidget*>())
    if (t->isVisible()) CheckTable(t, cut);
  for (const QLabel* l : window->findChildren<QLabel*>())
    if (l->isVisible() && !l->text().isEmpty()) CheckLabel(l, cut);
  CheckCaptions(window, cut);
  return cut;
}

void SettleLayout() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace

class WindowFontsTest : public QObject, MainWindowFixture {
  Q_OBJECT

  QFont defaultFont;

  // Every plot tab of the check shown in turn, its chart and the window's texts checked.
  static QStringList CutInCheck(DesignCheckWindow* check) {
    QStringList cut = CutTexts(check);
    auto* tabs = check->findChild<QTabWidget*>();
    for (PlotId id : check->PlotIds()) {
      ChartPanel* panel = check->ChartBox(id);
      tabs->setCurrentWidget(panel);
      SettleLayout();
      CheckChart(panel, cut);
      for (const QLabel* l : {panel->Title(), panel->Legend()}) CheckLabel(l, cut);
    }
    return cut;
  }

 private slots:
  void initTestCase() {
    defaultFont = QApplication::font();
    QVERIFY(QFontDatabase::families().contains("DejaVu Sans"));
  }
  void init() { ProgramSettings()->clear(); }
  void cleanup() {
    w.reset();
    QApplication::setFont(defaultFont);
  }

  void nothingIsCut_data() {
    QTest::addColumn<QString>("family");  // empty: the default font
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("window");
    QTest::addColumn<Circuit>("circuit");
    const QList<QPair<QString, int>> fonts = {{"", 0}, {"DejaVu Sans", 10}, {"DejaVu Sans", 11}};
    const QList<QPair<const char*, Circuit>> circuits = {
        {"one cascade", Circuit::OneCascade}, {"two cascades", Circuit::TwoCascade}, {"tube", Circuit::Tube}};
    for (const auto& [family, points] : fonts)
      for (const char* window : {"Design_check", "Design_synthesis"})
        for (const auto& [name, circuit] : circuits) {
          const QString font = family.isEmpty() ? QString("default font") : QString("%1 %2").arg(family).arg(points);
          QTest::addRow("%s, %s, %s", qPrintable(font), window, name) << family << points << QString(window) << circuit;
        }
  }
  void nothingIsCut() {
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(QString, window);
    QFETCH(Circuit, circuit);
    if (!family.isEmpty()) QApplication::setFont(QFont(family, points));
    StartMainWindow();
    CalculateItsExample(circuit);
    QWidget* shown = nullptr;
    if (window == "Design_check") {
      Key(Qt::Key_R, Qt::ControlModifier);
      shown = w->DesignCheckOnScreen();
    } else {
      Key(Qt::Key_G, Qt::ControlModifier);
      shown = w->SynthesisOnScreen();
    }
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), window);
    if (!family.isEmpty()) QCOMPARE(shown->font().family(), family);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    SettleLayout();
    QStringList cut;
    if (auto* check = qobject_cast<DesignCheckWindow*>(shown)) {
      cut = CutInCheck(check);
    } else {
      auto* synthesis = static_cast<SynthesisWindow*>(shown);
      cut = CutTexts(synthesis);
      CheckChart(synthesis->Chart(), cut);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
  }
};

VELMORA_GUI_TEST_MAIN(WindowFontsTest)
#include "window_fonts_test.moc"
