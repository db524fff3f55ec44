// The parts library window (see parts_library_dialog.h). Reading, checking,
// filtering and the file form of the rows are the core's; this file shows
// them and keeps the user's file.
#include "parts_library/parts_library_dialog.h"

#include <algorithm>
#include <limits>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shared/window_settings.h"
#include "numbers/messages.h"
#include "numbers/numbers.h"
#include "shared/platform.h"
#include "report/report_file.h"

using velmora::parts::Element;
using velmora::parts::Part;
using velmora::parts::PartKind;

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr size_t kPreviewRows = 20;  // rows of an import shown before it is done

struct TableColumn {
  const char* title;
  std::optional<float> Part::*number;  // nullptr: a text column
};

const QList<TableColumn>& TableColumns() {
  static const QList<TableColumn> columns = {
      {"Компонент", nullptr},          {"Серия", nullptr},
      {"Uст.ном, В", &Part::uNom},     {"Iст.мин, мА", &Part::izMin},
      {"Iст.макс, мА", &Part::izMax},  {"Pмакс, Вт", &Part::pmax},
      {"rд, Ом", &Part::rd},           {"aст.мин, %/°C", &Part::tcMin},
      {"aст.макс, %/°C", &Part::tcMax}, {"ΔUн, В", &Part::deltaU},
      {"Uвх.разр, В", &Part::uStrike}, {"Достоверность", nullptr},
      {"Источник", nullptr},           {"Корпус", nullptr},
      {"Тип", nullptr},                {"Библиотека", nullptr},
  };
  return columns;
}
constexpr int kVoltageColumn = 2;
constexpr int kSourceColumn = 12;

QString TextCell(const Part& p, int column, bool shipped) {
  switch (column) {
    case 0: return Q(p.name);
    case 1: return Q(p.series);
    case 11: return Q(velmora::parts::ConfidenceText(p.confidence));
    case kSourceColumn: return Q(p.source).section('\n', 0, 0);
    case 13: return Q(p.package);
    case 14: return Q(velmora::parts::KindText(p.kind));
    case 15: return shipped ? QStringLiteral("встроенная") : QStringLiteral("своя");
  }
  return {};
}

std::optional<float> ReadOptional(const QString& text, const QString& sep, bool& ok) {
  ok = true;
  if (text.trimmed().isEmpty()) return std::nullopt;
  const velmora::ReadResult r = velmora::ReadFieldValue(text.toStdString(), sep.toStdString());
  if (r.status != velmora::ReadStatus::Ok) {
    ok = false;
    return std::nullopt;
  }
  return r.value;
}

}  // namespace

// --- The table's models ---------------------------------------------------------

PartsTableModel::PartsTableModel(const std::vector<Part>& parts, const size_t& shipped, QObject* parent)
    : QAbstractTableModel(parent), parts_(parts), shipped_(shipped) {
  Reset();
}

void PartsTableModel::Reset() {
  beginResetModel();
  separator_ = QLocale().decimalPoint().toStdString();
  endResetModel();
}

int PartsTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(parts_.size());
}

int PartsTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(TableColumns().size());
}

QVariant PartsTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= parts_.size()) return {};
  const size_t row = static_cast<size_t>(index.row());
  const Part& p = parts_[row];
  const TableColumn& col = TableColumns()[index.column()];
  switch (role) {
    case Qt::DisplayRole:
      return col.number ? Q(velmora::parts::CellText(p.*col.number, separator_)) : TextCell(p, index.column(), row < shipped_);
    case Qt::TextAlignmentRole:
      return col.number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole:
      return index.column() == kSourceColumn ? QVariant(Q(p.source)) : QVariant();
  }
  return {};
}

QVariant PartsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= TableColumns().size())
    return {};
  return QString::fromUtf8(TableColumns()[section].title);
}

PartsFilterProxyModel::PartsFilterProxyModel(const std::vector<Part>& parts, QObject* parent)
    : QSortFilterProxyModel(parent), parts_(parts) {
  connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { keyColumn_ = -1; });
}

