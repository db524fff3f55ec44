// Drawing of the schematics and glyphs (see schematics.h). Pure painting: no
// state, no files.
#include "shared/schematics.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>

#include <functional>

#include "icon_pixels.h"

namespace {

// The window's own typeface: one set of fonts to find and load at start.
QFont SmallFont(int px, bool bold = false) {
  QFont f = QGuiApplication::font();
  // A pixel size counts in the painter's own units, so labels keep their proportion to the lines
  // when the painter is scaled.
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

// A resistor as the rectangle of Russian diagrams, horizontal or vertical.
void Resistor(QPainter& p, QPointF centre, bool horizontal, const QString& name, QPointF namePos) {
  // The body reaches 12 units from the centre along its length. SeriesResistor and Frame end their
  // wires at that distance, so the numbers must change together.
  QRectF body = horizontal ? QRectF(centre.x() - 12, centre.y() - 4, 24, 8)
                           : QRectF(centre.x() - 4, centre.y() - 12, 8, 24);
  // The background brush is the paper colour that Begin stored in the painter; without Begin the
  // bodies would not follow the caller's colours.
  p.setBrush(p.background());
  p.drawRect(body);
  p.setFont(SmallFont(10));
  p.drawText(namePos, name);
}

// A Zener diode across the rails: cathode up, the bar with one bent end.
void Zener(QPainter& p, qreal x, qreal top, qreal bottom, const QString& name) {
  // Between rails at 22 and 78 the middle is 50: the upper lead ends at 44, on the bar and the tip
  // of the triangle, and the lower one starts at 55, on its base.
  const qreal mid = (top + bottom) / 2;
  p.drawLine(QPointF(x, top), QPointF(x, mid - 6));
  p.drawLine(QPointF(x, mid + 5), QPointF(x, bottom));
  QPolygonF tri({QPointF(x - 6, mid + 5), QPointF(x + 6, mid + 5), QPointF(x, mid - 6)});
  p.setBrush(p.background());
  p.drawPolygon(tri);
  p.drawLine(QPointF(x - 6, mid - 6), QPointF(x + 6, mid - 6));
  p.drawLine(QPointF(x - 6, mid - 6), QPointF(x - 6, mid - 3));
  p.setFont(SmallFont(10));
  p.drawText(QPointF(x + 8, mid + 4), name);
}

// A gas-filled regulator tube: envelope, anode plate, cathode and the dot
// that marks the gas filling.
void Tube(QPainter& p, qreal x, qreal top, qreal bottom, const QString& name) {
  const qreal mid = (top + bottom) / 2;
  p.setBrush(p.background());
  // The envelope is filled first, because the leads run on inside it to the electrodes 5 units
  // above and below the middle and would otherwise be covered.
  p.drawEllipse(QPointF(x, mid), 13, 13);
  p.drawLine(QPointF(x, top), QPointF(x, mid - 5));
  p.drawLine(QPointF(x - 6, mid - 5), QPointF(x + 6, mid - 5));
  p.drawLine(QPointF(x, bottom), QPointF(x, mid + 5));
  p.drawLine(QPointF(x - 6, mid + 5), QPointF(x + 6, mid + 5));
  p.setBrush(p.pen().color());
  p.drawEllipse(QPointF(x + 7, mid), 1.8, 1.8);
  p.setFont(SmallFont(10));
  p.drawText(QPointF(x + 15, mid + 4), name);
}

void Dot(QPainter& p, QPointF c) {
  // The brush is left in the ink colour, so each filled shape drawn afterwards has to set its own.
  p.setBrush(p.pen().color());
  p.drawEllipse(c, 1.8, 1.8);
}

struct Rails {
  qreal left, right, top, bottom;
};

// The polarity of a terminal, drawn as strokes centred on `c`.
void Polarity(QPainter& p, QPointF c, bool plus) {
  p.save();
  // A flat cap ends the stroke exactly 3 units from the centre; the default square cap would add
  // half the pen width at both ends. The restore gives the thinner circuit pen back to the caller.
  p.setPen(QPen(p.pen().color(), 1.5, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(c.x() - 3, c.y()), QPointF(c.x() + 3, c.y()));
  if (plus) p.drawLine(QPointF(c.x(), c.y() - 3), QPointF(c.x(), c.y() + 3));
  p.restore();
}

// Terminals, rails and the load resistor shared by the three pictures.
void Frame(QPainter& p, const Rails& r, qreal loadX) {
  Polarity(p, QPointF(r.left - 8, r.top), true);
  Polarity(p, QPointF(r.left - 8, r.bottom), false);
  p.setFont(SmallFont(10));
  p.drawText(QPointF(r.left - 9, (r.top + r.bottom) / 2 + 4), "Uвх");
  p.setBrush(p.background());
  p.drawEllipse(QPointF(r.left, r.top), 2.2, 2.2);
  p.drawEllipse(QPointF(r.left, r.bottom), 2.2, 2.2);
  p.drawEllipse(QPointF(r.right, r.top), 2.2, 2.2);
  p.drawEllipse(QPointF(r.right, r.bottom), 2.2, 2.2);
  // Only the bottom rail is drawn here; the top one comes from the SeriesResistor calls in
  // PaintSchematic. Both stop 2 units short of the terminal centres, which keeps the circles of
  // radius 2.2 open.
  p.drawLine(QPointF(r.left + 2, r.bottom), QPointF(r.right - 2, r.bottom));
  const qreal mid = (r.top + r.bottom) / 2;
  p.drawLine(QPointF(loadX, r.top), QPointF(loadX, mid - 12));
  p.drawLine(QPointF(loadX, mid + 12), QPointF(loadX, r.bottom));
  Resistor(p, QPointF(loadX, mid), false, "Rн", QPointF(loadX + 6, mid - 3));
  Dot(p, QPointF(loadX, r.top));
  Dot(p, QPointF(loadX, r.bottom));
  Polarity(p, QPointF(r.right + 8, r.top), true);
  Polarity(p, QPointF(r.right + 8, r.bottom), false);
  p.drawText(QPointF(r.right - 14, mid + 15), "Uн");
}

// A top-rail segment broken by a series resistor.
void SeriesResistor(QPainter& p, qreal from, qreal to, qreal x, qreal y, const QString& name) {
  // Leaves a gap of 24 units for the body: from 16 to 90 with the resistor at 40, the wires run 16
  // to 28 and 52 to 90.
  p.drawLine(QPointF(from, y), QPointF(x - 12, y));
  p.drawLine(QPointF(x + 12, y), QPointF(to, y));
  Resistor(p, QPointF(x, y), true, name, QPointF(x - 7, y - 7));
}

// Lines and labels in `ink`, bodies of parts filled with `paper`.
void Begin(QPainter& p, const QColor& ink, const QColor& paper) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 1.2));
  // Setting the background paints nothing; it only carries the paper colour to the parts, which
  // take it as their brush.
  p.setBackground(paper);
}

}  // namespace

