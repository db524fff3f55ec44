// The design check window (see design_check_window.h).
#include "design_check/design_check_window.h"

#include <algorithm>

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSettings>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calc/calculation_info.h"
#include "design/series.h"
#include "design/texts.h"
#include "numbers/messages.h"
#include "numbers/numbers.h"
#include "shared/chart_panel.h"
#include "shared/design_controls.h"
#include "shared/platform.h"
#include "shared/schematics.h"
#include "shared/window_settings.h"

namespace {

namespace d = velmora::design;
using velmora::CalculationKind;
using velmora::Circuit;

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString KindTitle(CalculationKind k) { return Q(velmora::CalculationTitle(k)); }

QString SchematicName(Circuit c) { return Q(velmora::InfoOf(c).schematic); }

// Sizes of the window and of the plots as files; the left column's at first,
// in average characters of the window's font.
constexpr QSize kWindowSize(1580, 940);
constexpr int kLeftColumnChars = 120;
constexpr QSize kPlotFileSize(1000, 640);
constexpr int kValueBoxChars = 14;  // a typed value with its decimals fits

QString TabName(d::PlotId id) {
  switch (id) {
    case d::PlotId::ElementCurrent: return "Ток элемента";
    case d::PlotId::SecondElementCurrent: return "Ток VD2";
    case d::PlotId::LoadVsLoadCurrent: return "Uн от Iн";
    case d::PlotId::LoadVsInput: return "Uн от Uвх";
    case d::PlotId::TubeVoltAmpere: return "ВАХ VL1";
  }
  return {};
}

void SetRow(QTableWidget* t, int row, const QStringList& cells, std::optional<bool> pass) {
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    ColourByVerdict(item, t->palette(), pass);
    t->setItem(row, c, item);
  }
}

QTableWidget* MakeTable(const QStringList& header, QWidget* parent) {
  QTableWidget* t = NewReadOnlyTable(parent);
  t->setColumnCount(static_cast<int>(header.size()));
  t->setHorizontalHeaderLabels(header);
  return t;
}

}  // namespace

DesignCheckWindow::DesignCheckWindow(Platform& platform, const velmora::SolvedDesign& design, QList<QStringList> inputs,
                             QList<QStringList> results, QWidget* parent)
    : DesignCheckView(parent, Qt::Window),
      platform_(platform),
      design_(design),
      model_(d::ModelOf(design)),
      inputs_(std::move(inputs)),
      results_(std::move(results)) {
  setObjectName("Design_check");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Проверка проекта — " + KindTitle(op_.kind));
  setWindowIcon(MenuGlyph(Glyph::DesignCheck));

  QLabel* banner = BuildBanner();
  body_ = new QWidget(this);
  QHBoxLayout* columns = LayOutUnderBanner(this, banner, body_);
  // The two columns share the width as the user drags their border; each
  // scrolls rather than push the window past a laptop's screen.
  auto* split = new QSplitter(Qt::Horizontal, body_);
  split->setObjectName("Columns");
  split->setChildrenCollapsible(false);
  columns->addWidget(split);
  split->addWidget(BuildLeftColumn(split));
  split->addWidget(BuildRightColumn(split));
  split->setStretchFactor(1, 1);

  RestoreChoices();
  Recompute();
  KeepGeometry(this, objectName(), kWindowSize);
  const int left = fontMetrics().averageCharWidth() * kLeftColumnChars;
  split->setSizes({left, width() - left});
  InstallWindowKeys(this, "design_check.html");
}

// Shown once the data in the main window have changed.
QLabel* DesignCheckWindow::BuildBanner() {
  banner_ = NewStaleBanner("Исходные данные в главном окне изменены: результаты расчёта сброшены, эта проверка к ним "
                           "больше не относится. Выполните расчёт заново и откройте проверку снова (Ctrl+R).",
                           this);
  banner_->setStyleSheet("QLabel{background:#c0392b;color:white;font-weight:bold;padding:6px}");
  return banner_;
}

