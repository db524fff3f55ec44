// The design check window (see design_check_window.h).
#include "design_check/design_check_window.h"

#include "design/resistor_range_text.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calc/calculation_info.h"
#include "design/check_text.h"
#include "design/series.h"
#include "design/texts.h"
#include "design_check/design_plot_tabs.h"
#include "design_check/resistor_choice_box.h"
#include "numbers/messages.h"
#include "shared/chart_panel.h"
#include "shared/design_controls.h"
#include "shared/platform.h"
#include "shared/schematics.h"
#include "shared/window_settings.h"

namespace {

namespace d = velmora::design;
using velmora::CalculationKind;
using velmora::Circuit;

// Lets the user choose real resistors for a calculated design and shows how it then behaves. A
// change in the controls leads to one recalculation, which reads the resistor boxes into a shared
// list and then either refills the tables, notes and plots or, when a typed value cannot be read,
// empties them and disables the exports. The rows shown are also kept as data, and the exported
// sheet is put together from them. Both columns have to be built before the stored choices are
// restored and the first recalculation runs, since it writes to widgets of both.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// The size is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString KindTitle(CalculationKind k) { return Q(velmora::CalculationTitle(k)); }

QString SchematicName(Circuit c) { return Q(velmora::InfoOf(c).schematic); }

// Sizes of the window and of the plots as files; the left column's at first,
// in average characters of the window's font.
constexpr QSize kWindowSize(1580, 940);
// With an average character of 7 pixels the column starts at 840, which leaves 740 of a 1580 pixel
// window to the plots.
constexpr int kLeftColumnChars = 120;
constexpr QSize kPlotFileSize(1000, 640);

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
  // Closing deletes the window, so a pointer kept elsewhere must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Проверка проекта — " + KindTitle(op_.kind));
  setWindowIcon(MenuGlyph(Glyph::DesignCheck));

  QLabel* banner = BuildBanner();
  // Holds everything but the banner, so that MarkResultsChanged can disable the contents and leave
  // the banner readable.
  body_ = new QWidget(this);
  QHBoxLayout* columns = LayOutUnderBanner(this, banner, body_);
  // The two columns share the width as the user drags their border; each
  // scrolls rather than push the window past a laptop's screen.
  auto* split = new QSplitter(Qt::Horizontal, body_);
  split->setObjectName("Columns");
  // Otherwise a column could be dragged down to nothing and seem lost.
  split->setChildrenCollapsible(false);
  columns->addWidget(split);
  split->addWidget(BuildLeftColumn(split));
  split->addWidget(BuildRightColumn(split));
  // Column 1, the plots, takes the extra width when the window grows.
  split->setStretchFactor(1, 1);

  RestoreChoices();
  // Needed even after the restoring: a control set to the value it already has sends no signal, so
  // there may have been no check yet.
  Recompute();
  // The geometry comes before the split, which is worked out from width().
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
  lv->addWidget(twoCascadeNote_);

  // The order of these boxes is the numbering of the resistors: `exactR`, `resistorNames`,
  // `resistors_` and `choices_` are all read by the same index.
  for (size_t r = 0; r < op_.exactR.size(); ++r) lv->addWidget(BuildResistorBox(r, left));
  lv->addLayout(BuildDeratingRow(left));
  invalidNote_ = new QLabel(left);
  invalidNote_->setObjectName("InvalidValue");
  invalidNote_->setWordWrap(true);
  invalidNote_->setStyleSheet("QLabel{color:#8b1a00;font-weight:bold}");
  // Hidden until Recompute meets a value it cannot read.
  invalidNote_->hide();
  lv->addWidget(invalidNote_);
  checkTable_ = NewReadOnlyTable(left);
  checkTable_->setObjectName("CheckTable");
  lv->addWidget(checkTable_);
  figuresTitle_ = new QLabel(left);
  figuresTitle_->setWordWrap(true);
  lv->addWidget(figuresTitle_);
  figuresTable_ = NewReadOnlyTable(left);
  figuresTable_->setObjectName("FiguresTable");
  lv->addWidget(figuresTable_);
  // Takes up the spare height, so the tables above are not spread apart.
  lv->addStretch(1);
  return NewColumnScroll(left, parent);
}

