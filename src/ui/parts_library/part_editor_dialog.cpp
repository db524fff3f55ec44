// The editor of one part (see part_editor_dialog.h).
#include "parts_library/part_editor_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "parts/library_text.h"

using velmora::parts::Part;
using velmora::parts::PartKind;

namespace {

// Shows one part as a form and gives back an edited copy once it passes the checks. One table of
// fields drives all of it: the constructor makes a line edit for each entry and names it after the
// entry's column, and ShowFieldsOfKind and accept find the edits again by that name. The part held
// by the dialog changes only when accept succeeds, so after a cancel Result still returns the part
// the dialog was opened with.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

namespace {

// Which kind of part a field belongs to: the form shows a tube's fields for a
// tube and a Zener diode's for a Zener diode.
enum class FieldOf { Both, Zener, Tube };

// One row of the form. An entry sets either number or text and leaves the other null; accept
// treats an entry without text as a number, so one with neither would break it.
struct EditorField {
  const char* column;  // object name of the field: the CSV column
  const char* label;
  std::optional<float> Part::*number;
  std::string Part::*text;
  FieldOf of = FieldOf::Both;
  const char* tubeLabel = nullptr;  // when a tube calls the quantity otherwise
};

// Built on the first call and shared by all dialogs. The order of the entries is the order of the
// rows, and also decides which of several bad numbers accept reports first.
const QList<EditorField>& EditorFields() {
  static const QList<EditorField> fields = {
      {"part", "Название", nullptr, &Part::name},
      {"series", "Серия", nullptr, &Part::series},
      {"uz_nom_V", "Uст.ном, В", &Part::uNom, nullptr, FieldOf::Both, "Uгор, напряжение горения, В"},
      {"uz_min_V", "Uст.мин, В", &Part::uMin, nullptr, FieldOf::Zener},
      {"uz_max_V", "Uст.макс, В", &Part::uMax, nullptr, FieldOf::Zener},
      {"iz_min_mA", "Iст.мин, мА", &Part::izMin, nullptr},
      {"iz_max_mA", "Iст.макс, мА", &Part::izMax, nullptr},
      {"pmax_W", "Pмакс, Вт", &Part::pmax, nullptr},
      {"rd_ohm", "rд, Ом", &Part::rd, nullptr, FieldOf::Zener},
      {"tc_min_pct_per_C", "aст.мин, %/°C", &Part::tcMin, nullptr, FieldOf::Zener},
      {"tc_max_pct_per_C", "aст.макс, %/°C", &Part::tcMax, nullptr, FieldOf::Zener},
      {"du_V", "ΔUн, В", &Part::deltaU, nullptr, FieldOf::Tube},
      {"u_strike_V", "Uвх.разр, напряжение зажигания, В", &Part::uStrike, nullptr, FieldOf::Tube},
      {"package", "Корпус", nullptr, &Part::package},
      {"source", "Источник данных", nullptr, &Part::source},
      {"notes", "Примечания", nullptr, &Part::notes},
  };
  return fields;
}

// A tube gets its own wording only where the entry has one: uz_nom_V changes its label with the
// kind, while iz_min_mA reads the same for both.
QString Caption(const EditorField& f, PartKind kind) {
  return QString::fromUtf8(kind == PartKind::Tube && f.tubeLabel ? f.tubeLabel : f.label);
}

}  // namespace

PartEditorDialog::PartEditorDialog(const Part& part, const QString& title, QWidget* parent) : QDialog(parent), part_(part) {
  setObjectName("Part_editor");
  setWindowTitle(title);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* form = form_ = new QFormLayout(this);
  kind_ = new QComboBox;
  kind_->setObjectName("kind");
  kind_->addItem("Стабилитрон", static_cast<int>(PartKind::Zener));
  kind_->addItem("Газоразрядный стабилитрон (лампа)", static_cast<int>(PartKind::Tube));
  kind_->setCurrentIndex(kind_->findData(static_cast<int>(part.kind)));
  form->addRow("Тип", kind_);
  const std::string sep = QLocale().decimalPoint().toStdString();
  for (const EditorField& f : EditorFields()) {
    auto* e = new QLineEdit;
    e->setObjectName(f.column);
    e->setMinimumWidth(260);
    if (f.text) e->setText(Q(part.*f.text));
    // An unknown value leaves the field empty instead of showing a zero. The separator must be the
    // one accept reads with, or untouched numbers could be refused.
    if (f.number && (part.*f.number)) e->setText(Q(velmora::ShortestFixed(*(part.*f.number), sep)));
    // The file column, which the messages about a row name, is at hand in the tip.
    e->setToolTip(QStringLiteral("Столбец файла CSV: %1").arg(QString::fromUtf8(f.column)));
    auto* caption = new QLabel;
    caption->setBuddy(e);
    form->addRow(caption, e);
  }
  // Connected only after the loop, and then called once by hand, because ShowFieldsOfKind uses the
  // line edits it looks up without checking that they exist.
  connect(kind_, &QComboBox::currentIndexChanged, this, &PartEditorDialog::ShowFieldsOfKind);
  ShowFieldsOfKind();
  confidence_ = new QComboBox;
  confidence_->setObjectName("confidence");
  // The item shows the wording for the user but carries the stored word as its data, which accept
  // puts back into the part.
  for (const char* c : {"", "high", "medium", "low"}) confidence_->addItem(Q(velmora::parts::ConfidenceText(c)), c);
  // findData gives -1 for a word that is not in the list; max turns it into 0, the empty choice.
  confidence_->setCurrentIndex(std::max(0, confidence_->findData(Q(part.confidence))));
  form->addRow("Достоверность", confidence_);
  error_ = new QLabel;
  error_->setObjectName("Editor_error");
  error_->setStyleSheet("color: #b00000");
  error_->setWordWrap(true);
  form->addRow(error_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("ОК");
  auto* cancel = new QPushButton("Отмена");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &PartEditorDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  form->addRow(buttons);
}

PartKind PartEditorDialog::Kind() const { return static_cast<PartKind>(kind_->currentData().toInt()); }

// Only captions and visibility change. A hidden row keeps its text, so switching the kind there
// and back loses nothing.
void PartEditorDialog::ShowFieldsOfKind() {
  const PartKind kind = Kind();
  for (const EditorField& f : EditorFields()) {
    auto* e = findChild<QLineEdit*>(f.column);
    if (auto* caption = qobject_cast<QLabel*>(form_->labelForField(e))) caption->setText(Caption(f, kind));
    e->setAccessibleName(Caption(f, kind));
    // For an entry of one kind the two comparisons must agree: rd_ohm belongs to a Zener diode, so
    // a tube gives false == true and hides it, and a Zener diode gives false == false and shows
    // it.
    form_->setRowVisible(e, f.of == FieldOf::Both || (f.of == FieldOf::Tube) == (kind == PartKind::Tube));
  }
}

// Works on a copy, so a refusal at any step leaves part_ as it was and the form open with the
// reason in error_. Starting from part_ also carries over whatever the form does not show.
void PartEditorDialog::accept() {
  Part p = part_;
  p.kind = Kind();
  p.confidence = confidence_->currentData().toString().toStdString();
  const std::string sep = QLocale().decimalPoint().toStdString();
  for (const EditorField& f : EditorFields()) {
    const QString text = findChild<QLineEdit*>(f.column)->text();
    if (f.text) {
      // Only the name loses its outer spaces; the other texts are kept as typed.
      p.*f.text = (f.text == &Part::name ? text.trimmed() : text).toStdString();
      continue;
    }
    const velmora::parts::TypedNumber typed = velmora::parts::ReadTypedNumber(text.toStdString(), sep);
    p.*f.number = typed.value;
    if (!typed.valid) {
      error_->setText(Q(velmora::parts::NotANumberText(Caption(f, Kind()).toStdString())));
      return;
    }
  }
  // Runs after the loop because it judges the part as a whole, with all its fields filled in.
  if (const std::string fault = velmora::parts::PartFault(p); !fault.empty()) {
    error_->setText(Q(velmora::parts::RefusedPartText(fault)));
    return;
  }
  part_ = p;
  // The base class closes the dialog with the accepted result; an unqualified call would come back
  // into this method.
  QDialog::accept();
}
