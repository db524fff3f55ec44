// The design check's plots, a tab each, with the points laid over them
// (simulated, measured). A tab's chart is built when it is first shown, so
// the window opens fast; the plots as pictures and files come from here too.
#pragma once

#include <QList>
#include <QMap>
#include <QPointF>
#include <QTabWidget>

#include <string>
#include <vector>

#include "design/curves.h"
#include "design_check/design_sheet.h"
#include "shared/design_charts.h"

class ChartPanel;

class DesignPlotTabs : public QTabWidget {
  Q_OBJECT

 public:
  explicit DesignPlotTabs(QWidget* parent);

  // New plots of the design `op`, each tab named by the core; the overlays stay.
  void SetPlots(std::vector<velmora::design::Plot> plots, const velmora::design::Operating& op);
  const std::vector<velmora::design::Plot>& Plots() const { return plots_; }

  void AddOverlay(velmora::design::PlotId plot, const QString& name, const QList<QPointF>& points);
  void ClearOverlays();

  // The tab of `plot` with its chart built; none when there is no such plot.
  ChartPanel* Panel(velmora::design::PlotId plot) const;
  // The plot on the tab shown; -1 when there is none.
  int CurrentPlot() const;
  int IndexOf(velmora::design::PlotId plot) const;

  // The plot as a picture on white (blank for no such plot), and as a PNG or
  // SVG file's bytes (empty when it cannot be drawn).
  QImage Picture(velmora::design::PlotId plot, QSize size) const;
  QByteArray File(velmora::design::PlotId plot, bool svg, QSize size) const;
  // Every plot for the design sheet: a picture and a painter of it.
  QList<SheetPlot> SheetPlots() const;

 private:
  void Rebuild();
  void EnsureChart(int i) const;
  QList<PlotOverlay> OverlaysOf(velmora::design::PlotId plot) const;

  std::vector<velmora::design::Plot> plots_;
  std::vector<std::string> names_;
  QMap<int, QList<PlotOverlay>> overlays_;  // by PlotId
  QList<ChartPanel*> views_;
  mutable QList<bool> chartStale_;
};
