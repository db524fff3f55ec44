// The design check window: the design on screen built with standard
// resistors. Non-modal; it changes nothing in the main window. Every figure,
// sentence and table row comes from the core (design/check_text.h); this
// class lays them out and follows the user's choices.
#pragma once

#include "shared/plot_windows.h"

#include <QList>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "design/worst_case.h"
#include "design/curves.h"
#include "design/model_check.h"
#include "shared/design_charts.h"
#include "design_check/design_sheet.h"

class ChartPanel;
class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class Platform;
class DesignPlotTabs;
class ResistorChoiceBox;

class DesignCheckWindow : public DesignCheckView {
  Q_OBJECT

 public:
  // `inputs` and `results`: the hints and texts of the main window's fields
  // and result labels, for the design sheet.
  DesignCheckWindow(Platform& platform, const velmora::SolvedDesign& design,
                QList<QStringList> inputs, QList<QStringList> results, QWidget* parent = nullptr);

  // The chosen standard values, Ω: Rг, or Rг1 and Rг2; none while a typed
  // value is not valid.
  std::vector<double> ChosenResistances() const override;
  // Adds a series of points (simulated, measured) over one plot; kept when
  // the curves follow a new choice.
  void AddOverlay(velmora::design::PlotId plot, const QString& name, const QList<QPointF>& points) override;

  // Removes the overlays (before the points of a new simulation).
  void ClearOverlays() override;

  void SetRatedParts(const QList<RatedPart>& parts) override;

  velmora::CalculationKind Kind() const override { return op_.kind; }

  // The inputs of the main window changed: the window says so and stops.
  void MarkResultsChanged() override;
  bool ResultsChanged() const override { return stale_; }

  void SelectSynthesis(const SynthesizedDesign& design) override;
  void AttachSynthesis(const SynthesizedDesign& design) override;
  velmora::files::CheckChoices Choices() const override;
  void ApplyChoices(const velmora::files::CheckChoices& choices) override;
  // The Uвх.ном checked: the calculation's, or the synthesized one.
  double UinNom() const { return op_.UinNom; }

  // Controls, for tests: resistor `r` is 0 for Rг or Rг1, 1 for Rг2.
  QComboBox* SeriesBox(int r) const;
  QComboBox* ToleranceBox(int r) const;
  QComboBox* ValueBox(int r) const;
  QTableWidget* CandidatesTable(int r) const;
  QTableWidget* CheckTable() const { return checkTable_; }
  QTableWidget* FiguresTable() const { return figuresTable_; }
  QDoubleSpinBox* DeratingBox() const { return derating_; }
  QChartView* ChartView(velmora::design::PlotId plot) const;
  ChartPanel* ChartBox(velmora::design::PlotId plot) const;
  QList<velmora::design::PlotId> PlotIds() const;
  const velmora::design::DesignCheck& Check() const { return check_; }
  // The verdicts shown: the physical model at every corner.
  const velmora::design::ModelCheck& ModelVerdicts() const { return modelCheck_; }
  const velmora::design::ModelSpec& Model() const { return model_; }

  // Commands (buttons); file names go through the platform's save dialog.
  void Save_plotClick();
  void Copy_plotClick();
  void Save_sheet_pdfClick();
  void Save_sheet_htmlClick();

  // The work behind the commands: a plot file's bytes (SVG or PNG), rendered in memory.
  QByteArray PlotFile(velmora::design::PlotId plot, bool svg) const;
  QImage PlotImage(velmora::design::PlotId plot, QSize size) const;
  DesignSheet Sheet() const;

 private:
  // The steps of the constructor.
  QLabel* BuildBanner();
  QWidget* BuildLeftColumn(QWidget* parent);
  ResistorChoiceBox* BuildResistorBox(size_t r, QWidget* left);
  QLayout* BuildDeratingRow(QWidget* left);
  QWidget* BuildRightColumn(QWidget* split);

  void Recompute();
  void RestoreChoices();
  // Empties the tables and plots while a typed value is not valid.
  void ClearFigures();
  void FillCheck();
  std::string Separator() const;
  QString TitleText() const;
  void SaveFile(const QString& path, const QByteArray& bytes);

  Platform& platform_;
  velmora::SolvedDesign design_;
  velmora::design::ModelSpec model_;
  // The solved design the checks and plots read: the model's own (a chosen
  // synthesis replaces its Uвх.ном for both).
  velmora::design::Operating& op_ = model_.design;
  QList<QStringList> inputs_, results_;
  std::vector<velmora::design::Choice> choices_;
  velmora::design::DesignCheck check_;
  velmora::design::ModelCheck modelCheck_;
  QList<RatedPart> ratedParts_;
  QList<ResistorChoiceBox*> resistors_;
  velmora::TextTable checkRows_;
  std::vector<std::string> notes_;
  QTableWidget* checkTable_ = nullptr;
  // The circuit's own figures of the chosen set, beside the calculation's.
  QLabel* figuresTitle_ = nullptr;
  QTableWidget* figuresTable_ = nullptr;
  velmora::TextTable figuresRows_;
  QDoubleSpinBox* derating_ = nullptr;
  DesignPlotTabs* tabs_ = nullptr;
  QLabel* banner_ = nullptr;
  QLabel* title_ = nullptr;
  std::optional<SynthesizedDesign> synthesis_;
  QLabel* twoCascadeNote_ = nullptr;
  QWidget* body_ = nullptr;
  QList<QPushButton*> exports_;
  QLabel* invalidNote_ = nullptr;
  bool invalid_ = false;  // a typed value is not a valid resistance
  bool stale_ = false;
};
