// Charts of the design plots (see design_charts.h).
#include "shared/design_charts.h"

#include <algorithm>
#include <cmath>

#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include "design/ticks.h"
#include "shared/chart_palette.h"

namespace {

using velmora::design::Plot;

QString Q(const std::string& s) { return QString::fromStdString(s); }

const QColor kColors[] = {QColor(30, 90, 200), QColor(200, 60, 30), QColor(20, 140, 60), QColor(150, 60, 170),
                          QColor(190, 130, 0), QColor(0, 140, 150)};

}  // namespace

void SetRoundTicks(QValueAxis* axis, double lo, double hi, int maxTicks, bool roundOut) {
  if (roundOut) {
    const velmora::design::Range r = velmora::design::RoundedOut(lo, hi, maxTicks);
    lo = r.lo, hi = r.hi;
  }
  const velmora::design::Ticks t = velmora::design::RoundTicks(lo, hi, maxTicks);
  // Qt Charts steps from the anchor by adding the interval; a hair more at
  // the top keeps the tick that falls on the end from being lost to rounding.
  axis->setRange(lo, hi + t.step * 1e-6);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(t.first);
  axis->setTickInterval(t.step);
  axis->setLabelFormat(QStringLiteral("%.%1f").arg(t.decimals));
}

QChart* NewPlotChart(const QString& title, const QLocale& locale) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->setLocalizeNumbers(true);
  chart->setLocale(locale);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  return chart;
}

void AddOnAxes(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
  chart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

void RenderChart(QPainter& painter, QChart* chart, const QSizeF& size) {
  PaintInPalette(chart, PaperPalette());
  QGraphicsScene scene;  // owns the chart from here on
  scene.addItem(chart);
  chart->setGeometry(QRectF(QPointF(0, 0), size));
  scene.setSceneRect(QRectF(QPointF(0, 0), size));
  scene.render(&painter, QRectF(QPointF(0, 0), size), scene.sceneRect());
}

namespace {

// The extent of everything drawn: the curves, the simulated points and the
// band of permitted values, with some room above and below.
using Bounds = PlotExtent;

Bounds BoundsOf(const Plot& plot, const QList<PlotOverlay>& overlays) {
  Bounds b;
  for (const auto& c : plot.curves)
    for (const auto& p : c.points) b.Add(p.x, p.y);
  for (const PlotOverlay& o : overlays)
    for (const QPointF& p : o.points) b.Add(p.x(), p.y());
  if (plot.band && !plot.band->ofX) b.y0 = std::min(b.y0, plot.band->from), b.y1 = std::max(b.y1, plot.band->to);
  if (plot.band && plot.band->ofX) b.x0 = std::min(b.x0, plot.band->from), b.x1 = std::max(b.x1, plot.band->to);
  // A flat curve still gets an axis of some height.
  if (!(b.x1 > b.x0)) b.x0 -= 1, b.x1 += 1;
  if (!(b.y1 > b.y0)) b.y0 -= std::max(1.0, std::fabs(b.y0) * 0.05), b.y1 += std::max(1.0, std::fabs(b.y1) * 0.05);
  const double padY = (b.y1 - b.y0) * 0.08;
  b.y0 -= padY;
  b.y1 += padY;
  return b;
}

QChart* NewChart(const Plot& plot, const QLocale& locale) {
  QChart* chart = NewPlotChart(Q(plot.title), locale);
  QFont titleFont = chart->titleFont();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
  chart->setTitleFont(titleFont);
  return chart;
}

// The band of permitted values, across the whole plot.
QAreaSeries* BandSeries(const velmora::design::Band& band, const Bounds& b) {
  auto* lower = new QLineSeries;
  auto* upper = new QLineSeries;
  if (band.ofX) {
    lower->append({{band.from, b.y0}, {band.to, b.y0}});
    upper->append({{band.from, b.y1}, {band.to, b.y1}});
  } else {
    lower->append({{b.x0, band.from}, {b.x1, band.from}});
    upper->append({{b.x0, band.to}, {b.x1, band.to}});
  }
  auto* area = new QAreaSeries(upper, lower);
  // The area does not own its bounding lines; they go with it.
  upper->setParent(area);
  lower->setParent(area);
  area->setName(Q(band.name));
  area->setColor(QColor(60, 190, 90, 60));
  area->setBorderColor(QColor(40, 150, 70));
  return area;
}

QLineSeries* CurveSeries(const velmora::design::Curve& c, const QColor& colour) {
  auto* s = new QLineSeries;
  s->setName(Q(c.name));
  for (const auto& p : c.points) s->append(p.x, p.y);
  QPen pen(colour, c.dashed ? 1.5 : 2.5);
  if (c.dashed) pen.setStyle(Qt::DashLine);
  s->setPen(pen);
  return s;
}

// Points in black, told apart by their shape (the curves have the colours).
QScatterSeries* OverlaySeries(const PlotOverlay& o, bool round) {
  auto* s = new QScatterSeries;
  s->setName(o.name);
  s->setMarkerShape(round ? QScatterSeries::MarkerShapeCircle : QScatterSeries::MarkerShapeRectangle);
  s->setMarkerSize(round ? 8 : 7);
  s->setColor(round ? Qt::black : Qt::white);
  s->setBorderColor(Qt::black);
  s->append(o.points);
  return s;
}

}  // namespace

QChart* BuildChart(const Plot& plot, const QLocale& locale, const QList<PlotOverlay>& overlays) {
  QChart* chart = NewChart(plot, locale);
  Bounds b = BoundsOf(plot, overlays);
  auto* ax = new QValueAxis;
  ax->setTitleText(Q(plot.xTitle));
  // The x range is the range of the design (Uвх.мин…Uвх.макс): its ticks are
  // round numbers inside it; only y is rounded out.
  SetRoundTicks(ax, b.x0, b.x1, kMaxAxisTicks, false);
  auto* ay = new QValueAxis;
  ay->setTitleText(Q(plot.yTitle));
  SetRoundTicks(ay, b.y0, b.y1, kMaxAxisTicks, true);
  b.y0 = ay->min(), b.y1 = ay->max();
  chart->addAxis(ax, Qt::AlignBottom);
  chart->addAxis(ay, Qt::AlignLeft);

  auto attach = [&](QAbstractSeries* s) { AddOnAxes(chart, s, ax, ay); };
  if (plot.band) attach(BandSeries(*plot.band, b));
  int colour = 0;
  for (const auto& c : plot.curves) attach(CurveSeries(c, kColors[colour++ % std::size(kColors)]));
  int shape = 0;
  for (const PlotOverlay& o : overlays) attach(OverlaySeries(o, shape++ % 2 == 0));
  return chart;
}

void PaintChart(QPainter& painter, const Plot& plot, const QLocale& locale, const QList<PlotOverlay>& overlays,
                const QSizeF& size) {
  QChart* chart = BuildChart(plot, locale, overlays);
  chart->setAnimationOptions(QChart::NoAnimation);
  painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
  RenderChart(painter, chart, size);
}

QImage PlotPicture(const velmora::design::Plot& plot, const QList<PlotOverlay>& overlays, QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  PaintChart(p, plot, QLocale(), overlays, QSizeF(size));
  return image;
}

QByteArray PlotSvg(const velmora::design::Plot& plot, const QList<PlotOverlay>& overlays, QSize size) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(QString::fromStdString(plot.title));
  QPainter p;
  if (!p.begin(&generator)) return {};
  PaintChart(p, plot, QLocale(), overlays, QSizeF(size));
  return p.end() ? bytes : QByteArray();
}
