// The main window: the form built from its control table, the menu built
// from its item table, and the thin handlers of the menu commands. Rules and
// numbers live in the core; this class reads texts and shows results.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>

#include <optional>

#include "calc/commands.h"
#include "calc/field.h"
#include "calc/form_state.h"
#include "spice/design.h"
#include "calc/kind.h"
#include "files/batch.h"
#include "parts/apply.h"
#include "main_window/layouts.h"
#include "shared/schematics.h"
#include "synthesis/synthesis_view.h"

class QAction;
class QLabel;
class QLineEdit;
class Platform;
class PartsLibraryDialog;
class HelpWindow;
class DesignCheckView;
class DesignFileController;
class SimulationView;

class TBase_window : public QMainWindow {
  Q_OBJECT

 public:
  explicit TBase_window(Platform& platform, QWidget* parent = nullptr);

  // Controls by their form names ("Edit1", "L12", "LabelFlag", "Shape2", ...).
  QWidget* Control(const QString& name) const;
  QLineEdit* Edit(velmora::Field field) const;
  QLineEdit* Edit(int number) const;  // Edit<number>, as the window tests reach it
  QLabel* Label(const QString& name) const;
  QAction* MenuItem(const QString& name) const;
  // The help window while it is open, else null.
  HelpWindow* HelpOnScreen() const;

  // Menu handlers, named after their menu items.
  void The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
  void The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick();
  void The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick();
  void The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick();
  void The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick();
  void The_stabilizer_on_a_lamp_it_is_set_Uin_nomClick();
  void To_save_asClick();
  void Open_projectClick();
  void Save_projectClick();
  void Save_project_asClick();
  void Copy_resultsClick();
  void Export_for_SPICEClick();
  void Simulation_in_SPICEClick();
  void ExitClick();
  void Clearing_of_dataClick();
  void Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick();
  void Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick();
  void Example_for_the_stabilizer_on_a_lampClick();
  void File_of_the_informationClick();
  void To_visit_a_siteClick();
  void To_visit_a_forumClick();
  void About_the_programClick();
  void Design_checkClick();
  void Design_synthesisClick();
  // The synthesis window's buttons: the chosen design into the design check,
  // into the simulation.
  void Synthesis_to_design_checkClick();
  void Synthesis_apply_partsClick(const SynthesisView::PartsToApply& parts);
  // The synthesis window now open, if any.
  SynthesisView* SynthesisOnScreen() const { return synthesis_.data(); }
  void Standard_editing_keysClick();
  // Opens the help window on `page` (its start page when empty).
  void OpenHelp(const QString& page);

  // The design check window now open, if any.
  DesignCheckView* DesignCheckOnScreen() const;
  void Library_of_componentsClick();

  // The parts library window (created by its first opening), and the part
  // applied to each element while the fields still hold its data: the design
  // check compares that part's rated power with the dissipation.
  PartsLibraryDialog* PartsLibrary() const { return library_; }
  const velmora::parts::AppliedParts& AppliedParts() const { return applied_; }
  // Fills the fields of `element` in the circuit on screen from `part`.
  void ApplyPart(const velmora::parts::Part& part, velmora::parts::Element element);
  // The layout the fields are in (the start is the one-cascade field set).
  velmora::CalculationKind LayoutOnScreen() const { return layoutOnScreen_; }

  // Opens a design file: the circuit's layout, the field texts, the
  // calculation when it was calculated, with the design check's choices. A
  // file that cannot be opened (a pipe or a device too, never waited on)
  // gets a message and changes nothing on screen; unsaved work on screen is
  // first saved or given up as the user answers. False when not opened.
  bool OpenDesignFile(const QString& path);
  // The design file the design on screen belongs to, and whether it differs.
  DesignFileController& DesignFiles() const { return *files_; }
  // The fields, the result labels, the calculation on screen and the
  // separator, as every command reads them.
  velmora::FormState FormOnScreen() const;

  // The change handler of all input fields: the reset of results.
  void Edit1Change();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void ApplyLayout(const Layout& layout);
  void ResetResults();
  // The design whose results are on screen, for the simulator; a message and
  // no design when no calculation is shown (the failure of its checks or its
  // calculation, empty when nothing was calculated).
  velmora::Outcome<velmora::spice::Design> DesignOnScreenForSpice();
  void OverlaySimulation(const SimulationView& simulation);
  void StartSimulation(const velmora::spice::Design& design);
  void RunCalculation(velmora::CalculationKind kind);
  void ShowExample(velmora::Circuit circuit);
  void ShowMessage(const QString& text);
  void SaveReport();  // the report command; may throw, To_save_asClick catches
  QString DecimalSeparator() const;
  QAction* ShortcutAction(const QKeyEvent* key) const;
  void SetLayoutOnScreen(velmora::CalculationKind kind);
  void NameFieldsByCaptions();
  void UseEditingKeys(bool standard);
  void ShowDesign(const velmora::files::BatchJob& job);

  Platform& platform_;
  QHash<QString, QWidget*> controls_;
  QHash<QString, QAction*> menu_;
  velmora::CalculationKind layoutOnScreen_ = velmora::CalculationKind::OneCascadeUout;
  velmora::parts::AppliedParts applied_;
  PartsLibraryDialog* library_ = nullptr;
  QPointer<HelpWindow> help_;
  QPointer<DesignCheckView> designCheck_;
  // The synthesis choices of the design file last opened, written back on saving.
  velmora::design::SynthesisRequest projectChoices_;
  // The design check's choices for the calculation on screen: those of the
  // design file it came from, then the check window's as they change; gone
  // with the results.
  std::optional<velmora::files::CheckChoices> checkChoices_;
  DesignFileController* files_ = nullptr;
  QPointer<SynthesisView> synthesis_;

 public:
  // The simulation window of the last Ctrl+M, while it is open.
  SimulationView* SimulationOnScreen() const;

 private:
  // Runs a menu command; whatever it throws ends in the general error
  // message, never in the event loop.
  void RunCommand(void (TBase_window::*handler)());

  // Cleared by Qt when the window goes, also while this one is being destroyed.
  QPointer<SimulationView> simulation_;
};
