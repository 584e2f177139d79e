// The style of a skinned program: Fusion, with the frames of check boxes and radio buttons in
// the skin's control border colour. Fusion derives those frames from the page colour, which on
// a dark page leaves an unchecked box all but invisible; a style sheet cannot recolour them
// without replacing the check marks by pictures.
#pragma once

#include <QColor>
#include <QProxyStyle>

namespace ostrel::gui {

class SkinStyle : public QProxyStyle {
  Q_OBJECT
 public:
  SkinStyle();

  void SetControlBorder(const QColor& colour) { controlBorder_ = colour; }
  const QColor& ControlBorder() const { return controlBorder_; }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

 private:
  QColor controlBorder_;
};

}  // namespace ostrel::gui
