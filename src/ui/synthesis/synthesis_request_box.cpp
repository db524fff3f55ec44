// The synthesis request's controls (see synthesis_request_box.h).
#include "synthesis/synthesis_request_box.h"

#include <algorithm>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QVBoxLayout>

#include "design/synthesis_text.h"
#include "shared/design_controls.h"
#include "shared/window_settings.h"

namespace d = velmora::design;

// Builds the controls that describe a synthesis request and turns their state into a
// SynthesisRequest on demand. A change in a control ends in Changed, which calls onChanged; the
// owner then reads everything back through Request, so no copy of the request is kept here. The
// kind decides the wording and whether the ceiling control exists at all, so ceiling_ must be
// tested before use. The model is held by reference and has to outlive every call of Request.
SynthesisRequestBox::SynthesisRequestBox(velmora::CalculationKind kind, const d::ModelSpec& model, QWidget* parent)
    : QGroupBox(velmora::LoadVoltageGiven(kind) ? "Подбираются Uвх.ном и стандартные резисторы"
                                                : "Подбираются стандартные резисторы при заданном Uвх.ном",
                parent),
      kind_(kind),
      model_(model) {
  auto* rows = new QVBoxLayout(this);
  auto* first = new QHBoxLayout;
  series_ = new QComboBox(this);
  series_->setObjectName("Series");
  FillSeriesBox(series_);
  tolerance_ = new QComboBox(this);
  tolerance_->setObjectName("Tolerance");
  const QLocale locale;
  // The zero entry is left out. Each item carries its number as data, so Request never has to
  // parse the localized text.
  for (double t : d::kTolerances)
    if (t > 0) tolerance_->addItem("±" + locale.toString(t) + " %", t);
  // The default has to be one of the tolerances added above: findData gives -1 for a value not in
  // the list, which would leave nothing selected.
  tolerance_->setCurrentIndex(tolerance_->findData(d::kDefaultTolerancePct));
  derating_ = new QDoubleSpinBox(this);
  derating_->setObjectName("Derating");
  SetUpDeratingBox(derating_);
  first->addWidget(new QLabel("Ряд:", this));
  first->addWidget(series_);
  first->addWidget(new QLabel("Допуск:", this));
  first->addWidget(tolerance_);
  first->addWidget(new QLabel("Запас по мощности резисторов, раз:", this));
  first->addWidget(derating_);
  first->addStretch(1);
  rows->addLayout(first);

  auto* second = new QHBoxLayout;
  objective_ = new QComboBox(this);
  objective_->setObjectName("Objective");
  // The objective travels as item data, not as an index, so the items may be reordered freely. The
  // same number is written to the settings, so renumbering the enum would change what a saved
  // choice means.
  objective_->addItem(velmora::LoadVoltageGiven(kind) ? "наименьшее Uвх.ном (лучший КПД)"
                                                      : "наименьший ток от источника (лучший КПД)",
                      static_cast<int>(d::Objective::MinUin));
  objective_->addItem(velmora::LoadVoltageGiven(kind) ? "наибольший запас по току при Uвх.ном не выше потолка"
                                                      : "наибольший наименьший запас по току элементов",
                      static_cast<int>(d::Objective::MaxMargin));
  second->addWidget(new QLabel("Цель:", this));
  second->addWidget(objective_);
  second->addStretch(1);
  rows->addLayout(second);

  auto* third = new QHBoxLayout;
  margin_ = new QDoubleSpinBox(this);
  margin_->setObjectName("Margin");
  // The margin is kept from both edges of a window, so 45 % still leaves 100 - 2 * 45 = 10 % of it
  // to work in; at 50 % nothing would be left.
  margin_->setRange(0, 45);
  margin_->setDecimals(1);
  margin_->setSingleStep(1);
  margin_->setSuffix(" %");
  margin_->setValue(d::kDefaultMarginShare * 100);
  margin_->setToolTip("Наименьший запас тока каждого элемента от каждого края его окна, в % окна; "
                      "не меньше неопределённости модели против ngspice в любом случае");
  third->addWidget(new QLabel("Запас по току не меньше:", this));
  third->addWidget(margin_);
  if (velmora::LoadVoltageGiven(kind)) {
    ceiling_ = new QDoubleSpinBox(this);
    ceiling_->setObjectName("UinCeiling");
    ceiling_->setDecimals(1);
    // At its least the box says "automatic" (design/synthesis.h).
    ceiling_->setRange(0, std::max(1.0, model.UinLimit));
    ceiling_->setSuffix(" В");
    // Shown in place of the number at the range's minimum, which is 0 here; Request treats that
    // value as no ceiling set.
    ceiling_->setSpecialValueText("авто");
    ceiling_->setValue(0);
    ceiling_->setToolTip("Uвх.ном не подбирается выше этого напряжения; «авто»: для наибольшего запаса — "
                         "в 1,5 раза выше наименьшего Uвх.ном, при котором проект годен");
    third->addWidget(new QLabel("Uвх.ном не выше:", this));
    third->addWidget(ceiling_);
  }
  third->addStretch(1);
  rows->addLayout(third);

  connect(series_, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  connect(tolerance_, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  connect(objective_, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  connect(derating_, &QDoubleSpinBox::valueChanged, this, [this] { Changed(); });
  connect(margin_, &QDoubleSpinBox::valueChanged, this, [this] { Changed(); });
  if (ceiling_) connect(ceiling_, &QDoubleSpinBox::valueChanged, this, [this] { Changed(); });
  // The objective chosen last time is restored, and each change of it kept at once.
  const int objective = objective_->findData(ProgramSettings()->value(kObjectiveKey));
  // Nothing saved, or a value no item has, gives -1 and leaves the first objective selected. The
  // saving connection is made only after this, so restoring does not write the setting back.
  if (objective >= 0) objective_->setCurrentIndex(objective);
  connect(objective_, &QComboBox::currentIndexChanged, this,
          [box = objective_] { ProgramSettings()->setValue(kObjectiveKey, box->currentData()); });
}

d::SynthesisRequest SynthesisRequestBox::Request() const {
  // The series is taken from the item's index, so FillSeriesBox must list the series in the order
  // of the d::Series values, starting from zero.
  d::SynthesisRequest req = d::RequestFor(kind_, model_, static_cast<d::Series>(series_->currentIndex()),
                                          tolerance_->currentData().toDouble(), derating_->value(),
                                          static_cast<d::Objective>(objective_->currentData().toInt()));
  // The box shows percent and the request holds a share: 7.5 becomes 0.075.
  req.marginShare = margin_->value() / 100;
  // At 0, the automatic setting, uinCeiling stays as RequestFor left it.
  if (ceiling_ && ceiling_->value() > 0) req.uinCeiling = ceiling_->value();
  return req;
}

// Indices can be copied because both boxes fill their lists in the same way. Each control whose
// value really changes reports it, so onChanged may run several times, the last time with the full
// set. A ceiling above this box's own range is clamped: 300 taken into a box that ends at 200
// becomes 200.
void SynthesisRequestBox::TakeFrom(const SynthesisRequestBox& other) {
  series_->setCurrentIndex(other.series_->currentIndex());
  tolerance_->setCurrentIndex(other.tolerance_->currentIndex());
  objective_->setCurrentIndex(other.objective_->currentIndex());
  derating_->setValue(other.derating_->value());
  margin_->setValue(other.margin_->value());
  if (ceiling_ && other.ceiling_) ceiling_->setValue(other.ceiling_->value());
}

void SynthesisRequestBox::Changed() {
  // Still empty while the constructor restores the objective, so that change calls nobody.
  if (onChanged) onChanged();
}
