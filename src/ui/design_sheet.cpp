// Design sheet files (see design_sheet.h).
#include "design_sheet.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

// Double quotes are escaped too, so the result fits both element text and a quoted attribute such
// as alt.
QString Esc(const QString& s) { return s.toHtmlEscaped(); }

// With inlineImages the pixels travel in the page as a base64 PNG data URI, so the file needs no
// companions; otherwise the bare name is returned and the printing document must hold a resource
// under it.
QString ImageSrc(const QString& name, const QImage& image, bool inlineImages) {
  if (!inlineImages) return name;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "data:image/png;base64," + QString::fromLatin1(png.toBase64());
}

}  // namespace

QString DesignSheetHtml(const DesignSheet& sheet, bool inlineImages) {
  QString h;
  h += "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>" + Esc(sheet.title) +
       "</title>\n<style>body{font-family:sans-serif;font-size:10pt} table{border-collapse:collapse;margin-bottom:8px}"
       " td,th{border:1px solid #888;padding:2px 6px;text-align:left;vertical-align:top} th{background:#e8e8e8}"
       " .note{color:#802000}</style></head>\n<body>\n";
  h += "<h1>Лист проекта</h1>\n<p><b>" + Esc(sheet.title) + "</b></p>\n";
  // The schematic is shown at twice its pixel width: a 300 px image gets width 600.
  h += "<h2>Схема</h2>\n<p><img src=\"" + ImageSrc("schematic", sheet.schematic, inlineImages) + "\" width=\"" +
       QString::number(sheet.schematic.width() * 2) + "\"></p>\n";
  for (const SheetTable& t : sheet.tables) {
    h += "<h2>" + Esc(t.title) + "</h2>\n<table cellspacing=\"0\" cellpadding=\"3\" border=\"1\">\n";
    if (!t.header.isEmpty()) {
      h += "<tr>";
      for (const QString& c : t.header) h += "<th>" + Esc(c) + "</th>";
      h += "</tr>\n";
    }
    for (const QStringList& r : t.rows) {
      h += "<tr>";
      for (const QString& c : r) h += "<td>" + Esc(c) + "</td>";
      h += "</tr>\n";
    }
    h += "</table>\n";
  }
  for (const QString& n : sheet.notes) h += "<p class=\"note\">" + Esc(n) + "</p>\n";
  h += "<h2>Графики</h2>\n";
  // The names plot0, plot1 and so on follow list order and must match those DesignSheetPdfFile
  // registers.
  for (int i = 0; i < sheet.plots.size(); ++i)
    h += "<p><img src=\"" + ImageSrc(QString("plot%1").arg(i), sheet.plots[i].second, inlineImages) +
         "\" width=\"640\" alt=\"" + Esc(sheet.plots[i].first) + "\"></p>\n";
  h += "</body></html>\n";
  return h;
}

QByteArray DesignSheetHtmlFile(const DesignSheet& sheet) { return DesignSheetHtml(sheet, true).toUtf8(); }

QByteArray DesignSheetPdfFile(const DesignSheet& sheet) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  {
    // The writer finishes its document when it is destroyed.
    QPdfWriter writer(&buffer);
    if (!writer.setPageSize(QPageSize(QPageSize::A4))) return {};
    // At 96 dpi the 180 mm left between the side margins of A4 make about 680 px, so the 640 px
    // plots fit.
    writer.setResolution(96);
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(sheet.title);
    writer.setCreator("Velmora");
    QTextDocument doc;
    // Images are registered before setHtml, so that the src names in the HTML find them in the
    // document.
    doc.addResource(QTextDocument::ImageResource, QUrl("schematic"), sheet.schematic);
    for (int i = 0; i < sheet.plots.size(); ++i)
      doc.addResource(QTextDocument::ImageResource, QUrl(QString("plot%1").arg(i)), sheet.plots[i].second);
    doc.setHtml(DesignSheetHtml(sheet, false));
    // With a page size set, the document breaks its own pages; taking the printable rectangle in
    // the writer's pixels keeps layout and paper at one scale.
    doc.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    doc.print(&writer);
  }
  return bytes;
}
