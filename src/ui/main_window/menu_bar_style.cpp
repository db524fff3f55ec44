// Draws a menu-bar item as glyph + caption (see menu_bar_style.h).
#include "main_window/menu_bar_style.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

#include "shared/schematics.h"

namespace {
constexpr int kGlyph = 16;
constexpr int kGap = 3;
}  // namespace

void MenuBarGlyphStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // Background (and highlight) from the base style, then glyph and caption.
  QStyleOptionMenuItem plain(*item);
  plain.icon = QIcon();
  plain.text.clear();
  QProxyStyle::drawControl(element, &plain, painter, widget);

  const bool active = (item->state & State_Selected) && (item->state & State_Enabled);
  const QRect r = item->rect;
  const int textWidth = item->fontMetrics.horizontalAdvance(QString(item->text).remove('&'));
  const int left = r.x() + (r.width() - (kGlyph + kGap + textWidth)) / 2;
  // Painted at the screen's pixel ratio, not scaled from a 16 x 16 pixmap.
  item->icon.paint(painter, QRect(left, r.y() + (r.height() - kGlyph) / 2, kGlyph, kGlyph));
  QRect textRect(left + kGlyph + kGap, r.y(), textWidth + 2, r.height());
  drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, item->palette,
               item->state & State_Enabled, item->text, active ? QPalette::HighlightedText : QPalette::ButtonText);
}

QSize MenuBarGlyphStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                          const QWidget* widget) const {
  QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
  if (type == CT_MenuBarItem) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item && !item->icon.isNull()) {
      // The base measured the glyph alone; measure glyph plus caption.
      const int textWidth = item->fontMetrics.horizontalAdvance(QString(item->text).remove('&'));
      s.setWidth(kGlyph + kGap + textWidth + 16);
      s.setHeight(qMax(s.height(), kGlyph + 6));
    }
  }
  return s;
}

// The overflow button of the menu bar never shows, since the window has a
// fixed width; the base style would decode three pictures for it at start.
QIcon MenuBarGlyphStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton) return MenuGlyph(Glyph::ArrowRight);
  return QProxyStyle::standardIcon(icon, option, widget);
}