// The drawings' sizes in the main window: the two-cascade circuit is wider.
constexpr QSize kTwoCascadeSchematicSize(225, 89);
// The widths follow from the rails in PaintSchematic: the right polarity mark is centred 8 units
// beyond the rail end and reaches 3 further, so 158 + 11 = 169 here and 214 + 11 = 225 for two
// cascades. Moving a rail end means changing the size too.
constexpr QSize kSchematicSize(169, 88);

QSize SchematicSize(const QString& imageName) {
  // Any other name gets the one-cascade size, in step with PaintSchematic, which draws the
  // one-cascade Zener circuit for a name it doesn't know.
  return imageName == "Image2" ? kTwoCascadeSchematicSize : kSchematicSize;
}

void PaintSchematic(QPainter& p, const QString& imageName, const QColor& ink, const QColor& paper) {
  // Pen, brush, font, background and render hint stay changed on return; a caller that goes on
  // painting with the same painter has to save and restore it.
  Begin(p, ink, paper);
  if (imageName == "Image2") {
    const Rails r{14, 214, 22, 78};
    SeriesResistor(p, r.left + 2, 90, 40, r.top, "Rг1");
    Zener(p, 70, r.top, r.bottom, "VD1");
    Dot(p, QPointF(70, r.top));
    Dot(p, QPointF(70, r.bottom));
    // Starts at 90, where the first segment ended, so the two calls make one unbroken top rail;
    // the second runs on to the right terminal.
    SeriesResistor(p, 90, r.right - 2, 112, r.top, "Rг2");
    Zener(p, 142, r.top, r.bottom, "VD2");
    Dot(p, QPointF(142, r.top));
    Dot(p, QPointF(142, r.bottom));
    Frame(p, r, 182);
    return;
  }
  const Rails r{14, 158, 22, 77};
  SeriesResistor(p, r.left + 2, r.right - 2, 44, r.top, "Rг");
  if (imageName == "Image3") {
    Tube(p, 76, r.top, r.bottom, "VL1");
  } else {
    Zener(p, 76, r.top, r.bottom, "VD1");
  }
  Dot(p, QPointF(76, r.top));
  Dot(p, QPointF(76, r.bottom));
  Frame(p, r, 124);
}

