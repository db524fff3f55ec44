// The synthesis window (see synthesis_window.h).
#include "synthesis/synthesis_window.h"

#include <algorithm>

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QSplitter>
#include <QSettings>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "calc/calculation_info.h"
#include "design/synthesis_model.h"
#include "numbers/messages.h"
#include "shared/chart_panel.h"
#include "shared/design_charts.h"
#include "shared/design_controls.h"
#include "shared/schematics.h"
#include "shared/window_settings.h"
#include "synthesis/corner_proof_label.h"
#include "synthesis/region_chart.h"
#include "synthesis/part_ranking_panel.h"
#include "synthesis/synthesis_request_box.h"

namespace {

namespace d = velmora::design;
using velmora::CalculationKind;

// Lets the user set a synthesis request, chooses a design for it and shows the result as a
// headline, tables and a region chart. Each change of the request runs Recompute, which replaces
// request_, result_, text_ and plot_ together; the tables, the chart, the part ranking, the
// simulation and Chosen all read from these, so they speak of the same design. Once
// MarkResultsChanged has set stale_, the handlers that pass a design or parts on do nothing. The
// window is made through NewSynthesisWindow, which refuses input that yields no model.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The calculation's title within the window's, after the dash.
QString CircuitTitle(CalculationKind k) {
  const QString title = Q(velmora::CalculationTitle(k));
  // Only the first letter is lowered, so abbreviations and symbols further on keep their case.
  return title.left(1).toLower() + title.mid(1);
}

// Fits a 1366×768 screen with its title bar and a panel.
constexpr QSize kWindowSize(1340, 690);
// The left column (request, verdict, tables) at first, in average characters
// of the window's font; the user drags the border.
constexpr int kLeftColumnChars = 120;
constexpr int kChartNarrowest = 440;
// The result tables: element currents, power, the circuit's own figures, summary.
constexpr int kTableCount = 4;

// Rebuilds the table from nothing at each call, so no cell of an earlier result survives. The
// columns are counted from the header, so a row must not have more cells than the header has. A
// shorter row leaves its last cells empty.
void Fill(QTableWidget* t, const d::TextTable& table, const QPalette& palette) {
  t->clear();
  t->setColumnCount(static_cast<int>(table.header.size()));
  QStringList header;
  for (const std::string& h : table.header) header << Q(h);
  t->setHorizontalHeaderLabels(header);
  t->setRowCount(static_cast<int>(table.rows.size()));
  for (int r = 0; r < t->rowCount(); ++r) {
    const d::TextRow& row = table.rows[r];
    for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
      auto* item = new QTableWidgetItem(Q(row.cells[c]));
      // Enabled alone: the cells can be neither edited nor selected.
      item->setFlags(Qt::ItemIsEnabled);
      ColourByVerdict(item, palette, row.pass);
      t->setItem(r, c, item);
    }
  }
  FitToContents(t);
}

}  // namespace

