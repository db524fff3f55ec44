// The parts library window (see parts_library_dialog.h). Reading, checking,
// filtering and the file form of the rows are the core's; this file shows
// them and keeps the user's file.
#include "parts_library/parts_library_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "numbers/messages.h"
#include "parts/library_text.h"
#include "parts_library/import_preview_dialog.h"
#include "parts_library/part_editor_dialog.h"
#include "shared/window_settings.h"
#include "shared/platform.h"
#include "report/report_file.h"

using velmora::parts::Element;
using velmora::parts::Part;
using velmora::parts::PartKind;

namespace {

// Shows the shipped parts and the user's in one table, with a filter above and commands below. All
// rows live in parts_: the first shipped_ come from the program's resource, the user's follow, and
// only those can be changed. Adding, editing, deleting and importing work on a copy of the user's
// rows and pass it to SaveUserParts, which replaces the list on screen once the store has saved.
// PartsChanged then resets the model and calls Refill, which builds the filter from the widgets,
// restores the selection and updates the details and buttons.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// The order of the steps matters. The shipped parts come first because the table model is given
// their count, and the user's parts come after all widgets are built, since loading them runs
// Refill, which uses the table, the count, the details and the buttons.
PartsLibraryDialog::PartsLibraryDialog(Platform& platform, const QString& userFile, QWidget* parent)
    : QDialog(parent), platform_(platform), userFile_(userFile), store_(QFile::encodeName(userFile).toStdString()) {
  setObjectName("Parts_library");
  setWindowTitle("Библиотека компонентов");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setModal(false);

  LoadShippedParts();
  auto* root = new QVBoxLayout(this);
  root->addLayout(BuildFilterRow());
  root->addWidget(BuildTable(), 1);
  // The selection model belongs to the model set in BuildTable, so this cannot be connected
  // earlier.
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PartsLibraryDialog::UpdateDetails);
  BuildDetails(root);
  root->addLayout(BuildButtonRow());

  // Connected only now because filling the kind list has already changed its index, which would
  // have run Refill before the table existed.
  for (QLineEdit* e : {uFrom_, uTo_, minPower_, text_}) connect(e, &QLineEdit::textChanged, this, &PartsLibraryDialog::Refill);
  for (QComboBox* c : {series_, kind_})
    connect(c, &QComboBox::currentIndexChanged, this, &PartsLibraryDialog::Refill);
  connect(table_, &QTableView::doubleClicked, this, &PartsLibraryDialog::ApplyClick);

  SetCircuitOnScreen(velmora::Circuit::OneCascade);
  LoadUserParts();
  KeepGeometry(this, objectName(), kInitialSize);
  InstallWindowKeys(this, "parts.html");
}

// The shipped table is part of the program; a fault in it is a build fault.
void PartsLibraryDialog::LoadShippedParts() {
  QFile shippedFile(":/parts/zeners.csv");
  if (shippedFile.open(QIODevice::ReadOnly)) parts_ = velmora::parts::ParseParts(shippedFile.readAll().toStdString()).parts;
  // From here on this count is the border between shipped and user rows; it is not taken again.
  shipped_ = parts_.size();
}

// Voltage range, power, series, kind and text.
QLayout* PartsLibraryDialog::BuildFilterRow() {
  auto* filters = new QHBoxLayout;
  auto addEdit = [&](const char* label, const char* name, int width) {
    auto* caption = new QLabel(QString::fromUtf8(label));
    filters->addWidget(caption);
    auto* e = new QLineEdit;
    caption->setBuddy(e);
    e->setAccessibleName(caption->text());
    e->setObjectName(name);
    // A width of 0 leaves the field free to grow; the search field uses this.
    if (width) e->setFixedWidth(width);
    filters->addWidget(e);
    return e;
  };
  uFrom_ = addEdit("Uст.ном от", "Filter_u_from", 50);
  uTo_ = addEdit("до", "Filter_u_to", 50);
  // The caption alone says too little to a screen reader, so the field gets a fuller name.
  uTo_->setAccessibleName("Uст.ном до");
  filters->addWidget(new QLabel("В"));
  minPower_ = addEdit("Pмакс не менее", "Filter_power", 50);
  filters->addWidget(new QLabel("Вт"));
  series_ = new QComboBox;
  series_->setObjectName("Filter_series");
  series_->setAccessibleName("Серия");
  filters->addWidget(series_);
  kind_ = new QComboBox;
  kind_->setObjectName("Filter_kind");
  kind_->setAccessibleName("Тип компонента");
  // The value -1 means no limit: Refill sets a kind in the filter only for 0 and above.
  kind_->addItem("Все типы", -1);
  kind_->addItem("Стабилитроны", static_cast<int>(PartKind::Zener));
  kind_->addItem("Газоразрядные стабилитроны", static_cast<int>(PartKind::Tube));
  filters->addWidget(kind_);
  text_ = addEdit("Поиск", "Filter_text", 0);
  text_->setPlaceholderText("название, серия, корпус, примечания");
  text_->setClearButtonEnabled(true);
  return filters;
}

