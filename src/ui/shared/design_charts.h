// Qt Charts views of the design plots computed in the core: axes in Russian
// with units, numbers in the user's locale, the allowed current shaded.
#pragma once

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "design/curves.h"

class QChart;
class QPainter;
class QValueAxis;

// The axis spans [lo, hi] with its ticks and numbers at round values
// (1, 2, 5 × 10^n), at most `maxTicks` of them. With `roundOut` the range is
// first widened to whole steps, so the axis begins and ends on a number.
void SetRoundTicks(QValueAxis* axis, double lo, double hi, int maxTicks, bool roundOut);

// Simulated or measured points drawn over a plot.
struct PlotOverlay {
  QString name;
  QList<QPointF> points;
};

QChart* BuildChart(const velmora::design::Plot& plot, const QLocale& locale, const QList<PlotOverlay>& overlays);

// Draws the chart of `plot` at `size` (device units) with `painter`, for the
// image files and the design sheet.
void PaintChart(QPainter& painter, const velmora::design::Plot& plot, const QLocale& locale,
                const QList<PlotOverlay>& overlays, const QSizeF& size);