SynthesisWindow::SynthesisWindow(Platform& /*platform*/, CalculationKind kind, const d::ModelSpec& model, QWidget* parent)
    : SynthesisView(parent, Qt::Window), kind_(kind), model_(model) {
  setObjectName("Design_synthesis");
  // The window deletes itself when closed, so whoever keeps a pointer to it must be able to notice
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Подбор проекта — " + CircuitTitle(kind));
  setWindowIcon(MenuGlyph(Glyph::DesignCheck));

  QLabel* banner = BuildBanner();
  body_ = new QWidget(this);
  QHBoxLayout* columns = LayOutUnderBanner(this, banner, body_);
  // The two columns share the width as the user drags their border.
  auto* split = new QSplitter(Qt::Horizontal, body_);
  split->setChildrenCollapsible(false);
  columns->addWidget(split);
  auto* leftColumn = new QWidget(split);
  auto* lv = new QVBoxLayout(leftColumn);
  lv->setContentsMargins(0, 0, 0, 0);
  lv->addWidget(BuildResultColumn(), 1);
  lv->addLayout(BuildButtons());
  // Placed outside the scrolled column, so the simulation's verdict stays in view under the
  // buttons.
  proof_ = new CornerProofLabel(leftColumn);
  lv->addWidget(proof_);
  split->addWidget(leftColumn);
  chart_ = new ChartPanel(split);
  chart_->setMinimumWidth(kChartNarrowest);
  split->addWidget(chart_);
  // When the window is resized the chart takes the extra width and the left column keeps its own.
  split->setStretchFactor(1, 1);

  // Every change of the request chooses again.
  requestBox_->onChanged = [this] { Recompute(); };
  // The first run fills the window. It has to come after the tables, buttons and chart are built,
  // since Recompute writes to all of them.
  Recompute();
  KeepGeometry(this, objectName(), kWindowSize);
  const int left = fontMetrics().averageCharWidth() * kLeftColumnChars;
  // Done after KeepGeometry, because width() must be the window's settled width. With characters 6
  // pixels wide the left column asks for 6 * 120 = 720, and a window 1340 wide leaves 620 for the
  // chart, above its minimum of 440.
  split->setSizes({left, width() - left});
  InstallWindowKeys(this, "synthesis.html");
}

// The request, the verdict and the design; it scrolls when taller than the
// screen, and its texts wrap to its width (a table scrolls sideways itself).
QWidget* SynthesisWindow::BuildResultColumn() {
  auto* left = new QWidget(body_);
  auto* lv = new QVBoxLayout(left);
  lv->setContentsMargins(0, 0, 0, 0);
  requestBox_ = new SynthesisRequestBox(kind_, model_, left);
  lv->addWidget(requestBox_);
  headline_ = NewVerdictLabel("Headline", left);
  lv->addWidget(headline_);
  binding_ = NewVerdictLabel("Binding", left);
  lv->addWidget(binding_);
  calculationNote_ = NewVerdictLabel("CalculationNote", left);
  calculationNote_->hide();
  lv->addWidget(calculationNote_);
  // The tables are made once and reused; ShowTables hides those a result does not need. A result
  // with more than kTableCount tables would have the rest left out, so the constant must grow with
  // the text.
  for (int i = 0; i < kTableCount; ++i) {
    auto* title = new QLabel(left);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    tableTitles_.append(title);
    lv->addWidget(title);
    auto* t = NewReadOnlyTable(left);
    t->setObjectName(QString("Table%1").arg(i + 1));
    tables_.append(t);
    lv->addWidget(t);
  }
  ranking_ = new PartRankingPanel(left);
  // The ranking uses the request of the last Recompute, the one whose result is on screen.
  ranking_->onPick = [this] { ranking_->Rank(kind_, model_, request_); };
  ranking_->onApply = [this](const std::vector<d::PartChoice>& parts) {
    if (stale_ || !onApplyParts) return;
    // Copied before the call: parts refers into the ranking, which a recomputation started by the
    // receiver would clear.
    PartsToApply out;
    for (const d::PartChoice& c : parts) out.emplace_back(c.element, c.part);
    onApplyParts(out);
  };
  lv->addWidget(ranking_);
  lv->addStretch(1);
  return NewColumnScroll(left, body_);
}

QLabel* SynthesisWindow::NewVerdictLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The chosen design goes on to the check or to the simulator.
QLayout* SynthesisWindow::BuildButtons() {
  auto* buttons = new QHBoxLayout;
  toCheck_ = new QPushButton("В проверку проекта", body_);
  toCheck_->setObjectName("To_design_check");
  toCheck_->setToolTip("Открыть проверку проекта с подобранными номиналами, допуском и Uвх.ном");
  toSimulation_ = new QPushButton("Моделировать в SPICE", body_);
  toSimulation_->setObjectName("To_simulation");
  toSimulation_->setToolTip("Моделировать подобранный проект в ngspice во всех углах, с допусками резисторов");
  connect(toCheck_, &QPushButton::clicked, this, [this] { To_design_checkClick(); });
  connect(toSimulation_, &QPushButton::clicked, this, [this] { To_simulationClick(); });
  buttons->addWidget(toCheck_);
  buttons->addWidget(toSimulation_);
  buttons->addStretch(1);
  return buttons;
}