QTableView* PartsLibraryDialog::BuildTable() {
  model_ = new PartsTableModel(parts_, shipped_, this);
  // The proxy holds a reference to parts_, so a new list has to be assigned to that same member,
  // followed by a reset of the model.
  sorted_ = new PartsFilterProxyModel(parts_, this);
  sorted_->setSourceModel(model_);
  table_ = new QTableView;
  table_->setObjectName("Parts_table");
  table_->setModel(sorted_);
  table_->setSortingEnabled(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(18);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->sortByColumn(static_cast<int>(velmora::parts::kVoltageColumn), Qt::AscendingOrder);
  return table_;
}

// The count of parts shown and the details of the selected one.
void PartsLibraryDialog::BuildDetails(QBoxLayout* root) {
  count_ = new QLabel;
  count_->setObjectName("Parts_count");
  root->addWidget(count_);
  details_ = new QPlainTextEdit;
  details_->setObjectName("Part_details");
  details_->setReadOnly(true);
  details_->setFixedHeight(84);
  root->addWidget(details_);
}

// The element to fill, the commands on parts and the closing button.
QLayout* PartsLibraryDialog::BuildButtonRow() {
  auto* buttons = new QHBoxLayout;
  auto* elementCaption = new QLabel("Элемент схемы:");
  buttons->addWidget(elementCaption);
  element_ = new QComboBox;
  elementCaption->setBuddy(element_);
  element_->setAccessibleName("Элемент схемы");
  element_->setObjectName("Target_element");
  buttons->addWidget(element_);
  auto addButton = [&](const char* caption, const char* name, void (PartsLibraryDialog::*handler)()) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(name);
    // In a dialog, push buttons are auto-default, and Enter typed in a filter field would press
    // one of them.
    b->setAutoDefault(false);
    // The lambda drops the checked flag that clicked sends, as the handlers take no arguments.
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    buttons->addWidget(b);
    return b;
  };
  applyButton_ = addButton("Подставить", "Apply_part", &PartsLibraryDialog::ApplyClick);
  applyButton_->setToolTip("Записать данные компонента в поля ввода схемы на экране");
  buttons->addSpacing(16);
  addButton("Добавить...", "Add_part", &PartsLibraryDialog::AddClick);
  editButton_ = addButton("Изменить...", "Edit_part", &PartsLibraryDialog::EditClick);
  deleteButton_ = addButton("Удалить", "Delete_part", &PartsLibraryDialog::DeleteClick);
  buttons->addSpacing(16);
  addButton("Импорт CSV...", "Import_parts", &PartsLibraryDialog::ImportClick);
  addButton("Экспорт CSV...", "Export_parts", &PartsLibraryDialog::ExportClick);
  buttons->addStretch();
  auto* close = new QPushButton("Закрыть");
  close->setObjectName("Close_library");
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  buttons->addWidget(close);
  return buttons;
}

QString PartsLibraryDialog::Separator() const { return QLocale().decimalPoint(); }

void PartsLibraryDialog::ShowMessage(const QString& text) {
  platform_.ShowMessage(this, Q(velmora::kApplicationTitle), text);
}

// Rebuilds the list for the circuit and keeps the chosen element, found by its shown name, if the
// new circuit has it too. Otherwise the first entry stays current.
void PartsLibraryDialog::SetCircuitOnScreen(velmora::Circuit circuit) {
  const QString current = element_->currentText();
  element_->clear();
  for (Element e : velmora::parts::ElementsOf(circuit))
    element_->addItem(Q(velmora::parts::ElementName(e)), static_cast<int>(e));
  const int keep = element_->findText(current);
  if (keep >= 0) element_->setCurrentIndex(keep);
}