void PartsFilterProxyModel::SetFilter(const velmora::parts::PartFilter& filter) {
  if (filter == filter_) return;  // a reset of the rows has filtered and sorted them already
  filter_ = filter;
  invalidateFilter();
}

bool PartsFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  return static_cast<size_t>(sourceRow) < parts_.size() &&
         velmora::parts::Matches(parts_[static_cast<size_t>(sourceRow)], filter_);
}

bool PartsFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const TableColumn& col = TableColumns()[left.column()];
  if (col.number) {
    if (keyColumn_ != left.column() || keys_.size() != parts_.size()) {
      // Unknown values sort after every known one.
      keys_.resize(parts_.size());
      for (size_t i = 0; i < parts_.size(); ++i)
        keys_[i] = (parts_[i].*col.number).value_or(std::numeric_limits<float>::infinity());
      keyColumn_ = left.column();
    }
    return keys_[static_cast<size_t>(left.row())] < keys_[static_cast<size_t>(right.row())];
  }
  return QString::compare(left.data().toString(), right.data().toString(), Qt::CaseInsensitive) < 0;
}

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
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PartsLibraryDialog::UpdateDetails);
  BuildDetails(root);
  root->addLayout(BuildButtonRow());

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
    if (width) e->setFixedWidth(width);
    filters->addWidget(e);
    return e;
  };
  uFrom_ = addEdit("Uст.ном от", "Filter_u_from", 50);
  uTo_ = addEdit("до", "Filter_u_to", 50);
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
  table_->sortByColumn(kVoltageColumn, Qt::AscendingOrder);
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
    b->setAutoDefault(false);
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

void PartsLibraryDialog::SetCircuitOnScreen(velmora::Circuit circuit) {
  const QString current = element_->currentText();
  element_->clear();
  for (Element e : velmora::parts::ElementsOf(circuit))
    element_->addItem(Q(velmora::parts::ElementName(e)), static_cast<int>(e));
  const int keep = element_->findText(current);
  if (keep >= 0) element_->setCurrentIndex(keep);
}

std::vector<Part> PartsLibraryDialog::UserParts() const {
  return {parts_.begin() + static_cast<std::ptrdiff_t>(shipped_), parts_.end()};
}

void PartsLibraryDialog::LoadUserParts() {
  // The file's rows are read in place behind the shipped ones.
  velmora::parts::StoreOutcome r = store_.Load(std::move(parts_));
  parts_ = std::move(r.parts);
  if (!r.message.empty()) ShowMessage(Q(r.message));
  PartsChanged(std::nullopt);
}

bool PartsLibraryDialog::SaveUserParts(const std::vector<Part>& userParts) {
  velmora::parts::StoreOutcome r = store_.Save(userParts);
  if (!r.saved) {
    ShowMessage(Q(r.message));
    return false;
  }
  // What the file holds now is shown, also when another copy changed it.
  const std::optional<size_t> selected = SelectedIndex();
  const std::optional<Part> selectedPart = selected ? std::optional<Part>(parts_[*selected]) : std::nullopt;
  r.parts.insert(r.parts.begin(), std::make_move_iterator(parts_.begin()),
                 std::make_move_iterator(parts_.begin() + static_cast<std::ptrdiff_t>(shipped_)));
  parts_ = std::move(r.parts);
  PartsChanged(selectedPart);
  if (!r.message.empty()) ShowMessage(Q(r.message));
  return r.saved;
}

void PartsLibraryDialog::PartsChanged(const std::optional<Part>& selectedPart) {
  model_->Reset();

  // The series list follows the rows; the choice is kept while it exists.
  const QString chosenSeries = series_->currentData().toString();
  {
    QSignalBlocker block(series_);
    series_->clear();
    series_->addItem("Все серии", QString());
    for (const std::string& s : velmora::parts::SeriesNames(parts_)) series_->addItem(Q(s), Q(s));
    series_->setCurrentIndex(std::max(0, series_->findData(chosenSeries)));
  }
  Refill();
  if (selectedPart) {
    const auto it = std::find(parts_.begin(), parts_.end(), *selectedPart);
    if (it != parts_.end()) {
      const QModelIndex shown = sorted_->mapFromSource(model_->index(static_cast<int>(it - parts_.begin()), 0));
      if (shown.isValid()) table_->selectRow(shown.row());
    }
  }
  table_->resizeColumnsToContents();
  table_->setColumnWidth(kSourceColumn, 260);
}

