// A flat button whose caption wraps onto a second line when it is too long for one, as the
// settings window's detail buttons need for longer translations.
#pragma once

#include <QToolButton>

namespace ostrel::gui {

class FlatButton : public QToolButton {
  Q_OBJECT

 public:
  explicit FlatButton(QWidget* parent = nullptr);

  // As wide as the longest word, as high as the caption wrapped to the width.
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ostrel::gui