// Returns a copy that callers may change freely. With 100 shipped parts and 103 in the list, it
// holds rows 100 to 102.
std::vector<Part> PartsLibraryDialog::UserParts() const {
  return {parts_.begin() + static_cast<std::ptrdiff_t>(shipped_), parts_.end()};
}

// The list is moved into the store and comes back in the result, so parts_ must not be read in
// between. The shipped rows have to come back in front, because shipped_ is not counted again.
void PartsLibraryDialog::LoadUserParts() {
  // The file's rows are read in place behind the shipped ones.
  velmora::parts::StoreOutcome r = store_.Load(std::move(parts_));
  parts_ = std::move(r.parts);
  if (!r.message.empty()) ShowMessage(Q(r.message));
  PartsChanged(std::nullopt);
}

// When the store did not save, the reason is shown and the list on screen stays untouched.
// Otherwise the rows the store returns become the user's part of the list.
bool PartsLibraryDialog::SaveUserParts(const std::vector<Part>& userParts) {
  velmora::parts::StoreOutcome r = store_.Save(userParts);
  if (!r.saved) {
    ShowMessage(Q(r.message));
    return false;
  }
  // What the file holds now is shown, also when another copy changed it.
  const std::optional<size_t> selected = SelectedIndex();
  // Copied before the list is replaced: the same index may mean another part afterwards, so
  // PartsChanged looks for the part itself.
  const std::optional<Part> selectedPart = selected ? std::optional<Part>(parts_[*selected]) : std::nullopt;
  // Puts the shipped rows back in front of the user's, as the border at shipped_ requires. The
  // moved-from rows left in parts_ are replaced by the next statement.
  r.parts.insert(r.parts.begin(), std::make_move_iterator(parts_.begin()),
                 std::make_move_iterator(parts_.begin() + static_cast<std::ptrdiff_t>(shipped_)));
  parts_ = std::move(r.parts);
  PartsChanged(selectedPart);
  // A successful save can carry a message too; it is shown once the table is up to date.
  if (!r.message.empty()) ShowMessage(Q(r.message));
  return r.saved;
}

// Has to follow every replacement of parts_. The reset also makes the proxy drop its sort keys,
// which still hold the old values.
void PartsLibraryDialog::PartsChanged(const std::optional<Part>& selectedPart) {
  model_->Reset();

  // The series list follows the rows; the choice is kept while it exists.
  const QString chosenSeries = series_->currentData().toString();
  {
    // Clearing and filling the list would otherwise run Refill with passing choices; one call
    // after this block does it once.
    QSignalBlocker block(series_);
    series_->clear();
    series_->addItem("Все серии", QString());
    for (const std::string& s : velmora::parts::SeriesNames(parts_)) series_->addItem(Q(s), Q(s));
    // A series that is gone gives -1, which becomes 0, the entry for all series.
    series_->setCurrentIndex(std::max(0, series_->findData(chosenSeries)));
  }
  Refill();
  if (selectedPart) {
    // Searched by value, as rows may have shifted in the file; of equal parts the first is taken.
    // If the filter hides it, the row Refill selected stays.
    const auto it = std::find(parts_.begin(), parts_.end(), *selectedPart);
    if (it != parts_.end()) {
      const QModelIndex shown = sorted_->mapFromSource(model_->index(static_cast<int>(it - parts_.begin()), 0));
      if (shown.isValid()) table_->selectRow(shown.row());
    }
  }
  table_->resizeColumnsToContents();
  // Set after the fit to contents, which would otherwise decide the width of this column as well.
  table_->setColumnWidth(static_cast<int>(velmora::parts::kSourceColumn), 260);
}

