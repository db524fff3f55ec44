// The main window (see Unit_Base_window.h). Window logic only: checks,
// formulas, report layout and example data come from the core.
#include "main_window/Unit_Base_window.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QSettings>
#include <QStyleFactory>

#include "about/Unit_About_program.h"
#include "calc/design.h"
#include "shared/plot_windows.h"
#include "spice/overlay.h"
#include "spice/netlist.h"
#include "parts_library/parts_library_dialog.h"
#include "calc/examples.h"
#include "files/design_file.h"
#include "main_window/design_file_controller.h"
#include "calc/calculation_info.h"
#include "main_window/form.h"
#include "help/help_window.h"
#include "main_window/main_menu.h"
#include "main_window/menu_bar_style.h"
#include "numbers/messages.h"
#include "shared/platform.h"
#include "shared/web_link.h"
#include "shared/window_settings.h"
#include "report/report.h"
#include "report/report_file.h"
#include "velmora/config.h"

// The message about a missing help file names it; both come from the build.
static_assert(velmora::kHelpFileName == velmora::config::kHelpFileName);

namespace {

const QString kEditingKeysSetting = QStringLiteral("keys/standardEditing");

using velmora::MessageText;
namespace msg = velmora::msg;

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Why the windows with plots cannot open, with the loader's reason.
QString PlotsNotLoaded(const QString& reason) {
  return Q(velmora::FillMessage(msg::PLOTS_NOT_LOADED, {{"reason", reason.toStdString()}}));
}

constexpr int kClientWidth = 665;
constexpr int kClientHeight = 436;  // above the status bar
constexpr int kStatusBarHeight = 19;

}  // namespace

TBase_window::TBase_window(Platform& platform, QWidget* parent) : QMainWindow(parent), platform_(platform) {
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
  QList<QPair<int, QLineEdit*>> ordered;
  for (const ControlRow& r : MainWindowControls())
    if (r.kind == ControlKind::Edit) ordered.append({r.tabOrder, static_cast<QLineEdit*>(Control(r.name))});
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<QLineEdit*> edits;
  for (const auto& [order, edit] : ordered) edits.append(edit);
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
      [this] { return velmora::files::JobOnScreen(layoutOnScreen_, FormOnScreen(), projectChoices_, checkChoices_); },
      [this](const velmora::files::BatchJob& job) { ShowDesign(job); }, *MenuItem("Recent_projects")->menu());
}

// A screen reader names each field by its row's caption, which changes with
// the circuit, and its symbol, which tells the row's fields apart; the
// field's own hint is its description.
void TBase_window::NameFieldsByCaptions() {
  for (velmora::Field f : velmora::kAllFields) {
    const QString name = Q(ControlName(f));
    const auto field = std::find_if(MainWindowControls().begin(), MainWindowControls().end(),
                                    [&](const ControlRow& r) { return name == QLatin1String(r.name); });
    for (const ControlRow& caption : MainWindowControls()) {
      if (caption.kind != ControlKind::CaptionLabel || caption.y != field->y ||
          QLatin1String(caption.parent) != QLatin1String(field->parent))
        continue;
      QLabel* label = Label(QString::fromUtf8(caption.name));
      QLineEdit* edit = Edit(f);
      // The row's first field is the one its caption's mnemonic reaches.
      if (!label->buddy() || label->buddy()->x() > edit->x()) label->setBuddy(edit);
      edit->setAccessibleName(Q(velmora::FieldAccessibleName(layoutOnScreen_, f, label->text().toStdString())));
      edit->setAccessibleDescription(Hint(edit));
    }
  }
}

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
  QMenuBar* bar = menuBar();
  bar->setObjectName("Base_window_MainMenu1");
  // The program sets this style for the whole application at start; a window
  // made without it (as in the tests) gets one of its own.
  if (!dynamic_cast<MenuBarGlyphStyle*>(QApplication::style())) {
    auto* style = new MenuBarGlyphStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    bar->setStyle(style);
  }

  QHash<QString, QMenu*> menus;
  for (const MenuRow& row : MenuRows()) {
    const QString name = QString::fromUtf8(row.name);
    const QString parentName = QString::fromUtf8(row.parent);
    QMenu* parentMenu = menus.value(parentName);
    QAction* action = nullptr;
    if (row.caption == "-") {
      action = parentMenu->addSeparator();
    } else if (!row.handler) {
      QMenu* menu = parentMenu ? parentMenu->addMenu(row.caption)
                               : bar->addMenu(row.caption);
      menu->setObjectName(name);
      menu->setToolTipsVisible(false);
      menus.insert(name, menu);
      action = menu->menuAction();
    } else {
      action = parentMenu->addAction(row.caption);
      action->setShortcut(row.shortcut);
      action->setShortcutContext(Qt::WindowShortcut);
      connect(action, &QAction::triggered, this, [this, h = row.handler] { RunCommand(h); });
    }
    action->setObjectName(name);
    if (row.glyph != Glyph::None) action->setIcon(MenuGlyph(row.glyph));
    action->setStatusTip(row.hint);
    action->setIconVisibleInMenu(true);
    menu_.insert(name, action);
  }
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
  applied_.Revalidate(form.Reader());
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
  if (library_) library_->SetCircuitOnScreen(velmora::CircuitOf(kind));
}