// The choice of resistors and the check, scrolled as a whole.
QWidget* DesignCheckWindow::BuildLeftColumn(QWidget* parent) {
  auto* left = new QWidget(parent);
  auto* lv = new QVBoxLayout(left);
  lv->setContentsMargins(0, 0, 0, 0);
  title_ = new QLabel(TitleText(), left);
  title_->setWordWrap(true);
  lv->addWidget(title_);
  auto* model = new QLabel(Q(d::PhysicalModelText(op_.circuit) + "\n" + d::ModelText(op_.circuit)), left);
  model->setObjectName("ModelText");
  model->setWordWrap(true);
  lv->addWidget(model);
  twoCascadeNote_ = new QLabel(left);
  twoCascadeNote_->setObjectName("TwoCascadeNote");
  twoCascadeNote_->setWordWrap(true);
  // A warning red that stays readable on the theme's background.
  twoCascadeNote_->setStyleSheet(palette().color(QPalette::Window).lightness() < 128 ? "QLabel{color:#ff9a80}"
                                                                                     : "QLabel{color:#8b1a00}");
  twoCascadeNote_->setVisible(op_.circuit == Circuit::TwoCascade);
  lv->addWidget(twoCascadeNote_);

  for (size_t r = 0; r < op_.exactR.size(); ++r) lv->addWidget(BuildResistorBox(r, left));
  lv->addLayout(BuildDeratingRow(left));
  invalidNote_ = new QLabel(left);
  invalidNote_->setObjectName("InvalidValue");
  invalidNote_->setWordWrap(true);
  invalidNote_->setStyleSheet("QLabel{color:#8b1a00;font-weight:bold}");
  invalidNote_->hide();
  lv->addWidget(invalidNote_);
  checkTable_ = MakeTable({"Величина", "Значение", "Итог"}, left);
  checkTable_->setObjectName("CheckTable");
  lv->addWidget(checkTable_);
  lv->addStretch(1);
  return NewColumnScroll(left, parent);
}

// One ballast resistor: series, tolerance and value, and its candidates.
QGroupBox* DesignCheckWindow::BuildResistorBox(size_t r, QWidget* left) {
  const QString sep = Separator();
  // The neighbours are taken from the value as computed, not as rounded for the screen.
  const double computed = op_.exactR[r];
  const std::optional<d::Neighbours> n = d::StandardNeighbours(computed, d::kDefaultSeries);
  choices_.push_back({n ? n->Nearest(computed) : computed, d::kDefaultTolerancePct});

  auto* box = new QGroupBox(Q(op_.resistorNames[r]) + ": расчётное значение " +
                                Q(d::Ohms(computed, sep.toStdString())),
                            left);
  auto* bv = new QVBoxLayout(box);
  ResistorControls rc;
  bv->addLayout(BuildChoiceRow(rc, r, box));
  rc.outside = new QLabel(box);
  rc.outside->setObjectName("OutsideSeries");
  rc.outside->setWordWrap(true);
  rc.outside->setStyleSheet("QLabel{color:#8b1a00}");
  rc.outside->hide();
  bv->addWidget(rc.outside);
  rc.candidates = BuildCandidatesTable(box);
  bv->addWidget(rc.candidates);
  resistors_.append(rc);
  FollowChoice(rc, static_cast<int>(r));
  FillValues(static_cast<int>(r));
  return box;
}

// The resistor's series, tolerance and value (chosen or typed), each with
// its caption.
QLayout* DesignCheckWindow::BuildChoiceRow(ResistorControls& rc, size_t r, QWidget* box) {
  auto* row = new QHBoxLayout;
  rc.series = new QComboBox(box);
  FillSeriesBox(rc.series);
  rc.tolerance = new QComboBox(box);
  for (double t : d::kTolerances)
    rc.tolerance->addItem(t == 0 ? QString("точно (0 %)") : QString("±%1 %").arg(t), t);
  rc.tolerance->setCurrentIndex(rc.tolerance->findData(d::kDefaultTolerancePct));
  rc.value = new QComboBox(box);
  rc.value->setEditable(true);
  rc.value->setInsertPolicy(QComboBox::NoInsert);
  // A typed value stays as typed: completion would turn "100" into "1000".
  rc.value->setCompleter(nullptr);
  rc.value->setMinimumWidth(rc.value->fontMetrics().averageCharWidth() * kValueBoxChars);
  for (auto [caption, field] : {std::pair{"Ряд", rc.series}, {"Допуск", rc.tolerance}, {"Номинал, Ом", rc.value}}) {
    auto* label = new QLabel(QString(caption) + ':', box);
    label->setBuddy(field);
    field->setAccessibleName(QString(caption) + ' ' + Q(op_.resistorNames[r]));
    row->addWidget(label);
    row->addWidget(field);
  }
  row->addStretch(1);
  return row;
}

// The standard values around the computed one with each element's current.
QTableWidget* DesignCheckWindow::BuildCandidatesTable(QWidget* box) const {
  return MakeTable(CandidateHeader(), box);
}

