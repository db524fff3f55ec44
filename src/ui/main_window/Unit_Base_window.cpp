// The main window (see Unit_Base_window.h). Window logic only: checks,
// formulas, report layout and example data come from the core.
#include "main_window/Unit_Base_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>

#include "about/Unit_About_program.h"
#include "calc/calculation_info.h"
#include "calc/examples.h"
#include "files/design_file.h"
#include "help/help_window.h"
#include "main_window/design_file_controller.h"
#include "main_window/form.h"
#include "main_window/help_opening.h"
#include "main_window/main_menu.h"
#include "main_window/parts_library_controller.h"
#include "main_window/plot_windows_controller.h"
#include "numbers/messages.h"
#include "report/report.h"
#include "report/report_file.h"
#include "shared/platform.h"
#include "shared/plot_windows.h"
#include "shared/web_link.h"
#include "shared/window_settings.h"
#include "velmora/config.h"

// The message about a missing help file names it; both come from the build.
static_assert(velmora::kHelpFileName == velmora::config::kHelpFileName);

namespace {

const QString kEditingKeysSetting = QStringLiteral("keys/standardEditing");

using velmora::MessageText;
namespace msg = velmora::msg;

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr int kClientWidth = 665;
constexpr int kClientHeight = 436;  // above the status bar
constexpr int kStatusBarHeight = 19;

}  // namespace

TBase_window::TBase_window(Platform& platform, QWidget* parent) : QMainWindow(parent), platform_(platform) {
  plots_ = new PlotWindowsController(platform_, *this,
                                     {[this] { return FormOnScreen(); }, [this] { RunCalculation(layoutOnScreen_); },
                                      [this]() -> const velmora::parts::AppliedParts& { return parts_->Applied(); },
                                      [this] { files_->Refresh(); }, [this] { return layoutOnScreen_; },
                                      [this](const velmora::parts::Part& part, velmora::parts::Element element) {
                                        parts_->Apply(part, element);
                                      }});
  parts_ = new PartsLibraryController(
      platform_, *this,
      {[this](velmora::Field f) { return Edit(f); }, [this] { return layoutOnScreen_; }, [this] { ResetResults(); }});
  setObjectName("Base_window");
  SetHint(this, "Расчёт параметрического стабилизатора");
  setWindowIcon(ApplicationIcon());
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);
  controls_ = BuildControls(client, MainWindowControls());

  // Tab order follows the table's order numbers; every field resets the
  // results on any change of its text and lets the menu shortcuts through.
  const QList<QLineEdit*> edits = EditsInTabOrder(controls_);
  for (int i = 0; i + 1 < edits.size(); ++i) setTabOrder(edits[i], edits[i + 1]);
  for (QLineEdit* e : edits) {
    connect(e, &QLineEdit::textChanged, this, &TBase_window::Edit1Change);
    e->installEventFilter(this);
  }
  // A result selected for copying takes the keyboard too: the menu's keys
  // still come first there, as in the fields.
  for (velmora::ResultLabel l : velmora::kAllResultLabels) Control(Q(ControlName(l)))->installEventFilter(this);

  statusBar()->setSizeGripEnabled(false);
  statusBar()->setFixedHeight(kStatusBarHeight);
  statusBar()->setObjectName("Base_window_StatusBar1");
  BuildMenu();
  MenuItem("Design_check")->setEnabled(false);
  MenuItem("Standard_editing_keys")->setCheckable(true);
  MenuItem("Standard_editing_keys")->setChecked(ProgramSettings()->value(kEditingKeysSetting, false).toBool());
  UseEditingKeys(MenuItem("Standard_editing_keys")->isChecked());
  NameFieldsByCaptions();

  // Fixed border, not resizable, centred on the desktop.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  KeepGeometry(this, objectName(), size());
  const QPointer<TBase_window> self(this);
  SetHelpPageOpener([self](const QString& page) {
    if (self) self->OpenHelp(page);
  });
  edits.first()->setFocus();
  files_ = new DesignFileController(
      platform_, *this,
      [this] {
        return velmora::files::JobOnScreen(layoutOnScreen_, FormOnScreen(), projectChoices_, plots_->CheckChoices());
      },
      [this](const velmora::files::BatchJob& job) { ShowDesign(job); }, *MenuItem("Recent_projects")->menu());
}

void TBase_window::NameFieldsByCaptions() { ::NameFieldsByCaptions(controls_, layoutOnScreen_); }