// One ballast resistor; any change of it checks again.
ResistorChoiceBox* DesignCheckWindow::BuildResistorBox(size_t r, QWidget* left) {
  auto* box = new ResistorChoiceBox(op_, r, left);
  // The box and its entry in `choices_` are appended in the same call, so boxes must be built in
  // the order 0, 1, 2 for the two lists to match.
  resistors_.append(box);
  // The neighbours are taken from the value as computed, not as rounded for the screen.
  const double computed = op_.exactR[r];
  const std::optional<d::Neighbours> n = d::StandardNeighbours(computed, d::kDefaultSeries);
  // Where the series offers no neighbours, the computed value itself stands in. This is a starting
  // value: Recompute overwrites it with what it reads from the box.
  choices_.push_back({n ? n->Nearest(computed) : computed, d::kDefaultTolerancePct});
  // Connected once the entry above exists, because Recompute writes to it.
  connect(box, &ResistorChoiceBox::Changed, this, &DesignCheckWindow::Recompute);
  return box;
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
  // Connected after the set-up, so that values set there start no check while the right column is
  // still missing.
  connect(derating_, &QDoubleSpinBox::valueChanged, this, [this] { Recompute(); });
  return deratingRow;
}

// The plots and the exports.
QWidget* DesignCheckWindow::BuildRightColumn(QWidget* split) {
  auto* rightColumn = new QWidget(split);
  auto* right = new QVBoxLayout(rightColumn);
  right->setContentsMargins(0, 0, 0, 0);
  tabs_ = new DesignPlotTabs(rightColumn);
  // The plots get all the spare height; the row of buttons keeps its own.
  right->addWidget(tabs_, 1);
  auto* buttons = new QHBoxLayout;
  const QList<QPair<QString, void (DesignCheckWindow::*)()>> commands = {
      {"Сохранить график...", &DesignCheckWindow::Save_plotClick},
      {"Копировать график", &DesignCheckWindow::Copy_plotClick},
      {"Лист проекта в PDF...", &DesignCheckWindow::Save_sheet_pdfClick},
      {"Лист проекта в HTML...", &DesignCheckWindow::Save_sheet_htmlClick}};
  for (const auto& [caption, handler] : commands) {
    auto* b = new QPushButton(caption, rightColumn);
    // The handler is copied under a new name: the list it comes from is gone when the button is
    // pressed, and before C++20 a structured binding cannot be captured as it is.
    connect(b, &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });
    buttons->addWidget(b);
    // Recompute enables and disables the buttons in this list together.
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
  const QString series = settings->value(kSeriesKey).toString();
  const QVariant tolerance = settings->value(kToleranceKey);
  for (ResistorChoiceBox* box : resistors_) {
    box->RestoreSeriesAndTolerance(series, tolerance);
    // Connected after the restoring, so that putting the stored values back does not write them
    // again. The boxes share one key for the series and one for the tolerance, so the latest
    // change in any of them is what the next window starts with.
    connect(box->SeriesBox(), &QComboBox::currentIndexChanged, this,
            [s = box->SeriesBox()] { ProgramSettings()->setValue(kSeriesKey, s->currentText()); });
    connect(box->ToleranceBox(), &QComboBox::currentIndexChanged, this,
            [t = box->ToleranceBox()] { ProgramSettings()->setValue(kToleranceKey, t->currentData()); });
  }
  bool ok = false;
  const double margin = settings->value(kDeratingKey).toDouble(&ok);
  // `ok` is false when nothing is stored or the stored value is not a number; the margin then
  // stays as the set-up left it.
  if (ok) derating_->setValue(margin);
  connect(derating_, &QDoubleSpinBox::valueChanged, this,
          [](double v) { ProgramSettings()->setValue(kDeratingKey, v); });
}

// The same separator serves for reading typed values and for writing the tables, so with a Russian
// locale "4,7" is both accepted and shown.
std::string DesignCheckWindow::Separator() const { return QLocale().decimalPoint().toStdString(); }

QString DesignCheckWindow::TitleText() const {
  // The synthesis is tested first, since it overrides what the kind of calculation says. Without
  // one, a given load voltage means that the input voltage was computed.
  const d::UinSource source = synthesis_                             ? d::UinSource::Synthesized
                              : velmora::LoadVoltageGiven(op_.kind) ? d::UinSource::Computed
                                                                    : d::UinSource::Given;
  return "<b>" + KindTitle(op_.kind).toHtmlEscaped() + "</b><br>" + Q(d::ConditionsLine(op_, source, Separator()));
}

