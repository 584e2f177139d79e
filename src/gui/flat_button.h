// A flat button whose caption wraps onto a second line when it is too long for one, as the
// settings window's detail buttons need for longer translations.
#pragma once

#include <QToolButton>

namespace ostrel::gui {

class FlatButton : public QToolButton {
  Q_OBJECT

 public:
  explicit FlatButton(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ostrel::gui