// The six calculations and the clearing either keep their keys of old
// (Ctrl+A...F, Del) or leave the editing keys to the fields.
void TBase_window::UseEditingKeys(bool standard) {
  static const char* const kCalculations[] = {
      "The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nom",
      "The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nom",
      "The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nom",
      "The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nom",
      "The_stabilizer_on_a_lamp_it_is_set_Uout_nom",
      "The_stabilizer_on_a_lamp_it_is_set_Uin_nom"};
  for (int i = 0; i < 6; ++i)
    MenuItem(kCalculations[i])
        ->setShortcut(standard ? QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i))
                               : QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + i)));
  MenuItem("Clearing_of_data")->setShortcut(standard ? QKeySequence(Qt::SHIFT | Qt::Key_Delete)
                                                     : QKeySequence(Qt::Key_Delete));
}

void TBase_window::Standard_editing_keysClick() {
  const bool standard = MenuItem("Standard_editing_keys")->isChecked();
  UseEditingKeys(standard);
  ProgramSettings()->setValue(kEditingKeysSetting, standard);
}

void TBase_window::BuildMenu() {
  menuBar()->setObjectName("Base_window_MainMenu1");
  menu_ = BuildMainMenu(*menuBar(), [this](void (TBase_window::*handler)()) { RunCommand(handler); });
}

QWidget* TBase_window::Control(const QString& name) const { return controls_.value(name); }
QLineEdit* TBase_window::Edit(velmora::Field field) const {
  return static_cast<QLineEdit*>(Control(Q(ControlName(field))));
}
QLineEdit* TBase_window::Edit(int number) const {
  return static_cast<QLineEdit*>(Control(QStringLiteral("Edit%1").arg(number)));
}
QLabel* TBase_window::Label(const QString& name) const { return qobject_cast<QLabel*>(Control(name)); }
QAction* TBase_window::MenuItem(const QString& name) const { return menu_.value(name); }

QAction* TBase_window::ShortcutAction(const QKeyEvent* key) const {
  const QKeySequence pressed(key->keyCombination());
  for (QAction* a : menu_)
    if (!a->shortcut().isEmpty() && a->shortcut() == pressed) return a;
  return nullptr;
}

