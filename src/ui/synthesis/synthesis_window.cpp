// The synthesis window (see synthesis_window.h).
#include "synthesis/synthesis_window.h"

#include <algorithm>

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QSettings>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "numbers/messages.h"
#include "shared/schematics.h"
#include "shared/window_settings.h"

namespace {

namespace d = velmora::design;
using velmora::CalculationKind;
using velmora::Circuit;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString CircuitTitle(CalculationKind k) {
  const Circuit c = velmora::CircuitOf(k);
  const QString circuit = c == Circuit::OneCascade   ? "однокаскадный стабилизатор на стабилитроне"
                          : c == Circuit::TwoCascade ? "двухкаскадный стабилизатор на стабилитронах"
                                                     : "стабилизатор на лампе газоразрядного стабилитрона";
  return circuit + (velmora::LoadVoltageGiven(k) ? ", задано Uн.ном" : ", задано Uвх.ном");
}

bool DarkPalette(const QPalette& p) { return p.color(QPalette::Window).lightness() < 128; }

QTableWidget* MakeTable(QWidget* parent) {
  auto* t = new QTableWidget(parent);
  t->verticalHeader()->hide();
  t->setWordWrap(true);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionMode(QAbstractItemView::NoSelection);
  t->horizontalHeader()->setStretchLastSection(true);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return t;
}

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
      if (row.pass) {
        const RowColours colours = VerdictColours(palette, *row.pass);
        item->setBackground(colours.background);
        item->setForeground(colours.text);
      }
      t->setItem(r, c, item);
    }
  }
  // Columns as wide as their contents, the last takes the rest and wraps
  // (the corners are long).
  t->resizeColumnsToContents();
  if (t->columnCount() == 2) t->setColumnWidth(0, std::min(t->columnWidth(0), 360));
  t->resizeRowsToContents();
  int h = t->horizontalHeader()->height() + 2 * t->frameWidth();
  for (int r = 0; r < t->rowCount(); ++r) h += t->rowHeight(r);
  t->setFixedHeight(h);
}

QLineSeries* Line(const std::vector<QPointF>& points) {
  auto* s = new QLineSeries;
  for (const QPointF& p : points) s->append(p);
  return s;
}

}  // namespace

