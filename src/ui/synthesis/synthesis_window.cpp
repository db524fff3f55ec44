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
#include "synthesis/part_ranking_panel.h"
#include "synthesis/synthesis_request_box.h"

namespace {

namespace d = velmora::design;
using velmora::CalculationKind;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The calculation's title within the window's, after the dash.
QString CircuitTitle(CalculationKind k) {
  const QString title = Q(velmora::CalculationTitle(k));
  return title.left(1).toLower() + title.mid(1);
}

// Fits a 1366×768 screen with its title bar and a panel.
constexpr QSize kWindowSize(1340, 690);
// The left column (request, verdict, tables) at first, in average characters
// of the window's font; the user drags the border.
constexpr int kLeftColumnChars = 120;
constexpr int kChartNarrowest = 440;
// The result tables: element currents, power, summary.
constexpr int kTableCount = 3;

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
      item->setFlags(Qt::ItemIsEnabled);
      ColourByVerdict(item, palette, row.pass);
      t->setItem(r, c, item);
    }
  }
  FitToContents(t);
}

QLineSeries* Line(const std::vector<QPointF>& points) {
  auto* s = new QLineSeries;
  for (const QPointF& p : points) s->append(p);
  return s;
}

// The extent of the bands, the candidates, the choice and the voltage given.
PlotExtent RegionExtent(const d::RegionPlot& plot) {
  PlotExtent e;
  for (const auto& run : plot.runs)
    for (const d::RegionBandPoint& p : run) e.Add(p.ohms, p.lo), e.Add(p.ohms, p.hi);
  for (const d::RegionPoint& p : plot.pass) e.Add(p.x, p.y);
  for (const d::RegionPoint& p : plot.fail) e.Add(p.x, p.y);
  if (plot.choice) e.Add(plot.choice->x, plot.choice->y);
  if (!plot.map && plot.limit) e.AddY(*plot.limit);
  if (plot.xTo > plot.xFrom) e.AddX(plot.xFrom), e.AddX(plot.xTo);
  if (!(e.x1 > e.x0)) e.x0 = 0, e.x1 = 1;
  // Nothing passes and no voltage given: an empty plot from zero.
  if (!(e.y1 > e.y0)) e.y1 = e.y1 > 0 && e.y1 < 1e300 ? 2 * e.y1 : 1, e.y0 = 0;
  return e;
}

// A chart with its two axes, resistance along x.
struct RegionAxes {
  QChart* chart;
  QValueAxis* x;
  QValueAxis* y;
  void Attach(QAbstractSeries* s) const { AddOnAxes(chart, s, x, y); }
};

// Axes a little wider than the extent, never below zero, at Qt's round numbers.
RegionAxes AddRegionAxes(QChart* chart, const d::RegionPlot& plot, const PlotExtent& e) {
  const double padX = (e.x1 - e.x0) * 0.03, padY = (e.y1 - e.y0) * 0.06;
  auto* ax = new QValueAxis;
  ax->setTitleText(Q(plot.xTitle));
  ax->setRange(std::max(0.0, e.x0 - padX), e.x1 + padX);
  ax->setTickCount(6);
  ax->applyNiceNumbers();
  ax->setLabelFormat(e.x1 >= 20 ? "%.0f" : "%.2f");
  auto* ay = new QValueAxis;
  ay->setTitleText(Q(plot.yTitle));
  ay->setRange(std::max(0.0, e.y0 - padY), e.y1 + padY);
  ay->setTickCount(7);
  ay->applyNiceNumbers();
  ay->setLabelFormat(plot.map ? (e.y1 >= 20 ? "%.0f" : "%.2f") : (e.y1 - e.y0 < 5 ? "%.2f" : "%.1f"));
  chart->addAxis(ax, Qt::AlignBottom);
  chart->addAxis(ay, Qt::AlignLeft);
  return {chart, ax, ay};
}

const QColor kPassGreen(40, 160, 70);

