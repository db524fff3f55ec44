// The three circuit pictures and the small glyphs of the menu and windows,
// drawn in code in the conventions of Russian circuit diagrams (resistors as
// rectangles, Zener diodes, a gas-filled tube with its dot).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// "Image1" one cascade, "Image2" two cascades, "Image3" the tube.
QPixmap SchematicPicture(const QString& imageName);

enum class Glyph { None, ArrowDown, ArrowRight, Play, Floppy, CloseBox, Eraser, HelpSphere, Book, Globe, Question, DesignCheck };

QIcon MenuGlyph(Glyph kind);     // 16 x 16
QIcon ApplicationIcon();         // 32 x 32 window icon
QIcon AboutIcon();               // 16 x 16 icon of the About window
QPixmap CloseImage();            // 43 x 43 picture of the About window's close buttons
