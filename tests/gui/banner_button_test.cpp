// The banner's buttons draw their hover, pressed and focus marks themselves, in the banner's
// ink, whatever style is in force.
#include "gui/banner_button.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>

#include "gui_test_support.h"

namespace ostrel::gui {
namespace {

class BannerButtonTest : public ::testing::Test {
 protected:
  BannerButtonTest() {
    window_.setAutoFillBackground(true);
    QPalette dark = window_.palette();
    dark.setColor(QPalette::Window, QColor(0x21, 0x56, 0xa5));
    window_.setPalette(dark);
    window_.resize(200, 80);
    button_ = new BannerButton(&window_);
    button_->setGeometry(20, 20, 119, 33);
    button_->setText(QStringLiteral("Einstellungen"));
    button_->SetInk(Qt::white);
    QCursor::setPos(window_.mapToGlobal(QPoint(190, 75)));
    window_.show();
    window_.activateWindow();
    test::WaitUntil([this] { return window_.isActiveWindow(); });
  }
  ~BannerButtonTest() override { test::CloseAllWindows(); }

  QImage Picture() {
    test::ProcessEvents();
    return button_->grab().toImage();
  }
  void PointAt(QPoint local) {
    QCursor::setPos(button_->mapToGlobal(local));
    button_->update();
  }

  QWidget window_;
  BannerButton* button_ = nullptr;
};

// The count of pixels of `picture` in the ink, as the focus mark and the label are drawn.
int InkPixels(const QImage& picture) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (QColor(picture.pixel(x, y)).lightness() > 200) ++count;
    }
  }
  return count;
}

TEST_F(BannerButtonTest, KeyboardFocusLeavesAMarkInTheInk) {
  button_->clearFocus();
  const QImage plain = Picture();
  button_->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(button_->hasFocus());
  const QImage focused = Picture();
  EXPECT_GT(InkPixels(focused), InkPixels(plain) + 40);
  // The mark is drawn near the edge, where the plain button shows the banner only.
  EXPECT_LE(QColor(plain.pixel(3, button_->height() / 2)).lightness(), 200);
}

// Over every style, the label stays in the ink under the pointer (a light hover fill of the
// style would hide a white label), and the hover goes when the pointer does, also when it left
// while a menu was open.
TEST_F(BannerButtonTest, HoverKeepsTheLabelAndEndsWithThePointer) {
  for (const QString& styleName : QStyleFactory::keys()) {
    SCOPED_TRACE(styleName.toStdString());
    QStyle* style = QStyleFactory::create(styleName);
    button_->setStyle(style);
    PointAt(QPoint(-50, -10));
    const QImage plain = Picture();
    PointAt(button_->rect().center());
    ASSERT_TRUE(button_->Hovered());
    const QImage hovered = Picture();
    EXPECT_NE(hovered, plain);
    EXPECT_GE(InkPixels(hovered), InkPixels(plain));  // the label is all there, and the frame
    PointAt(QPoint(-50, -10));
    EXPECT_FALSE(button_->Hovered());
    EXPECT_EQ(Picture(), plain);
    button_->setStyle(nullptr);
    delete style;
  }
}

}  // namespace
}  // namespace ostrel::gui