// The one path from the filter's widgets to the rows shown. The selection is remembered as an
// index into parts_, because row numbers in the table shift with the filter.
void PartsLibraryDialog::Refill() {
  const std::optional<size_t> selected = SelectedIndex();

  velmora::parts::PartFilter filter;
  const std::string sep = Separator().toStdString();
  auto bound = [&](QLineEdit* e) {
    const velmora::parts::TypedNumber typed = velmora::parts::ReadTypedNumber(e->text().toStdString(), sep);
    // Text that is not a number only colours its field; a message here would interrupt the typing,
    // as this runs on each change of the text.
    e->setStyleSheet(typed.valid ? QString() : QStringLiteral("background: #ffd0d0"));
    return typed.value;
  };
  filter.uFrom = bound(uFrom_);
  filter.uTo = bound(uTo_);
  filter.minPower = bound(minPower_);
  filter.series = series_->currentData().toString().toStdString();
  if (const int k = kind_->currentData().toInt(); k >= 0) filter.kind = static_cast<PartKind>(k);
  filter.text = text_->text().trimmed().toStdString();
  sorted_->SetFilter(filter);

  // Comes after SetFilter, so rowCount already gives the filtered number.
  count_->setText(Q(velmora::parts::ShownCountText(static_cast<size_t>(sorted_->rowCount()), parts_.size(), shipped_)));

  if (selected && *selected < parts_.size()) {
    const QModelIndex shown = sorted_->mapFromSource(model_->index(static_cast<int>(*selected), 0));
    if (shown.isValid()) table_->selectRow(shown.row());
  }
  // Keeps a row selected whenever one is shown, so that the commands have a part to work on.
  if (!table_->selectionModel()->hasSelection() && sorted_->rowCount() > 0) table_->selectRow(0);
  // Called directly as well, because a model reset clears the selection without the signal that
  // normally leads here.
  UpdateDetails();
}

// Indices into parts_, in the order the table shows them.
std::vector<size_t> PartsLibraryDialog::ShownParts() const {
  std::vector<size_t> out;
  out.reserve(static_cast<size_t>(sorted_->rowCount()));
  for (int r = 0; r < sorted_->rowCount(); ++r) out.push_back(sorted_->PartAt(r));
  return out;
}

// Looks only through the rows the filter lets through, from the top, so a hidden part gives false
// and of equal names the first shown is selected.
bool PartsLibraryDialog::SelectPart(const QString& name) {
  const std::string wanted = name.toStdString();
  for (int r = 0; r < sorted_->rowCount(); ++r)
    if (parts_[sorted_->PartAt(r)].name == wanted) {
      table_->selectRow(r);
      return true;
    }
  return false;
}

// Goes from the table's row through the proxy back to the place in parts_. An index past the end
// of the list counts as no selection.
std::optional<size_t> PartsLibraryDialog::SelectedIndex() const {
  if (!table_ || !table_->selectionModel()) return std::nullopt;
  const QModelIndexList rows = table_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  const size_t index = static_cast<size_t>(sorted_->mapToSource(rows.first()).row());
  return index < parts_.size() ? std::optional<size_t>(index) : std::nullopt;
}

// The pointer leads into parts_ and is good only until the list is replaced, so it must not be
// kept across a save.
const Part* PartsLibraryDialog::SelectedPart() const {
  const std::optional<size_t> i = SelectedIndex();
  return i ? &parts_[*i] : nullptr;
}

// With 100 shipped parts, index 99 enables only applying, while index 100, the user's first,
// enables editing and deleting too.
void PartsLibraryDialog::UpdateDetails() {
  const std::optional<size_t> i = SelectedIndex();
  applyButton_->setEnabled(i.has_value());
  editButton_->setEnabled(i && *i >= shipped_);
  deleteButton_->setEnabled(i && *i >= shipped_);
  if (!i) {
    details_->clear();
    return;
  }
  details_->setPlainText(Q(velmora::parts::PartDetails(parts_[*i], *i < shipped_)));
}

// Also reached by a double click on a row, so it checks for itself that there is a part, a
// receiver and an element.
void PartsLibraryDialog::ApplyClick() {
  const Part* part = SelectedPart();
  if (!part || !apply_ || element_->currentIndex() < 0) return;
  apply_(*part, static_cast<Element>(element_->currentData().toInt()));
}

// The caller's part is overwritten only when the editor was accepted.
bool PartsLibraryDialog::RunEditor(Part& part, const QString& title) {
  PartEditorDialog editor(part, title, this);
  if (!platform_.RunDialog(editor)) return false;
  part = editor.Result();
  return true;
}

void PartsLibraryDialog::AddClick() {
  // The form opens on the element the user is filling: a tube for VL1.
  Part part;
  const QString element = element_->currentText();
  if (element_->currentIndex() >= 0 && static_cast<Element>(element_->currentData().toInt()) == Element::VL1)
    part.kind = PartKind::Tube;
  if (!RunEditor(part, Q(velmora::parts::NewPartTitle(element.toStdString())))) return;
  std::vector<Part> user = UserParts();
  user.push_back(part);
  // Found by name, because its place in the list the store returned is not known here.
  if (SaveUserParts(user)) SelectPart(Q(part.name));
}

