// One ballast resistor in the design check (see resistor_choice_box.h).
#include "design_check/resistor_choice_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "design/check_text.h"
#include "design/texts.h"
#include "shared/design_controls.h"

namespace {

namespace d = velmora::design;

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string Sep() { return QLocale().decimalPoint().toStdString(); }

constexpr int kValueBoxChars = 14;  // a typed value with its decimals fits

}  // namespace

// name_ is a view, so the characters behind op.resistorNames[r] must outlive this box; computed_
// is a copy. r has to be a valid index of both lists.
ResistorChoiceBox::ResistorChoiceBox(const d::Operating& op, size_t r, QWidget* parent)
    : QGroupBox(Q(d::ResistorCaption(op, r, Sep())), parent), name_(op.resistorNames[r]), computed_(op.exactR[r]) {
  auto* bv = new QVBoxLayout(this);
  bv->addLayout(BuildChoiceRow());
  outside_ = new QLabel(this);
  outside_->setObjectName("OutsideSeries");
  outside_->setWordWrap(true);
  outside_->setStyleSheet("QLabel{color:#8b1a00}");
  outside_->hide();
  bv->addWidget(outside_);
  candidates_ = NewReadOnlyTable(this);
  bv->addWidget(candidates_);
  // A new series lists its values again; any change checks again.
  connect(series_, &QComboBox::currentIndexChanged, this, [this] {
    if (filling_) return;
    // FillValues raises filling_ while it swaps the value list, so the value box's own handler
    // stays quiet and one series change gives one Changed().
    FillValues();
    emit Changed();
  });
  connect(tolerance_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) emit Changed();
  });
  connect(value_, &QComboBox::currentTextChanged, this, [this] {
    if (!filling_) emit Changed();
  });
  FillValues();
}

// The resistor's series, tolerance and value (chosen or typed), each with its caption.
QLayout* ResistorChoiceBox::BuildChoiceRow() {
  auto* row = new QHBoxLayout;
  series_ = new QComboBox(this);
  FillSeriesBox(series_);
  tolerance_ = new QComboBox(this);
  // The percentage travels as item data, so TolerancePct() and the findData() lookups work on the
  // number, whatever decimal sign the caption shows.
  for (double t : d::kTolerances) tolerance_->addItem(Q(d::ToleranceChoiceText(t, Sep())), t);
  tolerance_->setCurrentIndex(tolerance_->findData(d::kDefaultTolerancePct));
  value_ = new QComboBox(this);
  value_->setEditable(true);
  value_->setInsertPolicy(QComboBox::NoInsert);
  // A typed value stays as typed: completion would turn "100" into "1000".
  value_->setCompleter(nullptr);
  value_->setMinimumWidth(value_->fontMetrics().averageCharWidth() * kValueBoxChars);
  for (auto [caption, field] : {std::pair{"Ряд", series_}, {"Допуск", tolerance_}, {"Номинал, Ом", value_}}) {
    auto* label = new QLabel(QString(caption) + ':', this);
    label->setBuddy(field);
    field->setAccessibleName(QString(caption) + ' ' + Q(name_));
    row->addWidget(label);
    row->addWidget(field);
  }
  row->addStretch(1);
  return row;
}

// The row number doubles as the enum value, so FillSeriesBox must add the series in enum order
// from 0; ApplyChoice relies on the same match in reverse.
d::Series ResistorChoiceBox::ChosenSeries() const { return static_cast<d::Series>(series_->currentIndex()); }
double ResistorChoiceBox::TolerancePct() const { return tolerance_->currentData().toDouble(); }
QString ResistorChoiceBox::Typed() const { return value_->currentText(); }

std::optional<double> ResistorChoiceBox::ReadValue(const std::string& sep) {
  const std::optional<double> ohms = d::ReadOhms(Typed().toStdString(), sep);
  value_->setStyleSheet(ohms ? QString() : "QComboBox{background:#f6c8c0}");
  value_->setToolTip(ohms ? QString() : Q(d::OhmsHint(sep)));
  if (!ohms) return std::nullopt;
  return d::SnapToStandard(*ohms, ChosenSeries());
}

void ResistorChoiceBox::FillValues() {
  const std::string sep = Sep();
  const std::optional<d::Neighbours> n = d::StandardNeighbours(computed_, ChosenSeries());
  // Clearing the box and adding its first item change the current text; the flag keeps those steps
  // from reaching Changed().
  filling_ = true;
  value_->clear();
  if (n) {
    constexpr int kBelowIndex = 0, kAboveIndex = 1;  // in the order added
    value_->addItem(Q(d::PlainOhms(n->below, sep)), n->below);
    value_->addItem(Q(d::PlainOhms(n->above, sep)), n->above);
    // For a computed 130 between 120 and 150 the lower value is nearer and row 0 is chosen; for
    // 145 it is row 1.
    value_->setCurrentIndex(n->BelowIsNearer(computed_) ? kBelowIndex : kAboveIndex);
  } else {
    value_->addItem(Q(d::PlainOhms(computed_, sep)), computed_);
  }
  outside_->setText(n ? QString() : Q(d::OutsideSeriesText(computed_, sep)));
  outside_->setVisible(!n);
  filling_ = false;
}

// The value is kept as text, not as ohms, so ApplyChoice can put back what the field showed.
velmora::files::CheckedResistor ResistorChoiceBox::Choice() const {
  return {std::string(name_), ChosenSeries(), TolerancePct(), Typed().toStdString()};
}

void ResistorChoiceBox::ApplyChoice(const velmora::files::CheckedResistor& c) {
  filling_ = true;
  series_->setCurrentIndex(static_cast<int>(c.series));
  // The series handler returned early because of the flag, so the list is filled here. Filling
  // also resets the text, which is why the saved text is set afterwards.
  FillValues();
  // FillValues lowered the flag on return; without raising it again, setting the tolerance and the
  // text would emit Changed().
  filling_ = true;
  tolerance_->setCurrentIndex(tolerance_->findData(c.tolPct));
  value_->setEditText(Q(c.value));
  filling_ = false;
}

void ResistorChoiceBox::RestoreSeriesAndTolerance(const QString& series, const QVariant& tolPct) {
  // Matching goes by the shown text; an unknown series gives -1 and the current one stays.
  // filling_ is down here, so an actual change emits Changed().
  if (const int s = series_->findText(series); s >= 0) series_->setCurrentIndex(s);
  if (const int t = tolerance_->findData(tolPct); t >= 0) tolerance_->setCurrentIndex(t);
}

void ResistorChoiceBox::ShowCandidates(velmora::TextTable table) {
  table_ = std::move(table);
  FillTable(candidates_, table_);
}

void ResistorChoiceBox::ClearCandidates() {
  // Just the rows go; the rest of table_ stays. The copy and the widget are emptied together so
  // that Candidates() matches the screen.
  table_.rows.clear();
  candidates_->setRowCount(0);
  FitToContents(candidates_);
}
