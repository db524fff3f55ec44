// Design sheet files (see design_sheet.h).
#include "design_check/design_sheet.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <cmath>

#include "shared/schematics.h"

namespace {

// Quotes are escaped too, so the result also fits inside an attribute such as alt.
QString Esc(const QString& s) { return s.toHtmlEscaped(); }

// The schematic for the HTML sheet, drawn at twice the screen density so
// the printed page stays sharp.
QImage SchematicPicture(const QString& name) {
  QImage picture(SchematicSize(name) * 2, QImage::Format_ARGB32_Premultiplied);
  // With this ratio the painter keeps working in the schematic's own units: a 300 by 200 drawing
  // fills 600 by 400 pixels without PaintSchematic() knowing of the scale.
  picture.setDevicePixelRatio(2);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintSchematic(painter, name);
  return picture;
}

// The schematic in the PDF: an object of the text, drawn with the PDF's own
// painter as lines and text, twice the size it has in the main window.
constexpr int kSchematicObject = QTextFormat::UserObject + 1;
constexpr double kSchematicScale = 2;

// A text object handler has to be a QObject that offers QTextObjectInterface. Because Q_OBJECT
// stands in a .cpp file, the .moc include at the end of the file is needed to build it.
class SchematicObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  explicit SchematicObject(QString name) : name_(std::move(name)) {}
  QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override {
    // The room the layout reserves; it must use the same scale as drawObject(), or the drawing
    // would overlap the text or leave a gap.
    return QSizeF(SchematicSize(name_)) * kSchematicScale;
  }
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat&) override {
    // The painter is the one drawing the rest of the page, so its position and scale are put back
    // afterwards.
    painter->save();
    painter->translate(rect.topLeft());
    painter->scale(kSchematicScale, kSchematicScale);
    PaintSchematic(*painter, name_);
    painter->restore();
  }

 private:
  QString name_;
};

// The schematic's picture in the laid-out sheet replaced by the drawn object.
void DrawSchematicAsObject(QTextDocument& doc, SchematicObject& schematic) {
  // The layout keeps only a pointer to the handler, so `schematic` must live for as long as the
  // document is measured and drawn.
  doc.documentLayout()->registerHandler(kSchematicObject, &schematic);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      // The name is the one DesignSheetHtml() gives the picture when images are not inline; the
      // two must stay the same.
      if (!f.charFormat().isImageFormat() || f.charFormat().toImageFormat().name() != "schematic") continue;
      QTextCursor c(&doc);
      c.setPosition(f.position());
      c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
      QTextCharFormat object;
      object.setObjectType(kSchematicObject);
      // The selected picture is replaced by the single character that stands for an object in the
      // text. The edit makes the block and fragment iterators unreliable, so the search ends here;
      // the sheet has one schematic.
      c.insertText(QString(QChar::ObjectReplacementCharacter), object);
      return;
    }
}

// A table that would be split across two pages begins a page, with its
// title, when the two fit on one.
void KeepTablesOnOnePage(QTextDocument& doc, double pageHeight) {
  // Tables are taken from top to bottom, since a break put before one moves all that follow; each
  // is measured only after the earlier breaks are in place.
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    doc.size();  // lays the document out up to here
    const QRectF r = doc.documentLayout()->frameBoundingRect(table);
    // The block just before the first cell, which is the heading DesignSheetHtml() writes above
    // each table.
    const QTextBlock title = doc.findBlock(table->firstPosition()).previous();
    const QRectF titleRect = doc.documentLayout()->blockBoundingRect(title);
    const auto page = [pageHeight](double y) { return static_cast<int>(std::floor(y / pageHeight)); };
    // Left alone when it lies on one page already or is too tall for one with its title. With
    // pages 1000 high, a table from 950 to 1200 under a title at 920 touches pages 0 and 1 and
    // needs 280, so it moves. The 1 taken off keeps a table ending exactly at 1000 on page 0.
    if (page(r.top()) == page(r.bottom() - 1) || r.bottom() - titleRect.top() > pageHeight) continue;
    QTextCursor c(title);
    QTextBlockFormat f = title.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(f);
  }
}

QString MadeText(const QDateTime& made) {
  return made.isValid() ? "<p>Дата: " + made.toString("dd.MM.yyyy, HH:mm") + "</p>\n" : QString();
}

QString ImageSrc(const QString& name, const QImage& image, bool inlineImages) {
  // The bare name is enough when the caller handles the picture itself, as the PDF does.
  if (!inlineImages) return name;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "data:image/png;base64," + QString::fromLatin1(png.toBase64());
}

}  // namespace

SheetTable SheetTableOf(const velmora::TextTable& table) {
  SheetTable t{QString::fromStdString(table.title), {}, {}};
  for (const std::string& h : table.header) t.header << QString::fromStdString(h);
  for (const velmora::TextRow& r : table.rows) {
    QStringList cells;
    for (const std::string& c : r.cells) cells << QString::fromStdString(c);
    t.rows.append(cells);
  }
  return t;
}

// Only the cells are filled in; the other fields of a row keep their defaults.
std::vector<velmora::TextRow> TextRowsOf(const QList<QStringList>& rows) {
  std::vector<velmora::TextRow> r;
  for (const QStringList& cells : rows) {
    r.push_back({});
    for (const QString& c : cells) r.back().cells.push_back(c.toStdString());
  }
  return r;
}

