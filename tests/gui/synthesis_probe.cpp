// See synthesis_probe.h.
#include "synthesis_probe.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include "main_window/Unit_Base_window.h"
#include "design_check/design_check_window.h"

// Returns nullopt when no design check is open; otherwise copies what it shows into plain values,
// so the result doesn't depend on the window staying open.
std::optional<CheckSeen> SeenByCheck(const TBase_window& w) {
  auto* c = static_cast<DesignCheckWindow*>(w.DesignCheckOnScreen());
  if (!c) return std::nullopt;
  CheckSeen s;
  s.ohms = c->ChosenResistances();
  s.UinNom = c->UinNom();
  s.series = c->SeriesBox(0)->currentText();
  s.tolerance = c->ToleranceBox(0)->currentText();
  const DesignSheet sheet = c->Sheet();
  for (const SheetTable& t : sheet.tables) s.sheetTables << t.title;
  // Sheet order is kept: the handover test expects the synthesis region plot last.
  for (const auto& p : sheet.plots) s.sheetPlots << p.title;
  return s;
}
