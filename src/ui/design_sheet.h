// The design sheet: the design on screen with its check and plots, as HTML
// (images inline) and as PDF (QTextDocument printed by QPdfWriter), both
// rendered in memory.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

struct SheetTable {
  QString title;
  QStringList header;
  QList<QStringList> rows;
};

struct DesignSheet {
  QString title;           // the calculation
  QImage schematic;
  QList<SheetTable> tables;  // inputs, results, the check
  QStringList notes;       // the model and plain statements
  QList<QPair<QString, QImage>> plots;
};

// `imageSource(name, image)` gives the src of an <img>.
QString DesignSheetHtml(const DesignSheet& sheet, bool inlineImages);

// The files' bytes, rendered in memory: they are written whole through the
// replacing writer, so a failed save never leaves a cut sheet.
QByteArray DesignSheetHtmlFile(const DesignSheet& sheet);
// Empty when the sheet could not be rendered.
QByteArray DesignSheetPdfFile(const DesignSheet& sheet);
