// A push button with its glyph at the left edge and the caption after it, as the main window's
// tool buttons are designed: the glyph `margin` pixels from the left edge and the caption
// `spacing` pixels after the glyph, left-aligned.
#pragma once

#include <QPushButton>

namespace ostrel::gui {

class GlyphButton : public QPushButton {
  Q_OBJECT

 public:
  explicit GlyphButton(QWidget* parent = nullptr);

  void SetLayout(int margin, int spacing) {
    margin_ = margin;
    spacing_ = spacing;
    update();
  }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int margin_ = 2;
  int spacing_ = 20;
};

}  // namespace ostrel::gui