// The menu's shortcuts are window-wide and come before the field's own
// meaning of the key: Del clears the data, Ctrl+C runs a calculation.
bool TBase_window::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (QAction* action = ShortcutAction(key)) {
      if (event->type() == QEvent::ShortcutOverride) {
        // Take the key as a plain key press and run the command from there,
        // so it runs exactly once whatever the field would have done.
        event->accept();
      } else if (!key->isAutoRepeat() || action->autoRepeat()) {
        action->trigger();
      }
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TBase_window::RunCommand(void (TBase_window::*handler)()) {
  // An exception that left a handler would leave exec() and take the window
  // with its data down; the command ends with the general message instead.
  try {
    (this->*handler)();
    files_->Refresh();
  } catch (...) {
    try {
      ShowMessage(Q(MessageText(msg::GEN_CALCFAIL)));
    } catch (...) {
      // Not even the message could be shown; the window stays as it was.
    }
  }
}

QString TBase_window::DecimalSeparator() const { return QLocale().decimalPoint(); }

void TBase_window::ShowMessage(const QString& text) { platform_.ShowMessage(this, Q(velmora::kApplicationTitle), text); }

void TBase_window::Edit1Change() {
  ResetResults();
  const velmora::FormState form = FormOnScreen();
  parts_->Revalidate(form.Reader());
  if (files_) files_->Refresh();
}

// The form as the commands read it; LabelFlag is parsed here and nowhere else.
velmora::FormState TBase_window::FormOnScreen() const {
  velmora::FormState form;
  form.kind = velmora::KindFromFlag(Caption(Control("LabelFlag")).toStdString()).value_or(velmora::CalculationKind::None);
  form.decimalSeparator = DecimalSeparator().toStdString();
  for (velmora::Field f : velmora::kAllFields) form.Text(f) = Edit(f)->text().toStdString();
  for (velmora::ResultLabel l : velmora::kAllResultLabels)
    form.Text(l) = Caption(Control(Q(ControlName(l)))).toStdString();
  return form;
}

void TBase_window::SetLayoutOnScreen(velmora::CalculationKind kind) {
  layoutOnScreen_ = kind;
  NameFieldsByCaptions();
  parts_->SetCircuitOnScreen(velmora::CircuitOf(kind));
}

void TBase_window::ResetResults() {
  for (velmora::ResultLabel l : velmora::kAllResultLabels) Control(Q(ControlName(l)))->hide();
  for (velmora::ResultLabel l : velmora::kAllResultLabels) SetCaption(Control(Q(ControlName(l))), "0");
  SetCaption(Control("LabelFlag"), "0");
  MenuItem("Design_check")->setEnabled(false);
  plots_->ResultsReset();
}

void TBase_window::ApplyLayout(const Layout& layout) {
  for (const LayoutRow& row : layout) {
    QWidget* w = Control(QString::fromUtf8(row.control));
    const QString text = QString::fromUtf8(row.text);
    switch (row.prop) {
      case LayoutProp::Show: w->show(); break;
      case LayoutProp::Hide: w->hide(); break;
      case LayoutProp::Width: w->setFixedWidth(row.width); break;
      case LayoutProp::Hint: SetHint(w, text); break;
      case LayoutProp::Caption: SetCaption(w, text); break;
      case LayoutProp::CaptionAndHint:
        SetCaption(w, text);
        SetHint(w, text);
        break;
    }
  }
  ResetResults();
}

// Layout and reset first, so that whatever happens next no earlier result
// stays on screen; then checks, computation and display.
void TBase_window::RunCalculation(velmora::CalculationKind kind) {
  ApplyLayout(LayoutOf(kind));
  SetLayoutOnScreen(kind);
  const velmora::FormState form = FormOnScreen();
  const auto shown = velmora::RunCalculationCommand(kind, form.Reader(), form.decimalSeparator);
  if (!shown.ok()) {
    ShowMessage(Q(MessageText(shown.failure)));
    return;
  }
  for (const velmora::LabelText& l : *shown.result) {
    QWidget* label = Control(Q(ControlName(l.label)));
    label->show();
    SetCaption(label, Q(l.text));
  }
  SetCaption(Control("LabelFlag"), QString(QChar(velmora::FlagDigit(kind))));
  MenuItem("Design_check")->setEnabled(true);
}

// The inputs and results as text, for a message or a lab notebook.
void TBase_window::Copy_resultsClick() {
  QGuiApplication::clipboard()->setText(Q(velmora::ClipboardText(layoutOnScreen_, FormOnScreen())));
}

// --- Windows with plots -----------------------------------------------------

DesignCheckView* TBase_window::DesignCheckOnScreen() const { return plots_->DesignCheck(); }
SynthesisView* TBase_window::SynthesisOnScreen() const { return plots_->Synthesis(); }
SimulationView* TBase_window::SimulationOnScreen() const { return plots_->Simulation(); }
QWidget* TBase_window::ResistorRangeOnScreen() const { return plots_->ResistorRange(); }
void TBase_window::Design_checkClick() { plots_->OpenDesignCheck(); }
void TBase_window::Design_synthesisClick() { plots_->OpenSynthesis(); }
void TBase_window::Resistor_rangeClick() { plots_->OpenResistorRange(); }
void TBase_window::Synthesis_to_design_checkClick() { plots_->SynthesisToDesignCheck(); }
void TBase_window::Export_for_SPICEClick() { plots_->ExportNetlist(); }
void TBase_window::Simulation_in_SPICEClick() { plots_->Simulate(); }

void TBase_window::The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick() {
  RunCalculation(velmora::CalculationKind::OneCascadeUout);
}
void TBase_window::The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick() {
  RunCalculation(velmora::CalculationKind::OneCascadeUin);
}
void TBase_window::The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick() {
  RunCalculation(velmora::CalculationKind::TwoCascadeUout);
}
void TBase_window::The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick() {
  RunCalculation(velmora::CalculationKind::TwoCascadeUin);
}
void TBase_window::The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick() {
  RunCalculation(velmora::CalculationKind::TubeUout);
}
void TBase_window::The_stabilizer_on_a_lamp_it_is_set_Uin_nomClick() {
  RunCalculation(velmora::CalculationKind::TubeUin);
}

void TBase_window::ExitClick() { close(); }

// --- Report -----------------------------------------------------------------

void TBase_window::To_save_asClick() {
  // Nothing may leave a menu handler through the event loop: a missing
  // converter, a lost message text or exhausted memory end the save with
  // its catch-all message.
  try {
    SaveReport();
  } catch (...) {
    try {
      ShowMessage(Q(MessageText(msg::SAVE_FAIL)));
    } catch (...) {
      // Not even the message could be shown; the window stays as it was.
    }
  }
}

void TBase_window::SaveReport() {
  const Platform::SaveRequest request{"Сохранить исходные данные и результаты расчёта в текстовый файл",
                                      "Save Velmora", "txt",
                                      {"Текстовые документы (*.txt)", "Все файлы (*.*)"}};
  const QString fullName = platform_.ChooseSaveFile(this, request).path;
  if (fullName.isEmpty()) return;

  const std::vector<std::string> lines = velmora::BuildReportText(FormOnScreen());
  WriteFileOrSay(platform_, this, fullName, QByteArray::fromStdString(velmora::EncodeReport(lines)), msg::SAVE_FAIL);
}

// --- Design files -------------------------------------------------------------

void TBase_window::Open_projectClick() { files_->Open(); }
bool TBase_window::OpenDesignFile(const QString& path) { return files_->OpenFile(path); }
void TBase_window::Save_projectClick() { files_->Save(); }
void TBase_window::Save_project_asClick() { files_->SaveAs(); }

// Closing the window, Ctrl+Q included, is where unsaved work would be lost.
void TBase_window::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  try {
    mayClose = files_->MaySetAside();
  } catch (...) {
    ShowMessage(Q(MessageText(msg::GEN_CALCFAIL)));
  }
  if (mayClose)
    QMainWindow::closeEvent(event);
  else
    event->ignore();
}

