// A chart with its title and legend as wrapped text (see chart_panel.h).
#include "shared/chart_panel.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>

#include "shared/chart_palette.h"

namespace {

// The colour a legend entry shows for its series: the line's, the marker's
// border, the band's edge.
QColor SeriesColour(const QAbstractSeries* s) {
  if (const auto* line = qobject_cast<const QLineSeries*>(s)) return line->pen().color();
  if (const auto* scatter = qobject_cast<const QScatterSeries*>(s))
    return scatter->color().alpha() == 255 ? scatter->color() : scatter->borderColor();
  if (const auto* area = qobject_cast<const QAreaSeries*>(s)) return area->borderColor();
  return {};
}

// Each visible entry a coloured square and its name; the entries wrap
// between one another and between the words of a long name.
QString LegendHtml(const QChart* chart) {
  QStringList entries;
  for (QLegendMarker* m : chart->legend()->markers()) {
    if (!m->isVisible() || m->label().isEmpty()) continue;
    entries << "<span style=\"color:" + SeriesColour(m->series()).name() + "\">■</span>&nbsp;" +
                   m->label().toHtmlEscaped();
  }
  return entries.join("&nbsp;&nbsp; ");
}

}  // namespace

ChartPanel::ChartPanel(QWidget* parent)
    : QWidget(parent), view_(new QChartView(this)), title_(new QLabel(this)), legend_(new QLabel(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  title_->setObjectName("ChartTitle");
  title_->setWordWrap(true);
  title_->setAlignment(Qt::AlignHCenter);
  title_->setTextFormat(Qt::PlainText);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  legend_->setObjectName("ChartLegend");
  legend_->setWordWrap(true);
  legend_->setTextFormat(Qt::RichText);
  view_->setRenderHint(QPainter::Antialiasing);
  layout->addWidget(title_);
  layout->addWidget(view_, 1);
  layout->addWidget(legend_);
}

void ChartPanel::SetChart(QChart* chart) {
  PaintInPalette(chart, palette());
  title_->setText(chart->title());
  chart->setTitle({});
  QChart* old = view_->chart();
  view_->setChart(chart);
  delete old;
  // The legend has its entries once the chart is on its view.
  legend_->setText(LegendHtml(chart));
  chart->legend()->hide();
}
