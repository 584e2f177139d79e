#include "gui/banner_button.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace ostrel::gui {
namespace {

constexpr int kArrowWidth = 9;   // the web menu's arrow, right of the icon
constexpr int kIconSpacing = 4;  // between an icon and a label beside it

QColor WithAlpha(QColor colour, int alpha) {
  colour.setAlpha(alpha);
  return colour;
}

void DrawMenuArrow(QPainter& p, QPointF tip, const QColor& ink) {
  QPainterPath arrow;
  arrow.moveTo(tip.x() - 3.5, tip.y() - 2);
  arrow.lineTo(tip.x() + 3.5, tip.y() - 2);
  arrow.lineTo(tip.x(), tip.y() + 2);
  arrow.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(arrow);
}

}  // namespace

BannerButton::BannerButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
}

void BannerButton::SetInk(const QColor& ink) {
  ink_ = ink;
  update();
}

bool BannerButton::Hovered() const {
  return isEnabled() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void BannerButton::leaveEvent(QEvent* event) {
  update();
  QToolButton::leaveEvent(event);
}

void BannerButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool pressed = isDown() || isChecked() || (menu() && menu()->isVisible());
  if (pressed || Hovered()) {
    // Light on the gradient under the pointer, dark while pressed; the frame in the ink.
    p.setPen(QPen(WithAlpha(ink_, 110), 1));
    p.setBrush(pressed ? QColor(0, 0, 0, 45) : WithAlpha(ink_, 40));
    p.drawRoundedRect(frame, 4, 4);
  }
  if (hasFocus()) {
    // The keyboard's mark: a dotted ring inside the edge, in the ink, in every skin and level.
    QPen ring(ink_, 1, Qt::DotLine);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame.adjusted(2, 2, -2, -2), 3, 3);
  }

  const bool withArrow = menu() != nullptr;
  const bool withIcon = !icon().isNull() && toolButtonStyle() != Qt::ToolButtonTextOnly;
  // As QToolButton: an icon-only button without an icon shows its label.
  const bool withText =
      !text().isEmpty() && (toolButtonStyle() != Qt::ToolButtonIconOnly || icon().isNull());
  const QSize glyph = withIcon ? iconSize() : QSize();
  const int textWidth = withText ? fontMetrics().horizontalAdvance(text()) : 0;
  int contentWidth = glyph.width() + textWidth + (withArrow ? kArrowWidth : 0);
  if (withIcon && withText) contentWidth += kIconSpacing;
  const int shift = pressed ? 1 : 0;
  int x = (width() - contentWidth) / 2 + shift;
  if (withIcon) {
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    p.drawPixmap(x, (height() - glyph.height()) / 2 + shift,
                 icon().pixmap(glyph, devicePixelRatio(), mode));
    x += glyph.width() + (withText ? kIconSpacing : 0);
  }
  if (withText) {
    p.setPen(isEnabled() ? ink_ : WithAlpha(ink_, 140));
    p.setFont(font());
    const QRect textRect(x, shift, qMax(0, qMin(textWidth, width() - x)), height());
    const QString label = textRect.width() >= textWidth
                              ? text()
                              : fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width());
    // Wide enough for the label's advance; the box is widened by one pixel so that rounding of
    // the glyphs' extents never clips the last letter.
    p.drawText(textRect.adjusted(0, 0, 1, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, label);
    x += textRect.width();
  }
  if (withArrow) DrawMenuArrow(p, QPointF(x + kArrowWidth / 2.0, height() / 2.0 + shift), ink_);
}

}  // namespace ostrel::gui
