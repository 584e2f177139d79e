/*
 * Tests how skin text is parsed and how SkinManager lists, picks and applies skins, plus its
 * pointer-driven glow and fade effects. Each manager test builds a SkinManager over the running
 * QApplication, so the style sheet and palette it sets are process-wide. That is why tests that
 * activate a skin end with SetActive(false), which gives back the platform style before the next
 * test runs. The fixture's scratch folder holds the skin files a test writes, and its destructor
 * closes every window the test left open.
 */
#include "gui/skin_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QPushButton>
#include <QStyle>

#include "gui/skin_file.h"
#include "gui_test_support.h"
#include "support/build_paths.h"
#include "support/scratch_folder.h"

namespace ostrel::gui {
namespace {

using ::ostrel::test::ScratchFolder;

// Colours under [Colors] are referenced in [Style] as @Name and replaced while parsing; Glow is no
// palette role and is read back only through Colour.
constexpr char kTealSkin[] =
    "; a test skin\n"
    "[Skin]\nTitle=Teal\nAuthor=Tester\n"
    "[Colors]\nWindow=#102030\nWindowText=#f0f0f0\nGlow=#00ffee\n"
    "[Style]\nQWidget#probe { background: @Window; color: @WindowText; }\n";

// The static_cast is unchecked, so the running core application must be a QApplication.
QApplication& App() {
  return *static_cast<QApplication*>(QCoreApplication::instance());
}

class SkinManagerTest : public ::testing::Test {
 protected:
  // Closing every window here means the next test starts with no leftover top-level widgets.
  ~SkinManagerTest() override { gui::test::CloseAllWindows(); }
  ScratchFolder scratch_;
};

TEST(SkinFileTest, ReadsNamesColoursAndStyleWithReferencesReplaced) {
  SkinDefinition skin;
  ASSERT_TRUE(ParseSkin(QString::fromUtf8(kTealSkin), QStringLiteral("/skins/teal"), skin));
  EXPECT_EQ(skin.title, QStringLiteral("Teal"));
  EXPECT_EQ(skin.author, QStringLiteral("Tester"));
  // Asking for "window" finds the Window entry, so colour lookup ignores case.
  EXPECT_EQ(skin.Colour(QStringLiteral("window"), QColor()), QColor(QStringLiteral("#102030")));
  EXPECT_EQ(skin.styleSheet.trimmed(),
            QStringLiteral("QWidget#probe { background: #102030; color: #f0f0f0; }"));
  // Building on an empty base palette still yields the skin's Window colour in the Active group.
  const QPalette palette = skin.Palette(QPalette());
  EXPECT_EQ(palette.color(QPalette::Active, QPalette::Window), QColor(QStringLiteral("#102030")));
}

// @WindowText is replaced whole rather than as @Window followed by "Text"; the unknown @Nope stays
// as written; @Folder becomes the folder passed to ParseSkin, here "/f".
TEST(SkinFileTest, KeepsLongerNamesWholeAndLeavesUnknownReferences) {
  SkinDefinition skin;
  ASSERT_TRUE(ParseSkin(QStringLiteral("[Colors]\nWindow=#000001\nWindowText=#000002\n"
                                       "[Style]\na{b:@WindowText;c:@Window;d:@Nope;"
                                       "e:url(@Folder/x.png)}"),
                        QStringLiteral("/f"), skin));
  EXPECT_EQ(skin.styleSheet, QStringLiteral("a{b:#000002;c:#000001;d:@Nope;e:url(/f/x.png)}"));
}

// Without any [section], ParseSkin returns false.
TEST(SkinFileTest, TextWithoutSectionsIsNoSkin) {
  SkinDefinition skin;
  EXPECT_FALSE(ParseSkin(QStringLiteral("QWidget { color: red; }"), QString(), skin));
}

// Packed skins are found by the .asz extension in any case, folder skins only with an Options.dat.
// The sort ignores case, which puts "Apple" before "default" before "mango".
TEST_F(SkinManagerTest, ListsInternalFolderAndPackedSkinsSortedWithoutCase) {
  scratch_.MakeFile("Skins/zebra/Options.dat", kTealSkin);
  scratch_.MakeFile("Skins/Apple.asz", kTealSkin);
  scratch_.MakeFile("Skins/mango.ASZ", kTealSkin);
  scratch_.MakeFolder("Skins/NoOptions");  // a folder without Options.dat is no skin
  scratch_.MakeFile("Skins/readme.txt", "x");
  SkinManager skins(App());
  skins.SetSkinsFolder(QString::fromStdString(scratch_ / "Skins"));
  EXPECT_EQ(skins.SkinNames(), (QStringList{"Apple", "default", "mango", "zebra"}));
}

TEST_F(SkinManagerTest, MissingFolderListsOnlyTheInternalSkin) {
  SkinManager skins(App());
  skins.SetSkinsFolder(QString::fromStdString(scratch_ / "nothing-here"));
  EXPECT_EQ(skins.SkinNames(), QStringList{"default"});
}

TEST_F(SkinManagerTest, UnknownOrBrokenSkinFallsBackToDefault) {
  scratch_.MakeFile("Skins/Teal/Options.dat", kTealSkin);
  scratch_.MakeFile("Skins/Broken.asz", "no sections here");
  SkinManager skins(App());
  skins.SetSkinsFolder(QString::fromStdString(scratch_ / "Skins"));
  // "teal" falling back while "Teal" loads shows that names must match exactly. A path that leaves
  // the skins folder, such as "../Skins", is refused too.
  const struct {
    const char* asked;
    const char* name;
  } kCases[] = {{"Teal", "Teal"},      {"teal", "default"},     {"Missing", "default"},
                {"Broken", "default"}, {"../Skins", "default"}, {"default", "default"}};
  for (const auto& c : kCases) {
    skins.SetSkinName(QString::fromLatin1(c.asked));
    EXPECT_EQ(skins.SkinName(), QString::fromLatin1(c.name)) << c.asked;
  }
}

// While active, the skin sets the application's style sheet and palette. Once inactive, the sheet
// is empty, the palette changes back, and Colour returns the caller's fallback.
TEST_F(SkinManagerTest, ActiveSkinStylesTheApplicationAndInactiveGivesThePlatformStyle) {
  scratch_.MakeFile("Skins/Teal.asz", kTealSkin);
  SkinManager skins(App());
  skins.SetSkinsFolder(QString::fromStdString(scratch_ / "Skins"));
  skins.SetSkinName(QStringLiteral("Teal"));
  EXPECT_TRUE(skins.Active());
  EXPECT_TRUE(App().styleSheet().contains(QStringLiteral("#102030")));
  EXPECT_EQ(App().palette().color(QPalette::Window), QColor(QStringLiteral("#102030")));
  EXPECT_EQ(skins.Colour(QStringLiteral("Glow"), Qt::red), QColor(QStringLiteral("#00ffee")));

  skins.SetActive(false);
  EXPECT_TRUE(App().styleSheet().isEmpty());
  EXPECT_NE(App().palette().color(QPalette::Window), QColor(QStringLiteral("#102030")));
  EXPECT_EQ(skins.Colour(QStringLiteral("Glow"), Qt::red), QColor(Qt::red));

  skins.SetActive(true);
  EXPECT_TRUE(App().styleSheet().contains(QStringLiteral("#102030")));
  skins.SetActive(false);
}

// Each skin from the source tree must select under its own name and leave no @ reference
// unreplaced in its style sheet.
TEST_F(SkinManagerTest, ShippedSkinsLoad) {
  SkinManager skins(App());
  skins.SetSkinsFolder(QString::fromStdString(::ostrel::test::SourceDir() + "/Skins"));
  const QStringList names = skins.SkinNames();
  ASSERT_GE(names.size(), 3);
  for (const QString& name : names) {
    skins.SetSkinName(name);
    EXPECT_EQ(skins.SkinName(), name);
    EXPECT_FALSE(skins.Skin().styleSheet.isEmpty()) << name.toStdString();
    EXPECT_FALSE(skins.Skin().styleSheet.contains(QLatin1Char('@'))) << name.toStdString();
  }
  skins.SetActive(false);
}

// The glow appears as a graphics effect on enter, but only while the effect is on, and it is
// removed on leave. Turning the effect off also strips it from a button still under the pointer.
TEST_F(SkinManagerTest, GlowFollowsThePointerOnlyWhileTheEffectIsOn) {
  SkinManager skins(App());
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("Go"), &window);
  window.show();
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(button, &enter);
  EXPECT_EQ(button->graphicsEffect(), nullptr);

