// What the design check took from the synthesis,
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
