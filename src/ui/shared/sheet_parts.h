// The parts of a design sheet that travel apart from it: a plot and a table
// a window hands over to the sheet another window draws up.
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QSizeF;

// The pixels of a plot's picture in the HTML sheet.
inline constexpr QSize kSheetPlotSize(1000, 620);

struct SheetPlot {
  QString title;
  QImage image;  // for the HTML sheet
  std::function<void(QPainter&, const QSizeF&)> paint;  // draws the plot at a size, for the PDF
};

struct SheetTable {
  QString title;
  QStringList header;
  QList<QStringList> rows;
};