void TBase_window::ResetResults() {
  for (velmora::ResultLabel l : velmora::kAllResultLabels) Control(Q(ControlName(l)))->hide();
  for (velmora::ResultLabel l : velmora::kAllResultLabels) SetCaption(Control(Q(ControlName(l))), "0");
  SetCaption(Control("LabelFlag"), "0");
  MenuItem("Design_check")->setEnabled(false);
  if (designCheck_) designCheck_->MarkResultsChanged();
  if (synthesis_) synthesis_->MarkResultsChanged();
  checkChoices_.reset();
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
  const auto shown = velmora::RunCalculationCommand({kind}, form.Reader(), form.decimalSeparator);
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

// --- Design check -----------------------------------------------------------

namespace {
// The report's items as rows of the design sheet.
QList<QStringList> SheetRows(const std::vector<velmora::ReportItem>& items) {
  QList<QStringList> rows;
  for (const velmora::ReportItem& i : items) rows.append({Q(i.label), Q(i.value)});
  return rows;
}
}  // namespace

DesignCheckView* TBase_window::DesignCheckOnScreen() const { return designCheck_.data(); }

// Opens the check of the design on screen in a window of its own; an older
// check window gives way to it.
void TBase_window::Design_checkClick() {
  const velmora::FormState form = FormOnScreen();
  if (form.kind == velmora::CalculationKind::None) return;
  const velmora::Outcome<velmora::SolvedDesign> design =
      velmora::DesignOnScreen(form.kind, form.Reader(), form.decimalSeparator);
  if (!design) {
    ShowMessage(Q(MessageText(design.failure)));
    return;
  }
  QString failure;
  const PlotWindowFactories* windows = PlotWindows(&failure);
  if (!windows) {
    ShowMessage(PlotsNotLoaded(failure));
    return;
  }
  if (designCheck_) designCheck_->close();
  designCheck_ = windows->designCheck(platform_, *design, SheetRows(velmora::ReportInputs(form)),
                                      SheetRows(velmora::ReportResults(form)), this);
  QList<DesignCheckView::RatedPart> parts;
  for (const velmora::parts::AppliedPart& a : applied_.All())
    parts.append({Q(velmora::parts::ElementName(a.element)), Q(a.part.name),
                  a.part.pmax ? std::optional<double>(*a.part.pmax) : std::nullopt});
  designCheck_->SetRatedParts(parts);
  if (checkChoices_) designCheck_->ApplyChoices(*checkChoices_);
  checkChoices_ = designCheck_->Choices();
  designCheck_->onChoicesChanged = [this] {
    if (designCheck_ && !designCheck_->ResultsChanged()) checkChoices_ = designCheck_->Choices();
    files_->Refresh();
  };
  // A synthesis of this very design goes into the design sheet.
  if (synthesis_ && !synthesis_->ResultsChanged())
    if (const auto chosen = synthesis_->Chosen()) designCheck_->AttachSynthesis(*chosen);
  designCheck_->show();
}

// --- Synthesis --------------------------------------------------------------

// The synthesis starts from the design on screen: with none calculated yet,
// Ctrl+G runs the calculation whose layout is on screen first, and its
// message says what stops it.
void TBase_window::Design_synthesisClick() {
  if (FormOnScreen().kind == velmora::CalculationKind::None) RunCalculation(layoutOnScreen_);
  velmora::FormState form = FormOnScreen();
  // The synthesis does not wait on the calculation: data it refuses (its
  // message just shown) are synthesized all the same.
  std::string refusedWith;
  if (form.kind == velmora::CalculationKind::None && layoutOnScreen_ != velmora::CalculationKind::None) {
    form.kind = layoutOnScreen_;
    const auto shown = velmora::RunCalculationCommand({form.kind}, form.Reader(), form.decimalSeparator);
    if (!shown.ok()) refusedWith = MessageText(shown.failure);
  }
  if (form.kind == velmora::CalculationKind::None) return;
  QString failure;
  const PlotWindowFactories* windows = PlotWindows(&failure);
  if (!windows) {
    ShowMessage(PlotsNotLoaded(failure));
    return;
  }
  std::string refusal;
  SynthesisView* view = windows->synthesis(
      platform_, form.kind, form.Reader(), form.decimalSeparator, &refusal, this);
  if (!view) {
    if (refusal != refusedWith) ShowMessage(Q(refusal));
    return;
  }
  if (synthesis_) {
    view->TakeRequestFrom(*synthesis_);
    synthesis_->close();
  }
  synthesis_ = view;
  synthesis_->onCheck = [this] { Synthesis_to_design_checkClick(); };
  synthesis_->onApplyParts = [this](const SynthesisView::PartsToApply& parts) { Synthesis_apply_partsClick(parts); };
  synthesis_->show();
}

// A part ranked by the synthesis goes into the input data as from the
// library; the synthesis then opens afresh on them, with the same request,
// and shows the design the ranking found.
void TBase_window::Synthesis_apply_partsClick(const SynthesisView::PartsToApply& parts) {
  for (const auto& [element, part] : parts) ApplyPart(part, element);
  Design_synthesisClick();
}

void TBase_window::Synthesis_to_design_checkClick() {
  if (!synthesis_ || synthesis_->ResultsChanged()) return;
  const auto chosen = synthesis_->Chosen();
  if (!chosen) return;
  Design_checkClick();
  if (designCheck_) designCheck_->SelectSynthesis(*chosen);
  files_->Refresh();
}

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
    const bool checkWasOpen = designCheck_ && designCheck_->isVisible();
    RunCalculation(job.kind);
    if (job.check && MenuItem("Design_check")->isEnabled()) {
      checkChoices_ = job.check;
      for (velmora::files::CheckedResistor& r : checkChoices_->resistors)
        r.value = velmora::files::WithDecimalSeparator(r.value, sep);
    }
    if (checkWasOpen) Design_checkClick();
  } else {
    ApplyLayout(LayoutOf(job.kind));
    SetLayoutOnScreen(job.kind);
  }
}