// A new series lists its values again; any change checks again.
void DesignCheckWindow::FollowChoice(const ResistorControls& rc, int i) {
  connect(rc.series, &QComboBox::currentIndexChanged, this, [this, i] {
    if (filling_) return;
    FillValues(i);
    Recompute();
  });
  connect(rc.tolerance, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) Recompute();
  });
  connect(rc.value, &QComboBox::currentTextChanged, this, [this] {
    if (!filling_) Recompute();
  });
}

// The margin of the resistors' power ratings.
QLayout* DesignCheckWindow::BuildDeratingRow(QWidget* left) {
  auto* deratingRow = new QHBoxLayout;
  auto* deratingLabel = new QLabel("Коэффициент запаса по мощности резисторов:", left);
  deratingRow->addWidget(deratingLabel);
  derating_ = new QDoubleSpinBox(left);
  deratingLabel->setBuddy(derating_);
  derating_->setAccessibleName("Коэффициент запаса по мощности резисторов");
  SetUpDeratingBox(derating_);
  deratingRow->addWidget(derating_);
  deratingRow->addStretch(1);
  connect(derating_, &QDoubleSpinBox::valueChanged, this, [this] { Recompute(); });
  return deratingRow;
}

// The plots and the exports.
QWidget* DesignCheckWindow::BuildRightColumn(QWidget* split) {
  auto* rightColumn = new QWidget(split);
  auto* right = new QVBoxLayout(rightColumn);
  right->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget(rightColumn);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { EnsureChart(i); });
  right->addWidget(tabs_, 1);
  auto* buttons = new QHBoxLayout;
  const QList<QPair<QString, void (DesignCheckWindow::*)()>> commands = {
      {"Сохранить график...", &DesignCheckWindow::Save_plotClick},
      {"Копировать график", &DesignCheckWindow::Copy_plotClick},
      {"Лист проекта в PDF...", &DesignCheckWindow::Save_sheet_pdfClick},
      {"Лист проекта в HTML...", &DesignCheckWindow::Save_sheet_htmlClick}};
  for (const auto& [caption, handler] : commands) {
    auto* b = new QPushButton(caption, rightColumn);
    connect(b, &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });
    buttons->addWidget(b);
    exports_.append(b);
  }
  buttons->addStretch(1);
  right->addLayout(buttons);
  return rightColumn;
}

// The series, tolerance and power margin the user chose last time are where
// the next check starts; each change is kept at once.
void DesignCheckWindow::RestoreChoices() {
  const std::unique_ptr<QSettings> settings = ProgramSettings();
  const int series = resistors_.isEmpty() ? -1 : resistors_[0].series->findText(settings->value(kSeriesKey).toString());
  const int tolerance =
      resistors_.isEmpty() ? -1 : resistors_[0].tolerance->findData(settings->value(kToleranceKey));
  for (int r = 0; r < resistors_.size(); ++r) {
    if (series >= 0) resistors_[r].series->setCurrentIndex(series);
    if (tolerance >= 0) resistors_[r].tolerance->setCurrentIndex(tolerance);
    connect(resistors_[r].series, &QComboBox::currentIndexChanged, this,
            [box = resistors_[r].series] { ProgramSettings()->setValue(kSeriesKey, box->currentText()); });
    connect(resistors_[r].tolerance, &QComboBox::currentIndexChanged, this,
            [box = resistors_[r].tolerance] { ProgramSettings()->setValue(kToleranceKey, box->currentData()); });
  }
  bool ok = false;
  const double margin = settings->value(kDeratingKey).toDouble(&ok);
  if (ok) derating_->setValue(margin);
  connect(derating_, &QDoubleSpinBox::valueChanged, this,
          [](double v) { ProgramSettings()->setValue(kDeratingKey, v); });
}

// The columns of a resistor's candidates: the value, each element's current,
// the verdict and the range of Uвх.ном it passes for.
QStringList DesignCheckWindow::CandidateHeader() const {
  QStringList header = {"Номинал"};
  for (const d::Element& e : op_.elements) header << "Ток " + Q(e.name) + " при Uвх.ном";
  header << "Итог" << "Годен при Uвх.ном";
  return header;
}

QString DesignCheckWindow::Separator() const { return QLocale().decimalPoint(); }

