// The ngspice verdict on a synthesized design, shown under its buttons: the
// design is simulated at every vertex of its own box (supply, load, each
// resistor at both ends of its tolerance, the temperatures) in a worker
// thread, and the core judges and words the result (spice/corner_simulation.h,
// spice/corner_proof_text.h).
#pragma once

#include <QLabel>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "design/model.h"

class CornerProofLabel : public QLabel {
 public:
  explicit CornerProofLabel(QWidget* parent);
  ~CornerProofLabel() override;

  // Simulates the design; a run in progress is left to finish first.
  void Start(const velmora::design::ModelSpec& model, const std::vector<velmora::design::Resistor>& resistors,
             double UinNom);
  bool Running() const { return worker_.joinable(); }
  // Forgets the shown verdict (the design it was for is gone).
  void Clear();

  // After each run, once its verdict (or why it failed) is shown.
  std::function<void()> onFinished;

 private:
  std::thread worker_;
  std::atomic<bool> gone_{false};
};
