/*
 * Adds an outline to Fusion's check box and radio button indicators, drawn in the skin's control
 * border colour once one has been set. The outline is drawn at half opacity for disabled controls.
 * Every other primitive, and every indicator while the colour is invalid, is drawn by Fusion
 * alone.
 */
#include "gui/skin_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace ostrel::gui {

SkinStyle::SkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
  // The name tells the skin manager, and the tests, which style is in force.
  setObjectName(QStringLiteral("ostrel-skin"));
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  // Fusion paints first, so the outline lies over its frame rather than under it.
  if (!controlBorder_.isValid() ||
      (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)) {
    return;
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  QColor border = controlBorder_;
  if (!(option->state & State_Enabled)) border.setAlphaF(0.5);
  painter->setPen(QPen(border, 1));
  painter->setBrush(Qt::NoBrush);
  // The half-pixel inset puts the 1-pixel pen on whole pixels inside the cell. The circle is inset
  // a further half pixel so its antialiased edge stays inside the box.
  const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
  if (element == PE_IndicatorCheckBox) {
    painter->drawRoundedRect(box, 1.5, 1.5);
  } else {
    painter->drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
  }
  painter->restore();
}

}  // namespace ostrel::gui
