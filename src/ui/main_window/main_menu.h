// The main window's menu as a table: each item's name, parent, caption,
// status-bar hint, key, glyph and command, in menu order. The calculations'
// and the examples' texts and keys are the core's.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

#include "shared/schematics.h"

class QAction;
class QMenuBar;
class TBase_window;

struct MenuRow {
  const char* name;
  const char* parent;  // "" for the menu bar
  QString caption;     // "-" for a separator
  QString hint;
  QKeySequence shortcut;
  Glyph glyph;
  void (TBase_window::*handler)();  // nullptr for a submenu or a separator
};

// The main menu, in order.
const QList<MenuRow>& MenuRows();

// Fills `bar` with MenuRows(); a command runs through `run`. The items by
// their names.
QHash<QString, QAction*> BuildMainMenu(QMenuBar& bar, const std::function<void(void (TBase_window::*)())>& run);
