// The simulation window the last command opened, waited for as a user waits
// for its verdict.
#pragma once

#include <QSignalSpy>

#include "Unit_Base_window.h"
#include "simulation_window.h"

// Null when no window opened or ngspice ran for more than a minute.
inline TSimulation_window* FinishedSimulation(const TBase_window& w) {
  auto* s = static_cast<TSimulation_window*>(w.SimulationWindow());
  if (!s) return nullptr;
  QSignalSpy done(s, &TSimulation_window::Finished);
  if (s->Running() && !done.wait(60000)) return nullptr;
  return s;
}
