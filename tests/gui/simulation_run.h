// The simulation window the last command opened, waited for as a user waits
// for its verdict.
#pragma once

#include <QSignalSpy>

#include "main_window/Unit_Base_window.h"
#include "simulation/simulation_window.h"

// Null when no window opened or ngspice ran for more than a minute.
inline SimulationWindow* FinishedSimulation(const TBase_window& w) {
  auto* s = static_cast<SimulationWindow*>(w.SimulationOnScreen());
  if (!s) return nullptr;
  QSignalSpy done(s, &SimulationWindow::Finished);
  if (s->Running() && !done.wait(60000)) return nullptr;
  return s;
}
