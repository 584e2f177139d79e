/*
 * Paints the main window's banner: a diagonal gradient between the skin's top and bottom colours,
 * two faint rings, the program icon, the title in the text colour, and three accent sparkles. Each
 * colour is asked of SkinManager by name, with a built-in colour as fallback. The widget repaints
 * whenever the skin's appearance changes.
 */
#include "gui/banner_widget.h"

#include <QPainter>
#include <QPainterPath>

#include "gui/ostrel_dialog.h"
#include "gui/resources.h"
#include "gui/skin_manager.h"

namespace ostrel::gui {
namespace {

// Draws a four-pointed star whose tips lie `size` from the centre. Each quadratic curve has its
// control point at the centre, so the edges bow inward.
void Sparkle(QPainter& p, QPointF centre, qreal size, const QColor& colour) {
  QPainterPath star;
  star.moveTo(centre.x(), centre.y() - size);
  star.quadTo(centre, QPointF(centre.x() + size, centre.y()));
  star.quadTo(centre, QPointF(centre.x(), centre.y() + size));
  star.quadTo(centre, QPointF(centre.x() - size, centre.y()));
  star.quadTo(centre, QPointF(centre.x(), centre.y() - size));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(star);
}

}  // namespace

BannerWidget::BannerWidget(SkinManager& skins, QWidget* parent) : QWidget(parent), skins_(skins) {
  setObjectName(QStringLiteral("Image_Logo"));
  // paintEvent fills the whole rectangle, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&skins_, &SkinManager::AppearanceChanged, this, qOverload<>(&QWidget::update));
}

QColor BannerWidget::TopColour() const {
  return skins_.Colour(QStringLiteral("BannerTop"), QColor(0x21, 0x56, 0xa5));
}
QColor BannerWidget::BottomColour() const {
  return skins_.Colour(QStringLiteral("BannerBottom"), QColor(0x16, 0x80, 0x7c));
}
QColor BannerWidget::TextColour() const {
  return skins_.Colour(QStringLiteral("BannerText"), Qt::white);
}

void BannerWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area = rect();
  QLinearGradient fill(area.topLeft(), area.bottomRight());
  fill.setColorAt(0, TopColour());
  fill.setColorAt(1, BottomColour());
  p.fillRect(area, fill);

  // Platters of a disk, faint, behind the buttons on the right.
  const QColor text = TextColour();
  QColor ring = text;
  ring.setAlphaF(0.10);
  p.setPen(QPen(ring, 10));
  p.setBrush(Qt::NoBrush);
  // The rings are centred 70 px in from the right edge and 10 px below the bottom, so only their
  // upper arcs show, behind the buttons.
  p.drawEllipse(QPointF(area.width() - 70, area.height() + 10), 120, 120);
  ring.setAlphaF(0.07);
  p.setPen(QPen(ring, 22));
  p.drawEllipse(QPointF(area.width() - 70, area.height() + 10), 70, 70);

  const QIcon icon = ProgramIcon();
  const int iconSize = 72;
  // The icon is 72 px square and 22 px from the left, centred vertically; a banner 120 px high
  // puts its top at 24.
  const QRect iconRect(22, (height() - iconSize) / 2, iconSize, iconSize);
  icon.paint(&p, iconRect);

  QFont title = DesignFont(20, true);
  p.setFont(title);
  p.setPen(text);
  // The title starts 18 px right of the icon, in a 330 px band of the full height, centred
  // vertically.
  const QRectF titleRect(iconRect.right() + 18, 0, 330, height());
  p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ostrel Disk Cleaner"));

  const QColor accent = skins_.Colour(QStringLiteral("BannerAccent"), QColor(0xff, 0xd5, 0x4a));
  Sparkle(p, QPointF(iconRect.right() + 6, iconRect.top() + 8), 7, accent);
  QColor soft = accent;
  soft.setAlphaF(0.7);
  // These two sparkles sit at fixed points and do not follow the banner's width.
  Sparkle(p, QPointF(440, 28), 4, soft);
  Sparkle(p, QPointF(455, 100), 3, soft);
}

}  // namespace ostrel::gui