// Shown once the data in the main window have changed; in the palette's
// alarm colours.
QLabel* SynthesisWindow::BuildBanner() {
  banner_ = NewStaleBanner("Исходные данные в главном окне изменены: этот подбор к ним больше не относится. Выполните "
                           "расчёт заново и откройте подбор снова (Ctrl+G).",
                           this);
  banner_->setAutoFillBackground(true);
  QPalette bp = palette();
  // The colours of a failed verdict, so the warning matches the failed rows of the current theme.
  const RowColours alarm = VerdictColours(palette(), false);
  bp.setColor(QPalette::Window, alarm.background);
  bp.setColor(QPalette::WindowText, alarm.text);
  banner_->setPalette(bp);
  banner_->setStyleSheet("QLabel{font-weight:bold;padding:6px}");
  return banner_;
}

// The single place where the request and all that is derived from it change. The order matters:
// the text and the plot are made from the new request and result, and ShowTables and the chart
// then read those members.
void SynthesisWindow::Recompute() {
  const std::string sep = QLocale().decimalPoint().toStdString();
  request_ = requestBox_->Request();
  result_ = d::Synthesize(model_, request_);
  if (proof_) proof_->Clear();
  // The ranked parts belong to the previous request; clearing them also disables the apply button
  // until the next ranking.
  if (ranking_) ranking_->Clear();
  text_ = d::DescribeSynthesis(model_, request_, result_, sep);
  plot_ = d::RegionPlotOf(model_, request_, result_, sep);
  ShowTables();
  chart_->SetChart(BuildRegionChart());
}

void SynthesisWindow::ShowTables() {
  // The label gets rich text, so the core's wording is escaped: a "<" in a comparison would
  // otherwise be taken for the start of a tag.
  headline_->setText("<b>" + Q(text_.headline).toHtmlEscaped() + "</b>");
  QStringList lines;
  for (const std::string& b : text_.binding) lines << "• " + Q(b).toHtmlEscaped();
  binding_->setText(lines.isEmpty() ? QString()
                                    : "Проект станет возможен, если ослабить одно из ограничений:<br>" +
                                          lines.join("<br>"));
  binding_->setVisible(!lines.isEmpty());
  // With three tables in the result, i = 3 is not shown: the fourth title and table are hidden and
  // keep their old contents until they are needed again.
  for (int i = 0; i < tables_.size(); ++i) {
    const bool shown = i < static_cast<int>(text_.tables.size());
    tableTitles_[i]->setVisible(shown);
    tables_[i]->setVisible(shown);
    if (!shown) continue;
    tableTitles_[i]->setText(Q(text_.tables[i].title));
    Fill(tables_[i], text_.tables[i], palette());
  }
  // An infeasible result has no design to hand on, so both buttons go grey; their handlers test
  // the same flag.
  toCheck_->setEnabled(result_.feasible);
  toSimulation_->setEnabled(result_.feasible);
}

// Makes a new chart at each call, so that painting into an image or onto a sheet never touches the
// one on screen.
QChart* SynthesisWindow::BuildRegionChart() const { return NewRegionChart(plot_); }

void SynthesisWindow::PaintPlot(QPainter& painter, const QSizeF& size) const {
  painter.setRenderHint(QPainter::Antialiasing);
  RenderChart(painter, BuildRegionChart(), size);
}

QImage SynthesisWindow::PlotImage(QSize size) const {
  QImage image(size, QImage::Format_ARGB32);
  // A new QImage has undefined contents, so it is filled before the chart is drawn over it.
  image.fill(Qt::white);
  QPainter p(&image);
  PaintPlot(p, QSizeF(size));
  return image;
}

