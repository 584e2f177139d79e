/*
 * Draws each button picture with its own painter routine in 32-unit grid coordinates and returns
 * it as an icon. Draw creates a transparent pixmap of size × scale device pixels with that device
 * pixel ratio, scales the painter from the grid to `size`, and dispatches on the glyph. GlyphIcon
 * puts a 1x and a 2x pixmap into one QIcon, so Qt can pick the one that suits the screen. The
 * outline glyphs take `ink`; the tool glyphs use fixed colours.
 */
#include "gui/glyphs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace ostrel::gui {
namespace {

// Every glyph is drawn on a 32 by 32 grid and scaled.
constexpr qreal kGrid = 32.0;

// Round caps and joins; the default width is in grid units, so it scales with the glyph.
QPen Outline(const QColor& colour, qreal width = 1.6) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// A four-point star. Each quadTo uses the centre as its control point, so the sides curve inward,
// and the tips lie `size` units from the centre along the axes. Example: size 4.5 at (6.5, 7)
// gives tips at y 2.5 and 11.5 and at x 2 and 11.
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

void DrawQuickClear(QPainter& p) {
  // The handle, from top right down to the bristles.
  p.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 3.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(25, 4), QPointF(14.5, 17.5));
  // The binding and the bristles as a fan.
  p.save();
  p.translate(12.5, 20);
  // The binding and fan are drawn in a frame with its origin at (12.5, 20), turned 38 degrees, so
  // their axis-aligned shapes come out tilted.
  p.rotate(38);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xc6, 0x3d, 0x2f));
  p.drawRoundedRect(QRectF(-4.5, -3, 9, 3.5), 1, 1);
  QPainterPath fan;
  fan.moveTo(-4.5, 0.5);
  fan.lineTo(4.5, 0.5);
  fan.lineTo(8, 11);
  fan.lineTo(-8, 11);
  fan.closeSubpath();
  // The gradient runs along the local y axis over the fan's full height, 0 to 11.
  QLinearGradient straw(0, 0, 0, 11);
  straw.setColorAt(0, QColor(0xf2, 0xc1, 0x4e));
  straw.setColorAt(1, QColor(0xe0, 0x9a, 0x1f));
  p.setBrush(straw);
  p.drawPath(fan);
  p.setPen(QPen(QColor(0xb9, 0x7a, 0x12), 0.8));
  // Each straw line spreads from x × 0.7 at the top to x × 1.5 at the bottom. For x = 4 that is
  // 2.8 to 6, following the fan's widening sides.
  for (qreal x : {-4.0, 0.0, 4.0}) p.drawLine(QPointF(x * 0.7, 2), QPointF(x * 1.5, 10.5));
  p.restore();
  Sparkle(p, QPointF(6.5, 7), 4.5, QColor(0x3d, 0x8b, 0xff));
  Sparkle(p, QPointF(27, 25), 3, QColor(0xff, 0xc8, 0x2e));
}

void DrawFullClear(QPainter& p) {
  // The casing covers grid x 3 to 29 and y 7 to 25.
  const QRectF body(3, 7, 26, 18);
  QLinearGradient metal(body.topLeft(), body.bottomLeft());
  metal.setColorAt(0, QColor(0xe9, 0xee, 0xf4));
  metal.setColorAt(1, QColor(0xb4, 0xbf, 0xcc));
  p.setPen(Outline(QColor(0x5b, 0x67, 0x76), 1.3));
  p.setBrush(metal);
  p.drawRoundedRect(body, 3, 3);
  p.setPen(Outline(QColor(0x7d, 0x89, 0x98), 1.0));
  p.drawLine(QPointF(5, 19), QPointF(27, 19));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2e, 0xc2, 0x6a));
  p.drawEllipse(QPointF(24.5, 22), 1.5, 1.5);
  p.setBrush(QColor(0x6b, 0x77, 0x86));
  // Four small bars at x 6, 9, 12 and 15.
  for (int i = 0; i < 4; ++i) p.drawRect(QRectF(6 + i * 3, 21, 1.6, 2));
  // A platter window with its spindle.
  p.setBrush(QColor(0xd4, 0xe4, 0xf6));
  p.setPen(Outline(QColor(0x5b, 0x67, 0x76), 1.0));
  // The platter window has radii 5 by 4 around (16, 13), above the line at y 19.
  p.drawEllipse(QPointF(16, 13), 5, 4);
  p.setBrush(QColor(0x2a, 0x6f, 0xb8));
  p.drawEllipse(QPointF(16, 13), 1.3, 1.1);
}