// Remembers the design for the sheet, which then gains its tables and plot; the resistors on
// screen stay as they are. A design of another kind is ignored.
void DesignCheckWindow::AttachSynthesis(const SynthesizedDesign& design) {
  if (design.kind == op_.kind) synthesis_ = design;
}

// The synthesized design replaces the calculation's Uвх.ном and the nearest
// standard values: the check then shows what would be built.
void DesignCheckWindow::SelectSynthesis(const SynthesizedDesign& design) {
  // Nothing is changed unless both the kind and the number of resistors fit: the loop below reads
  // `design.ohms` by the index of the box.
  if (design.kind != op_.kind || design.ohms.size() != static_cast<size_t>(resistors_.size())) return;
  synthesis_ = design;
  // Has to be set before ApplyChoices, whose check reads it, and before the title is written
  // again.
  op_.UinNom = design.UinNom;
  title_->setText(TitleText());
  velmora::files::CheckChoices choices{{}, design.derating};
  // The values go in as text with the local separator, the form in which the boxes hold and read
  // them. The names are there for ApplyChoices to compare.
  for (int r = 0; r < resistors_.size(); ++r)
    choices.resistors.push_back({std::string(op_.resistorNames[r]), design.series, design.tolPct,
                                 d::PlainOhms(design.ohms[r], Separator())});
  ApplyChoices(choices);
}

// Gives the choices in the order of the boxes, which is the order ApplyChoices expects when they
// are put back.
velmora::files::CheckChoices DesignCheckWindow::Choices() const {
  velmora::files::CheckChoices c{{}, derating_->value()};
  for (const ResistorChoiceBox* box : resistors_) c.resistors.push_back(box->Choice());
  return c;
}

// Each resistor's series first: it fills the value list, over which the
// value's text is put as it was, a standard value or a typed one.
void DesignCheckWindow::ApplyChoices(const velmora::files::CheckChoices& choices) {
  // All the tests come before the first change, so a set made for another circuit is refused whole
  // and never half applied: the count has to agree, and so does the name at each position.
  if (choices.resistors.size() != static_cast<size_t>(resistors_.size())) return;
  for (int r = 0; r < resistors_.size(); ++r)
    if (choices.resistors[r].name != op_.resistorNames[r]) return;
  {
    // Keeps the new margin from starting a check while the boxes still hold the old resistors. It
    // also silences the connection that stores the margin, so one applied from here does not
    // replace the user's stored choice.
    const QSignalBlocker block(derating_);
    derating_->setValue(choices.derating);
  }
  for (int r = 0; r < resistors_.size(); ++r) resistors_[r]->ApplyChoice(choices.resistors[r]);
  // Called directly because the blocked margin box has announced nothing.
  Recompute();
}

namespace {

// A control of resistor `r`'s box; none for a resistor the circuit does not have.
template <class Control>
Control* OfBox(const QList<ResistorChoiceBox*>& boxes, int r, Control* (ResistorChoiceBox::*control)() const) {
  // value() gives a null pointer for an index outside the list, negative ones included, where
  // operator[] would not be allowed.
  const ResistorChoiceBox* box = boxes.value(r);
  return box ? (box->*control)() : nullptr;
}

}  // namespace

QComboBox* DesignCheckWindow::SeriesBox(int r) const { return OfBox(resistors_, r, &ResistorChoiceBox::SeriesBox); }
QComboBox* DesignCheckWindow::ToleranceBox(int r) const { return OfBox(resistors_, r, &ResistorChoiceBox::ToleranceBox); }
QComboBox* DesignCheckWindow::ValueBox(int r) const { return OfBox(resistors_, r, &ResistorChoiceBox::ValueBox); }
QTableWidget* DesignCheckWindow::CandidatesTable(int r) const {
  return OfBox(resistors_, r, &ResistorChoiceBox::CandidatesTable);
}

std::vector<double> DesignCheckWindow::ChosenResistances() const {
  std::vector<double> v;
  // While a typed value is invalid, `choices_` still holds the last valid resistance for it, so an
  // empty list is returned rather than a mixture.
  if (invalid_) return v;
  for (const d::Choice& c : choices_) v.push_back(c.ohms);
  return v;
}

QList<d::PlotId> DesignCheckWindow::PlotIds() const {
  QList<d::PlotId> ids;
  for (const d::Plot& p : tabs_->Plots()) ids.append(p.id);
  return ids;
}

