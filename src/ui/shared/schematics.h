// The three circuit pictures and the small glyphs of the menu and windows,
// drawn in code in the conventions of Russian circuit diagrams (resistors as
// rectangles, Zener diodes, a gas-filled tube with its dot). Everything is
// drawn at the pixel ratio of the screen it is shown on.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;

// "Image1" one cascade, "Image2" two cascades, "Image3" the tube: the size of
// the picture, and its drawing with the top-left corner at the origin.
QSize SchematicSize(const QString& imageName);
// Black on white as printed; a window passes its palette's text colour and
// background so a dark theme shows the drawing too.
void PaintSchematic(QPainter& painter, const QString& imageName, const QColor& ink = Qt::black,
                    const QColor& paper = Qt::white);

enum class Glyph { None, ArrowDown, ArrowRight, Play, Floppy, CloseBox, Eraser, HelpSphere, Book, Globe, Question, DesignCheck };

QIcon MenuGlyph(Glyph kind);     // 16 x 16, drawn when shown
QIcon ApplicationIcon();         // the window icon: pixels rendered from the program's SVG when building
QIcon AboutIcon();               // 16 x 16 icon of the About window
// 43 x 43 picture of the About window's close buttons, for a screen of the
// given pixel ratio.
QPixmap CloseImage(qreal devicePixelRatio);