SynthesisWindow::SynthesisWindow(Platform& /*platform*/, CalculationKind kind, const d::ModelSpec& model, QWidget* parent)
    : SynthesisView(parent, Qt::Window), kind_(kind), model_(model) {
  setObjectName("Design_synthesis");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Подбор проекта — " + CircuitTitle(kind));
  setWindowIcon(MenuGlyph(Glyph::DesignCheck));

  auto* outer = new QVBoxLayout(this);
  banner_ = new QLabel("Исходные данные в главном окне изменены: этот подбор к ним больше не относится. Выполните "
                       "расчёт заново и откройте подбор снова (Ctrl+G).",
                       this);
  banner_->setObjectName("Banner");
  banner_->setWordWrap(true);
  banner_->setAutoFillBackground(true);
  QPalette bp = palette();
  const RowColours alarm = VerdictColours(palette(), false);
  bp.setColor(QPalette::Window, alarm.background);
  bp.setColor(QPalette::WindowText, alarm.text);
  banner_->setPalette(bp);
  banner_->setStyleSheet("QLabel{font-weight:bold;padding:6px}");
  banner_->hide();
  outer->addWidget(banner_);

  body_ = new QWidget(this);
  outer->addWidget(body_, 1);
  auto* columns = new QHBoxLayout(body_);
  columns->setContentsMargins(0, 0, 0, 0);

  // Left: the request, the verdict and the design; it scrolls when taller
  // than the screen.
  auto* scroll = new QScrollArea(body_);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFixedWidth(760);
  auto* left = new QWidget(scroll);
  left->setFixedWidth(742);
  auto* lv = new QVBoxLayout(left);
  lv->setContentsMargins(0, 0, 0, 0);

  auto* request = new QGroupBox(velmora::LoadVoltageGiven(kind)
                                    ? "Подбираются Uвх.ном и стандартные резисторы"
                                    : "Подбираются стандартные резисторы при заданном Uвх.ном",
                                left);
  auto* rows = new QVBoxLayout(request);
  auto* first = new QHBoxLayout;
  series_ = new QComboBox(request);
  series_->setObjectName("Series");
  for (d::Series s : d::kAllSeries) series_->addItem(Q(std::string(d::SeriesName(s))));
  series_->setCurrentIndex(static_cast<int>(d::Series::E24));
  tolerance_ = new QComboBox(request);
  tolerance_->setObjectName("Tolerance");
  const QLocale locale;
  for (double t : d::kTolerances)
    if (t > 0) tolerance_->addItem("±" + locale.toString(t) + " %", t);
  tolerance_->setCurrentIndex(tolerance_->findData(5.0));
  derating_ = new QDoubleSpinBox(request);
  derating_->setObjectName("Derating");
  derating_->setRange(1, 10);
  derating_->setSingleStep(0.5);
  derating_->setDecimals(1);
  derating_->setValue(2);
  first->addWidget(new QLabel("Ряд:", request));
  first->addWidget(series_);
  first->addWidget(new QLabel("Допуск:", request));
  first->addWidget(tolerance_);
  first->addWidget(new QLabel("Запас по мощности резисторов, раз:", request));
  first->addWidget(derating_);
  first->addStretch(1);
  rows->addLayout(first);
  auto* second = new QHBoxLayout;
  objective_ = new QComboBox(request);
  objective_->setObjectName("Objective");
  objective_->addItem(velmora::LoadVoltageGiven(kind) ? "наименьшее Uвх.ном (лучший КПД)"
                                                      : "наименьший ток от источника (лучший КПД)",
                      static_cast<int>(d::Objective::MinUin));
  objective_->addItem("наибольший наименьший запас по току элементов", static_cast<int>(d::Objective::MaxMargin));
  second->addWidget(new QLabel("Цель:", request));
  second->addWidget(objective_);
  second->addStretch(1);
  rows->addLayout(second);
  lv->addWidget(request);

  headline_ = new QLabel(left);
  headline_->setObjectName("Headline");
  headline_->setWordWrap(true);
  headline_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lv->addWidget(headline_);
  binding_ = new QLabel(left);
  binding_->setObjectName("Binding");
  binding_->setWordWrap(true);
  binding_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lv->addWidget(binding_);
  for (int i = 0; i < 3; ++i) {
    auto* title = new QLabel(left);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    tableTitles_.append(title);
    lv->addWidget(title);
    auto* t = MakeTable(left);
    t->setObjectName(QString("Table%1").arg(i + 1));
    tables_.append(t);
    lv->addWidget(t);
  }
  lv->addStretch(1);
  scroll->setWidget(left);

  auto* leftColumn = new QVBoxLayout;
  leftColumn->addWidget(scroll, 1);
  auto* buttons = new QHBoxLayout;
  toCheck_ = new QPushButton("В проверку проекта", body_);
  toCheck_->setObjectName("To_design_check");
  toCheck_->setToolTip("Открыть проверку проекта с подобранными номиналами, допуском и Uвх.ном");
  toSimulation_ = new QPushButton("Моделировать в SPICE", body_);
  toSimulation_->setObjectName("To_simulation");
  toSimulation_->setToolTip("Моделировать подобранный проект в ngspice");
  connect(toCheck_, &QPushButton::clicked, this, [this] { To_design_checkClick(); });
  connect(toSimulation_, &QPushButton::clicked, this, [this] { To_simulationClick(); });
  buttons->addWidget(toCheck_);
  buttons->addWidget(toSimulation_);
  buttons->addStretch(1);
  leftColumn->addLayout(buttons);
  columns->addLayout(leftColumn);

  chart_ = new QChartView(body_);
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setMinimumWidth(440);
  columns->addWidget(chart_, 1);

  connect(series_, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
  connect(tolerance_, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
  connect(objective_, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
  connect(derating_, &QDoubleSpinBox::valueChanged, this, [this] { Recompute(); });
  // The objective chosen last time; each change is kept at once.
  const int objective = objective_->findData(ProgramSettings()->value(kObjectiveKey));
  if (objective >= 0) objective_->setCurrentIndex(objective);
  connect(objective_, &QComboBox::currentIndexChanged, this,
          [box = objective_] { ProgramSettings()->setValue(kObjectiveKey, box->currentData()); });
  Recompute();
  // Fits a 1366×768 screen with its title bar and a panel.
  KeepGeometry(this, objectName(), QSize(1340, 690));
  InstallWindowKeys(this, "synthesis.html");
}

void SynthesisWindow::Recompute() {
  const std::string sep = QLocale().decimalPoint().toStdString();
  request_ = d::RequestFor(kind_, model_, static_cast<d::Series>(series_->currentIndex()),
                           tolerance_->currentData().toDouble(), derating_->value(),
                           static_cast<d::Objective>(objective_->currentData().toInt()));
  result_ = d::Synthesize(model_, request_);
  text_ = d::DescribeSynthesis(model_, request_, result_, sep);
  plot_ = d::RegionPlotOf(model_, request_, result_, sep);
  ShowTables();
  QChart* old = chart_->chart();
  chart_->setChart(BuildRegionChart(true));
  delete old;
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

QChart* SynthesisWindow::BuildRegionChart(bool onScreen) const {
  const bool dark = onScreen && DarkPalette(palette());
  auto* chart = new QChart;
  if (dark) chart->setTheme(QChart::ChartThemeDark);
  chart->setTitle(Q(plot_.title));
  chart->setLocalizeNumbers(true);
  chart->setLocale(QLocale());
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));

  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  auto extend = [&](double x, double y) {
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  };
  for (const auto& run : plot_.runs)
    for (const d::RegionBandPoint& p : run) extend(p.ohms, p.lo), extend(p.ohms, p.hi);
  for (const d::RegionPoint& p : plot_.pass) extend(p.x, p.y);
  for (const d::RegionPoint& p : plot_.fail) extend(p.x, p.y);
  if (plot_.choice) extend(plot_.choice->x, plot_.choice->y);
  if (!plot_.map) {
    if (plot_.limit) y0 = std::min(y0, *plot_.limit), y1 = std::max(y1, *plot_.limit);
  }
  if (plot_.xTo > plot_.xFrom) x0 = std::min(x0, plot_.xFrom), x1 = std::max(x1, plot_.xTo);
  if (!(x1 > x0)) x0 = 0, x1 = 1;
  // Nothing passes and no voltage given: an empty plot from zero.
  if (!(y1 > y0)) y1 = y1 > 0 && y1 < 1e300 ? 2 * y1 : 1, y0 = 0;
  const double padX = (x1 - x0) * 0.03, padY = (y1 - y0) * 0.06;

  auto* ax = new QValueAxis;
  ax->setTitleText(Q(plot_.xTitle));
  ax->setRange(std::max(0.0, x0 - padX), x1 + padX);
  ax->setTickCount(6);
  ax->applyNiceNumbers();
  ax->setLabelFormat(x1 >= 20 ? "%.0f" : "%.2f");
  auto* ay = new QValueAxis;
  ay->setTitleText(Q(plot_.yTitle));
  ay->setRange(std::max(0.0, y0 - padY), y1 + padY);
  ay->setTickCount(7);
  ay->applyNiceNumbers();
  ay->setLabelFormat(plot_.map ? (y1 >= 20 ? "%.0f" : "%.2f") : (y1 - y0 < 5 ? "%.2f" : "%.1f"));
  chart->addAxis(ax, Qt::AlignBottom);
  chart->addAxis(ay, Qt::AlignLeft);
  auto attach = [&](QAbstractSeries* s) {
    chart->addSeries(s);
    s->attachAxis(ax);
    s->attachAxis(ay);
  };

  const QColor green(40, 160, 70);
  bool named = false;
  for (const auto& run : plot_.runs) {
    std::vector<QPointF> lo, hi;
    for (const d::RegionBandPoint& p : run) lo.emplace_back(p.ohms, p.lo), hi.emplace_back(p.ohms, p.hi);
    if (run.size() == 1) {  // a lone value: a stroke a little wide
      const double w = (x1 - x0) * 0.004;
      lo = {{lo[0].x() - w, lo[0].y()}, {lo[0].x() + w, lo[0].y()}};
      hi = {{hi[0].x() - w, hi[0].y()}, {hi[0].x() + w, hi[0].y()}};
    }
    auto* area = new QAreaSeries(Line(hi), Line(lo));
    area->setName(Q(plot_.bandName));
    QColor fill = green;
    fill.setAlpha(90);
    area->setColor(fill);
    area->setBorderColor(green);
    attach(area);
    if (named) chart->legend()->markers(area).value(0)->setVisible(false);
    named = true;
  }
  if (plot_.limit) {
    auto* limit = Line({{ax->min(), *plot_.limit}, {ax->max(), *plot_.limit}});
    limit->setName(Q(plot_.limitName));
    QPen pen(QColor(150, 100, 200), 1.5, Qt::DashLine);
    limit->setPen(pen);
    attach(limit);
  }
  auto scatter = [&](const std::vector<d::RegionPoint>& points, const std::string& name, QColor colour,
                     double size) {
    if (points.empty()) return;
    auto* s = new QScatterSeries;
    s->setName(Q(name));
    s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    s->setMarkerSize(size);
    s->setColor(colour);
    s->setBorderColor(colour);
    for (const d::RegionPoint& p : points) s->append(p.x, p.y);
    attach(s);
  };
  scatter(plot_.fail, plot_.failName, QColor(150, 150, 150, 110), 5);
  scatter(plot_.pass, plot_.passName, green, 8);
  if (plot_.choice) {
    auto* s = new QScatterSeries;
    s->setName(Q(plot_.choiceName));
    s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    s->setMarkerSize(13);
    s->setColor(QColor(220, 40, 30));
    s->setBorderColor(dark ? Qt::white : Qt::black);
    s->append(plot_.choice->x, plot_.choice->y);
    attach(s);
  }
  return chart;
}

void SynthesisWindow::PaintPlot(QPainter& painter, const QSizeF& size) const {
  QGraphicsScene scene;
  QChart* chart = BuildRegionChart(false);
  scene.addItem(chart);
  chart->setGeometry(QRectF(QPointF(0, 0), size));
  scene.setSceneRect(QRectF(QPointF(0, 0), size));
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(QPointF(0, 0), size), scene.sceneRect());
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
  s.sheetPlot = {Q(plot_.title), PlotImage(QSize(1000, 620)), [self](QPainter& painter, const QSizeF& size) {
                   if (self) self->PaintPlot(painter, size);
                 }};
  return s;
}

void SynthesisWindow::MarkResultsChanged() {
  stale_ = true;
  banner_->show();
  body_->setEnabled(false);
}

void SynthesisWindow::To_design_checkClick() {
  if (!stale_ && result_.feasible && onCheck) onCheck();
}

void SynthesisWindow::To_simulationClick() {
  if (!stale_ && result_.feasible && onSimulate) onSimulate();
}

SynthesisView* NewSynthesisWindow(Platform& platform, CalculationKind kind, const velmora::FieldReader& fieldText,
                                  const std::string& decimalSeparator, std::string* failure, QWidget* parent) {
  const velmora::Outcome<d::ModelSpec> model = d::ModelOfFields(kind, fieldText, decimalSeparator);
  if (!model.ok()) {
    if (failure) *failure = std::string(velmora::MessageText(model.failure));
    return nullptr;
  }
  return new SynthesisWindow(platform, kind, *model.result, parent);
}
