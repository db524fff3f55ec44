// The parts library window: the shipped Zener diodes and the user's own parts
// in one searchable, sortable table with each part's source and confidence;
// "Подставить" hands the chosen part to the main window, which fills the
// fields. The user's rows are added, edited, deleted, imported and exported
// here and kept as a CSV file; the shipped rows are read-only.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "calc/kind.h"
#include "parts/apply.h"
#include "parts/parts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class Platform;

class TParts_library : public QDialog {
  Q_OBJECT

 public:
  using ApplyHandler = std::function<void(const velmora::parts::Part&, velmora::parts::Element)>;

  // `userFile`: the CSV file of the user's own parts (created on first save).
  TParts_library(Platform& platform, const QString& userFile, QWidget* parent = nullptr);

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
  void UpdateDetails();
  bool SaveUserParts(const std::vector<velmora::parts::Part>& userParts);
  void LoadUserParts();
  std::vector<velmora::parts::Part> UserParts() const;
  std::optional<size_t> SelectedIndex() const;
  bool RunEditor(velmora::parts::Part& part, const QString& title);
  void ShowMessage(const QString& text);
  QString Separator() const;

  Platform& platform_;
  QString userFile_;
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
  QStandardItemModel* model_;
  QSortFilterProxyModel* sorted_;
  QTableView* table_;
  QPlainTextEdit* details_;
  QComboBox* element_;
  QPushButton* applyButton_;
  QPushButton* editButton_;
  QPushButton* deleteButton_;
};

// The form of one user part; field object names are the CSV column names.
class TPart_editor : public QDialog {
  Q_OBJECT

 public:
  TPart_editor(const velmora::parts::Part& part, const QString& title, QWidget* parent = nullptr);
  const velmora::parts::Part& Result() const { return part_; }
  void accept() override;

 private:
  velmora::parts::Part part_;
  QComboBox* kind_;
  QComboBox* confidence_;
  QLabel* error_;
};
