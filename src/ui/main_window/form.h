// The main window's controls as a table (name, kind, parent, place, size, tab
// order, visibility, caption, hint) and the small builder that makes them.
#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include "calc/kind.h"

class QLineEdit;

enum class ControlKind {
  Group,         // group box
  Edit,          // input field: tooltip shows the hint
  CaptionLabel,  // row caption: hint only in the status bar
  ResultLabel,   // result: tooltip, button-face background, sized to its text
  FlagLabel,     // LabelFlag: never visible
  Frame,         // green highlight frame behind a schematic
  Panel,         // button-face rounded rectangle under a schematic
  Image,         // schematic picture
};

struct ControlRow {
  const char* name;
  ControlKind kind;
  const char* parent;  // group box name, or "" for the client area
  int x, y, w, h;      // w, h of 0: the control sizes itself
  int tabOrder;        // -1 when the control takes no focus
  bool visible;
  const char* caption;
  const char* hint;
};

// Every control of the main window, in creation (stacking) order.
const QList<ControlRow>& MainWindowControls();

// Sets the hint of a control: the status-bar text, and the tooltip of the
// controls that show one.
void SetHint(QWidget* w, const QString& hint);
QString Hint(const QWidget* w);

// Sets a label's caption and, for labels that size themselves, its size.
void SetCaption(QWidget* w, const QString& caption);
QString Caption(const QWidget* w);

// The font of the windows: MS Sans Serif, 11 pixels high, or where it is not
// installed the first installed of its stand-ins.
QFont WindowFont();

// Creates the controls of the table inside `client`; returns them by name.
QHash<QString, QWidget*> BuildControls(QWidget* client, const QList<ControlRow>& rows);

// The input fields among `controls`, in the table's tab order.
QList<QLineEdit*> EditsInTabOrder(const QHash<QString, QWidget*>& controls);

// A screen reader names each field by its row's caption, which changes with
// the circuit, and its symbol in a calculation of `kind`, which tells the
// row's fields apart; the field's own hint is its description. The row's
// first field is the one its caption's mnemonic reaches.
void NameFieldsByCaptions(const QHash<QString, QWidget*>& controls, velmora::CalculationKind kind);