void PartsLibraryDialog::Refill() {
  const std::optional<size_t> selected = SelectedIndex();

  velmora::parts::PartFilter filter;
  const QString sep = Separator();
  auto bound = [&](QLineEdit* e) {
    bool fieldOk = true;
    const std::optional<float> v = ReadOptional(e->text(), sep, fieldOk);
    e->setStyleSheet(fieldOk ? QString() : QStringLiteral("background: #ffd0d0"));
    return v;
  };
  filter.uFrom = bound(uFrom_);
  filter.uTo = bound(uTo_);
  filter.minPower = bound(minPower_);
  filter.series = series_->currentData().toString().toStdString();
  if (const int k = kind_->currentData().toInt(); k >= 0) filter.kind = static_cast<PartKind>(k);
  filter.text = text_->text().trimmed().toStdString();
  sorted_->SetFilter(filter);

  count_->setText(QStringLiteral("Показано %1 из %2 (встроенных %3, своих %4)")
                      .arg(sorted_->rowCount())
                      .arg(parts_.size())
                      .arg(shipped_)
                      .arg(parts_.size() - shipped_));

  if (selected && *selected < parts_.size()) {
    const QModelIndex shown = sorted_->mapFromSource(model_->index(static_cast<int>(*selected), 0));
    if (shown.isValid()) table_->selectRow(shown.row());
  }
  if (!table_->selectionModel()->hasSelection() && sorted_->rowCount() > 0) table_->selectRow(0);
  UpdateDetails();
}

std::vector<size_t> PartsLibraryDialog::ShownParts() const {
  std::vector<size_t> out;
  out.reserve(static_cast<size_t>(sorted_->rowCount()));
  for (int r = 0; r < sorted_->rowCount(); ++r) out.push_back(sorted_->PartAt(r));
  return out;
}

bool PartsLibraryDialog::SelectPart(const QString& name) {
  const std::string wanted = name.toStdString();
  for (int r = 0; r < sorted_->rowCount(); ++r)
    if (parts_[sorted_->PartAt(r)].name == wanted) {
      table_->selectRow(r);
      return true;
    }
  return false;
}

std::optional<size_t> PartsLibraryDialog::SelectedIndex() const {
  if (!table_ || !table_->selectionModel()) return std::nullopt;
  const QModelIndexList rows = table_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  const size_t index = static_cast<size_t>(sorted_->mapToSource(rows.first()).row());
  return index < parts_.size() ? std::optional<size_t>(index) : std::nullopt;
}

const Part* PartsLibraryDialog::SelectedPart() const {
  const std::optional<size_t> i = SelectedIndex();
  return i ? &parts_[*i] : nullptr;
}

void PartsLibraryDialog::UpdateDetails() {
  const std::optional<size_t> i = SelectedIndex();
  applyButton_->setEnabled(i.has_value());
  editButton_->setEnabled(i && *i >= shipped_);
  deleteButton_->setEnabled(i && *i >= shipped_);
  if (!i) {
    details_->clear();
    return;
  }
  const Part& p = parts_[*i];
  QString text = Q(p.name) + (*i < shipped_ ? " (встроенная библиотека, только чтение)" : " (своя библиотека)");
  text += "\nИсточник: " + (p.source.empty() ? QStringLiteral("не указан") : Q(p.source));
  text += "\nДостоверность: " +
          (p.confidence.empty() ? QStringLiteral("не указана") : Q(velmora::parts::ConfidenceText(p.confidence)));
  if (!p.notes.empty()) text += "\nПримечания: " + Q(p.notes);
  details_->setPlainText(text);
}

void PartsLibraryDialog::ApplyClick() {
  const Part* part = SelectedPart();
  if (!part || !apply_ || element_->currentIndex() < 0) return;
  apply_(*part, static_cast<Element>(element_->currentData().toInt()));
}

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
  if (!RunEditor(part, element.isEmpty() ? QStringLiteral("Новый компонент") : "Новый компонент для " + element)) return;
  std::vector<Part> user = UserParts();
  user.push_back(part);
  if (SaveUserParts(user)) SelectPart(Q(part.name));
}

