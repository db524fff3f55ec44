// The design check's plots (see design_plot_tabs.h).
#include "design_check/design_plot_tabs.h"

#include <QBuffer>
#include <QChart>
#include <QLocale>
#include <QPainter>

#include "design/check_text.h"
#include "shared/chart_panel.h"

namespace d = velmora::design;

DesignPlotTabs::DesignPlotTabs(QWidget* parent) : QTabWidget(parent) {
  // The one place a chart is built on demand by the user; the first tab added also fires this
  // signal, before Rebuild() has filled chartStale_.
  connect(this, &QTabWidget::currentChanged, this, [this](int i) { EnsureChart(i); });
}

void DesignPlotTabs::SetPlots(std::vector<d::Plot> plots, const d::Operating& op) {
  plots_ = std::move(plots);
  names_.clear();
  for (const d::Plot& p : plots_) names_.push_back(d::PlotTabName(p, op));
  Rebuild();
}

void DesignPlotTabs::Rebuild() {
  // Panels are reused while the number of plots is unchanged, so the tab on show stays selected.
  // Otherwise they are made anew: clear() only takes the pages off the tabs, so the panels are
  // deleted separately.
  if (views_.size() != static_cast<int>(plots_.size())) {
    clear();
    qDeleteAll(views_);
    views_.clear();
    for (size_t i = 0; i < plots_.size(); ++i) {
      auto* v = new ChartPanel(this);
      views_.append(v);
      addTab(v, QString::fromStdString(names_[i]));
    }
  }
  // New plots or overlays put every chart out of date; only the one on show is drawn now, the
  // others when their tab is opened or Panel() asks for them.
  chartStale_ = QList<bool>(views_.size(), true);
  EnsureChart(currentIndex());
}

void DesignPlotTabs::EnsureChart(int i) const {
  // Also covers -1, the current index with no tabs, and an index chartStale_ does not hold yet,
  // where value() gives false.
  if (i < 0 || i >= views_.size() || !chartStale_.value(i)) return;
  chartStale_[i] = false;
  views_[i]->SetChart(BuildChart(plots_[static_cast<size_t>(i)], QLocale(), OverlaysOf(plots_[static_cast<size_t>(i)].id)));
}

QList<PlotOverlay> DesignPlotTabs::OverlaysOf(d::PlotId plot) const { return overlays_.value(static_cast<int>(plot)); }

void DesignPlotTabs::AddOverlay(d::PlotId plot, const QString& name, const QList<QPointF>& points) {
  // Keyed by plot, not by tab index, so the points find their plot again after SetPlots() brings
  // another list.
  overlays_[static_cast<int>(plot)].append({name, points});
  Rebuild();
}

void DesignPlotTabs::ClearOverlays() {
  overlays_.clear();
  Rebuild();
}

int DesignPlotTabs::IndexOf(d::PlotId plot) const {
  for (size_t i = 0; i < plots_.size(); ++i)
    if (plots_[i].id == plot) return static_cast<int>(i);
  return -1;
}

int DesignPlotTabs::CurrentPlot() const {
  const int i = currentIndex();
  return i >= 0 && i < static_cast<int>(plots_.size()) ? i : -1;
}

ChartPanel* DesignPlotTabs::Panel(d::PlotId plot) const {
  const int i = IndexOf(plot);
  if (i < 0) return nullptr;
  EnsureChart(i);
  return views_.value(i);
}

QImage DesignPlotTabs::Picture(d::PlotId plot, QSize size) const {
  const int i = IndexOf(plot);
  // Drawn from the plot's data, not from its panel, so a tab never opened gives a picture too.
  if (i >= 0) return PlotPicture(plots_[static_cast<size_t>(i)], OverlaysOf(plot), size);
  QImage blank(size, QImage::Format_ARGB32);
  blank.fill(Qt::white);
  return blank;
}

QByteArray DesignPlotTabs::File(d::PlotId plot, bool svg, QSize size) const {
  const int i = IndexOf(plot);
  if (svg) return i < 0 ? QByteArray() : PlotSvg(plots_[static_cast<size_t>(i)], OverlaysOf(plot), size);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  return buffer.open(QIODevice::WriteOnly) && Picture(plot, size).save(&buffer, "PNG") ? bytes : QByteArray();
}

QList<SheetPlot> DesignPlotTabs::SheetPlots() const {
  QList<SheetPlot> sheet;
  for (const d::Plot& p : plots_) {
    const QList<PlotOverlay> overlays = OverlaysOf(p.id);
    // The painter holds its own copies of the plot and overlays, so it still works after the tabs
    // get new plots.
    sheet.append({QString::fromStdString(p.title), Picture(p.id, kSheetPlotSize),
                  [p, overlays](QPainter& painter, const QSizeF& size) {
                    PaintChart(painter, p, QLocale(), overlays, size);
                  }});
  }
  return sheet;
}