ChartPanel* DesignCheckWindow::ChartBox(d::PlotId plot) const { return tabs_->Panel(plot); }

// Null when the plot has no panel.
QChartView* DesignCheckWindow::ChartView(d::PlotId plot) const {
  ChartPanel* panel = ChartBox(plot);
  return panel ? panel->View() : nullptr;
}

void DesignCheckWindow::AddOverlay(d::PlotId plot, const QString& name, const QList<QPointF>& points) {
  tabs_->AddOverlay(plot, name, points);
}

void DesignCheckWindow::ClearOverlays() { tabs_->ClearOverlays(); }

void DesignCheckWindow::SetRatedParts(const QList<RatedPart>& parts) {
  ratedParts_ = parts;
  // The parts enter the check table alone, so the plots and candidates need no new calculation. If
  // a typed value is invalid at the moment, nothing is filled, and the parts are used by the next
  // valid check.
  FillCheck();
}

void DesignCheckWindow::MarkResultsChanged() {
  stale_ = true;
  banner_->show();
  // Disables the controls in both columns at once, the export buttons included; the banner is
  // outside `body_` and is not greyed.
  body_->setEnabled(false);
}

// The single way from the controls to the results. It works in two passes: first all the boxes are
// read into `choices_`, then the results are computed, because the candidates for one resistor
// depend on the values chosen for the others.
void DesignCheckWindow::Recompute() {
  const std::string sep = Separator();
  std::vector<d::TypedValue> invalid;
  for (int r = 0; r < resistors_.size(); ++r) {
    // An unreadable box leaves the earlier resistance in `choices_`, and `invalid_` keeps it from
    // being used. The loop goes on to the end, so the note can name all the invalid values at
    // once.
    if (const std::optional<double> ohms = resistors_[r]->ReadValue(sep)) choices_[r].ohms = *ohms;
    else invalid.push_back({op_.resistorNames[r], resistors_[r]->Typed().toStdString()});
    choices_[r].tolPct = resistors_[r]->TolerancePct();
  }
  // Nothing is shown or exported for a value that is not valid: figures of
  // the last valid one would pass for the typed one.
  invalid_ = !invalid.empty();
  invalidNote_->setText(Q(d::InvalidValuesText(invalid, sep)));
  invalidNote_->setVisible(invalid_);
  for (QPushButton* b : exports_) b->setEnabled(!invalid_);
  if (invalid_) {
    ClearFigures();
  } else {
    const double derating = derating_ ? derating_->value() : d::kDefaultDerating;
    check_ = d::CheckDesign(op_, choices_, derating);
    // `model_` is made once, in the constructor, while SelectSynthesis may change the nominal
    // input voltage later; that is why the voltage is passed separately.
    modelCheck_ = d::CheckByModel(model_, choices_, op_.UinNom, derating);
    for (int r = 0; r < resistors_.size(); ++r) {
      const ResistorChoiceBox* box = resistors_[r];
      const d::ResistorChoiceText choice{box->ChosenSeries(), box->TolerancePct(), box->Typed().toStdString()};
      resistors_[r]->ShowCandidates(d::CandidateTable(model_, choices_, static_cast<size_t>(r), choice, derating, sep));
    }
    // Comes after both checks, whose results it puts into the tables.
    FillCheck();
    tabs_->SetPlots(d::DesignPlots(op_, choices_, sep), op_);
  }
  // Called for invalid values as well, so that a listener can drop what it shows;
  // ChosenResistances is empty then.
  if (onChoicesChanged) onChoicesChanged();
}

// Empties the kept rows and notes along with the widgets. Sheet() reads the kept data, so clearing
// the screen alone would leave the old figures for the sheet.
void DesignCheckWindow::ClearFigures() {
  for (ResistorChoiceBox* box : resistors_) box->ClearCandidates();
  checkRows_.rows.clear();
  checkTable_->setRowCount(0);
  FitToContents(checkTable_);
  figuresRows_.rows.clear();
  figuresTable_->setRowCount(0);
  FitToContents(figuresTable_);
  notes_.clear();
  twoCascadeNote_->clear();
  tabs_->SetPlots({}, op_);
}