namespace {

// Draws a glyph in the box (0, 0)-(16, 16) of the painter's coordinates.
void DrawGlyph(QPainter& p, Glyph kind) {
  // Painter state is not restored here, and the eraser even changes the transformation.
  // DrawnIconEngine makes up for it: paint() saves and restores around the call, pixmap() uses a
  // painter of its own.
  p.setRenderHint(QPainter::Antialiasing);
  const QColor blue(40, 90, 190), dark(30, 30, 30);
  switch (kind) {
    case Glyph::None:
      break;
    case Glyph::ArrowDown:
      p.setPen(Qt::NoPen);
      p.setBrush(blue);
      p.drawPolygon(QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 12)}));
      break;
    case Glyph::ArrowRight:
      p.setPen(Qt::NoPen);
      p.setBrush(blue);
      p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(12, 8), QPointF(5, 13)}));
      break;
    case Glyph::Play:
      p.setPen(QPen(QColor(20, 110, 30), 1));
      p.setBrush(QColor(60, 170, 70));
      p.drawEllipse(QRectF(1, 1, 14, 14));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(11.5, 8), QPointF(6, 11.5)}));
      break;
    case Glyph::Floppy:
      p.setPen(QPen(dark, 1));
      p.setBrush(blue);
      // Half coordinates with a pen one unit wide let the outline cover whole pixels at 16 x 16:
      // centred on 1.5 it fills 1 to 2, where a whole number would smear it over two pixels.
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4, 2, 8, 5));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(4.5, 9.5, 7, 5));
      p.setBrush(dark);
      p.drawRect(QRectF(9, 10.5, 1.5, 3));
      break;
    case Glyph::CloseBox:
      p.setPen(QPen(QColor(120, 0, 0), 1));
      p.setBrush(QColor(210, 30, 30));
      p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
      p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(5, 5), QPointF(11, 11));
      p.drawLine(QPointF(11, 5), QPointF(5, 11));
      break;
    case Glyph::Eraser: {
      // Rotation turns about the origin, so the origin first moves to the middle of the box. The
      // two rectangles below are therefore given relative to it and meet at x = 1.
      p.translate(8, 8);
      p.rotate(-35);
      p.setPen(QPen(dark, 1));
      p.setBrush(QColor(240, 120, 150));
      p.drawRect(QRectF(-7, -3.5, 8, 7));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1, -3.5, 6, 7));
      break;
    }
    case Glyph::HelpSphere: {
      // The gradient's centre lies up and left of the sphere's centre at (8, 8), which puts the
      // highlight there. Points more than 9 units from it keep the plain blue.
      QRadialGradient g(QPointF(6, 6), 9);
      g.setColorAt(0, QColor(120, 170, 250));
      g.setColorAt(1, blue);
      p.setPen(QPen(QColor(20, 50, 120), 1));
      p.setBrush(g);
      p.drawEllipse(QRectF(1, 1, 14, 14));
      // The question mark in strokes: crisp at any size, no font to load.
      QPainterPath hook(QPointF(5.7, 6.1));
      // The first curve arches from left to right and the second returns to the middle for the
      // stem. Control points are not on the curve: those at y = 3.3 lift the arch only to about y
      // = 4.
      hook.cubicTo(QPointF(5.6, 3.3), QPointF(10.5, 3.3), QPointF(10.4, 6.0));
      hook.cubicTo(QPointF(10.3, 7.7), QPointF(8.0, 7.8), QPointF(8.0, 9.8));
      p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      // Without this the open path would be filled with the sphere's gradient as if its ends were
      // joined.
      p.setBrush(Qt::NoBrush);
      p.drawPath(hook);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8.0, 12.2), 1.1, 1.1);
      break;
    }
    case Glyph::Book:
      p.setPen(QPen(dark, 1));
      p.setBrush(QColor(150, 40, 40));
      p.drawRect(QRectF(2.5, 1.5, 11, 13));
      p.setBrush(QColor(250, 245, 225));
      p.drawRect(QRectF(4.5, 11.5, 9, 3));
      p.setPen(QPen(QColor(240, 210, 120), 1));
      p.drawLine(QPointF(5.5, 4.5), QPointF(11, 4.5));
      p.drawLine(QPointF(5.5, 6.5), QPointF(11, 6.5));
      break;
    case Glyph::Globe:
      p.setPen(QPen(QColor(20, 70, 140), 1));
      p.setBrush(QColor(90, 160, 230));
      p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(5, 1.5, 6, 13));
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      // The parallels must stay inside the outline: 3.5 units from the centre a circle of radius
      // 6.5 spans about 2.5 to 13.5, so lines from 3 to 13 fit.
      p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
      p.drawLine(QPointF(3, 11.5), QPointF(13, 11.5));
      break;
    case Glyph::Question:
      p.setPen(blue);
      p.setFont(SmallFont(15, true));
      p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "?");
      break;
    case Glyph::DesignCheck:
      // A resistor under a magnifying glass.
      p.setPen(QPen(dark, 1));
      p.setBrush(QColor(240, 230, 200));
      p.drawRect(QRectF(1.5, 4.5, 8, 4));
      p.drawLine(QPointF(0, 6.5), QPointF(1.5, 6.5));
      p.drawLine(QPointF(9.5, 6.5), QPointF(11, 6.5));
      p.setPen(QPen(blue, 1.5));
      // The lens is translucent, alpha 90 of 255, and drawn after the resistor so that the part
      // shows through it.
      p.setBrush(QColor(120, 170, 250, 90));
      p.drawEllipse(QRectF(5.5, 3.5, 7, 7));
      p.setPen(QPen(dark, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(11.5, 10), QPointF(14.5, 14.5));
      break;
  }
}

