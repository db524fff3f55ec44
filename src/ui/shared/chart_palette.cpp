// Charts in a palette's colours (see chart_palette.h).
#include "shared/chart_palette.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>

#include "shared/window_settings.h"

namespace {

// Lines and markers against the plot's background: the least contrast of
// graphics that carry meaning.
constexpr double kLeastContrast = 3.0;

}  // namespace

// Sets just the two roles PaintInPalette reads, Base for the paper and Text for the ink; the other
// roles stay at the QPalette default.
QPalette PaperPalette() {
  QPalette p;
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  return p;
}

// Tries ink shares of 0, 0.1, 0.2 and so on up to 1.0 and returns the first blend that reaches
// kLeastContrast, so the colour moves no further than it has to.
QColor LegibleOn(const QColor& colour, const QColor& background, const QColor& ink) {
  for (int step = 0; step <= 10; ++step) {
    QColor c = BlendColours(colour, ink, step / 10.0);
    c.setAlpha(colour.alpha());
    // Contrast is measured on the colour as it shows through onto the background, not on its
    // opaque value.
    if (ContrastRatio(BlendColours(background, c, c.alphaF()), background) >= kLeastContrast) return c;
  }
  // Reached when no share is enough, as with a nearly transparent colour; the ink then comes back
  // with its own alpha.
  return ink;
}

// Recolours what the chart holds at the time of the call, so axes and series must be added first.
void PaintInPalette(QChart* chart, const QPalette& palette) {
  const QColor paper = palette.color(QPalette::Base), ink = palette.color(QPalette::Text);
  chart->setBackgroundBrush(paper);
  chart->setBackgroundPen(QPen(BlendColours(paper, ink, 0.25)));
  chart->setTitleBrush(ink);
  chart->legend()->setLabelColor(ink);
  for (QAbstractAxis* a : chart->axes()) {
    a->setLabelsBrush(ink);
    a->setTitleBrush(ink);
    a->setLinePen(QPen(BlendColours(paper, ink, 0.6), 1));
    a->setGridLinePen(QPen(BlendColours(paper, ink, 0.2), 1));
    a->setMinorGridLinePen(QPen(BlendColours(paper, ink, 0.1), 1));
  }
  const auto legible = [&](const QColor& c) { return LegibleOn(c, paper, ink); };
  for (QAbstractSeries* s : chart->series()) {
    if (auto* line = qobject_cast<QLineSeries*>(s)) {
      // Changing a copy of the pen keeps the curve's width and dash style.
      QPen pen = line->pen();
      pen.setColor(legible(pen.color()));
      line->setPen(pen);
    } else if (auto* scatter = qobject_cast<QScatterSeries*>(s)) {
      scatter->setBorderColor(legible(scatter->borderColor()));
      // A translucent marker is a faint background point; a solid one is read.
      if (scatter->color().alpha() == 255) scatter->setColor(legible(scatter->color()));
    } else if (auto* area = qobject_cast<QAreaSeries*>(s)) {
      area->setBorderColor(legible(area->borderColor()));
    }
  }
}