// --- Simulation -------------------------------------------------------------

velmora::Outcome<velmora::spice::Design> TBase_window::DesignOnScreenForSpice() {
  const velmora::FormState form = FormOnScreen();
  velmora::Outcome<velmora::spice::Design> design;  // nothing calculated: no design, no failure
  if (form.kind != velmora::CalculationKind::None)
    design = velmora::spice::DesignFromFields(form.kind, form.Reader(), form.decimalSeparator);
  if (!design) {
    ShowMessage(Q(MessageText(msg::SIM_NOTHING_CALCULATED)));
    return design;
  }
  // The standard resistors chosen in an open check of this very design are
  // what would be built, so they are what is simulated.
  if (designCheck_ && !designCheck_->ResultsChanged() && designCheck_->Kind() == design->kind) {
    const std::vector<double> r = designCheck_->ChosenResistances();
    if (r.size() == (design->zeners.size() == 2 ? 2u : 1u))
      velmora::spice::UseResistances(*design, r[0], r.size() > 1 ? std::optional<double>(r[1]) : std::nullopt);
  }
  return design;
}

// The simulated points over the plots of the open check of the same design.
void TBase_window::OverlaySimulation(const SimulationView& simulation) {
  const velmora::spice::Design& design = simulation.SimulatedDesign();
  if (!simulation.Data() || !designCheck_ || designCheck_->ResultsChanged() || designCheck_->Kind() != design.kind)
    return;
  designCheck_->ClearOverlays();
  // The legend is narrow: the resistances simulated are named in the
  // simulation window, and they are the ones chosen here when it started.
  for (const velmora::spice::PlotOverlay& o : velmora::spice::DesignOverlays(design, *simulation.Data(), "ngspice")) {
    QList<QPointF> points;
    for (const velmora::design::Point& p : o.points) points.append(QPointF(p.x, p.y));
    designCheck_->AddOverlay(o.plot, Q(o.name), points);
  }
}

void TBase_window::Export_for_SPICEClick() {
  const auto design = DesignOnScreenForSpice();
  if (!design) return;
  const Platform::SaveRequest request{"Экспорт схемы для SPICE", "Velmora.cir", "cir",
                                      {"Схемы SPICE (*.cir)", "Все файлы (*.*)"}};
  const QString fileName = platform_.ChooseSaveFile(this, request).path;
  if (fileName.isEmpty()) return;
  WriteFileOrSay(platform_, this, fileName, QByteArray::fromStdString(velmora::spice::WriteNetlist(*design)));
}

SimulationView* TBase_window::SimulationOnScreen() const { return simulation_.data(); }