QString DesignCheckWindow::TitleText() const {
  const std::string sep = Separator().toStdString();
  const char* source = synthesis_                             ? " В (подобранное, от "
                       : velmora::LoadVoltageGiven(op_.kind) ? " В (расчётное, от "
                                                             : " В (заданное, от ";
  return "<b>" + KindTitle(op_.kind).toHtmlEscaped() + "</b><br>Uвх.ном = " +
         Q(synthesis_ ? d::VoltsFigure(op_.UinNom, sep) : d::Number(op_.UinNom, 2, sep)) + source +
         Q(d::Number(op_.UinMin(), 2, sep)) + " до " + Q(d::Number(op_.UinMax(), 2, sep)) + " В), Iн от " +
         Q(d::Number(op_.IlMin, 3, sep)) + " до " + Q(d::Number(op_.IlMax, 3, sep)) + " мА";
}

void DesignCheckWindow::AttachSynthesis(const SynthesizedDesign& design) {
  if (design.kind == op_.kind) synthesis_ = design;
}

// The synthesized design replaces the calculation's Uвх.ном and the nearest
// standard values: the check then shows what would be built.
void DesignCheckWindow::SelectSynthesis(const SynthesizedDesign& design) {
  if (design.kind != op_.kind || design.ohms.size() != static_cast<size_t>(resistors_.size())) return;
  synthesis_ = design;
  op_.UinNom = design.UinNom;
  title_->setText(TitleText());
  const std::string sep = Separator().toStdString();
  velmora::files::CheckChoices choices{{}, design.derating};
  for (int r = 0; r < resistors_.size(); ++r)
    choices.resistors.push_back(
        {std::string(op_.resistorNames[r]), design.series, design.tolPct, d::PlainOhms(design.ohms[r], sep)});
  ApplyChoices(choices);
}

velmora::files::CheckChoices DesignCheckWindow::Choices() const {
  velmora::files::CheckChoices c{{}, derating_->value()};
  for (int r = 0; r < resistors_.size(); ++r)
    c.resistors.push_back({std::string(op_.resistorNames[r]),
                           static_cast<d::Series>(resistors_[r].series->currentIndex()),
                           resistors_[r].tolerance->currentData().toDouble(),
                           resistors_[r].value->currentText().toStdString()});
  return c;
}

// The series first: it fills the value list, over which the value's text is
// put as it was, a standard value or a typed one.
void DesignCheckWindow::ApplyChoices(const velmora::files::CheckChoices& choices) {
  if (choices.resistors.size() != static_cast<size_t>(resistors_.size())) return;
  for (int r = 0; r < resistors_.size(); ++r)
    if (choices.resistors[r].name != op_.resistorNames[r]) return;
  {
    const QSignalBlocker block(derating_);
    derating_->setValue(choices.derating);
  }
  for (int r = 0; r < resistors_.size(); ++r) {
    const velmora::files::CheckedResistor& c = choices.resistors[r];
    filling_ = true;
    resistors_[r].series->setCurrentIndex(static_cast<int>(c.series));
    FillValues(r);
    filling_ = true;
    resistors_[r].tolerance->setCurrentIndex(resistors_[r].tolerance->findData(c.tolPct));
    resistors_[r].value->setEditText(Q(c.value));
    filling_ = false;
  }
  Recompute();
}

QComboBox* DesignCheckWindow::SeriesBox(int r) const { return resistors_.value(r).series; }
QComboBox* DesignCheckWindow::ToleranceBox(int r) const { return resistors_.value(r).tolerance; }
QComboBox* DesignCheckWindow::ValueBox(int r) const { return resistors_.value(r).value; }
QTableWidget* DesignCheckWindow::CandidatesTable(int r) const { return resistors_.value(r).candidates; }

std::vector<double> DesignCheckWindow::ChosenResistances() const {
  std::vector<double> v;
  if (invalid_) return v;
  for (const d::Choice& c : choices_) v.push_back(c.ohms);
  return v;
}

int DesignCheckWindow::PlotIndex(d::PlotId plot) const {
  for (size_t i = 0; i < plots_.size(); ++i)
    if (plots_[i].id == plot) return static_cast<int>(i);
  return -1;
}

QList<d::PlotId> DesignCheckWindow::PlotIds() const {
  QList<d::PlotId> ids;
  for (const d::Plot& p : plots_) ids.append(p.id);
  return ids;
}

ChartPanel* DesignCheckWindow::ChartBox(d::PlotId plot) const {
  const int i = PlotIndex(plot);
  if (i < 0) return nullptr;
  EnsureChart(i);
  return views_.value(i);
}

QChartView* DesignCheckWindow::ChartView(d::PlotId plot) const {
  ChartPanel* panel = ChartBox(plot);
  return panel ? panel->View() : nullptr;
}