void PartsLibraryDialog::EditClick() {
  const std::optional<size_t> i = SelectedIndex();
  if (!i || *i < shipped_) return;
  Part part = parts_[*i];
  if (!RunEditor(part, "Изменение компонента")) return;
  std::vector<Part> user = UserParts();
  // The user's rows count from 0: index 102 with 100 shipped parts is user[2].
  user[*i - shipped_] = part;
  if (SaveUserParts(user)) SelectPart(Q(part.name));
}

// If no equal part is left after the save, the selection falls to the first row shown.
void PartsLibraryDialog::DeleteClick() {
  const std::optional<size_t> i = SelectedIndex();
  if (!i || *i < shipped_) return;
  if (!platform_.AskYesNo(this, Q(velmora::kAttentionCaption),
                          Q(velmora::parts::DeleteQuestion(parts_[*i]))))
    return;
  std::vector<Part> user = UserParts();
  user.erase(user.begin() + static_cast<std::ptrdiff_t>(*i - shipped_));
  SaveUserParts(user);
}

void PartsLibraryDialog::ImportClick() {
  const QString name =
      platform_.AskOpenFileName(this, {"Импорт компонентов из файла CSV", {"Файлы CSV (*.csv)", "Все файлы (*)"}});
  if (name.isEmpty()) return;
  const velmora::FileBytes file = velmora::ReadRegularFile(QFile::encodeName(name).toStdString());
  if (file.result != velmora::LoadResult::Ok) {
    std::string text = velmora::FillMessage(velmora::msg::PARTS_IMPORT_UNOPENED,
                                            {{"file", QDir::toNativeSeparators(name).toStdString()}});
    // A reason is added only when there is one for this result.
    if (const std::string why = velmora::ReadRefusalText(file.result); !why.empty()) text += " " + why;
    ShowMessage(Q(text));
    return;
  }
  const velmora::parts::ParseResult r = velmora::parts::ParseParts(file.bytes);
  std::vector<Part> user = UserParts();
  const velmora::parts::ImportedRows rows = velmora::parts::NewRows(r.parts, parts_, user);
  // The user sees how the file was understood before anything is stored.
  if (r.headerOk) {
    // A file whose header was not accepted skips the preview and goes on to the summary, which is
    // given the parse result.
    ImportPreviewDialog preview(velmora::parts::PreviewOfImport(r, rows, Separator().toStdString()), this);
    if (!platform_.RunDialog(preview)) return;
  }
  user.insert(user.end(), rows.added.begin(), rows.added.end());
  // With no new rows nothing is saved, but the summary still appears. After a failed save it does
  // not, as SaveUserParts has shown the reason.
  if (!rows.added.empty() && !SaveUserParts(user)) return;
  ShowMessage(Q(velmora::parts::ImportSummary(r, rows.added.size(), rows.known)));
}

// Exports the user's own parts only; with none there is nothing to write, so no file name is asked
// for.
void PartsLibraryDialog::ExportClick() {
  const std::vector<Part> user = UserParts();
  if (user.empty()) {
    ShowMessage(Q(velmora::MessageText(velmora::msg::PARTS_EXPORT_EMPTY)));
    return;
  }
  const QString name = platform_.AskSaveFileName(
      this, {"Экспорт своих компонентов в файл CSV", "Velmora parts", "csv", {"Файлы CSV (*.csv)", "Все файлы (*)"}});
  if (name.isEmpty()) return;
  // Made absolute once, so that the question, the write and the failure message all mean the same
  // file.
  const QString full = QFileInfo(name).absoluteFilePath();
  if (QFileInfo::exists(full) &&
      !platform_.AskYesNo(this, Q(velmora::kAttentionCaption),
                          Q(velmora::OverwriteQuestion(QDir::toNativeSeparators(full).toStdString()))))
    return;
  // Only a failure is reported; a successful export ends without a message.
  if (velmora::WriteFileReplacing(QFile::encodeName(full).toStdString(), velmora::parts::WritePartsCsv(user)) !=
      velmora::SaveResult::Ok)
    ShowMessage(Q(velmora::FillMessage(velmora::msg::PARTS_EXPORT_FAILED,
                                          {{"file", QDir::toNativeSeparators(full).toStdString()}})));
}