void TBase_window::Simulation_in_SPICEClick() {
  if (const auto design = DesignOnScreenForSpice()) StartSimulation(*design);
}

void TBase_window::StartSimulation(const velmora::spice::Design& design) {
  QString failure;
  const PlotWindowFactories* windows = PlotWindows(&failure);
  if (!windows) {
    ShowMessage(PlotsNotLoaded(failure));
    return;
  }
  delete simulation_.data();
  simulation_ = windows->simulation(platform_, design, this);
  simulation_->onFinished = [this, sim = simulation_.data()] { OverlaySimulation(*sim); };
  simulation_->setAttribute(Qt::WA_DeleteOnClose);
  simulation_->show();
  simulation_->Start();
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

namespace {

// Beside the executable first (the build tree, a folder carried around), then
// the installed data folder; by full path, whatever the working folder. Empty
// when neither has the file.
QString FindHelpFile() {
  const QDir programDir(QCoreApplication::applicationDirPath());
  const QString name = Q(velmora::config::kHelpFileName);
  for (const QString& folder : {programDir.path(), programDir.filePath(Q(velmora::config::kDataDirFromProgram))}) {
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

}  // namespace

void TBase_window::File_of_the_informationClick() { OpenHelp({}); }

void TBase_window::OpenHelp(const QString& page) {
  // By full path: the working folder stays as it was, so save dialogs are
  // not led into the program's own folder.
  const QString path = FindHelpFile();
  if (path.isEmpty()) {
    ShowMessage(Q(MessageText(msg::HELP_NOT_FOUND)));
    return;
  }
  // Help opens in the program's own window: many desktops have no program
  // associated with compiled help files.
  if (!help_) {
    auto archive = ChmArchive::Open(path);
    if (!archive) {
      ShowMessage(Q(MessageText(msg::HELP_UNREADABLE)));
      return;
    }
    help_ = new HelpWindow(platform_, std::move(archive), this);
  }
  if (!page.isEmpty()) help_->ShowPage(page);
  help_->show();
  help_->raise();
  help_->activateWindow();
}

HelpWindow* TBase_window::HelpOnScreen() const { return help_; }

void TBase_window::To_visit_a_siteClick() { OpenWebAddress(platform_, this, QUrl(Q(velmora::config::kSiteUrl))); }

void TBase_window::To_visit_a_forumClick() { OpenWebAddress(platform_, this, QUrl(Q(velmora::config::kForumUrl))); }

void TBase_window::About_the_programClick() {
  auto* about = new TAbout_program(platform_, this);
  about->exec();
  delete about;
}

// --- Parts library ------------------------------------------------------------

void TBase_window::Library_of_componentsClick() {
  if (!library_) {
    library_ = new PartsLibraryDialog(platform_, UserPartsFile(), this);
    library_->SetApplyHandler([this](const velmora::parts::Part& part, velmora::parts::Element element) {
      ApplyPart(part, element);
    });
  }
  library_->SetCircuitOnScreen(velmora::CircuitOf(layoutOnScreen_));
  library_->show();
  library_->raise();
  library_->activateWindow();
}

// Like an example, a part asks before it replaces what the user typed; the
// fields it has no value for keep their texts and are named afterwards.
void TBase_window::ApplyPart(const velmora::parts::Part& part, velmora::parts::Element element) {
  const QString sep = DecimalSeparator();
  const velmora::parts::ApplyPlan plan = velmora::parts::PlanApply(part, layoutOnScreen_, element, sep.toStdString());
  QWidget* parent = library_ && library_->isVisible() ? static_cast<QWidget*>(library_) : this;
  if (!plan.refusal.empty()) {
    platform_.ShowMessage(parent, Q(velmora::kApplicationTitle), Q(plan.refusal));
    return;
  }
  if (plan.writes.empty()) {
    platform_.ShowMessage(parent, Q(velmora::kApplicationTitle),
                          Q(velmora::parts::ApplySummary(part, element, plan)));
    return;
  }
  const velmora::parts::Replacement replaced = velmora::parts::ReplacedBy(
      plan, [this](velmora::Field f) { return Edit(f)->text().toStdString(); }, sep.toStdString());
  if (replaced.ask && !platform_.AskYesNo(parent, Q(velmora::kAttentionCaption),
                                          Q(velmora::parts::ReplaceQuestion(part, element, replaced.symbols))))
    return;
  for (const velmora::parts::FieldWrite& w : plan.writes) Edit(w.field)->setText(Q(w.text));
  ResetResults();
  applied_.Record(element, part, plan);
  if (const std::string summary = velmora::parts::ApplySummary(part, element, plan); !summary.empty())
    platform_.ShowMessage(parent, Q(velmora::kApplicationTitle), Q(summary));
}