// Packs the chosen design for use outside the window, or returns nothing when no design is
// feasible. The resistances keep the order of result_.resistors, and a reader has to match them by
// that position, as no names go with them.
std::optional<SynthesizedDesign> SynthesisWindow::Chosen() const {
  if (!result_.feasible) return std::nullopt;
  SynthesizedDesign s;
  s.kind = kind_;
  s.series = request_.series;
  s.tolPct = request_.tolPct;
  s.derating = request_.derating;
  s.UinNom = result_.UinNom;
  for (const d::ChosenResistor& r : result_.resistors) s.ohms.push_back(r.resistor.ohms);
  // The headline goes first as a table of one column and one row, so that the sheet carries the
  // verdict in the same form as the figures.
  s.sheetTables.append({"Подбор проекта", {"Итог"}, {{Q(text_.headline)}}});
  for (const d::TextTable& t : text_.tables) {
    SheetTable st;
    st.title = "Подбор проекта: " + Q(t.title);
    for (const std::string& h : t.header) st.header << Q(h);
    for (const d::TextRow& r : t.rows) {
      QStringList cells;
      for (const std::string& c : r.cells) cells << Q(c);
      st.rows.append(cells);
    }
    s.sheetTables.append(st);
  }
  // The sheet is drawn while this window is open; should it close first, the
  // PDF keeps the picture's place empty.
  const QPointer<SynthesisWindow> self(const_cast<SynthesisWindow*>(this));
  // The image is rendered now; the function draws when it is called, from the plot_ of that
  // moment.
  s.sheetPlot = {Q(plot_.title), PlotImage(kSheetPlotSize), [self](QPainter& painter, const QSizeF& size) {
                   if (self) self->PaintPlot(painter, size);
                 }};
  return s;
}

void SynthesisWindow::ShowCalculationNote(const std::string& note) {
  // Recompute does not touch this note, so it stays as the request changes. An empty note hides
  // the label and its space.
  calculationNote_->setText(Q(note));
  calculationNote_->setVisible(!note.empty());
}

void SynthesisWindow::TakeRequestFrom(const SynthesisView& other) {
  // A view of another class has no request box to copy from and is ignored.
  if (const auto* w = dynamic_cast<const SynthesisWindow*>(&other)) requestBox_->TakeFrom(*w->RequestBox());
}

void SynthesisWindow::MarkResultsChanged() {
  // Nothing in this file sets the flag back, so the window stays stale until it is closed. The
  // banner is not inside body_ and so remains readable while everything below it is disabled.
  stale_ = true;
  banner_->show();
  body_->setEnabled(false);
}

void SynthesisWindow::To_design_checkClick() {
  // The flags are tested here as well as on the button, so a direct call cannot pass on a stale or
  // missing design.
  if (!stale_ && result_.feasible && onCheck) onCheck();
}

// ngspice judges the chosen design at the corners of its own box, with the
// model's stated uncertainty: the same corners the synthesis held it to.
void SynthesisWindow::To_simulationClick() {
  if (stale_ || !result_.feasible) return;
  // Only the resistors themselves are passed on. Start copies them for its thread, so this local
  // list may end with the call.
  std::vector<d::Resistor> set;
  for (const d::ChosenResistor& r : result_.resistors) set.push_back(r.resistor);
  proof_->Start(model_, set, result_.UinNom);
}

// Returns null when the fields give no model, with the reason in failure if the caller passed one;
// failure is left untouched on success. The window deletes itself on closing, so the caller must
// not delete it afterwards.
SynthesisView* NewSynthesisWindow(Platform& platform, CalculationKind kind, const velmora::FieldReader& fieldText,
                                  const std::string& decimalSeparator, std::string* failure, QWidget* parent) {
  const d::SynthesisInput input = d::SynthesisInputOf(kind, fieldText, decimalSeparator);
  if (!input.model) {
    if (failure) *failure = d::SynthesisRefusalText(input);
    return nullptr;
  }
  auto* window = new SynthesisWindow(platform, kind, *input.model, parent);
  window->ShowCalculationNote(d::CalculationNoteText(input));
  return window;
}