void DesignCheckWindow::AddOverlay(d::PlotId plot, const QString& name, const QList<QPointF>& points) {
  overlays_[static_cast<int>(plot)].append({name, points});
  RebuildCharts();
}

void DesignCheckWindow::ClearOverlays() {
  overlays_.clear();
  RebuildCharts();
}

void DesignCheckWindow::SetRatedParts(const QList<RatedPart>& parts) {
  ratedParts_ = parts;
  FillCheck();
}

void DesignCheckWindow::MarkResultsChanged() {
  stale_ = true;
  banner_->show();
  body_->setEnabled(false);
}

// The value list of a resistor: the standard values around the computed one
// in the chosen series; the nearer of them is chosen.
void DesignCheckWindow::FillValues(int r) {
  const std::string sep = Separator().toStdString();
  const auto series = static_cast<d::Series>(resistors_[r].series->currentIndex());
  const double computed = op_.exactR[r];
  const std::optional<d::Neighbours> n = d::StandardNeighbours(computed, series);
  filling_ = true;
  QComboBox* box = resistors_[r].value;
  box->clear();
  if (n) {
    constexpr int kBelowIndex = 0, kAboveIndex = 1;  // in the order added
    box->addItem(Q(d::PlainOhms(n->below, sep)), n->below);
    box->addItem(Q(d::PlainOhms(n->above, sep)), n->above);
    box->setCurrentIndex(n->BelowIsNearer(computed) ? kBelowIndex : kAboveIndex);
  } else {
    box->addItem(Q(d::PlainOhms(computed, sep)), computed);
  }
  resistors_[r].outside->setText(n ? QString() : Q(d::OutsideSeriesText(computed, sep)));
  resistors_[r].outside->setVisible(!n);
  filling_ = false;
}

void DesignCheckWindow::Recompute() {
  const std::string sep = Separator().toStdString();
  QStringList invalid;
  for (int r = 0; r < resistors_.size(); ++r) {
    const QString typed = resistors_[r].value->currentText();
    const std::optional<double> ohms = d::ReadOhms(typed.toStdString(), sep);
    resistors_[r].value->setStyleSheet(ohms ? QString() : "QComboBox{background:#f6c8c0}");
    resistors_[r].value->setToolTip(ohms ? QString() : Q(d::OhmsHint(sep)));
    if (ohms) choices_[r].ohms = d::SnapToStandard(*ohms, static_cast<d::Series>(resistors_[r].series->currentIndex()));
    else invalid << Q(op_.resistorNames[r]) + " = «" + typed + "»";
    choices_[r].tolPct = resistors_[r].tolerance->currentData().toDouble();
  }
  // Nothing is shown or exported for a value that is not valid: figures of
  // the last valid one would pass for the typed one.
  invalid_ = !invalid.isEmpty();
  invalidNote_->setText(invalid_ ? "Номинал " + invalid.join(", ") + " не является допустимым значением. " +
                                       Q(d::OhmsHint(sep)) + "; до тех пор результатов нет."
                                 : QString());
  invalidNote_->setVisible(invalid_);
  for (QPushButton* b : exports_) b->setEnabled(!invalid_);
  if (invalid_) {
    ClearFigures();
  } else {
    const double derating = derating_ ? derating_->value() : d::kDefaultDerating;
    check_ = d::CheckDesign(op_, choices_, derating);
    modelCheck_ = d::CheckByModel(model_, choices_, op_.UinNom, derating);
    for (int r = 0; r < resistors_.size(); ++r) FillCandidates(r);
    FillCheck();
    plots_ = d::DesignPlots(op_, choices_, sep);
    RebuildCharts();
  }
  if (onChoicesChanged) onChoicesChanged();
}

void DesignCheckWindow::ClearFigures() {
  for (ResistorControls& rc : resistors_) {
    rc.rows.clear();
    rc.candidates->setRowCount(0);
    FitToContents(rc.candidates);
  }
  checkRows_.clear();
  checkTable_->setRowCount(0);
  FitToContents(checkTable_);
  notes_.clear();
  twoCascadeNote_->clear();
  plots_.clear();
  RebuildCharts();
}

