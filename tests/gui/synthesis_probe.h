// What the design check and the simulation window took from the synthesis,
// read in a unit of its own: their plot headers and the model's headers
// name different points alike, so no unit includes both.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TBase_window;

struct CheckSeen {
  std::vector<double> ohms;  // the chosen resistances
  double UinNom = 0;
  QString series, tolerance;
  QStringList sheetTables, sheetPlots;  // titles in the design sheet
};
std::optional<CheckSeen> SeenByCheck(const TBase_window& w);

struct SimulationSeen {
  double UinNom = 0, Rg1 = 0, Rg2 = 0;
  bool synthesized = false;
  QString resistances;  // the window's line naming what is simulated
  bool finished = false;
  int rows = 0;
};
// Waits for the run to end.
std::optional<SimulationSeen> SeenBySimulation(const TBase_window& w);
