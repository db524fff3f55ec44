// One ballast resistor in the design check: its series, tolerance and value
// (chosen from the standard neighbours of the computed value or typed), the
// note when the computed value lies beyond the series, and the table of its
// candidates. The rows come from the core (design/check_text.h).
#pragma once

#include <QGroupBox>

#include <optional>
#include <string>

#include "design/operating_point.h"
#include "design/series.h"
#include "files/job.h"
#include "numbers/text_table.h"

class QComboBox;
class QLabel;
class QLayout;
class QTableWidget;

class ResistorChoiceBox : public QGroupBox {
  Q_OBJECT

 public:
  // Resistor `r` of `op`; the nearest standard value of the default series is chosen.
  ResistorChoiceBox(const velmora::design::Operating& op, size_t r, QWidget* parent);

  QComboBox* SeriesBox() const { return series_; }
  QComboBox* ToleranceBox() const { return tolerance_; }
  QComboBox* ValueBox() const { return value_; }
  QTableWidget* CandidatesTable() const { return candidates_; }

  velmora::design::Series ChosenSeries() const;
  double TolerancePct() const;
  QString Typed() const;
  // The typed value snapped to the series, Ω; none (and the field marked)
  // while the text is not a resistance.
  std::optional<double> ReadValue(const std::string& sep);

  velmora::files::CheckedResistor Choice() const;
  // A saved or synthesized choice: the series, its values, then the value's text.
  void ApplyChoice(const velmora::files::CheckedResistor& c);
  // The series and tolerance the user chose last time, when the box offers them.
  void RestoreSeriesAndTolerance(const QString& series, const QVariant& tolPct);

  void ShowCandidates(velmora::TextTable table);
  void ClearCandidates();
  // The candidates as shown, for the design sheet.
  const velmora::TextTable& Candidates() const { return table_; }

 signals:
  // The user changed the series, the tolerance or the value.
  void Changed();

 private:
  QLayout* BuildChoiceRow();
  // The value list: the standard values around the computed one in the
  // chosen series; the nearer of them is chosen.
  void FillValues();

  std::string_view name_;
  double computed_;  // Ω, the value as computed, not as rounded for the screen
  QComboBox* series_ = nullptr;
  QComboBox* tolerance_ = nullptr;
  QComboBox* value_ = nullptr;
  QTableWidget* candidates_ = nullptr;
  QLabel* outside_ = nullptr;  // shown when the computed value is beyond the series
  velmora::TextTable table_;
  bool filling_ = false;
};
