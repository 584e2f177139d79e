// The main window's banner (`Image_Logo`): the program's icon and name on a gradient in the
// skin's banner colours.
#pragma once

#include <QWidget>

namespace ostrel::gui {

class SkinManager;

class BannerWidget : public QWidget {
  Q_OBJECT

 public:
  BannerWidget(SkinManager& skins, QWidget* parent = nullptr);

  // The banner's colours now (the skin's while a skin is active, the program's own otherwise).
  QColor TopColour() const;
  QColor BottomColour() const;
  QColor TextColour() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SkinManager& skins_;
};

}  // namespace ostrel::gui
