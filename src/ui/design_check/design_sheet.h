// The design sheet: the design on screen with its check and plots, dated, as
// HTML (images inline) and as PDF (the text laid out by QTextDocument, the
// schematic and the plots drawn on the PDF's own painter, so they stay lines
// and text at any zoom; a table that fits on a page is not split across
// two), both rendered in memory.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

#include "numbers/text_table.h"
#include "shared/sheet_parts.h"

class QPainter;
class QSizeF;

// A table of the core as the sheet prints it (the verdicts' colours are the
// window's).
SheetTable SheetTableOf(const velmora::TextTable& table);
// Rows shown by a window (the main window's fields and results) as the core's.
std::vector<velmora::TextRow> TextRowsOf(const QList<QStringList>& rows);

struct DesignSheet {
  QString title;           // the calculation
  QString schematic;       // the circuit's drawing: "Image1", "Image2" or "Image3"
  QDateTime made;          // when the sheet was drawn up
  QList<SheetTable> tables;  // inputs, results, the check
  QStringList notes;       // the model and plain statements
  QList<SheetPlot> plots;
};

// Images inline as data addresses, or named by resource names; the plots
// left out when they are drawn apart.
QString DesignSheetHtml(const DesignSheet& sheet, bool inlineImages, bool withPlots = true);

// The files' bytes, rendered in memory: they are written whole through the
// replacing writer, so a failed save never leaves a cut sheet.
QByteArray DesignSheetHtmlFile(const DesignSheet& sheet);
// Empty when the sheet could not be rendered.
QByteArray DesignSheetPdfFile(const DesignSheet& sheet);
