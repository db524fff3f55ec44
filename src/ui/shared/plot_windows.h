// The windows that draw plots (the design check and the simulation) live in
// a library of their own, loaded when one of them first opens: the main
// window starts without Qt Charts and Qt SVG. The main window sees them only
// through these interfaces.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "calc/kind.h"
#include "design/curves.h"
#include "calc/design.h"
#include "design/resistor_range.h"
#include "files/job.h"
#include "shared/synthesis_view.h"
#include "spice/design.h"
#include "spice/output.h"

class Platform;

class DesignCheckView : public QWidget {
 public:
  using QWidget::QWidget;

  // A library part that filled an element's fields: its rated power (W,
  // unknown when the library has none) is checked against the worst case.
  struct RatedPart {
    QString element;  // "VD1", "VD2", "VL1"
    QString part;
    std::optional<double> pmax;
  };

  // The ballast resistances chosen now, Ω (one, or Rг1 and Rг2).
  virtual std::vector<double> ChosenResistances() const = 0;
  // Adds a series of points (simulated, measured) over one plot.
  virtual void AddOverlay(velmora::design::PlotId plot, const QString& name, const QList<QPointF>& points) = 0;
  virtual void ClearOverlays() = 0;
  virtual void SetRatedParts(const QList<RatedPart>& parts) = 0;
  virtual velmora::CalculationKind Kind() const = 0;
  // The inputs of the main window changed: the window says so and stops.
  virtual void MarkResultsChanged() = 0;
  virtual bool ResultsChanged() const = 0;
  // Selects the synthesized design: its series, tolerance, values, derating
  // and Uвх.ном; the design sheet then includes the synthesis.
  virtual void SelectSynthesis(const SynthesizedDesign& design) = 0;
  // Only adds the synthesis to the design sheet.
  virtual void AttachSynthesis(const SynthesizedDesign& design) = 0;
  // What a design file keeps of the check: each resistor's series, tolerance
  // and value text as shown, and the power margin.
  virtual velmora::files::CheckChoices Choices() const = 0;
  // Puts such choices back; choices for other resistors change nothing.
  virtual void ApplyChoices(const velmora::files::CheckChoices& choices) = 0;
  // Called after each change of a choice.
  std::function<void()> onChoicesChanged;
};

class SimulationView : public QDialog {
 public:
  using QDialog::QDialog;

  // Starts ngspice; false (with a message) when it cannot be started.
  virtual bool Start() = 0;
  virtual const velmora::spice::Design& SimulatedDesign() const = 0;
  virtual const std::optional<velmora::spice::SimulationData>& Data() const = 0;
  // Called when a run has ended and its results are shown.
  std::function<void()> onFinished;
};

struct PlotWindowFactories {
  DesignCheckView* (*designCheck)(Platform& platform, const velmora::SolvedDesign& design,
                                  const QList<QStringList>& inputs, const QList<QStringList>& results,
                                  QWidget* parent);
  SimulationView* (*simulation)(Platform& platform, const velmora::spice::Design& design, QWidget* parent);
  SynthesisView* (*synthesis)(Platform& platform, velmora::CalculationKind kind,
                              const velmora::FieldReader& fieldText, const std::string& decimalSeparator,
                              std::string* failure, QWidget* parent);
  QWidget* (*resistorRange)(Platform& platform, velmora::Circuit circuit,
                            const std::map<velmora::design::GivenField, std::string>& texts, QWidget* parent);
};

// The module's entry, by this name.
extern "C" const PlotWindowFactories* velmora_plot_windows();

// Loads the module beside the executable on first use; nullptr when it
// cannot be had, with the reason in `error`. A process that links the plot
// windows in (the tests) hands them over first with UseLinkedPlotWindows.
const PlotWindowFactories* PlotWindows(QString* error = nullptr);
void UseLinkedPlotWindows(const PlotWindowFactories* factories);
