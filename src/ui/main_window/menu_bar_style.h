// Menu-bar items show their glyph beside the caption; Qt's styles would show
// the glyph alone. Set as the application's style (over Fusion) it also gives
// the menu bar's overflow button a drawn arrow.
#pragma once

#include <QProxyStyle>

class MenuBarGlyphStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};
