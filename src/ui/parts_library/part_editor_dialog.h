// The form of one user part, with the captions of the quantities (a tube's
// or a Zener diode's); field object names are the CSV column names.
#pragma once

#include <QDialog>

#include "parts/parts.h"

class QComboBox;
class QFormLayout;
class QLabel;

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