// Like the clearing, the fields the circuit does not use read "0"; the texts
// keep what was typed, with the decimal separator of this computer.
void TBase_window::ShowDesign(const velmora::files::BatchJob& job) {
  const std::string sep = DecimalSeparator().toStdString();
  for (velmora::Field field : velmora::kAllFields) Edit(field)->setText("0");
  for (const auto& [field, text] : job.texts)
    Edit(field)->setText(Q(velmora::files::WithDecimalSeparator(text, sep)));
  projectChoices_ = job.request;
  if (job.calculated) {
    // A check window open on the earlier design turns to this one.
    const bool checkWasOpen = plots_->DesignCheck() && plots_->DesignCheck()->isVisible();
    RunCalculation(job.kind);
    if (job.check && MenuItem("Design_check")->isEnabled()) {
      velmora::files::CheckChoices choices = *job.check;
      for (velmora::files::CheckedResistor& r : choices.resistors)
        r.value = velmora::files::WithDecimalSeparator(r.value, sep);
      plots_->SetCheckChoices(choices);
    }
    if (checkWasOpen) Design_checkClick();
  } else {
    ApplyLayout(LayoutOf(job.kind));
    SetLayoutOnScreen(job.kind);
  }
}

// --- Clearing and examples --------------------------------------------------

void TBase_window::Clearing_of_dataClick() {
  if (!platform_.AskYesNo(this, Q(velmora::kAttentionCaption), Q(MessageText(msg::CLEAR_CONFIRM)))) return;
  for (velmora::Field field : velmora::kAllFields) Edit(field)->setText("0");
  ApplyLayout(LayoutOf(velmora::CalculationKind::OneCascadeUout));
  SetLayoutOnScreen(velmora::CalculationKind::OneCascadeUout);
  for (const char* shape : {"Shape1", "Shape2", "Shape3"}) Control(shape)->hide();
}

// An example asks first; it lays out the calculation it is made for.
void TBase_window::ShowExample(velmora::Circuit circuit) {
  if (!platform_.AskYesNo(this, Q(velmora::kAttentionCaption), Q(MessageText(msg::EXAMPLE_CONFIRM)))) return;
  const velmora::CircuitInfo& info = velmora::InfoOf(circuit);
  ApplyLayout(LayoutOf(info.exampleKind));
  SetLayoutOnScreen(info.exampleKind);
  const std::string sep = DecimalSeparator().toStdString();
  for (const velmora::ExampleField& f : info.example())
    Edit(f.field)->setText(Q(velmora::ExampleFieldText(f.value, sep)));
}

void TBase_window::Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick() {
  ShowExample(velmora::Circuit::OneCascade);
}

void TBase_window::Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick() {
  ShowExample(velmora::Circuit::TwoCascade);
}

void TBase_window::Example_for_the_stabilizer_on_a_lampClick() { ShowExample(velmora::Circuit::Tube); }

// --- Help, web links, About -------------------------------------------------

void TBase_window::File_of_the_informationClick() { OpenHelp({}); }
void TBase_window::OpenHelp(const QString& page) { ShowHelp(platform_, *this, help_, page); }
HelpWindow* TBase_window::HelpOnScreen() const { return help_; }

void TBase_window::To_visit_a_siteClick() { OpenWebAddress(platform_, this, QUrl(Q(velmora::config::kSiteUrl))); }

void TBase_window::To_visit_a_forumClick() { OpenWebAddress(platform_, this, QUrl(Q(velmora::config::kForumUrl))); }

void TBase_window::About_the_programClick() {
  auto* about = new TAbout_program(platform_, this);
  about->exec();
  delete about;
}

// --- Parts library ------------------------------------------------------------

void TBase_window::Library_of_componentsClick() { parts_->Open(); }
void TBase_window::ApplyPart(const velmora::parts::Part& part, velmora::parts::Element element) {
  parts_->Apply(part, element);
}
PartsLibraryDialog* TBase_window::PartsLibrary() const { return parts_->Dialog(); }
const velmora::parts::AppliedParts& TBase_window::AppliedParts() const { return parts_->Applied(); }