// For each run of resistances, the band of supply voltages it passes at;
// one legend entry for them all. A run whose values go on beyond the
// plotted range runs off the plot's edge there: its end is no limit.
void AddPassingBands(const RegionAxes& a, const d::RegionPlot& plot, const PlotExtent& e) {
  bool named = false;
  for (size_t k = 0; k < plot.runs.size(); ++k) {
    const auto& run = plot.runs[k];
    std::vector<QPointF> lo, hi;
    if (plot.runContinues[k].first) lo.emplace_back(a.x->min(), run.front().lo), hi.emplace_back(a.x->min(), run.front().hi);
    for (const d::RegionBandPoint& p : run) lo.emplace_back(p.ohms, p.lo), hi.emplace_back(p.ohms, p.hi);
    if (plot.runContinues[k].second) lo.emplace_back(a.x->max(), run.back().lo), hi.emplace_back(a.x->max(), run.back().hi);
    if (lo.size() == 1) {  // a lone value: a stroke a little wide
      const double w = (e.x1 - e.x0) * 0.004;
      lo = {{lo[0].x() - w, lo[0].y()}, {lo[0].x() + w, lo[0].y()}};
      hi = {{hi[0].x() - w, hi[0].y()}, {hi[0].x() + w, hi[0].y()}};
    }
    auto* area = new QAreaSeries(Line(hi), Line(lo));
    area->setName(Q(plot.bandName));
    QColor fill = kPassGreen;
    fill.setAlpha(90);
    area->setColor(fill);
    area->setBorderColor(kPassGreen);
    a.Attach(area);
    if (named) a.chart->legend()->markers(area).value(0)->setVisible(false);
    named = true;
  }
}

// The supply voltage given, across the plot.
void AddVoltageLimit(const RegionAxes& a, const d::RegionPlot& plot) {
  auto* limit = Line({{a.x->min(), *plot.limit}, {a.x->max(), *plot.limit}});
  limit->setName(Q(plot.limitName));
  limit->setPen(QPen(QColor(150, 100, 200), 1.5, Qt::DashLine));
  a.Attach(limit);
}

void AddCandidates(const RegionAxes& a, const std::vector<d::RegionPoint>& points, const std::string& name,
                   QColor colour, double size) {
  if (points.empty()) return;
  auto* s = new QScatterSeries;
  s->setName(Q(name));
  s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  s->setMarkerSize(size);
  s->setColor(colour);
  s->setBorderColor(colour);
  for (const d::RegionPoint& p : points) s->append(p.x, p.y);
  a.Attach(s);
}

// The chosen design, a red dot ringed in the plot's ink to stand out on
// either theme.
void AddChoice(const RegionAxes& a, const d::RegionPlot& plot) {
  auto* s = new QScatterSeries;
  s->setName(Q(plot.choiceName));
  s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  s->setMarkerSize(13);
  s->setColor(QColor(220, 40, 30));
  s->setBorderColor(Qt::black);
  s->append(plot.choice->x, plot.choice->y);
  a.Attach(s);
}

}  // namespace

