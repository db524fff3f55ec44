// The parts library window: the shipped Zener diodes and the user's own parts
// in one searchable, sortable table with each part's source and confidence;
// "Подставить" hands the chosen part to the main window, which fills the
// fields. The user's rows are added, edited, deleted, imported and exported
// here and kept as a CSV file (by the core's store); the shipped rows are
// read-only. The table is a view of the rows, so a hundred thousand of them
// open and filter without a copy per cell.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include <QAbstractTableModel>
#include <QDialog>
#include <QSize>
#include <QSortFilterProxyModel>

#include "calc/kind.h"
#include "parts/apply.h"
#include "parts/parts.h"
#include "parts/store.h"

class QBoxLayout;
class QComboBox;
class QFormLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class Platform;

// The rows of the library as table cells, read from the dialog's list of parts
// (shipped first) when the view asks for them.
class PartsTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  PartsTableModel(const std::vector<velmora::parts::Part>& parts, const size_t& shipped, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // After the list of parts has changed as a whole.
  void Reset();

 private:
  const std::vector<velmora::parts::Part>& parts_;
  const size_t& shipped_;
  std::string separator_;  // decimal separator of the numbers shown
};

// The filter of the window applied to the rows, and the sorting: numbers by
// value with unknown ones last, texts without regard to case.
class PartsFilterProxyModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  PartsFilterProxyModel(const std::vector<velmora::parts::Part>& parts, QObject* parent = nullptr);
  void SetFilter(const velmora::parts::PartFilter& filter);
  // Index of the part in the list at a row of this model.
  size_t PartAt(int row) const { return static_cast<size_t>(mapToSource(index(row, 0)).row()); }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  const std::vector<velmora::parts::Part>& parts_;
  velmora::parts::PartFilter filter_;
  // The values of the numeric column sorted by, side by side: a hundred
  // thousand rows sort without reading each part again and again.
  mutable std::vector<float> keys_;
  mutable int keyColumn_ = -1;
};

class PartsLibraryDialog : public QDialog {
  Q_OBJECT

 public:
  using ApplyHandler = std::function<void(const velmora::parts::Part&, velmora::parts::Element)>;

  // `userFile`: the CSV file of the user's own parts (created on first save).
  PartsLibraryDialog(Platform& platform, const QString& userFile, QWidget* parent = nullptr);

  void SetApplyHandler(ApplyHandler handler) { apply_ = std::move(handler); }
  // Offers the elements of the circuit on screen as targets (VD1; VD1, VD2; VL1).
  void SetCircuitOnScreen(velmora::Circuit circuit);

  // Shipped rows first, then the user's.
  const std::vector<velmora::parts::Part>& Parts() const { return parts_; }
  size_t ShippedCount() const { return shipped_; }
  // Parts shown, in the table's order (filtered and sorted).
  std::vector<size_t> ShownParts() const;
  // Selects the shown row of the named part; false when it is not shown.
  bool SelectPart(const QString& name);
  const velmora::parts::Part* SelectedPart() const;

  // Commands of the buttons.
  void ApplyClick();
  void AddClick();
  void EditClick();
  void DeleteClick();
  void ImportClick();
  void ExportClick();

 private:
  void Refill();
  // After the list of parts has changed; the part that was selected stays so.
  void PartsChanged(const std::optional<velmora::parts::Part>& selectedPart);
  void UpdateDetails();
  bool SaveUserParts(const std::vector<velmora::parts::Part>& userParts);
  void LoadUserParts();
  // The steps of the constructor.
  void LoadShippedParts();
  QLayout* BuildFilterRow();
  QTableView* BuildTable();
  void BuildDetails(QBoxLayout* root);
  QLayout* BuildButtonRow();
  static constexpr QSize kInitialSize{1240, 600};
  std::vector<velmora::parts::Part> UserParts() const;
  std::optional<size_t> SelectedIndex() const;
  bool RunEditor(velmora::parts::Part& part, const QString& title);
  void ShowMessage(const QString& text);
  // How the file was read and the first rows it adds; true: import them.
  bool RunImportPreview(const velmora::parts::ParseResult& read, std::span<const velmora::parts::Part> adding, int known);
  QString Separator() const;

  Platform& platform_;
  QString userFile_;
  velmora::parts::PartsStore store_;
  std::vector<velmora::parts::Part> parts_;
  size_t shipped_ = 0;
  ApplyHandler apply_;

  QLineEdit* uFrom_;
  QLineEdit* uTo_;
  QLineEdit* minPower_;
  QComboBox* series_;
  QComboBox* kind_;
  QLineEdit* text_;
  QLabel* count_;
  PartsTableModel* model_;
  PartsFilterProxyModel* sorted_;
  QTableView* table_;
  QPlainTextEdit* details_;
  QComboBox* element_;
  QPushButton* applyButton_;
  QPushButton* editButton_;
  QPushButton* deleteButton_;
};

// The form of one user part, with the captions of the quantities (a tube's
// or a Zener diode's); field object names are the CSV column names.
class PartEditorDialog : public QDialog {
  Q_OBJECT

 public:
  PartEditorDialog(const velmora::parts::Part& part, const QString& title, QWidget* parent = nullptr);
  const velmora::parts::Part& Result() const { return part_; }
  void accept() override;

 private:
  velmora::parts::PartKind Kind() const;
  // Captions and rows of the fields for the kind chosen.
  void ShowFieldsOfKind();

  velmora::parts::Part part_;
  QFormLayout* form_;
  QComboBox* kind_;
  QComboBox* confidence_;
  QLabel* error_;
};