void PartsLibraryDialog::EditClick() {
  const std::optional<size_t> i = SelectedIndex();
  if (!i || *i < shipped_) return;
  Part part = parts_[*i];
  if (!RunEditor(part, "Изменение компонента")) return;
  std::vector<Part> user = UserParts();
  user[*i - shipped_] = part;
  if (SaveUserParts(user)) SelectPart(Q(part.name));
}

void PartsLibraryDialog::DeleteClick() {
  const std::optional<size_t> i = SelectedIndex();
  if (!i || *i < shipped_) return;
  if (!platform_.AskYesNo(this, Q(velmora::kAttentionCaption),
                          "Удалить компонент " + Q(parts_[*i].name) + " из своей библиотеки?"))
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
    if (const std::string why = velmora::ReadRefusalText(file.result); !why.empty()) text += " " + why;
    ShowMessage(Q(text));
    return;
  }
  const velmora::parts::ParseResult r = velmora::parts::ParseParts(file.bytes);
  std::vector<Part> user = UserParts();
  const velmora::parts::ImportedRows rows = velmora::parts::NewRows(r.parts, parts_, user);
  // The user sees how the file was understood before anything is stored.
  if (r.headerOk && !RunImportPreview(r, rows.added, rows.known)) return;
  user.insert(user.end(), rows.added.begin(), rows.added.end());
  if (!rows.added.empty() && !SaveUserParts(user)) return;
  ShowMessage(Q(velmora::parts::ImportSummary(r, rows.added.size(), rows.known)));
}

bool PartsLibraryDialog::RunImportPreview(const velmora::parts::ParseResult& read, std::span<const Part> adding,
                                      int known) {
  QDialog preview(this);
  preview.setObjectName("Import_preview");
  preview.setWindowTitle("Импорт компонентов");
  preview.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* root = new QVBoxLayout(&preview);
  auto* format = new QLabel(Q(velmora::parts::FormatDescription(read.format)));
  format->setObjectName("Import_format");
  root->addWidget(format);
  QString summary = QStringLiteral("Будет добавлено компонентов: %1.").arg(adding.size());
  if (known > 0) summary += QStringLiteral(" Уже есть в библиотеке: %1.").arg(known);
  if (!read.errors.empty()) summary += QStringLiteral(" Строк с ошибками (будут пропущены): %1.").arg(read.errors.size());
  if (adding.size() > kPreviewRows) summary += QStringLiteral("\nПоказаны первые %1.").arg(kPreviewRows);
  auto* count = new QLabel(summary);
  count->setObjectName("Import_summary");
  root->addWidget(count);

  const std::string sep = Separator().toStdString();
  const size_t shown = std::min(adding.size(), kPreviewRows);
  auto* rows = new QTableWidget(static_cast<int>(shown), 5);
  rows->setObjectName("Import_rows");
  rows->setHorizontalHeaderLabels({"Компонент", "Тип", "Uст.ном, В", "Iст.мин, мА", "Iст.макс, мА"});
  rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rows->verticalHeader()->hide();
  for (size_t i = 0; i < shown; ++i) {
    const Part& p = adding[i];
    const QString cells[] = {Q(p.name), Q(velmora::parts::KindText(p.kind)), Q(velmora::parts::CellText(p.uNom, sep)),
                             Q(velmora::parts::CellText(p.izMin, sep)), Q(velmora::parts::CellText(p.izMax, sep))};
    for (int c = 0; c < 5; ++c) rows->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[c]));
  }
  rows->resizeColumnsToContents();
  rows->horizontalHeader()->setStretchLastSection(true);
  root->addWidget(rows, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* accept = new QPushButton("Импортировать");
  accept->setObjectName("Import_accept");
  accept->setDefault(true);
  auto* cancel = new QPushButton("Отмена");
  cancel->setObjectName("Import_cancel");
  connect(accept, &QPushButton::clicked, &preview, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, &preview, &QDialog::reject);
  buttons->addWidget(accept);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  preview.resize(640, 400);
  return platform_.RunDialog(preview);
}

