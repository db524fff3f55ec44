// Qt Charts views of the design plots computed in the core: axes in Russian
// with units, numbers in the user's locale, the allowed current shaded.
#pragma once

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "design/curves.h"

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QPainter;
class QValueAxis;

// A chart titled `title` with its numbers in `locale`, the legend below and
// narrow margins. On screen a ChartPanel gives it the window's colours.
QChart* NewPlotChart(const QString& title, const QLocale& locale);

// Adds `series` to `chart`, drawn against the axes `x` and `y`.
void AddOnAxes(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y);

// Draws `chart` on white paper at `size` (device units) with `painter`, then
// deletes it.
void RenderChart(QPainter& painter, QChart* chart, const QSizeF& size);

// The extent of everything a plot draws.
struct PlotExtent {
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  void AddX(double x) { x0 = x < x0 ? x : x0, x1 = x > x1 ? x : x1; }
  void AddY(double y) { y0 = y < y0 ? y : y0, y1 = y > y1 ? y : y1; }
  void Add(double x, double y) { AddX(x), AddY(y); }
};

// Ticks on an axis at most: enough to read a value off, few enough for
// the numbers not to crowd at the sheet's width.
inline constexpr int kMaxAxisTicks = 8;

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

// The chart of `plot` as a picture on white, and as an SVG file's bytes
// (empty when it cannot be drawn): the plot files and the design sheet.
QImage PlotPicture(const velmora::design::Plot& plot, const QList<PlotOverlay>& overlays, QSize size);
QByteArray PlotSvg(const velmora::design::Plot& plot, const QList<PlotOverlay>& overlays, QSize size);