void DrawInvalidShortcuts(QPainter& p) {
  const QRectF page(4, 4, 20, 24);
  p.setPen(Outline(QColor(0x5b, 0x67, 0x76), 1.3));
  p.setBrush(QColor(0xfb, 0xfc, 0xfe));
  p.drawRoundedRect(page, 2, 2);
  // The shortcut arrow in its corner box.
  p.setBrush(QColor(0xe7, 0xf0, 0xfb));
  p.drawRect(QRectF(6, 18, 8, 8));
  p.setPen(Outline(QColor(0x1f, 0x5f, 0xbf), 1.6));
  QPainterPath arrow;
  arrow.moveTo(8, 24.5);
  // The arrow's shaft curves from (8, 24.5) up to (12.5, 20.5); the two lines after it form the
  // head at that end.
  arrow.quadTo(8, 20.5, 12.5, 20.5);
  // Without this, the open arrow path would be filled with the corner box's brush.
  p.setBrush(Qt::NoBrush);
  p.drawPath(arrow);
  p.drawLine(QPointF(12.5, 20.5), QPointF(10.8, 19));
  p.drawLine(QPointF(12.5, 20.5), QPointF(10.8, 22));
  // Crossed out.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xd9, 0x3b, 0x30));
  // The circle (radius 7 around (23, 10)) overlaps the page's top-right corner.
  p.drawEllipse(QPointF(23, 10), 7, 7);
  p.setPen(Outline(Qt::white, 2.2));
  // The cross reaches 2.8 units from the circle's centre along each diagonal.
  p.drawLine(QPointF(20.2, 7.2), QPointF(25.8, 12.8));
  p.drawLine(QPointF(25.8, 7.2), QPointF(20.2, 12.8));
}

void DrawEmptyFolders(QPainter& p) {
  p.setPen(Outline(QColor(0xb0, 0x7d, 0x12), 1.2));
  p.setBrush(QColor(0xf6, 0xc3, 0x4a));
  QPainterPath back;
  // The back outline traces the left side, a rounded corner, the tab along y 5 to x 11, a slope
  // down to y 7.5 at x 13.5, then the right side down to y 24.
  back.moveTo(3, 8);
  back.lineTo(3, 6.5);
  back.quadTo(3, 5, 4.5, 5);
  back.lineTo(11, 5);
  back.lineTo(13.5, 7.5);
  back.lineTo(25.5, 7.5);
  back.quadTo(27, 7.5, 27, 9);
  back.lineTo(27, 24);
  back.lineTo(3, 24);
  back.closeSubpath();
  p.drawPath(back);
  QLinearGradient front(0, 11, 0, 24);
  front.setColorAt(0, QColor(0xff, 0xd9, 0x73));
  front.setColorAt(1, QColor(0xf5, 0xb8, 0x30));
  p.setBrush(front);
  // The front panel covers the back from y 11 down, so only the tab and a strip of the back stay
  // visible.
  p.drawRoundedRect(QRectF(3, 11, 24, 13), 1.2, 1.2);
  // The magnifying glass.
  p.setPen(QPen(QColor(0x3a, 0x46, 0x55), 2.6, Qt::SolidLine, Qt::RoundCap));
  // The handle starts just outside the lens: (24, 24) is about 5.66 units from the lens centre,
  // against a radius of 5.2.
  p.drawLine(QPointF(24, 24), QPointF(29, 29));
  p.setPen(Outline(QColor(0x3a, 0x46, 0x55), 1.8));
  p.setBrush(QColor(220, 238, 255, 210));
  p.drawEllipse(QPointF(20, 20), 5.2, 5.2);
}