void PartsLibraryDialog::ExportClick() {
  const std::vector<Part> user = UserParts();
  if (user.empty()) {
    ShowMessage(Q(velmora::MessageText(velmora::msg::PARTS_EXPORT_EMPTY)));
    return;
  }
  const QString name = platform_.AskSaveFileName(
      this, {"Экспорт своих компонентов в файл CSV", "Velmora parts", "csv", {"Файлы CSV (*.csv)", "Все файлы (*)"}});
  if (name.isEmpty()) return;
  const QString full = QFileInfo(name).absoluteFilePath();
  if (QFileInfo::exists(full) &&
      !platform_.AskYesNo(this, Q(velmora::kAttentionCaption),
                          Q(velmora::OverwriteQuestion(QDir::toNativeSeparators(full).toStdString()))))
    return;
  if (velmora::WriteFileReplacing(QFile::encodeName(full).toStdString(), velmora::parts::WritePartsCsv(user)) !=
      velmora::SaveResult::Ok)
    ShowMessage(Q(velmora::FillMessage(velmora::msg::PARTS_EXPORT_FAILED,
                                          {{"file", QDir::toNativeSeparators(full).toStdString()}})));
}

// --- The editor of one part -----------------------------------------------------

namespace {

// Which kind of part a field belongs to: the form shows a tube's fields for a
// tube and a Zener diode's for a Zener diode.
enum class FieldOf { Both, Zener, Tube };

struct EditorField {
  const char* column;  // object name of the field: the CSV column
  const char* label;
  std::optional<float> Part::*number;
  std::string Part::*text;
  FieldOf of = FieldOf::Both;
  const char* tubeLabel = nullptr;  // when a tube calls the quantity otherwise
};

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
    if (f.number && (part.*f.number)) e->setText(Q(velmora::parts::NumberText(*(part.*f.number), sep)));
    // The file column, which the messages about a row name, is at hand in the tip.
    e->setToolTip(QStringLiteral("Столбец файла CSV: %1").arg(QString::fromUtf8(f.column)));
    auto* caption = new QLabel;
    caption->setBuddy(e);
    form->addRow(caption, e);
  }
  connect(kind_, &QComboBox::currentIndexChanged, this, &PartEditorDialog::ShowFieldsOfKind);
  ShowFieldsOfKind();
  confidence_ = new QComboBox;
  confidence_->setObjectName("confidence");
  for (const char* c : {"", "high", "medium", "low"}) confidence_->addItem(Q(velmora::parts::ConfidenceText(c)), c);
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

void PartEditorDialog::ShowFieldsOfKind() {
  const PartKind kind = Kind();
  for (const EditorField& f : EditorFields()) {
    auto* e = findChild<QLineEdit*>(f.column);
    if (auto* caption = qobject_cast<QLabel*>(form_->labelForField(e))) caption->setText(Caption(f, kind));
    e->setAccessibleName(Caption(f, kind));
    form_->setRowVisible(e, f.of == FieldOf::Both || (f.of == FieldOf::Tube) == (kind == PartKind::Tube));
  }
}

void PartEditorDialog::accept() {
  Part p = part_;
  p.kind = Kind();
  p.confidence = confidence_->currentData().toString().toStdString();
  const QString sep = QLocale().decimalPoint();
  for (const EditorField& f : EditorFields()) {
    const QString text = findChild<QLineEdit*>(f.column)->text();
    if (f.text) {
      p.*f.text = (f.text == &Part::name ? text.trimmed() : text).toStdString();
      continue;
    }
    bool ok = true;
    p.*f.number = ReadOptional(text, sep, ok);
    if (!ok) {
      error_->setText(QStringLiteral("Поле «%1»: не число.").arg(Caption(f, Kind())));
      return;
    }
  }
  if (const std::string fault = velmora::parts::PartFault(p); !fault.empty()) {
    error_->setText("Данные не приняты: " + Q(fault));
    return;
  }
  part_ = p;
  QDialog::accept();
}
