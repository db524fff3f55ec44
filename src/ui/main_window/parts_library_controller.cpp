// The main window's parts library (see parts_library_controller.h).
#include "main_window/parts_library_controller.h"

#include <QLineEdit>
#include <QLocale>
#include <QString>

#include "calc/calculation_info.h"
#include "numbers/messages.h"
#include "parts_library/parts_library_dialog.h"
#include "shared/platform.h"
#include "shared/window_settings.h"

namespace {

// Opens the parts library window and carries a part chosen there into the main window's input
// fields. The dialog calls back into Apply(), which plans the writes, asks before replacing typed
// data, fills the fields, resets the results and records the part. The fields are reached only
// through the hooks, and a refused, empty or declined plan leaves them as they were.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

PartsLibraryController::PartsLibraryController(Platform& platform, QWidget& window, Window hooks)
    : QObject(&window), platform_(platform), window_(window), hooks_(std::move(hooks)) {}

void PartsLibraryController::Open() {
  // Made once and reused. library_ is a plain pointer, so the dialog must not delete itself on
  // closing.
  if (!library_) {
    library_ = new PartsLibraryDialog(platform_, UserPartsFile(), &window_);
    library_->SetApplyHandler(
        [this](const velmora::parts::Part& part, velmora::parts::Element element) { Apply(part, element); });
  }
  // Needed at each opening: SetCircuitOnScreen() drops layout changes that come before the dialog
  // exists.
  library_->SetCircuitOnScreen(velmora::CircuitOf(hooks_.layoutOnScreen()));
  library_->show();
  library_->raise();
  library_->activateWindow();
}

void PartsLibraryController::SetCircuitOnScreen(velmora::Circuit circuit) {
  if (library_) library_->SetCircuitOnScreen(circuit);
}

// Like an example, a part asks before it replaces what the user typed; the
// fields it has no value for keep their texts and are named afterwards.
void PartsLibraryController::Apply(const velmora::parts::Part& part, velmora::parts::Element element) {
  const std::string sep = QLocale().decimalPoint().toStdString();
  const velmora::parts::ApplyPlan plan = velmora::parts::PlanApply(part, hooks_.layoutOnScreen(), element, sep);
  QWidget* parent = library_ && library_->isVisible() ? static_cast<QWidget*>(library_) : &window_;
  if (!plan.refusal.empty()) {
    platform_.ShowMessage(parent, Q(velmora::kApplicationTitle), Q(plan.refusal));
    return;
  }
  if (plan.writes.empty()) {
    platform_.ShowMessage(parent, Q(velmora::kApplicationTitle),
                          Q(velmora::parts::ApplySummary(part, element, plan)));
    return;
  }
  // Has to run before the writes, since it reads the texts about to be replaced.
  const velmora::parts::Replacement replaced = velmora::parts::ReplacedBy(
      plan, [this](velmora::Field f) { return hooks_.edit(f)->text().toStdString(); }, sep);
  if (replaced.ask && !platform_.AskYesNo(parent, Q(velmora::kAttentionCaption),
                                          Q(velmora::parts::ReplaceQuestion(part, element, replaced.symbols))))
    return;
  for (const velmora::parts::FieldWrite& w : plan.writes) hooks_.edit(w.field)->setText(Q(w.text));
  hooks_.resetResults();
  // Recorded after the fields are filled, because Revalidate() forgets a part whose data the
  // fields do not hold.
  applied_.Record(element, part, plan);
  if (const std::string summary = velmora::parts::ApplySummary(part, element, plan); !summary.empty())
    platform_.ShowMessage(parent, Q(velmora::kApplicationTitle), Q(summary));
}
