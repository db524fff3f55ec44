// The resistor for a given supply and given elements: the form of the supply,
// the load and the element(s) as they are, the series, tolerance and power
// margin; the exact range of Rг (the Rг1 × Rг2 region), the standard values
// inside it, the chosen one and the circuit's own figures. Non-modal; the
// core reads, checks, computes and words everything (design/resistor_range.h,
// design/resistor_range_text.h), this class lays it out.
#pragma once

#include <QList>
#include <QWidget>
#include <map>
#include <string>

#include "calc/kind.h"
#include "design/resistor_range.h"
#include "design/resistor_range_text.h"

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Platform;

// No Q_OBJECT: no signals of its own (see synthesis_window.h).
class ResistorRangeWindow : public QWidget {
 public:
  // `texts`: the form's starting texts for `circuit` (the main window's
  // calculated design, or the circuit's example when none is).
  ResistorRangeWindow(Platform& platform, velmora::Circuit circuit,
                      const std::map<velmora::design::GivenField, std::string>& texts, QWidget* parent = nullptr);

  // Buttons.
  void Find_rangeClick();
  void ExampleClick();

  // Controls and what they show, for tests.
  QComboBox* CircuitBox() const { return circuit_; }
  QLineEdit* Edit(velmora::design::GivenField f) const;
  QComboBox* SeriesBox() const { return series_; }
  QComboBox* ToleranceBox() const { return tolerance_; }
  QDoubleSpinBox* DeratingBox() const { return derating_; }
  QPushButton* FindButton() const { return find_; }
  QLabel* Headline() const { return headline_; }
  QLabel* Notes() const { return notes_; }
  int TableCount() const { return static_cast<int>(tables_.size()); }
  QTableWidget* Table(int i) const { return tables_.value(i); }
  QLabel* TableTitle(int i) const { return titles_.value(i); }
  velmora::Circuit CircuitChosen() const;
  // The last answer: the data's refusal, or the range with its texts.
  const std::string& Refusal() const { return refusal_; }
  const velmora::design::ResistorRange& Result() const { return result_; }
  const velmora::design::ResistorRangeText& Text() const { return text_; }

 private:
  QWidget* BuildForm();
  QWidget* BuildChoices();
  void RebuildFields(const std::map<velmora::design::GivenField, std::string>& texts);
  void ShowAnswer();
  std::string Separator() const;

  QComboBox* circuit_ = nullptr;
  QGridLayout* fields_ = nullptr;
  std::map<velmora::design::GivenField, QLineEdit*> edits_;
  QList<QWidget*> fieldWidgets_;
  QComboBox* series_ = nullptr;
  QComboBox* tolerance_ = nullptr;
  QDoubleSpinBox* derating_ = nullptr;
  QPushButton* find_ = nullptr;
  QPushButton* example_ = nullptr;
  QLabel* headline_ = nullptr;
  QLabel* notes_ = nullptr;
  QList<QLabel*> titles_;
  QList<QTableWidget*> tables_;
  QWidget* results_ = nullptr;

  std::string refusal_;
  velmora::design::ResistorRange result_;
  velmora::design::ResistorRangeText text_;
};

// The window's entry in the plot windows' library (it shares their tables).
QWidget* NewResistorRangeWindow(Platform& platform, velmora::Circuit circuit,
                                const std::map<velmora::design::GivenField, std::string>& texts, QWidget* parent);