void DesignCheckWindow::FillCandidates(int r) {
  const std::string sep = Separator().toStdString();
  const auto series = static_cast<d::Series>(resistors_[r].series->currentIndex());
  const std::optional<d::Neighbours> n = d::StandardNeighbours(op_.exactR[r], series);
  QList<QPair<double, QString>> values;
  if (n) values = {{n->below, "ниже"}, {n->above, "выше"}};
  const double chosen = choices_[r].ohms;
  if (!n || (chosen != n->below && chosen != n->above))
    values.append({chosen, d::IsStandardValue(chosen, series) ? "выбран" : "выбран, не из ряда"});
  QTableWidget* t = resistors_[r].candidates;
  t->setRowCount(static_cast<int>(values.size()));
  const double derating = derating_ ? derating_->value() : d::kDefaultDerating;
  resistors_[r].rows.clear();
  for (int row = 0; row < values.size(); ++row) {
    const d::ModelCandidate c = d::CheckModelCandidate(model_, choices_, r, values[row].first, derating);
    QStringList cells = {Q(d::Ohms(c.calculation.ohms, sep)) + " (" + values[row].second + ")"};
    QStringList verdicts, calculation;
    for (size_t e = 0; e < c.model.elements.size(); ++e) {
      const d::ModelElementCheck& m = c.model.elements[e];
      cells << Q(d::SpanText(m.span, sep)) + "\n" + Q(d::CalculationLine(d::SpanText(c.calculation.spans[e], sep)));
      const QString prefix = c.model.elements.size() > 1 ? Q(op_.elements[e].name) + ": " : QString();
      verdicts << prefix + Q(d::VerdictText(m.span, sep));
      calculation << prefix + Q(d::VerdictText(c.calculation.spans[e], sep));
    }
    cells << verdicts.join("; ") + "\n" + Q(d::CalculationLine(calculation.join("; ").toStdString()))
          << Q(d::RangeText(c.model.range, sep)) + "\n" + Q(d::CalculationLine(d::RangeText(c.calculation.range, sep)));
    SetRow(t, row, cells, c.model.pass());
    resistors_[r].rows.append(cells);
  }
  FitToContents(t);
}

struct DesignCheckWindow::CheckRows {
  QList<QStringList> cells;
  QList<std::optional<bool>> marks;
  void Add(const QString& quantity, const QString& value, const QString& verdict, std::optional<bool> pass) {
    cells.append({quantity, value, verdict});
    marks.append(pass);
  }
};

void DesignCheckWindow::FillCheck() {
  if (invalid_) return;
  const std::string sep = Separator().toStdString();
  CheckRows rows;
  for (size_t e = 0; e < op_.elements.size(); ++e) AddElementRows(rows, e, sep);
  AddResistorRows(rows, sep);
  AddSupplyRows(rows, sep);
  ShowCheckRows(rows);
  FillNotes(sep);
}

// An element's worst current by the model and by the calculation, its
// dissipation and the rating of the library part chosen for it.
void DesignCheckWindow::AddElementRows(CheckRows& rows, size_t e, const std::string& sep) const {
  const d::Element& el = op_.elements[e];
  const QString name = Q(el.name);
  const d::ModelElementCheck& m = modelCheck_.elements[e];
  rows.Add("Ток " + name + " при Uвх.ном = " + Q(d::Number(op_.UinNom, 2, sep)) + " В, наихудший по всем углам",
           Q(d::SpanText(m.span, sep)), Q(d::ModelVerdictText(m, sep)), m.span.pass());
  // The calculation's figures are for comparison only: no verdict colour.
  rows.Add(Q(d::CalculationLine("ток " + std::string(el.name) + " без дрейфа Uст")),
           Q(d::SpanText(check_.nominal[e], sep)), Q(d::VerdictText(check_.nominal[e], sep)), std::nullopt);
  if (op_.circuit != Circuit::Tube)
    rows.Add(Q(d::CalculationLine("ток " + std::string(el.name) + " с дрейфом Uст (" + d::Number(el.Ulow, 2, sep) +
                                  "…" + d::Number(el.Uhigh, 2, sep) + " В)")),
             Q(d::SpanText(check_.drift[e], sep)), Q(d::VerdictText(check_.drift[e], sep)), std::nullopt);
  const d::ElementDissipation& p = check_.elements[e];
  rows.Add("Мощность в " + name + ", наихудшая", Q(d::WattsText(p.watts, sep)),
           "при " + Q(d::Number(p.volts, 2, sep)) + " В и " +
               Q(d::Number(p.milliamps, d::CurrentDecimals(el.Imax), sep)) + " мА",
           std::nullopt);
  AddRatedPartRows(rows, name, p.watts, sep);
}