  skins.SetEffect(SkinEffect::kGlowing, true);
  QCoreApplication::sendEvent(button, &enter);
  EXPECT_NE(button->graphicsEffect(), nullptr);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(button, &leave);
  EXPECT_EQ(button->graphicsEffect(), nullptr);

  QCoreApplication::sendEvent(button, &enter);
  skins.SetEffect(SkinEffect::kGlowing, false);
  EXPECT_EQ(button->graphicsEffect(), nullptr);
  skins.SetActive(false);
}

// With the effect off, FadeOut returns false and never runs the step. With it on, it returns true,
// the step runs only after the fade ends, and the window's opacity is back at 1.0.
TEST_F(SkinManagerTest, FadeOutRunsItsStepAfterTheFadeOnlyWhenTheEffectIsOn) {
  SkinManager skins(App());
  QWidget window;
  window.show();
  bool ran = false;
  EXPECT_FALSE(skins.FadeOut(&window, [&] { ran = true; }));
  EXPECT_FALSE(ran);

  skins.SetEffect(SkinEffect::kFormHide, true);
  ASSERT_TRUE(skins.FadeOut(&window, [&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(gui::test::WaitUntil([&] { return ran; }));
  EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
  skins.SetActive(false);
}

}  // namespace
}  // namespace ostrel::gui
