// Charts in the colours of a palette: on screen the desktop's, so a dark
// theme gets a dark plot; in the plot files and on the design sheet white
// paper with black ink.
#pragma once

#include <QColor>
#include <QPalette>

class QChart;

// White paper, black ink.
QPalette PaperPalette();

// Background, title, axes, grid and legend in the palette's base and text
// colours; every line and marker of the series kept at least 3:1 from the
// background (moved toward the text colour where it is not).
void PaintInPalette(QChart* chart, const QPalette& palette);

// `colour` moved toward `ink` until it stands 3:1 from `background`; its
// transparency kept.
QColor LegibleOn(const QColor& colour, const QColor& background, const QColor& ink);