// The rated power of the library parts put in for `element`, against its
// worst dissipation with the margin.
void DesignCheckWindow::AddRatedPartRows(CheckRows& rows, const QString& element, double watts,
                                         const std::string& sep) const {
  for (const RatedPart& rp : ratedParts_) {
    if (rp.element != element) continue;
    const d::RatedPower rated{watts, rp.pmax, derating_->value()};
    const d::RatedVerdict v = rated.verdict();
    rows.Add("Номинальная мощность " + element + " (" + rp.part + ", из библиотеки)",
             rp.pmax ? Q(d::PartWattsText(*rp.pmax, sep)) : QString("не указана"), Q(d::RatedPowerText(rated, sep)),
             v == d::RatedVerdict::Unknown ? std::nullopt : std::optional<bool>(v == d::RatedVerdict::WithMargin));
  }
}

// Each ballast resistor's worst dissipation and the standard rating it needs.
void DesignCheckWindow::AddResistorRows(CheckRows& rows, const std::string& sep) const {
  for (const d::ResistorDissipation& r : check_.resistors) {
    rows.Add("Мощность в " + Q(r.name) + " " + Q(d::Ohms(r.ohms, sep)) + " ±" + Q(d::Number(r.tolPct, 0, sep)) +
                 " %, наихудшая",
             Q(d::WattsText(r.watts, sep)),
             "номинальная мощность: " + Q(d::RatingText(r, sep)) + " (запас ×" +
                 Q(d::Number(derating_->value(), 1, sep)) + ")",
             r.rating.has_value());
  }
}

// The supply voltages the resistors pass at, and whether the tube strikes.
void DesignCheckWindow::AddSupplyRows(CheckRows& rows, const std::string& sep) const {
  rows.Add("Uвх.ном, при котором годны выбранные резисторы с их допусками", Q(d::RangeText(modelCheck_.range, sep)),
           Q(d::CalculationLine(d::RangeText(check_.range, sep))), modelCheck_.range.exists);
  if (check_.strike) {
    const d::TubeStrike& s = *check_.strike;
    rows.Add("Напряжение на VL1 до разряда при Uвх.мин, Iн.макс и Rг на верхней границе допуска",
             Q(d::Number(s.Uoff, 1, sep)) + " В (Uвх.разр = " + Q(d::Number(s.Uign, 1, sep)) + " В)",
             s.strikes() ? "разряд возникнет" : "разряд не возникнет", s.strikes());
  }
}

void DesignCheckWindow::ShowCheckRows(const CheckRows& rows) {
  checkRows_ = rows.cells;
  checkTable_->setRowCount(static_cast<int>(checkRows_.size()));
  for (int i = 0; i < checkRows_.size(); ++i) SetRow(checkTable_, i, checkRows_[i], rows.marks[i]);
  FitToContents(checkTable_);
}

// The model's assumptions, and what the calculation leaves out, for the sheet.
void DesignCheckWindow::FillNotes(const std::string& sep) {
  notes_.clear();
  notes_ << Q(d::PhysicalModelText(op_.circuit)) << Q(d::ModelText(op_.circuit));
  if (op_.circuit == Circuit::TwoCascade) {
    const QString note = Q(d::SecondCascadeNote(op_, sep));
    twoCascadeNote_->setText(note);
    notes_ << note;
  }
  if (op_.circuit != Circuit::Tube)
    notes_ << "Баланс токов расчёта не учитывает дрейф Uст с температурой: строки «по расчётной модели: … с "
              "дрейфом Uст» показывают токи при напряжениях стабилитронов, сдвинутых на aст·(T − Tном) в худшую сторону "
              "так, как их сводит расчёт.";
}

void DesignCheckWindow::RebuildCharts() {
  if (views_.size() != static_cast<int>(plots_.size())) {
    tabs_->clear();
    qDeleteAll(views_);
    views_.clear();
    for (const d::Plot& p : plots_) {
      auto* v = new ChartPanel(tabs_);
      views_.append(v);
      tabs_->addTab(v, p.id == d::PlotId::ElementCurrent ? "Ток " + Q(op_.elements[0].name) : TabName(p.id));
    }
  }
  chartStale_ = QList<bool>(views_.size(), true);
  EnsureChart(tabs_->currentIndex());
}

// Charts are built only for the tab on screen, so the window opens fast.
void DesignCheckWindow::EnsureChart(int i) const {
  if (i < 0 || i >= views_.size() || !chartStale_.value(i)) return;
  chartStale_[i] = false;
  views_[i]->SetChart(BuildChart(plots_[i], QLocale(), overlays_.value(static_cast<int>(plots_[i].id))));
}