// One markup serves both the browser and the PDF's QTextDocument. The latter knows only part of
// CSS, so the tables carry border and padding attributes besides the style sheet. Text from the
// sheet goes through Esc() before it is added.
QString DesignSheetHtml(const DesignSheet& sheet, bool inlineImages, bool withPlots) {
  QString h;
  h += "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>" + Esc(sheet.title) +
       "</title>\n<style>body{font-family:sans-serif;font-size:10pt} table{border-collapse:collapse;margin-bottom:8px}"
       " td,th{border:1px solid #888;padding:2px 6px;text-align:left;vertical-align:top} th{background:#e8e8e8}"
       " .note{color:#802000}</style></head>\n<body>\n";
  h += "<h1>Лист проекта</h1>\n<p><b>" + Esc(sheet.title) + "</b></p>\n" + MadeText(sheet.made);
  const QImage schematic = SchematicPicture(sheet.schematic);
  h += "<h2>Схема</h2>\n<p><img src=\"" + ImageSrc("schematic", schematic, inlineImages) + "\" width=\"" +
       QString::number(schematic.width() * 2) + "\"></p>\n";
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
  if (withPlots) {
    h += "<h2>Графики</h2>\n";
    for (int i = 0; i < sheet.plots.size(); ++i)
      h += "<p><img src=\"" + ImageSrc(QString("plot%1").arg(i), sheet.plots[i].image, inlineImages) +
           "\" width=\"640\" alt=\"" + Esc(sheet.plots[i].title) + "\"></p>\n";
  }
  h += "</body></html>\n";
  return h;
}

// Plots are included and every image is inline, so the file needs no others beside it; UTF-8
// matches the charset the page declares.
QByteArray DesignSheetHtmlFile(const DesignSheet& sheet) { return DesignSheetHtml(sheet, true).toUtf8(); }

QByteArray DesignSheetPdfFile(const DesignSheet& sheet) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  {
    // The writer finishes its document when it is destroyed.
    QPdfWriter writer(&buffer);
    if (!writer.setPageSize(QPageSize(QPageSize::A4))) return {};
    // Set before the page is measured, as all lengths below are in these units: A4 less 15 mm on
    // each side is 180 by 267 mm, about 680 by 1009 at 96 to the inch.
    writer.setResolution(96);
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(sheet.title);
    writer.setCreator("Velmora");
    const QSizeF page = writer.pageLayout().paintRectPixels(writer.resolution()).size();

    QTextDocument doc;
    // The plots are left out here and painted on their own pages below.
    doc.setHtml(DesignSheetHtml(sheet, false, false));
    SchematicObject schematic(sheet.schematic);
    // The order matters: the schematic takes its final size first, then the page size is set, and
    // only then can it be seen which tables cross a page edge.
    DrawSchematicAsObject(doc, schematic);
    doc.setPageSize(page);
    KeepTablesOnOnePage(doc, page.height());
    // The document's own margin is kept inside each page, as printing does.
    const double margin = doc.documentMargin();
    const QRectF body(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin);

    QPainter painter;
    if (!painter.begin(&writer)) return {};
    for (int p = 0; p < doc.pageCount(); ++p) {
      // The writer starts with its first page open, so a new one is asked for only from the second
      // on.
      if (p > 0) writer.newPage();
      painter.save();
      // The laid-out document is one tall column; page p is shown by moving it up by p page
      // heights and drawing just that strip.
      painter.translate(0, -p * page.height());
      doc.drawContents(&painter, QRectF(0, p * page.height(), page.width(), page.height()));
      painter.restore();
    }
    // The plots after the text, two to a page under a heading, each as wide as
    // the text and in the proportions of the window's charts.
    const QSizeF plot(body.width(), std::min(body.width() * 0.62, (body.height() - 40) / 2));
    for (int i = 0; i < sheet.plots.size(); ++i) {
      // Plots 0 and 1 share a page, 2 and 3 the next; with no plots no page is added.
      if (i % 2 == 0) {
        writer.newPage();
        QFont heading = painter.font();
        heading.setBold(true);
        heading.setPointSizeF(13);
        painter.setFont(heading);
        painter.drawText(QRectF(body.left(), body.top(), body.width(), 30), Qt::AlignLeft | Qt::AlignVCenter,
                         "Графики");
      }
      painter.save();
      // The heading takes 36 and the gap between the plots 4, together the 40 held back when the
      // plot height was chosen, so the second plot ends within the page body.
      painter.translate(body.left(), body.top() + 36 + (i % 2) * (plot.height() + 4));
      // Set after the move, so it is in the plot's own coordinates; nothing a plot draws can reach
      // its neighbour or the heading.
      painter.setClipRect(QRectF(QPointF(0, 0), plot));
      sheet.plots[i].paint(painter, plot);
      painter.restore();
    }
    // The painter has to finish while the writer still exists; the bytes are complete only once
    // the writer is gone, hence the return after this block.
    if (!painter.end()) return {};
  }
  return bytes;
}

#include "design_sheet.moc"