// The check table, the notes, and the second cascade's note on screen.
void DesignCheckWindow::FillCheck() {
  // SetRatedParts can call this while a typed value is invalid; `check_` then still holds the last
  // valid result, which would fill the emptied tables again.
  if (invalid_) return;
  const std::string sep = Separator();
  std::vector<d::RatedPartText> parts;
  for (const RatedPart& rp : ratedParts_) parts.push_back({rp.element.toStdString(), rp.part.toStdString(), rp.pmax});
  checkRows_ = d::CheckTable(op_, check_, modelCheck_, parts, derating_->value(), sep);
  FillTable(checkTable_, checkRows_);
  figuresRows_ = d::DesignFiguresTable(model_, choices_, op_.UinNom, derating_->value(), sep);
  figuresTitle_->setText("<b>" + Q(figuresRows_.title).toHtmlEscaped() + "</b>");
  FillTable(figuresTable_, figuresRows_);
  // The assignment starts the list afresh and the loop adds to it, so repeated calls do not pile
  // up notes.
  notes_ = d::CheckNotes(op_, sep);
  for (const std::string& n : d::CircuitFiguresNotes()) notes_.push_back(n);
  const std::string note = d::SecondCascadeNote(op_, sep);
  twoCascadeNote_->setText(Q(note));
  // A hidden label takes no room in the column, so an empty note leaves no gap.
  twoCascadeNote_->setVisible(!note.empty());
}

QImage DesignCheckWindow::PlotImage(d::PlotId plot, QSize size) const { return tabs_->Picture(plot, size); }

QByteArray DesignCheckWindow::PlotFile(d::PlotId plot, bool svg) const { return tabs_->File(plot, svg, kPlotFileSize); }

// Puts the sheet together from the rows last shown, without calculating again, so it agrees with
// the screen. Tables appear in the order they are appended here: inputs, results, candidates,
// check, figures and, where there is one, the synthesis.
DesignSheet DesignCheckWindow::Sheet() const {
  DesignSheet s;
  s.title = KindTitle(op_.kind);
  s.schematic = SchematicName(op_.circuit);
  // The moment of this call, so a later export carries a later time.
  s.made = QDateTime::currentDateTime();
  s.tables.append(SheetTableOf(d::InputsTable(TextRowsOf(inputs_))));
  s.tables.append(SheetTableOf(d::ResultsTable(TextRowsOf(results_))));
  for (const ResistorChoiceBox* box : resistors_) s.tables.append(SheetTableOf(box->Candidates()));
  s.tables.append(SheetTableOf(checkRows_));
  s.tables.append(SheetTableOf(figuresRows_));
  if (synthesis_) s.tables.append(synthesis_->sheetTables);
  for (const std::string& n : notes_) s.notes << Q(n);
  s.plots = tabs_->SheetPlots();
  if (synthesis_) s.plots.append(synthesis_->sheetPlot);
  return s;
}

void DesignCheckWindow::Save_plotClick() {
  const int i = tabs_->CurrentPlot();
  // A negative index means there is no plot to save.
  if (i < 0) return;
  const Platform::SaveChoice file = platform_.ChooseSaveFile(
      this, {"Сохранить график", "Velmora график", "png", {"Рисунок PNG (*.png)", "Рисунок SVG (*.svg)"}});
  // No path means that no file was chosen.
  if (file.path.isEmpty()) return;
  // The format follows the filter picked in the dialog, not the ending of the typed name: SVG if
  // the filter lists that suffix, otherwise PNG.
  SaveFile(file.path, PlotFile(tabs_->Plots()[i].id, FilterSuffixes(file.filter).contains("svg")));
}

void DesignCheckWindow::Copy_plotClick() {
  const int i = tabs_->CurrentPlot();
  // Copied at the size used for files, 1000 x 640, however large the plot is on screen.
  if (i >= 0) QApplication::clipboard()->setImage(PlotImage(tabs_->Plots()[i].id, kPlotFileSize));
}

void DesignCheckWindow::Save_sheet_pdfClick() {
  const QString path =
      platform_.ChooseSaveFile(this, {"Сохранить лист проекта", "Velmora лист проекта", "pdf", {"Документ PDF (*.pdf)"}})
          .path;
  // The sheet is rendered after a file has been chosen, so cancelling costs no work.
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
  // Empty bytes mean that there is nothing to write. The user gets the message for a failed write,
  // and a file already at that path is left untouched.
  if (bytes.isEmpty())
    platform_.ShowMessage(this, Q(velmora::kApplicationTitle), Q(velmora::MessageText(velmora::msg::FILE_WRITE_FAIL)));
  else
    WriteFileOrSay(platform_, this, path, bytes);
}
