// Every shipped skin keeps its texts readable (4.5:1 against their backgrounds) and the frames
// of its controls visible (3:1 against the pages they sit on), and the style draws check boxes
// and radio buttons in the skin's control border colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <cmath>

#include "gui/skin_file.h"
#include "gui/skin_manager.h"
#include "gui/skin_style.h"
#include "gui_test_support.h"
#include "support/build_paths.h"

namespace ostrel::gui {
namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double Luminance(const QColor& colour) {
  auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct ShippedSkin {
  const char* name;
  QString path;
};

std::vector<ShippedSkin> ShippedSkins() {
  const QString source = QString::fromStdString(::ostrel::test::SourceDir());
  return {{"default", QStringLiteral(":/ostrel/skins/default.skin")},
          {"Daylight", source + QStringLiteral("/Skins/Daylight/Options.dat")},
          {"Midnight", source + QStringLiteral("/Skins/Midnight.asz")}};
}

SkinDefinition Load(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  SkinDefinition skin;
  EXPECT_TRUE(ParseSkin(QString::fromUtf8(file.readAll()), QStringLiteral("/skin"), skin));
  return skin;
}

struct Pair {
  const char* foreground;
  const char* background;
  double minimum;
};

constexpr Pair kPairs[] = {
    // Texts on their backgrounds.
    {"Text", "Base", 4.5},
    {"Text", "AlternateBase", 4.5},
    {"WindowText", "Window", 4.5},
    {"WindowText", "Panel", 4.5},
    {"WindowText", "TabFill", 4.5},
    {"ButtonText", "ButtonTop", 4.5},
    {"ButtonText", "ButtonBottom", 4.5},
    {"HighlightedText", "Highlight", 4.5},
    {"StatusText", "StatusFill", 4.5},
    {"GroupTitle", "Panel", 4.5},
    {"Link", "Window", 4.5},
    {"Link", "Panel", 4.5},
    {"HelpText", "Window", 4.5},
    {"ToolTipText", "ToolTipBase", 4.5},
    {"BannerText", "BannerTop", 4.5},
    {"BannerText", "BannerBottom", 4.5},
    // Frames of controls on the pages and fields they sit on.
    {"ControlBorder", "Window", 3.0},
    {"ControlBorder", "Panel", 3.0},
    {"ControlBorder", "Base", 3.0},
    {"Highlight", "Base", 3.0},
};

TEST(SkinContrastTest, EveryShippedSkinMeetsTheContrastFigures) {
  for (const ShippedSkin& shipped : ShippedSkins()) {
    const SkinDefinition skin = Load(shipped.path);
    for (const Pair& pair : kPairs) {
      const QColor foreground = skin.Colour(QString::fromLatin1(pair.foreground), QColor());
      const QColor background = skin.Colour(QString::fromLatin1(pair.background), QColor());
      ASSERT_TRUE(foreground.isValid() && background.isValid())
          << shipped.name << ": " << pair.foreground << " on " << pair.background;
      EXPECT_GE(Contrast(foreground, background), pair.minimum)
          << shipped.name << ": " << pair.foreground << " on " << pair.background;
    }
  }
}

// The frame of an unchecked box is drawn in the control border colour (Fusion alone would draw
// it a shade off the page colour).
TEST(SkinContrastTest, UncheckedBoxesAreFramedInTheControlBorderColour) {
  SkinStyle style;
  style.SetControlBorder(QColor(0xff, 0x40, 0x40));
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x23, 0x29, 0x31));
  dark.setColor(QPalette::Base, QColor(0x16, 0x1a, 0x20));
  for (bool radio : {false, true}) {
    SCOPED_TRACE(radio ? "radio button" : "check box");
    QWidget page;
    page.setPalette(dark);
    page.setAutoFillBackground(true);
    QAbstractButton* box =
        radio ? static_cast<QAbstractButton*>(new QRadioButton(&page)) : new QCheckBox(&page);
    box->setStyle(&style);
    box->resize(30, 24);
    const QImage picture = box->grab().toImage();
    int framed = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QColor pixel(picture.pixel(x, y));
        if (pixel.red() > 150 && pixel.green() < 120) ++framed;
      }
    }
    EXPECT_GE(framed, 20);
  }
}

}  // namespace
}  // namespace ostrel::gui
