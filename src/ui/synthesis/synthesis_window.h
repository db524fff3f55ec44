// The synthesis window: for the calculation on screen, the standard
// resistors (and, with Uн.ном given, Uвх.ном) that keep every element in its
// window at every corner of the physical model, or what limit binds when
// nothing passes. Non-modal; the core chooses and words everything
// (design/synthesis.h, design/synthesis_text.h), this class only shows it.
#pragma once

#include <QImage>
#include <QList>
#include <QSize>

#include "design/model.h"
#include "design/synthesis.h"
#include "design/synthesis_text.h"
#include "shared/synthesis_view.h"
#include "synthesis/synthesis_request_box.h"

class PartRankingPanel;
class QChart;
class ChartPanel;
class CornerProofLabel;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;
class Platform;
class QPainter;

// No Q_OBJECT: the window has no signals of its own, and a moc file of it
// would share a unit with the design check's, whose plot points clash with
// the model's corner points.
class SynthesisWindow : public SynthesisView {
 public:
  // The platform is taken for the factories' common signature: this
  // window asks the desktop for nothing.
  SynthesisWindow(Platform& platform, velmora::CalculationKind kind, const velmora::design::ModelSpec& model,
                  QWidget* parent = nullptr);

  std::optional<SynthesizedDesign> Chosen() const override;
  velmora::CalculationKind Kind() const override { return kind_; }
  void MarkResultsChanged() override;
  bool ResultsChanged() const override { return stale_; }
  void TakeRequestFrom(const SynthesisView& other) override;

  // The calculation's refusal, shown beside the synthesis, which does not
  // depend on it; empty: none.
  void ShowCalculationNote(const std::string& note);
  QLabel* CalculationNote() const { return calculationNote_; }

  // Buttons.
  void To_design_checkClick();
  void To_simulationClick();

  // Controls and what they show, for tests.
  QComboBox* SeriesBox() const { return requestBox_->SeriesBox(); }
  QComboBox* ToleranceBox() const { return requestBox_->ToleranceBox(); }
  QComboBox* ObjectiveBox() const { return requestBox_->ObjectiveBox(); }
  QDoubleSpinBox* DeratingBox() const { return requestBox_->DeratingBox(); }
  SynthesisRequestBox* RequestBox() const { return requestBox_; }
  PartRankingPanel* Ranking() const { return ranking_; }
  QLabel* Headline() const { return headline_; }
  QLabel* BindingText() const { return binding_; }
  QTableWidget* Table(int i) const { return tables_.value(i); }
  QPushButton* CheckButton() const { return toCheck_; }
  QPushButton* SimulateButton() const { return toSimulation_; }
  CornerProofLabel* SimulationVerdict() const { return proof_; }
  ChartPanel* Chart() const { return chart_; }
  const velmora::design::ModelSpec& Model() const { return model_; }
  const velmora::design::SynthesisRequest& Request() const { return request_; }
  const velmora::design::Synthesis& Result() const { return result_; }
  const velmora::design::SynthesisText& Text() const { return text_; }

  QImage PlotImage(QSize size) const;
  // Draws the feasible region at a size (vector on a PDF painter).
  void PaintPlot(QPainter& painter, const QSizeF& size) const;

 private:
  // The steps of the constructor.
  QLabel* BuildBanner();
  QWidget* BuildResultColumn();
  QLayout* BuildButtons();
  static QLabel* NewVerdictLabel(const QString& name, QWidget* parent);

  void Recompute();
  void ShowTables();
  QChart* BuildRegionChart() const;

  velmora::CalculationKind kind_;
  velmora::design::ModelSpec model_;
  velmora::design::SynthesisRequest request_;
  velmora::design::Synthesis result_;
  velmora::design::SynthesisText text_;
  velmora::design::RegionPlot plot_;
  bool stale_ = false;

  SynthesisRequestBox* requestBox_ = nullptr;
  PartRankingPanel* ranking_ = nullptr;
  QLabel* banner_ = nullptr;
  QLabel* headline_ = nullptr;
  QLabel* binding_ = nullptr;
  QLabel* calculationNote_ = nullptr;
  QList<QLabel*> tableTitles_;
  QList<QTableWidget*> tables_;
  QPushButton* toCheck_ = nullptr;
  QPushButton* toSimulation_ = nullptr;
  ChartPanel* chart_ = nullptr;
  CornerProofLabel* proof_ = nullptr;
  QWidget* body_ = nullptr;
};