// An icon drawn when it is shown, at the size and pixel ratio it is shown
// at: sharp on any screen, and nothing is drawn for the menu items that are
// never opened.
class DrawnIconEngine : public QIconEngine {
 public:
  using Draw = std::function<void(QPainter&, const QRectF&)>;
  // The sizes are only what availableSizes() reports; the drawing itself works at whatever size is
  // asked for.
  DrawnIconEngine(Draw draw, QList<QSize> sizes) : draw_(std::move(draw)), sizes_(std::move(sizes)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The disabled look is made by the style from finished pixels, so this mode goes through
    // pixmap() instead of drawing directly. At ratio 2 a 16 x 16 rectangle is rendered as 32 x 32
    // pixels, and setting the ratio makes it cover 16 x 16 again.
    if (mode == QIcon::Disabled) {
      const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
      QPixmap pm = pixmap(rect.size() * dpr, mode, state);
      pm.setDevicePixelRatio(dpr);
      painter->drawPixmap(rect, pm);
      return;
    }
    // The draw function moves and scales the painter, which belongs to the caller; without the
    // restore, whatever is painted next would be displaced.
    painter->save();
    draw_(*painter, QRectF(rect));
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    {
      // The inner block ends this painter before the pixmap is returned or handed to the style.
      QPainter p(&pm);
      draw_(p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (mode == QIcon::Disabled) {
      QStyleOption option;
      // The style derives the disabled colours from the option's palette, so it is given the
      // application's current one.
      option.palette = QApplication::palette();
      return QApplication::style()->generatedIconPixmap(mode, pm, &option);
    }
    return pm;
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }
  // The key names the kind of engine, not the glyph, so it is the same for every icon drawn this
  // way.
  QString key() const override { return QStringLiteral("velmora-drawn"); }
  // The copy gets its own draw function and sizes and belongs to the caller.
  QIconEngine* clone() const override { return new DrawnIconEngine(draw_, sizes_); }

 private:
  Draw draw_;
  QList<QSize> sizes_;
};

}  // namespace

// The glyphs are drawn on a 16-pixel square, and also offered at twice that
// for doubled screens.
constexpr int kGlyphSide = 16;

QIcon MenuGlyph(Glyph kind) {
  // QIcon takes ownership of the engine. The glyph kind is captured by value because the function
  // runs long after MenuGlyph has returned.
  return QIcon(new DrawnIconEngine(
      [kind](QPainter& p, const QRectF& box) {
        // Maps the 16-unit drawing onto the box, moving before scaling so that the offset itself
        // isn't scaled. For a 24 x 24 box at (4, 4) the scale is 1.5, and the glyph point (8, 12)
        // lands on (16, 22).
        p.translate(box.topLeft());
        p.scale(box.width() / kGlyphSide, box.height() / kGlyphSide);
        DrawGlyph(p, kind);
      },
      {QSize(kGlyphSide, kGlyphSide), QSize(2 * kGlyphSide, 2 * kGlyphSide)}));
}

QIcon ApplicationIcon() {
  QIcon icon;
  // Each QImage only borrows the generated pixel array, which is constant and lives as long as the
  // program. Four bytes a pixel also give the 32-bit row alignment that this constructor expects.
  for (const velmora::icon::Image& image : velmora::icon::kImages)
    icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.pixels), image.side, image.side,
                                             QImage::Format_ARGB32_Premultiplied)));
  return icon;
}

QIcon AboutIcon() { return MenuGlyph(Glyph::Question); }

QPixmap CloseImage(qreal devicePixelRatio) {
  constexpr QSize kCloseImageSize(43, 43);
  QPixmap pm(kCloseImageSize * devicePixelRatio);
  // Set before the painter opens, so the drawing below stays in 43-unit coordinates at every
  // ratio: at ratio 2 the pixmap has 86 x 86 pixels, yet the cross still runs from 13 to 30,
  // centred on 21.5.
  pm.setDevicePixelRatio(devicePixelRatio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(120, 0, 0), 1.5));
  p.setBrush(QColor(210, 30, 30));
  p.drawRoundedRect(QRectF(2, 2, 39, 39), 6, 6);
  p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(13, 13), QPointF(30, 30));
  p.drawLine(QPointF(30, 13), QPointF(13, 30));
  return pm;
}
