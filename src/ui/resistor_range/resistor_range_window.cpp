// The resistor for a given supply and given elements (see
// resistor_range_window.h).
#include "resistor_range/resistor_range_window.h"

#include <algorithm>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "design/check_text.h"
#include "shared/design_controls.h"
#include "shared/schematics.h"
#include "shared/window_settings.h"

namespace {

namespace d = velmora::design;
using velmora::Circuit;

// Builds a window that turns typed supply, load and element values into a range of resistors and
// shows it as a headline, tables and notes. Every trigger ends in Find_rangeClick, which reads the
// fields, has the model built and the range computed, stores either a refusal or a result, and
// calls ShowAnswer. Choosing another circuit or pressing the example button first rebuilds the
// fields through ExampleClick. The constructor must create the controls and labels before the
// first search, because the search reads and fills them.
QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr QSize kWindowSize(1240, 690);
// The order here is the order of the circuit box: BuildForm adds the items from this array, and
// CircuitChosen uses the box's index to look the circuit up again.
constexpr Circuit kCircuits[] = {Circuit::OneCascade, Circuit::TwoCascade, Circuit::Tube};
// The form's fields side by side, in this many pairs of label and box.
constexpr int kFieldColumns = 3;

QLabel* NewTextLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

ResistorRangeWindow::ResistorRangeWindow(Platform&, Circuit circuit,
                                         const std::map<d::GivenField, std::string>& texts, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  // Set first because KeepGeometry below is given this name.
  setObjectName("Resistor_range");
  // Closing destroys the window, so it must be created with new, and a pointer kept elsewhere is
  // invalid after the close unless it tracks the object.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Резистор к питанию и стабилитрону");
  setWindowIcon(MenuGlyph(Glyph::DesignCheck));

  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->addWidget(BuildForm());
  column->addWidget(BuildChoices());
  headline_ = NewTextLabel("Headline", content);
  QFont bold = headline_->font();
  bold.setBold(true);
  headline_->setFont(bold);
  column->addWidget(headline_);
  results_ = new QWidget(content);
  // The layout belongs to results_ from here on; ShowAnswer adds the titles and tables to it as
  // they are needed.
  new QVBoxLayout(results_);
  results_->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(results_);
  notes_ = NewTextLabel("Notes", content);
  column->addWidget(notes_);
  column->addStretch(1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(NewColumnScroll(content, this));

  // The position in kCircuits is the index in the box: OneCascade gives 0, Tube gives 2.
  circuit_->setCurrentIndex(static_cast<int>(std::find(std::begin(kCircuits), std::end(kCircuits), circuit) -
                                             std::begin(kCircuits)));
  // The box's change handler is connected only after this step. Connected earlier, setting the
  // index above could run ExampleClick and fill the form before the caller's texts are applied.
  RebuildFields(texts.empty() ? d::GivenExample(circuit, Separator()) : texts);
  // Another circuit has other fields: they start from its example, answered at once.
  connect(circuit_, &QComboBox::currentIndexChanged, this, [this] { ExampleClick(); });
  // Gives the window an answer from the start, without a click.
  Find_rangeClick();
  KeepGeometry(this, objectName(), kWindowSize);
  InstallWindowKeys(this, "resistor_range.html");
}

std::string ResistorRangeWindow::Separator() const { return QLocale().decimalPoint().toStdString(); }

// A box with no selection reports -1, which would index before the array; max turns it into the
// first circuit.
Circuit ResistorRangeWindow::CircuitChosen() const { return kCircuits[std::max(0, circuit_->currentIndex())]; }

QLineEdit* ResistorRangeWindow::Edit(d::GivenField f) const {
  const auto it = edits_.find(f);
  // Null when the chosen circuit has no such field, so callers have to test the result.
  return it == edits_.end() ? nullptr : it->second;
}

// The circuit, then the fields of its supply, load and elements.
QWidget* ResistorRangeWindow::BuildForm() {
  auto* box = new QGroupBox("Питание, нагрузка и стабилитрон — как они есть", this);
  auto* rows = new QVBoxLayout(box);
  auto* top = new QHBoxLayout;
  circuit_ = new QComboBox(box);
  circuit_->setObjectName("Circuit");
  for (Circuit c : kCircuits) circuit_->addItem(Q(d::CircuitChoiceText(c)));
  example_ = new QPushButton("Пример", box);
  example_->setObjectName("Example");
  example_->setToolTip("Заполнить поля примером для выбранной схемы");
  connect(example_, &QPushButton::clicked, this, [this] { ExampleClick(); });
  top->addWidget(new QLabel("Схема:", box));
  top->addWidget(circuit_);
  top->addWidget(example_);
  top->addStretch(1);
  rows->addLayout(top);
  fields_ = new QGridLayout;
  // Nesting the still empty grid gives it a parent, which is how RebuildFields finds the group box
  // to put the fields in.
  rows->addLayout(fields_);
  return box;
}

// What the standard values are taken from, and the button that finds them.
QWidget* ResistorRangeWindow::BuildChoices() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  series_ = new QComboBox(box);
  series_->setObjectName("Series");
  FillSeriesBox(series_);
  tolerance_ = new QComboBox(box);
  tolerance_->setObjectName("Tolerance");
  const std::string sep = Separator();
  // The number itself travels as the item's data, so the search reads a double back and need not
  // parse the text shown.
  for (double t : d::kTolerances) tolerance_->addItem(Q(d::ToleranceChoiceText(t, sep)), t);
  tolerance_->setCurrentIndex(tolerance_->findData(d::kDefaultTolerancePct));
  derating_ = new QDoubleSpinBox(box);
  derating_->setObjectName("Derating");
  SetUpDeratingBox(derating_);
  find_ = new QPushButton("Найти диапазон Rг", box);
  find_->setObjectName("Find_range");
  find_->setDefault(true);
  find_->setToolTip("Найти диапазон сопротивлений, годных во всех углах, и стандартные номиналы в нём (Enter)");
  // The connections come after the boxes have their starting values, so filling them does not
  // start a search while the result labels are still missing.
  connect(find_, &QPushButton::clicked, this, [this] { Find_rangeClick(); });
  connect(series_, &QComboBox::currentIndexChanged, this, [this] { Find_rangeClick(); });
  connect(tolerance_, &QComboBox::currentIndexChanged, this, [this] { Find_rangeClick(); });
  // A change of series, tolerance or margin searches again at once, while a text field waits for
  // Enter or the button, so half-typed values are not answered.
  connect(derating_, &QDoubleSpinBox::valueChanged, this, [this] { Find_rangeClick(); });
  row->addWidget(new QLabel("Ряд:", box));
  row->addWidget(series_);
  row->addWidget(new QLabel("Допуск:", box));
  row->addWidget(tolerance_);
  row->addWidget(new QLabel("Запас по мощности, раз:", box));
  row->addWidget(derating_);
  row->addWidget(find_);
  row->addStretch(1);
  return box;
}

// The fields of the circuit chosen, filled with `texts`.
void ResistorRangeWindow::RebuildFields(const std::map<d::GivenField, std::string>& texts) {
  // Deleting a widget also takes it out of the grid. It can be done at once because a rebuild is
  // started by the circuit box or the example button, which survive it, and not by a signal of the
  // fields themselves.
  for (QWidget* w : fieldWidgets_) delete w;
  fieldWidgets_.clear();
  // These pointers refer to the widgets just deleted, so the map must be emptied before Edit is
  // used again.
  edits_.clear();
  const std::vector<d::GivenFieldRow>& rows = d::GivenFieldsOf(CircuitChosen());
  QWidget* box = fields_->parentWidget();
  for (size_t i = 0; i < rows.size(); ++i) {
    const d::GivenFieldRow& row = rows[i];
    auto* label = new QLabel(Q(d::GivenFieldLabel(row)), box);
    auto* edit = new QLineEdit(box);
    edit->setObjectName(Q(row.symbol));
    edit->setToolTip(Q(row.hint));
    label->setToolTip(Q(row.hint));
    label->setBuddy(edit);
    const auto it = texts.find(row.field);
    // A field with no entry in the texts is left empty, not filled from the example.
    edit->setText(it == texts.end() ? QString() : Q(it->second));
    connect(edit, &QLineEdit::returnPressed, this, [this] { Find_rangeClick(); });
    // Each field takes two grid columns, label then edit. With three fields to a row, i = 4 gives
    // row 1 and column 2, so its label is in column 2 and its edit in column 3.
    const int r = static_cast<int>(i) / kFieldColumns, c = 2 * (static_cast<int>(i) % kFieldColumns);
    fields_->addWidget(label, r, c, Qt::AlignRight);
    fields_->addWidget(edit, r, c + 1);
    fieldWidgets_ << label << edit;
    edits_[row.field] = edit;
  }
}

void ResistorRangeWindow::ExampleClick() {
  // The values typed so far are dropped, even when the circuit has not changed.
  RebuildFields(d::GivenExample(CircuitChosen(), Separator()));
  Find_rangeClick();
}

void ResistorRangeWindow::Find_rangeClick() {
  if (edits_.empty()) return;
  const std::string sep = Separator();
  // The core asks for the values by field through this reader. A field the circuit does not have
  // reads as an empty string, the same as one left blank.
  const d::GivenReader text = [this](d::GivenField f) {
    const QLineEdit* e = Edit(f);
    return e ? e->text().toStdString() : std::string();
  };
  const velmora::Outcome<d::ModelSpec> model = d::ModelOfGiven(CircuitChosen(), text, sep);
  // The last answer is cleared before the new one is known, so a refusal cannot stand beside old
  // figures: an empty text_ has no tables, and ShowAnswer then hides them.
  refusal_.clear();
  result_ = {};
  text_ = {};
  if (!model.ok()) {
    refusal_ = d::GivenRefusalText(model);
  } else {
    // The series is taken from the box's index by a cast, so FillSeriesBox must list the items in
    // the order of the Series enum, starting at its zero value.
    const d::ResistorRangeRequest req{static_cast<d::Series>(series_->currentIndex()),
                                      tolerance_->currentData().toDouble(), derating_->value()};
    result_ = d::RangeOfResistors(*model, req);
    text_ = d::DescribeResistorRange(*model, req, result_, sep);
  }
  ShowAnswer();
}

// The verdict, then a title and a table per table of the core's text.
void ResistorRangeWindow::ShowAnswer() {
  // An empty refusal_ means success; otherwise the refusal takes the headline's place.
  headline_->setText(Q(refusal_.empty() ? text_.headline : refusal_));
  const int n = static_cast<int>(text_.tables.size());
  // Title and table pairs are added only when there are too few and are kept for later answers, so
  // titles_ and tables_ stay equally long and share their indexes.
  while (tables_.size() < n) {
    auto* title = new QLabel(results_);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    title->setWordWrap(true);
    auto* table = NewReadOnlyTable(results_);
    // Names count from 1: the first table is Table1.
    table->setObjectName(QString("Table%1").arg(tables_.size() + 1));
    results_->layout()->addWidget(title);
    results_->layout()->addWidget(table);
    titles_.append(title);
    tables_.append(table);
  }
  for (int i = 0; i < tables_.size(); ++i) {
    // Surplus pairs are hidden, not deleted: after an answer with three tables, one with two hides
    // the third. TableCount still returns 3 then.
    const bool shown = i < n;
    titles_[i]->setVisible(shown);
    tables_[i]->setVisible(shown);
    if (!shown) continue;
    titles_[i]->setText(Q(text_.tables[static_cast<size_t>(i)].title));
    FillTable(tables_[i], text_.tables[static_cast<size_t>(i)]);
  }
  QStringList notes;
  for (const std::string& s : text_.notes) notes << Q(s);
  // With no notes the joined text is empty, which also wipes those of the previous answer.
  notes_->setText(notes.join("\n"));
}

// Returns a plain QWidget, so code that opens the window through the factory table does not depend
// on this class.
QWidget* NewResistorRangeWindow(Platform& platform, Circuit circuit,
                                const std::map<d::GivenField, std::string>& texts, QWidget* parent) {
  return new ResistorRangeWindow(platform, circuit, texts, parent);
}