QImage DesignCheckWindow::PlotImage(d::PlotId plot, QSize size) const {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  const int i = PlotIndex(plot);
  if (i < 0) return image;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  PaintChart(p, plots_[i], QLocale(), overlays_.value(static_cast<int>(plot)), QSizeF(size));
  return image;
}

QByteArray DesignCheckWindow::PlotFile(d::PlotId plot, bool svg) const {
  const QSize size = kPlotFileSize;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  if (!svg) return PlotImage(plot, size).save(&buffer, "PNG") ? bytes : QByteArray();
  const int i = PlotIndex(plot);
  if (i < 0) return {};
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(Q(plots_[i].title));
  QPainter p;
  if (!p.begin(&generator)) return {};
  PaintChart(p, plots_[i], QLocale(), overlays_.value(static_cast<int>(plot)), QSizeF(size));
  return p.end() ? bytes : QByteArray();
}

DesignSheet DesignCheckWindow::Sheet() const {
  DesignSheet s;
  s.title = KindTitle(op_.kind);
  s.schematic = SchematicName(op_.circuit);
  s.made = QDateTime::currentDateTime();
  s.tables.append({"Исходные данные", {"Величина", "Значение"}, inputs_});
  s.tables.append({"Результаты расчёта", {"Величина", "Значение"}, results_});
  for (int r = 0; r < resistors_.size(); ++r) {
    SheetTable t;
    t.title = "Выбор " + Q(op_.resistorNames[r]) + ": ряд " + resistors_[r].series->currentText() + ", допуск " +
              resistors_[r].tolerance->currentText() + ", выбран " + resistors_[r].value->currentText() + " Ом";
    t.header = CandidateHeader();
    t.rows = resistors_[r].rows;
    s.tables.append(t);
  }
  s.tables.append({"Проверка проекта", {"Величина", "Значение", "Итог"}, checkRows_});
  if (synthesis_) s.tables.append(synthesis_->sheetTables);
  s.notes = notes_;
  for (const d::Plot& p : plots_) {
    const QList<PlotOverlay> overlays = overlays_.value(static_cast<int>(p.id));
    s.plots.append({Q(p.title), PlotImage(p.id, kSheetPlotSize),
                    [p, overlays](QPainter& painter, const QSizeF& size) {
                      PaintChart(painter, p, QLocale(), overlays, size);
                    }});
  }
  if (synthesis_) s.plots.append(synthesis_->sheetPlot);
  return s;
}

void DesignCheckWindow::Save_plotClick() {
  const int i = tabs_->currentIndex();
  if (i < 0 || i >= static_cast<int>(plots_.size())) return;
  const Platform::SaveChoice file = platform_.ChooseSaveFile(
      this, {"Сохранить график", "Velmora график", "png", {"Рисунок PNG (*.png)", "Рисунок SVG (*.svg)"}});
  if (file.path.isEmpty()) return;
  SaveFile(file.path, PlotFile(plots_[i].id, FilterSuffixes(file.filter).contains("svg")));
}

void DesignCheckWindow::Copy_plotClick() {
  const int i = tabs_->currentIndex();
  if (i < 0 || i >= static_cast<int>(plots_.size())) return;
  QApplication::clipboard()->setImage(PlotImage(plots_[i].id, kPlotFileSize));
}

void DesignCheckWindow::Save_sheet_pdfClick() {
  const QString path =
      platform_.ChooseSaveFile(this, {"Сохранить лист проекта", "Velmora лист проекта", "pdf", {"Документ PDF (*.pdf)"}})
          .path;
  if (!path.isEmpty()) SaveFile(path, DesignSheetPdfFile(Sheet()));
}

void DesignCheckWindow::Save_sheet_htmlClick() {
  const QString path = platform_
                           .ChooseSaveFile(this, {"Сохранить лист проекта", "Velmora лист проекта", "html",
                                                  {"Страница HTML (*.html *.htm)"}})
                           .path;
  if (!path.isEmpty()) SaveFile(path, DesignSheetHtmlFile(Sheet()));
}

// A file rendered in memory goes to disk whole, through the replacing writer.
void DesignCheckWindow::SaveFile(const QString& path, const QByteArray& bytes) {
  if (bytes.isEmpty())
    platform_.ShowMessage(this, Q(velmora::kApplicationTitle), Q(velmora::MessageText(velmora::msg::FILE_WRITE_FAIL)));
  else
    WriteFileOrSay(platform_, this, path, bytes);
}
