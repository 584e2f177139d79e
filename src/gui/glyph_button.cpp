/*
 * Paints a push button with its own layout: the style draws the frame and background, then the
 * icon is drawn margin_ pixels from the left and centred vertically. The caption starts spacing_
 * pixels after the icon and is elided to fit. The size hint adds up the same parts, so SetLayout
 * changes both the size and the painting.
 */
#include "gui/glyph_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ostrel::gui {

GlyphButton::GlyphButton(QWidget* parent) : QPushButton(parent) {}

QSize GlyphButton::sizeHint() const {
  const QFontMetrics metrics(font());
  // Example with the defaults, a 16 by 16 icon and a 60-pixel caption: width 2 + 16 + 20 + 60 + 12
  // = 110.
  return QSize(margin_ + iconSize().width() + spacing_ + metrics.horizontalAdvance(text()) + 12,
               qMax(iconSize().height() + 8, metrics.height() + 10));
}

void GlyphButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The frame and background as the style draws a button, without its own icon and text.
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButton, option);

  const QRect inner = rect().adjusted(1, 1, -1, -1);
  int x = inner.left() + margin_;
  const QSize glyph = iconSize();
  if (!icon().isNull()) {
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap pixmap = icon().pixmap(glyph, devicePixelRatio(), mode);
    // While the button is pressed, the glyph shifts one pixel right and down.
    const int offset = isDown() ? 1 : 0;
    painter.drawPixmap(x + offset, inner.top() + (inner.height() - glyph.height()) / 2 + offset,
                       pixmap);
    // Without an icon, x is not advanced, so the caption starts margin_ pixels in.
    x += glyph.width() + spacing_;
  }
  const QRect textRect(x, inner.top(), inner.right() - x - 2, inner.height());
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Normal : QPalette::Disabled;
  painter.setPen(palette().color(group, QPalette::ButtonText));
  // A caption wider than textRect ends in an ellipsis instead of running past the edge.
  const QString caption = fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
}

}  // namespace ostrel::gui
