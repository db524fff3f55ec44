// The simulation window: runs ngspice on the design on screen by the core's
// runner in a worker thread (the window stays live), shows progress with a
// Cancel button, then the simulated extremes
// against the windows of the design (pass or fail, with margins) and the
// simulated points over the element's current window.
#pragma once

#include <QDialog>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include "shared/plot_windows.h"
#include "spice/design.h"
#include "spice/output.h"
#include "spice/runner.h"
#include "spice/verdict.h"

class QChartView;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class Platform;

class SimulationWindow : public SimulationView {
  Q_OBJECT

 public:
  SimulationWindow(Platform& platform, const velmora::spice::Design& design, QWidget* parent = nullptr);
  ~SimulationWindow() override;

  // Starts ngspice; false (with a message) when it cannot be started.
  bool Start() override;
  void Cancel();

  bool Running() const;
  QTableWidget* Table() const { return table_; }
  QProgressBar* Progress() const { return progress_; }
  QLabel* Status() const { return status_; }
  // Which resistances are simulated: standard (design check) or computed.
  QLabel* Resistances() const { return resistances_; }
  const velmora::spice::Design& SimulatedDesign() const override { return design_; }
  // The parsed sweeps of a finished run.
  const std::optional<velmora::spice::SimulationData>& Data() const override { return data_; }
  QChartView* Chart() const { return chart_; }
  const std::optional<velmora::spice::Verdict>& Result() const { return verdict_; }

  // The program run; tests point it elsewhere to see a missing simulator.
  static QString& Program();
  // How long ngspice may run before it is stopped, ms (60 s; tests shorten it).
  static int& TimeoutMs();
  // Bytes of ngspice's output held in memory: our lines and the start of its
  // error output, however much it prints.
  qsizetype KeptBytes() const;

 signals:
  void Finished();

 private:
  void OnFinished(const velmora::spice::SpiceRun& run);
  void Fail(const QString& text);
  void ShowVerdict(const velmora::spice::SimulationData& data);
  void Plot(const velmora::spice::SimulationData& data);

  Platform& platform_;
  velmora::spice::Design design_;
  QTemporaryDir dir_;
  std::thread worker_;
  std::atomic<bool> cancelled_{false};
  bool running_ = false;
  qsizetype keptBytes_ = 0;  // of the finished run's output
  std::optional<velmora::spice::Verdict> verdict_;
  std::optional<velmora::spice::SimulationData> data_;

  QLabel* status_;
  QLabel* resistances_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  QTableWidget* table_;
  QChartView* chart_;
};
