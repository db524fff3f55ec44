// The parts library window: the shipped Zener diodes and the user's own parts
// in one searchable, sortable table with each part's source and confidence;
// "Подставить" hands the chosen part to the main window, which fills the
// fields. The user's rows are added, edited, deleted, imported and exported
// here and kept as a CSV file (by the core's store); the shipped rows are
// read-only. The table is a view of the rows (PartsTableModel), so a
// hundred thousand of them open and filter without a copy per cell.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>
#include <QSize>

#include "calc/kind.h"
#include "parts/apply.h"
#include "parts/parts.h"
#include "parts/store.h"
#include "parts_library/parts_filter_proxy_model.h"
#include "parts_library/parts_table_model.h"

class QBoxLayout;
class QComboBox;
class QLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class Platform;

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
