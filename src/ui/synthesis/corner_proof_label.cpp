// The ngspice verdict on a synthesized design (see corner_proof_label.h).
#include "synthesis/corner_proof_label.h"

#include <QLocale>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>
#include <memory>

#include "shared/window_settings.h"
#include "spice/corner_proof_text.h"

namespace d = velmora::design;

namespace {
// Runs a corner simulation of a design on a worker thread and shows its verdict in the label.
// Start copies its inputs into the thread, and the finished text returns through a queued call on
// the label's own thread, so widgets are touched only there. worker_ doubles as the busy flag: it
// stays joinable until that queued call joins it, and until then Start and Clear return at once.
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

CornerProofLabel::CornerProofLabel(QWidget* parent) : QLabel(parent) {
  setObjectName("Simulation_verdict");
  setWordWrap(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setAutoFillBackground(true);
  hide();
}

CornerProofLabel::~CornerProofLabel() {
  // Set before the join, so that a worker finishing now posts nothing; a call posted just before
  // is dropped by Qt with the label.
  gone_ = true;
  if (worker_.joinable()) worker_.join();
}

void CornerProofLabel::Clear() {
  if (Running()) return;
  clear();
  hide();
}

void CornerProofLabel::Start(const d::ModelSpec& model, const std::vector<d::Resistor>& resistors, double UinNom) {
  if (Running()) return;
  setPalette(QPalette());
  setText("Моделирование в ngspice во всех углах…");
  show();
  const std::string sep = QLocale().decimalPoint().toStdString();
  worker_ = std::thread([this, model, resistors, UinNom, sep] {
    std::string failure;
    // One design goes in, so front() is its result; &model points at the thread's own copy.
    const auto corners = d::SimulateCorners({{&model, resistors, UinNom}}, &failure);
    QString text;
    std::optional<bool> pass;
    if (corners) {
      const d::CornerProofText t = d::DescribeCornerProof(d::ProveCorners(model, resistors, UinNom, corners->front()), sep);
      text = "<b>" + Q(t.headline).toHtmlEscaped() + "</b>";
      for (const std::string& l : t.lines) text += "<br>• " + Q(l).toHtmlEscaped();
      pass = t.pass;
    } else {
      text = "Моделирование в ngspice не удалось: " + Q(failure).toHtmlEscaped();
    }
    if (gone_) return;
    QMetaObject::invokeMethod(
        this,
        [this, text, pass] {
          // Joined before onFinished, so that Running() is already false there and a new Start is
          // accepted.
          worker_.join();
          if (pass) {
            QPalette p = palette();
            const RowColours c = VerdictColours(palette(), *pass);
            p.setColor(QPalette::Window, c.background);
            p.setColor(QPalette::WindowText, c.text);
            setPalette(p);
          }
          setText(text);
          if (onFinished) onFinished();
        },
        Qt::QueuedConnection);
  });
}
