// Charts of the design plots (see design_charts.h).
#include "design_charts.h"

#include <algorithm>
#include <cmath>

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

namespace {

using velmora::design::Plot;

// Turns the data of a plot into a Qt chart. The ranges of the curves, overlay points and band are
// gathered first, the axes are set from them, and the series are then added and tied to both axes.
// Painting builds a chart anew in a temporary scene and renders it at the given size, so it needs
// no window. A caller that builds a chart directly has to take ownership of it.
QString Q(const std::string& s) { return QString::fromStdString(s); }

const QColor kColors[] = {QColor(30, 90, 200), QColor(200, 60, 30), QColor(20, 140, 60), QColor(150, 60, 170),
                          QColor(190, 130, 0), QColor(0, 140, 150)};

// Callers pass ten times the tick step: a step of 0.2 comes in as 2 and gets two decimals, a step
// of 5 comes in as 50 and gets none.
QString LabelFormat(double span) {
  if (span < 0.5) return "%.3f";
  if (span < 5) return "%.2f";
  if (span < 50) return "%.1f";
  return "%.0f";
}

}  // namespace

QChart* BuildChart(const Plot& plot, const QLocale& locale, const QList<PlotOverlay>& overlays) {
  auto* chart = new QChart;
  chart->setTitle(Q(plot.title));
  chart->setLocalizeNumbers(true);
  chart->setLocale(locale);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  QFont titleFont = chart->titleFont();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
  chart->setTitleFont(titleFont);

  // The ends start reversed, so the first point replaces both of them.
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (const auto& c : plot.curves)
    for (const auto& p : c.points) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  for (const PlotOverlay& o : overlays)
    for (const QPointF& p : o.points) {
      x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x()), y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
    }
  // The band widens the axis it is measured on, so that it is in view even where no curve reaches
  // it.
  if (plot.band && !plot.band->ofX) y0 = std::min(y0, plot.band->from), y1 = std::max(y1, plot.band->to);
  if (plot.band && plot.band->ofX) x0 = std::min(x0, plot.band->from), x1 = std::max(x1, plot.band->to);
  if (!(x1 > x0)) x0 -= 1, x1 += 1;
  // A level curve gets 5 % of its value on either side, but at least 1: 100 becomes 95…105, and 5
  // becomes 4…6.
  if (!(y1 > y0)) y0 -= std::max(1.0, std::fabs(y0) * 0.05), y1 += std::max(1.0, std::fabs(y1) * 0.05);
  const double padY = (y1 - y0) * 0.08;
  y0 -= padY;
  y1 += padY;

  auto* ax = new QValueAxis;
  ax->setTitleText(Q(plot.xTitle));
  ax->setRange(x0, x1);
  // The x range is the range of the design (Uвх.мин…Uвх.макс); only y is rounded out.
  ax->setTickCount(6);
  // Six ticks make five steps: a range of 10…20 has a step of 2, passed as 20, which gives one
  // decimal.
  ax->setLabelFormat(LabelFormat((x1 - x0) / 5 * 10));
  auto* ay = new QValueAxis;
  ay->setTitleText(Q(plot.yTitle));
  ay->setRange(y0, y1);
  ay->setTickCount(7);
  ay->applyNiceNumbers();
  // The rounding may have moved the ends and changed the number of ticks, so both are read back
  // for the band's edges and the label format.
  y0 = ay->min(), y1 = ay->max();
  ay->setLabelFormat(LabelFormat((y1 - y0) / (ay->tickCount() - 1) * 10));
  chart->addAxis(ax, Qt::AlignBottom);
  chart->addAxis(ay, Qt::AlignLeft);

  auto attach = [&](QAbstractSeries* s) {
    // The series has to be in the chart before an axis can be attached to it.
    chart->addSeries(s);
    s->attachAxis(ax);
    s->attachAxis(ay);
  };

  if (plot.band) {
    auto* lower = new QLineSeries;
    auto* upper = new QLineSeries;
    if (plot.band->ofX) {
      lower->append({{plot.band->from, y0}, {plot.band->to, y0}});
      upper->append({{plot.band->from, y1}, {plot.band->to, y1}});
    } else {
      lower->append({{x0, plot.band->from}, {x1, plot.band->from}});
      upper->append({{x0, plot.band->to}, {x1, plot.band->to}});
    }
    auto* area = new QAreaSeries(upper, lower);
    // The area does not own its bounding lines; they go with it.
    upper->setParent(area);
    lower->setParent(area);
    area->setName(Q(plot.band->name));
    area->setColor(QColor(60, 190, 90, 60));
    area->setBorderColor(QColor(40, 150, 70));
    attach(area);
  }

  int colour = 0;
  for (const auto& c : plot.curves) {
    auto* s = new QLineSeries;
    s->setName(Q(c.name));
    for (const auto& p : c.points) s->append(p.x, p.y);
    // The colours repeat after the sixth curve.
    QPen pen(kColors[colour++ % std::size(kColors)], c.dashed ? 1.5 : 2.5);
    if (c.dashed) pen.setStyle(Qt::DashLine);
    s->setPen(pen);
    attach(s);
  }
  // Points in black, told apart by their shape (the curves have the colours).
  int shape = 0;
  for (const PlotOverlay& o : overlays) {
    auto* s = new QScatterSeries;
    s->setName(o.name);
    // The third overlay looks like the first again: black circles and white squares take turns.
    const bool round = shape++ % 2 == 0;
    s->setMarkerShape(round ? QScatterSeries::MarkerShapeCircle : QScatterSeries::MarkerShapeRectangle);
    s->setMarkerSize(round ? 8 : 7);
    s->setColor(round ? Qt::black : Qt::white);
    s->setBorderColor(Qt::black);
    s->append(o.points);
    attach(s);
  }
  return chart;
}

void PaintChart(QPainter& painter, const Plot& plot, const QLocale& locale, const QList<PlotOverlay>& overlays,
                const QSizeF& size) {
  QGraphicsScene scene;
  QChart* chart = BuildChart(plot, locale, overlays);
  chart->setAnimationOptions(QChart::NoAnimation);
  // The scene takes ownership of the chart and deletes it at the end of the function.
  scene.addItem(chart);
  chart->setGeometry(QRectF(QPointF(0, 0), size));
  scene.setSceneRect(QRectF(QPointF(0, 0), size));
  painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
  // Source and target are the same size, so the scene is drawn unscaled.
  scene.render(&painter, QRectF(QPointF(0, 0), size), scene.sceneRect());
}
