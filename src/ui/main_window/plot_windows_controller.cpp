// The main window's windows with plots (see plot_windows_controller.h).
#include "main_window/plot_windows_controller.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <map>
#include <string>

#include "calc/calculation_info.h"
#include "calc/commands.h"
#include "calc/design.h"
#include "design/model.h"
#include "design/resistor_range.h"
#include "numbers/messages.h"
#include "report/report.h"
#include "shared/platform.h"
#include "shared/plot_windows.h"
#include "shared/synthesis_view.h"
#include "spice/netlist.h"
#include "spice/overlay.h"

namespace {

using velmora::MessageText;
namespace msg = velmora::msg;

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Why the windows with plots cannot open, with the loader's reason.
QString PlotsNotLoaded(const QString& reason) {
  return Q(velmora::FillMessage(msg::PLOTS_NOT_LOADED, {{"reason", reason.toStdString()}}));
}

// The report's items as rows of the design sheet.
QList<QStringList> SheetRows(const std::vector<velmora::ReportItem>& items) {
  QList<QStringList> rows;
  for (const velmora::ReportItem& i : items) rows.append({Q(i.label), Q(i.value)});
  return rows;
}

}  // namespace

PlotWindowsController::PlotWindowsController(Platform& platform, QWidget& window, Window hooks)
    : QObject(&window), platform_(platform), window_(window), hooks_(std::move(hooks)) {}

void PlotWindowsController::ShowMessage(const QString& text) {
  platform_.ShowMessage(&window_, Q(velmora::kApplicationTitle), text);
}

void PlotWindowsController::ResultsReset() {
  if (designCheck_) designCheck_->MarkResultsChanged();
  if (synthesis_) synthesis_->MarkResultsChanged();
  checkChoices_.reset();
}

// --- Design check -----------------------------------------------------------

void PlotWindowsController::OpenDesignCheck() {
  const velmora::FormState form = hooks_.form();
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
                                      SheetRows(velmora::ReportResults(form)), &window_);
  QList<DesignCheckView::RatedPart> parts;
  for (const velmora::parts::AppliedPart& a : hooks_.appliedParts().All())
    parts.append({Q(velmora::parts::ElementName(a.element)), Q(a.part.name),
                  a.part.pmax ? std::optional<double>(*a.part.pmax) : std::nullopt});
  designCheck_->SetRatedParts(parts);
  if (checkChoices_) designCheck_->ApplyChoices(*checkChoices_);
  checkChoices_ = designCheck_->Choices();
  designCheck_->onChoicesChanged = [this] {
    if (designCheck_ && !designCheck_->ResultsChanged()) checkChoices_ = designCheck_->Choices();
    hooks_.choicesChanged();
  };
  // A synthesis of this very design goes into the design sheet.
  if (synthesis_ && !synthesis_->ResultsChanged())
    if (const auto chosen = synthesis_->Chosen()) designCheck_->AttachSynthesis(*chosen);
  designCheck_->show();
}

// --- Synthesis --------------------------------------------------------------

void PlotWindowsController::OpenSynthesis() {
  if (hooks_.form().kind == velmora::CalculationKind::None) hooks_.calculate();
  velmora::FormState form = hooks_.form();
  // The synthesis does not wait on the calculation: data it refuses (its
  // message just shown) are synthesized all the same.
  std::string refusedWith;
  if (form.kind == velmora::CalculationKind::None) {
    form.kind = hooks_.layout();
    const auto shown = velmora::RunCalculationCommand(form.kind, form.Reader(), form.decimalSeparator);
    if (!shown.ok()) refusedWith = MessageText(shown.failure);
  }
  QString failure;
  const PlotWindowFactories* windows = PlotWindows(&failure);
  if (!windows) {
    ShowMessage(PlotsNotLoaded(failure));
    return;
  }
  std::string refusal;
  SynthesisView* view = windows->synthesis(platform_, form.kind, form.Reader(), form.decimalSeparator, &refusal,
                                           &window_);
  if (!view) {
    if (refusal != refusedWith) ShowMessage(Q(refusal));
    return;
  }
  if (synthesis_) {
    view->TakeRequestFrom(*synthesis_);
    synthesis_->close();
  }
  synthesis_ = view;
  synthesis_->onCheck = [this] { SynthesisToDesignCheck(); };
  // A part ranked by the synthesis goes into the input data as from the
  // library; the synthesis then opens afresh on them, with the same request,
  // and shows the design the ranking found.
  synthesis_->onApplyParts = [this](const SynthesisView::PartsToApply& parts) {
    for (const auto& [element, part] : parts) hooks_.applyPart(part, element);
    OpenSynthesis();
  };
  synthesis_->show();
}

void PlotWindowsController::SynthesisToDesignCheck() {
  if (!synthesis_ || synthesis_->ResultsChanged()) return;
  const auto chosen = synthesis_->Chosen();
  if (!chosen) return;
  OpenDesignCheck();
  if (designCheck_) designCheck_->SelectSynthesis(*chosen);
  hooks_.choicesChanged();
}

// --- The resistor for a given supply and element -----------------------------

void PlotWindowsController::OpenResistorRange() {
  QString failure;
  const PlotWindowFactories* windows = PlotWindows(&failure);
  if (!windows) {
    ShowMessage(PlotsNotLoaded(failure));
    return;
  }
  const velmora::FormState form = hooks_.form();
  const bool calculated = form.kind != velmora::CalculationKind::None;
  std::map<velmora::design::GivenField, std::string> texts;
  if (calculated) {
    const auto model = velmora::design::ModelOfFields(form.kind, form.Reader(), form.decimalSeparator);
    if (model.ok()) texts = velmora::design::GivenTextsOf(*model, form.decimalSeparator);
  }
  const velmora::Circuit circuit = velmora::CircuitOf(calculated ? form.kind : hooks_.layout());
  if (resistorRange_) resistorRange_->close();
  resistorRange_ = windows->resistorRange(platform_, circuit, texts, &window_);
  resistorRange_->show();
}

// --- Simulation -------------------------------------------------------------

velmora::Outcome<velmora::spice::Design> PlotWindowsController::DesignForSpice() {
  const velmora::FormState form = hooks_.form();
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
void PlotWindowsController::OverlaySimulation(const SimulationView& simulation) {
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

void PlotWindowsController::ExportNetlist() {
  const auto design = DesignForSpice();
  if (!design) return;
  const Platform::SaveRequest request{"Экспорт схемы для SPICE", "Velmora.cir", "cir",
                                      {"Схемы SPICE (*.cir)", "Все файлы (*.*)"}};
  const QString fileName = platform_.ChooseSaveFile(&window_, request).path;
  if (fileName.isEmpty()) return;
  WriteFileOrSay(platform_, &window_, fileName, QByteArray::fromStdString(velmora::spice::WriteNetlist(*design)));
}

void PlotWindowsController::Simulate() {
  const auto design = DesignForSpice();
  if (!design) return;
  QString failure;
  const PlotWindowFactories* windows = PlotWindows(&failure);
  if (!windows) {
    ShowMessage(PlotsNotLoaded(failure));
    return;
  }
  delete simulation_.data();
  simulation_ = windows->simulation(platform_, *design, &window_);
  simulation_->onFinished = [this, sim = simulation_.data()] { OverlaySimulation(*sim); };
  simulation_->setAttribute(Qt::WA_DeleteOnClose);
  simulation_->show();
  simulation_->Start();
}