SynthesisWindow::SynthesisWindow(Platform& /*platform*/, CalculationKind kind, const d::ModelSpec& model, QWidget* parent)
    : SynthesisView(parent, Qt::Window), kind_(kind), model_(model) {
  setObjectName("Design_synthesis");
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
  proof_ = new CornerProofLabel(leftColumn);
  lv->addWidget(proof_);
  split->addWidget(leftColumn);
  chart_ = new ChartPanel(split);
  chart_->setMinimumWidth(kChartNarrowest);
  split->addWidget(chart_);
  split->setStretchFactor(1, 1);

  // Every change of the request chooses again.
  requestBox_->onChanged = [this] { Recompute(); };
  Recompute();
  KeepGeometry(this, objectName(), kWindowSize);
  const int left = fontMetrics().averageCharWidth() * kLeftColumnChars;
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
  ranking_->onPick = [this] { ranking_->Rank(kind_, model_, request_); };
  ranking_->onApply = [this](const std::vector<d::PartChoice>& parts) {
    if (stale_ || !onApplyParts) return;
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
  const RowColours alarm = VerdictColours(palette(), false);
  bp.setColor(QPalette::Window, alarm.background);
  bp.setColor(QPalette::WindowText, alarm.text);
  banner_->setPalette(bp);
  banner_->setStyleSheet("QLabel{font-weight:bold;padding:6px}");
  return banner_;
}

void SynthesisWindow::Recompute() {
  const std::string sep = QLocale().decimalPoint().toStdString();
  request_ = requestBox_->Request();
  result_ = d::Synthesize(model_, request_);
  if (proof_) proof_->Clear();
  if (ranking_) ranking_->Clear();
  text_ = d::DescribeSynthesis(model_, request_, result_, sep);
  plot_ = d::RegionPlotOf(model_, request_, result_, sep);
  ShowTables();
  chart_->SetChart(BuildRegionChart());
}

void SynthesisWindow::ShowTables() {
  headline_->setText("<b>" + Q(text_.headline).toHtmlEscaped() + "</b>");
  QStringList lines;
  for (const std::string& b : text_.binding) lines << "• " + Q(b).toHtmlEscaped();
  binding_->setText(lines.isEmpty() ? QString()
                                    : "Проект станет возможен, если ослабить одно из ограничений:<br>" +
                                          lines.join("<br>"));
  binding_->setVisible(!lines.isEmpty());
  for (int i = 0; i < tables_.size(); ++i) {
    const bool shown = i < static_cast<int>(text_.tables.size());
    tableTitles_[i]->setVisible(shown);
    tables_[i]->setVisible(shown);
    if (!shown) continue;
    tableTitles_[i]->setText(Q(text_.tables[i].title));
    Fill(tables_[i], text_.tables[i], palette());
  }
  toCheck_->setEnabled(result_.feasible);
  toSimulation_->setEnabled(result_.feasible);
}

QChart* SynthesisWindow::BuildRegionChart() const {
  QChart* chart = NewPlotChart(Q(plot_.title), QLocale());
  chart->setAnimationOptions(QChart::NoAnimation);
  const PlotExtent extent = RegionExtent(plot_);
  const RegionAxes axes = AddRegionAxes(chart, plot_, extent);
  AddPassingBands(axes, plot_, extent);
  if (plot_.limit) AddVoltageLimit(axes, plot_);
  AddCandidates(axes, plot_.fail, plot_.failName, QColor(150, 150, 150, 110), 5);
  AddCandidates(axes, plot_.pass, plot_.passName, kPassGreen, 8);
  if (plot_.choice) AddChoice(axes, plot_);
  return chart;
}

void SynthesisWindow::PaintPlot(QPainter& painter, const QSizeF& size) const {
  painter.setRenderHint(QPainter::Antialiasing);
  RenderChart(painter, BuildRegionChart(), size);
}

QImage SynthesisWindow::PlotImage(QSize size) const {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  PaintPlot(p, QSizeF(size));
  return image;
}

std::optional<SynthesizedDesign> SynthesisWindow::Chosen() const {
  if (!result_.feasible) return std::nullopt;
  SynthesizedDesign s;
  s.kind = kind_;
  s.series = request_.series;
  s.tolPct = request_.tolPct;
  s.derating = request_.derating;
  s.UinNom = result_.UinNom;
  for (const d::ChosenResistor& r : result_.resistors) s.ohms.push_back(r.resistor.ohms);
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
  s.sheetPlot = {Q(plot_.title), PlotImage(kSheetPlotSize), [self](QPainter& painter, const QSizeF& size) {
                   if (self) self->PaintPlot(painter, size);
                 }};
  return s;
}

void SynthesisWindow::ShowCalculationNote(const std::string& note) {
  calculationNote_->setText(Q(note));
  calculationNote_->setVisible(!note.empty());
}

void SynthesisWindow::TakeRequestFrom(const SynthesisView& other) {
  if (const auto* w = dynamic_cast<const SynthesisWindow*>(&other)) requestBox_->TakeFrom(*w->RequestBox());
}

void SynthesisWindow::MarkResultsChanged() {
  stale_ = true;
  banner_->show();
  body_->setEnabled(false);
}

void SynthesisWindow::To_design_checkClick() {
  if (!stale_ && result_.feasible && onCheck) onCheck();
}

// ngspice judges the chosen design at the corners of its own box, with the
// model's stated uncertainty: the same corners the synthesis held it to.
void SynthesisWindow::To_simulationClick() {
  if (stale_ || !result_.feasible) return;
  std::vector<d::Resistor> set;
  for (const d::ChosenResistor& r : result_.resistors) set.push_back(r.resistor);
  proof_->Start(model_, set, result_.UinNom);
}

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
