// The synthesis' feasible region as a chart (see region_chart.h).
#include "synthesis/region_chart.h"

#include <algorithm>

#include <QAreaSeries>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>

#include "shared/design_charts.h"

namespace {

namespace d = velmora::design;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLineSeries* Line(const std::vector<QPointF>& points) {
  auto* s = new QLineSeries;
  for (const QPointF& p : points) s->append(p);
  return s;
}

// The extent of the bands, the candidates, the choice and the voltage given.
PlotExtent RegionExtent(const d::RegionPlot& plot) {
  PlotExtent e;
  for (const auto& run : plot.runs)
    for (const d::RegionBandPoint& p : run) e.Add(p.ohms, p.lo), e.Add(p.ohms, p.hi);
  for (const d::RegionPoint& p : plot.pass) e.Add(p.x, p.y);
  for (const d::RegionPoint& p : plot.fail) e.Add(p.x, p.y);
  if (plot.choice) e.Add(plot.choice->x, plot.choice->y);
  if (!plot.map && plot.limit) e.AddY(*plot.limit);
  if (plot.xTo > plot.xFrom) e.AddX(plot.xFrom), e.AddX(plot.xTo);
  if (!(e.x1 > e.x0)) e.x0 = 0, e.x1 = 1;
  // Nothing passes and no voltage given: an empty plot from zero.
  if (!(e.y1 > e.y0)) e.y1 = e.y1 > 0 && e.y1 < 1e300 ? 2 * e.y1 : 1, e.y0 = 0;
  return e;
}

// A chart with its two axes, resistance along x.
struct RegionAxes {
  QChart* chart;
  QValueAxis* x;
  QValueAxis* y;
  void Attach(QAbstractSeries* s) const { AddOnAxes(chart, s, x, y); }
};

// Axes a little wider than the extent, never below zero, at Qt's round numbers.
RegionAxes AddRegionAxes(QChart* chart, const d::RegionPlot& plot, const PlotExtent& e) {
  const double padX = (e.x1 - e.x0) * 0.03, padY = (e.y1 - e.y0) * 0.06;
  auto* ax = new QValueAxis;
  ax->setTitleText(Q(plot.xTitle));
  ax->setRange(std::max(0.0, e.x0 - padX), e.x1 + padX);
  ax->setTickCount(6);
  ax->applyNiceNumbers();
  ax->setLabelFormat(e.x1 >= 20 ? "%.0f" : "%.2f");
  auto* ay = new QValueAxis;
  ay->setTitleText(Q(plot.yTitle));
  ay->setRange(std::max(0.0, e.y0 - padY), e.y1 + padY);
  ay->setTickCount(7);
  ay->applyNiceNumbers();
  ay->setLabelFormat(plot.map ? (e.y1 >= 20 ? "%.0f" : "%.2f") : (e.y1 - e.y0 < 5 ? "%.2f" : "%.1f"));
  chart->addAxis(ax, Qt::AlignBottom);
  chart->addAxis(ay, Qt::AlignLeft);
  return {chart, ax, ay};
}

const QColor kPassGreen(40, 160, 70);

// For each run of resistances, the band of supply voltages it passes at;
// one legend entry for them all. A run whose values go on beyond the
// plotted range runs off the plot's edge there: its end is no limit.
void AddPassingBands(const RegionAxes& a, const d::RegionPlot& plot, const PlotExtent& e) {
  bool named = false;
  for (size_t k = 0; k < plot.runs.size(); ++k) {
    const auto& run = plot.runs[k];
    std::vector<QPointF> lo, hi;
    if (plot.runContinues[k].first) lo.emplace_back(a.x->min(), run.front().lo), hi.emplace_back(a.x->min(), run.front().hi);
    for (const d::RegionBandPoint& p : run) lo.emplace_back(p.ohms, p.lo), hi.emplace_back(p.ohms, p.hi);
    if (plot.runContinues[k].second) lo.emplace_back(a.x->max(), run.back().lo), hi.emplace_back(a.x->max(), run.back().hi);
    if (lo.size() == 1) {  // a lone value: a stroke a little wide
      const double w = (e.x1 - e.x0) * 0.004;
      lo = {{lo[0].x() - w, lo[0].y()}, {lo[0].x() + w, lo[0].y()}};
      hi = {{hi[0].x() - w, hi[0].y()}, {hi[0].x() + w, hi[0].y()}};
    }
    auto* area = new QAreaSeries(Line(hi), Line(lo));
    area->setName(Q(plot.bandName));
    QColor fill = kPassGreen;
    fill.setAlpha(90);
    area->setColor(fill);
    area->setBorderColor(kPassGreen);
    a.Attach(area);
    if (named) a.chart->legend()->markers(area).value(0)->setVisible(false);
    named = true;
  }
}

// The supply voltage given, across the plot.
void AddVoltageLimit(const RegionAxes& a, const d::RegionPlot& plot) {
  auto* limit = Line({{a.x->min(), *plot.limit}, {a.x->max(), *plot.limit}});
  limit->setName(Q(plot.limitName));
  limit->setPen(QPen(QColor(150, 100, 200), 1.5, Qt::DashLine));
  a.Attach(limit);
}

void AddCandidates(const RegionAxes& a, const std::vector<d::RegionPoint>& points, const std::string& name,
                   QColor colour, double size) {
  if (points.empty()) return;
  auto* s = new QScatterSeries;
  s->setName(Q(name));
  s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  s->setMarkerSize(size);
  s->setColor(colour);
  s->setBorderColor(colour);
  for (const d::RegionPoint& p : points) s->append(p.x, p.y);
  a.Attach(s);
}

// The chosen design, a red dot ringed in the plot's ink to stand out on
// either theme.
void AddChoice(const RegionAxes& a, const d::RegionPlot& plot) {
  auto* s = new QScatterSeries;
  s->setName(Q(plot.choiceName));
  s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  s->setMarkerSize(13);
  s->setColor(QColor(220, 40, 30));
  s->setBorderColor(Qt::black);
  s->append(plot.choice->x, plot.choice->y);
  a.Attach(s);
}

}  // namespace

QChart* NewRegionChart(const d::RegionPlot& plot) {
  QChart* chart = NewPlotChart(Q(plot.title), QLocale());
  chart->setAnimationOptions(QChart::NoAnimation);
  const PlotExtent extent = RegionExtent(plot);
  const RegionAxes axes = AddRegionAxes(chart, plot, extent);
  AddPassingBands(axes, plot, extent);
  if (plot.limit) AddVoltageLimit(axes, plot);
  AddCandidates(axes, plot.fail, plot.failName, QColor(150, 150, 150, 110), 5);
  AddCandidates(axes, plot.pass, plot.passName, kPassGreen, 8);
  if (plot.choice) AddChoice(axes, plot);
  return chart;
}
