// The main window's menu as a table: each item's name, parent, caption,
// status-bar hint, key, glyph and command, in menu order. The calculations'
// and the examples' texts and keys are the core's.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include "shared/schematics.h"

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
