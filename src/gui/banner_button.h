// A button on the main window's banner. It draws itself in the banner's ink whatever the skin
// or detail level: the banner is always the program's own gradient, so a style's hover fill or
// focus frame (drawn for a light page) would hide the white label or icon on it.
#pragma once

#include <QColor>
#include <QToolButton>

namespace ostrel::gui {

class BannerButton : public QToolButton {
  Q_OBJECT
 public:
  explicit BannerButton(QWidget* parent = nullptr);

  // The colour of the label, the icon's outline, the hover frame and the focus mark.
  void SetInk(const QColor& ink);
  // Whether the pointer is over the button now. Asked of the pointer itself: after a popup menu
  // closes, the button is not told that the pointer left it while the menu was open.
  bool Hovered() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QColor ink_ = Qt::white;
};

}  // namespace ostrel::gui
