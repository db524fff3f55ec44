// The help file found and shown in the program's own window: many desktops
// have no program associated with compiled help files.
#pragma once

#include <QPointer>
#include <QString>

class HelpWindow;
class Platform;
class QWidget;

// Shows `page` (the start page when empty) in `help`, which is made on first
// use; a missing or unreadable help file gets its message instead.
void ShowHelp(Platform& platform, QWidget& parent, QPointer<HelpWindow>& help, const QString& page);
