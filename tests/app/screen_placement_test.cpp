/*
 * Checks the placement helpers over two screens. KeepOnScreen moves a window wholly onto the
 * screen that holds most of it, and clips it to that screen when it is larger. ScreenHoldingMost
 * picks that screen by overlap, falling back to the primary. CentreOnScreen centres a new window
 * on its owner's screen, or on the primary when there is no owner. With no screens nothing moves.
 */
#include "app/screen_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostrel::app {
namespace {

// FrameRect keeps right and bottom edges, so Rect(0, 24, 1280, 1000) ends at 1280,1024.
FrameRect Rect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return {left, top, left + width, top + height};
}

std::string Describe(const FrameRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// The primary screen of 1280x1024 with a panel of 24 at its top, and a second one of 1024x768
// to its right.
const std::vector<FrameRect> kTwoScreens = {Rect(0, 24, 1280, 1000), Rect(1280, 0, 1024, 768)};

// A window that overlaps no screen goes to the primary: Rect(1500, 900, 400, 300) is pushed to end
// at 1280,1024, giving 880,724.
TEST(ScreenPlacementTest, KeepsEveryWindowWhollyOnTheScreenThatHoldsMostOfIt) {
  const struct {
    const char* what;
    FrameRect window;
    FrameRect kept;
  } kCases[] = {
      {"already on the primary", Rect(100, 100, 792, 567), Rect(100, 100, 792, 567)},
      {"off the left edge", Rect(-84, 200, 792, 567), Rect(0, 200, 792, 567)},
      {"off the top, under the panel", Rect(300, 0, 400, 300), Rect(300, 24, 400, 300)},
      {"off the bottom", Rect(300, 900, 400, 300), Rect(300, 724, 400, 300)},
      {"off the right edge of the second", Rect(2000, 100, 400, 300), Rect(1904, 100, 400, 300)},
      {"spanning both, mostly on the primary", Rect(1000, 100, 400, 300), Rect(880, 100, 400, 300)},
      {"spanning both, mostly on the second", Rect(1200, 100, 400, 300), Rect(1280, 100, 400, 300)},
      {"below the second, off every screen", Rect(1500, 900, 400, 300), Rect(880, 724, 400, 300)},
      {"far out, off every screen", Rect(-5000, -5000, 400, 300), Rect(0, 24, 400, 300)},
      {"wider and taller than the second", Rect(1300, 10, 1500, 900), Rect(1280, 0, 1024, 768)},
      {"larger than the primary", Rect(-10, -10, 2000, 1100), Rect(0, 24, 1280, 1000)},
  };
  // Rect(1000, 100, 400, 300) has 280 of its 400 width on the primary, so it is pushed left to end
  // at 1280, giving left 880.
  for (const auto& c : kCases) {
    EXPECT_EQ(Describe(KeepOnScreen(kTwoScreens, c.window)), Describe(c.kept)) << c.what;
  }
}

TEST(ScreenPlacementTest, TheScreenHoldingMostIsTheLargestShareOrThePrimary) {
  EXPECT_EQ(ScreenHoldingMost(kTwoScreens, Rect(1200, 100, 400, 300)), 1u);
  EXPECT_EQ(ScreenHoldingMost(kTwoScreens, Rect(1000, 100, 400, 300)), 0u);
  EXPECT_EQ(ScreenHoldingMost(kTwoScreens, Rect(1500, 900, 400, 300)), 0u);
  // An empty window overlaps nothing, so the primary, index 0, is returned.
  EXPECT_EQ(ScreenHoldingMost(kTwoScreens, Rect(100, 100, 0, 0)), 0u);
}

// On the primary, (1280 - 792) / 2 = 244 and 24 + (1000 - 567) / 2 = 240, rounded down. On the
// second, 1280 + (1024 - 792) / 2 = 1396 and (768 - 567) / 2 = 100. A window larger than the
// screen is cut to the screen's own rectangle.
TEST(ScreenPlacementTest, ToolWindowsOpenInTheMiddleOfTheOwnersScreen) {
  const struct {
    const char* what;
    std::optional<FrameRect> owner;
    std::int32_t width, height;
    FrameRect placed;
  } kCases[] = {
      {"owner at the left edge", Rect(0, 300, 600, 335), 792, 567, Rect(244, 240, 792, 567)},
      {"owner partly off the left edge", Rect(-300, 300, 600, 335), 792, 567,
       Rect(244, 240, 792, 567)},
      {"owner on the second screen", Rect(1400, 100, 600, 335), 792, 567,
       Rect(1396, 100, 792, 567)},
      {"no owner", std::nullopt, 792, 567, Rect(244, 240, 792, 567)},
      {"larger than the owner's screen", Rect(1400, 100, 600, 335), 1100, 800,
       Rect(1280, 0, 1024, 768)},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Describe(CentreOnScreen(kTwoScreens, c.owner, c.width, c.height)), Describe(c.placed))
        << c.what;
  }
}

TEST(ScreenPlacementTest, WithoutScreensNothingMoves) {
  // With no screens, KeepOnScreen returns the window unchanged and CentreOnScreen places it at
  // 0,0.
  EXPECT_EQ(KeepOnScreen({}, Rect(-84, 5, 792, 567)), Rect(-84, 5, 792, 567));
  EXPECT_EQ(CentreOnScreen({}, std::nullopt, 792, 567), Rect(0, 0, 792, 567));
}

}  // namespace
}  // namespace ostrel::app
