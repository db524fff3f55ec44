// The design sheet: the design on screen with its check and plots, as HTML
// (images inline) and as PDF (QTextDocument printed by QPdfWriter).
#pragma once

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

bool WriteDesignSheetHtml(const DesignSheet& sheet, const QString& path);
bool WriteDesignSheetPdf(const DesignSheet& sheet, const QString& path);
