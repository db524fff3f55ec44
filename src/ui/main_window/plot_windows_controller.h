// The main window's windows with plots: the design check, the synthesis and
// the simulation of the design on screen. It opens them from the plot
// windows' module, keeps the one of each that is open, tells them when the
// results on screen change, and carries the design check's choices that a
// design file stores. The main window hands over the form on screen, the
// parts applied to it and how to calculate it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "calc/form_state.h"
#include "calc/kind.h"
#include "files/job.h"
#include "numbers/outcome.h"
#include "parts/apply.h"
#include "spice/design.h"

class DesignCheckView;
class Platform;
class QWidget;
class SimulationView;
class SynthesisView;

class PlotWindowsController : public QObject {
 public:
  struct Window {
    // The form as the commands read it.
    std::function<velmora::FormState()> form;
    // Runs the calculation whose layout is on screen.
    std::function<void()> calculate;
    // The library parts whose data fill the fields now.
    std::function<const velmora::parts::AppliedParts&()> appliedParts;
    // Called when the choices a design file keeps have changed.
    std::function<void()> choicesChanged;
    // The calculation whose layout is on screen, calculated or not.
    std::function<velmora::CalculationKind()> layout;
    // Puts a library part's data into the fields, as the library does.
    std::function<void(const velmora::parts::Part&, velmora::parts::Element)> applyPart;
  };
  PlotWindowsController(Platform& platform, QWidget& window, Window hooks);

  // Ctrl+R: the check of the design on screen in a window of its own; an
  // older check window gives way to it.
  void OpenDesignCheck();
  // Ctrl+G: the synthesis of the design on screen; with none calculated yet,
  // the calculation whose layout is on screen runs first, and data it refuses
  // (its message shown) are synthesized all the same.
  void OpenSynthesis();
  // The synthesis window's button: its design into the design check.
  void SynthesisToDesignCheck();
  // The resistor for the supply and the element(s) as they are; its form
  // starts from the calculated design on screen, or the circuit's example.
  void OpenResistorRange();
  // The netlist of the design on screen, into a file the user names.
  void ExportNetlist();
  // The design on screen simulated in ngspice, in a window of its own.
  void Simulate();

  // The results on screen are gone: the open windows say so and stop, and
  // the check's choices go with them.
  void ResultsReset();

  // The design check's choices for the calculation on screen: those of the
  // design file it came from, then the check window's as they change.
  const std::optional<velmora::files::CheckChoices>& CheckChoices() const { return checkChoices_; }
  void SetCheckChoices(std::optional<velmora::files::CheckChoices> choices) { checkChoices_ = std::move(choices); }

  DesignCheckView* DesignCheck() const { return designCheck_.data(); }
  SynthesisView* Synthesis() const { return synthesis_.data(); }
  SimulationView* Simulation() const { return simulation_.data(); }
  QWidget* ResistorRange() const { return resistorRange_.data(); }

 private:
  void ShowMessage(const QString& text);
  // The design whose results are on screen, for the simulator; a message and
  // no design when no calculation is shown.
  velmora::Outcome<velmora::spice::Design> DesignForSpice();
  void OverlaySimulation(const SimulationView& simulation);

  Platform& platform_;
  QWidget& window_;
  Window hooks_;
  std::optional<velmora::files::CheckChoices> checkChoices_;
  QPointer<DesignCheckView> designCheck_;
  QPointer<SynthesisView> synthesis_;
  QPointer<QWidget> resistorRange_;
  // Cleared by Qt when the window goes, also while the main window is being destroyed.
  QPointer<SimulationView> simulation_;
};
