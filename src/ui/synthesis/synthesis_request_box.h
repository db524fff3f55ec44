// What the synthesis is asked: the series, tolerance and power margin of the
// resistors, the objective, the least current margin and the ceiling on
// Uвх.ном. Layout and signals only; the request is the core's
// (design/synthesis.h).
#pragma once

#include <functional>

#include <QGroupBox>

#include "calc/kind.h"
#include "design/model.h"
#include "design/synthesis.h"

class QComboBox;
class QDoubleSpinBox;

class SynthesisRequestBox : public QGroupBox {
 public:
  SynthesisRequestBox(velmora::CalculationKind kind, const velmora::design::ModelSpec& model, QWidget* parent);

  // The request as the controls set it.
  velmora::design::SynthesisRequest Request() const;
  // The values of another box's controls (the ceiling only where both have one).
  void TakeFrom(const SynthesisRequestBox& other);
  // Called on every change.
  std::function<void()> onChanged;

  QComboBox* SeriesBox() const { return series_; }
  QComboBox* ToleranceBox() const { return tolerance_; }
  QComboBox* ObjectiveBox() const { return objective_; }
  QDoubleSpinBox* DeratingBox() const { return derating_; }
  QDoubleSpinBox* MarginBox() const { return margin_; }
  // Uвх.ном's ceiling; absent (null) when Uвх.ном is given.
  QDoubleSpinBox* CeilingBox() const { return ceiling_; }

 private:
  void Changed();

  velmora::CalculationKind kind_;
  const velmora::design::ModelSpec& model_;
  QComboBox* series_ = nullptr;
  QComboBox* tolerance_ = nullptr;
  QComboBox* objective_ = nullptr;
  QDoubleSpinBox* derating_ = nullptr;
  QDoubleSpinBox* margin_ = nullptr;
  QDoubleSpinBox* ceiling_ = nullptr;
};
