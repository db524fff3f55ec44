// Time from Ctrl+R to a shown and painted design check window, for each of
// the six calculations on its example data. Reports only.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "main_window/Unit_Base_window.h"
#include "design_check/design_check_window.h"
#include "fake_platform.h"
#include "shared/plot_windows.h"

namespace {

using W = TBase_window;

// One benchmark row: the click handler run first and the calculation handler run after it, held as
// member pointers so that one benchmark body serves every row.
struct Case {
  void (W::*example)();
  void (W::*calculation)();
};

// The row index is the benchmark argument minus one: argument 3 runs kCases[2], two cascades with
// Uout given. A row added here also needs the upper end of DenseRange raised, or it is not run.
const Case kCases[] = {
    {&W::Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick,
     &W::The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick},
    {&W::Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick,
     &W::The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick},
    {&W::Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick,
     &W::The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick},
    {&W::Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick,
     &W::The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick},
    {&W::Example_for_the_stabilizer_on_a_lampClick, &W::The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick},
    {&W::Example_for_the_stabilizer_on_a_lampClick, &W::The_stabilizer_on_a_lamp_it_is_set_Uin_nomClick},
};

void BM_OpenDesignCheck(benchmark::State& state) {
  FakePlatform platform;
  W window(platform);
  window.show();
  const Case& c = kCases[state.range(0) - 1];
  (window.*c.example)();
  (window.*c.calculation)();
  // Any message left with the fake platform by the two handlers ends the run as skipped, before
  // the timed loop is entered.
  if (!platform.messages.isEmpty()) {
    state.SkipWithError("the calculation fails on the example data");
    return;
  }
  for (auto _ : state) {
    // keyClick delivers the key before it returns, so the next line can ask for the window at
    // once.
    QTest::keyClick(window.Edit(1), Qt::Key_R, Qt::ControlModifier);
    auto* check = static_cast<DesignCheckWindow*>(window.DesignCheckOnScreen());
    check->repaint();  // painted, not only laid out
    QCoreApplication::processEvents();
    state.PauseTiming();
    check->close();
    // Objects given to deleteLater are not deleted by processEvents here, so their deletion is
    // forced while the clock stands still; it stays out of the measured time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDesignCheck)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  // This must come before QApplication, which picks its platform plugin when constructed. A value
  // already set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  UseLinkedPlotWindows(velmora_plot_windows());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