void DrawSettings(QPainter& p, const QColor& ink) {
  QPainterPath gear;
  const QPointF c(16, 16);
  const int teeth = 8;
  // The gear alternates 16 arcs between radius 13 (teeth) and 10 (gaps), each spanning pi/8, which
  // goes once round the circle. The 0.08-radian inset at both ends of each arc leaves room for the
  // slanted flank that lineTo draws to the next arc.
  for (int i = 0; i < teeth * 2; ++i) {
    const qreal outer = (i % 2 == 0) ? 13.0 : 10.0;
    const qreal a0 = (i - 0.5) * M_PI / teeth;
    const qreal a1 = (i + 0.5) * M_PI / teeth;
    const QPointF p0 = c + QPointF(qCos(a0 + 0.08) * outer, qSin(a0 + 0.08) * outer);
    const QPointF p1 = c + QPointF(qCos(a1 - 0.08) * outer, qSin(a1 - 0.08) * outer);
    // The first point starts the path; every later p0 is joined to the previous p1, which forms a
    // tooth flank.
    if (i == 0)
      gear.moveTo(p0);
    else
      gear.lineTo(p0);
    gear.lineTo(p1);
  }
  gear.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(c, 4.2, 4.2);
  p.setPen(Outline(ink, 1.5));
  p.setBrush(QColor(ink.red(), ink.green(), ink.blue(), 40));
  // Subtracting the hole cuts the centre out of both the fill and the outline.
  p.drawPath(gear.subtracted(hole));
}

void DrawCircleMark(QPainter& p, const QColor& ink, const QString& mark) {
  p.setPen(Outline(ink, 1.8));
  p.setBrush(QColor(ink.red(), ink.green(), ink.blue(), 30));
  p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
  // The pixel size is in grid units, because the painter is scaled: at size 16 the text is 8.5
  // pixels. The families are tried in the order given.
  QFont font = QGuiApplication::font();
  font.setBold(true);
  font.setPixelSize(17);
  font.setFamilies(
      {QStringLiteral("DejaVu Serif"), QStringLiteral("Georgia"), QStringLiteral("Serif")});
  p.setFont(font);
  p.setPen(ink);
  p.drawText(QRectF(0, 0.5, 32, 32), Qt::AlignCenter, mark);
}

void DrawInternet(QPainter& p, const QColor& ink) {
  const QPointF c(16, 16);
  p.setPen(Outline(ink, 1.6));
  p.setBrush(QColor(ink.red(), ink.green(), ink.blue(), 30));
  p.drawEllipse(c, 12.5, 12.5);
  p.setBrush(Qt::NoBrush);
  // The narrow ellipse is the meridian; the two straight lines are the axes; the north and south
  // curves bend toward the equator.
  p.drawEllipse(c, 5.5, 12.5);
  p.drawLine(QPointF(16, 3.5), QPointF(16, 28.5));
  p.drawLine(QPointF(3.5, 16), QPointF(28.5, 16));
  QPainterPath north;
  north.moveTo(6, 9.5);
  north.quadTo(16, 12.5, 26, 9.5);
  QPainterPath south;
  south.moveTo(6, 22.5);
  south.quadTo(16, 19.5, 26, 22.5);
  p.drawPath(north);
  p.drawPath(south);
}

QPixmap Draw(Glyph glyph, int size, qreal scale, const QColor& ink) {
  // Example: size 16 at scale 2 gives 32 × 32 device pixels that report as 16 logical pixels.
  QPixmap pixmap(QSize(size, size) * scale);
  pixmap.setDevicePixelRatio(scale);
  // A new QPixmap's contents are undefined, so it is cleared before any drawing.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The painter already works in the pixmap's logical pixels; this maps the 32-unit grid onto
  // `size`. For example, size 24 gives a factor of 0.75.
  p.scale(size / kGrid, size / kGrid);
  switch (glyph) {
    case Glyph::kQuickClear:
      DrawQuickClear(p);
      break;
    case Glyph::kFullClear:
      DrawFullClear(p);
      break;
    case Glyph::kInvalidShortcuts:
      DrawInvalidShortcuts(p);
      break;
    case Glyph::kEmptyFolders:
      DrawEmptyFolders(p);
      break;
    case Glyph::kSettings:
      DrawSettings(p, ink);
      break;
    case Glyph::kAbout:
      DrawCircleMark(p, ink, QStringLiteral("i"));
      break;
    case Glyph::kHelp:
      DrawCircleMark(p, ink, QStringLiteral("?"));
      break;
    case Glyph::kInternet:
      DrawInternet(p, ink);
      break;
  }
  return pixmap;
}

}  // namespace

QIcon GlyphIcon(Glyph glyph, int size, const QColor& ink) {
  QIcon icon;
  // One pixmap for normal screens and one at double density.
  for (qreal scale : {1.0, 2.0}) icon.addPixmap(Draw(glyph, size, scale, ink));
  return icon;
}

}  // namespace ostrel::gui
