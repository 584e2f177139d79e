/*
 * Checks DetailLevel::Apply against a recording skin manager. Levels 0 to 2 each set the same
 * eight skin settings in a fixed order. Any other level makes no call and keeps the current level.
 * A setting that throws stops the sequence, but Apply still takes the new level and lets nothing
 * escape.
 */
#include "app/detail_level.h"

#include <gtest/gtest.h>

#include "app/recording_skin_manager.h"

namespace ostrel::app {
namespace {

using Calls = std::vector<std::string>;

// Expected calls for one level: "Active" follows `skinned` and the seven effect settings follow
// `effects`. Level 0 is (false, false), 1 is (true, false) and 2 is (true, true).
Calls SettingsOf(bool skinned, bool effects) {
  const std::string s = skinned ? " on" : " off";
  const std::string e = effects ? " on" : " off";
  return {"Active" + s,   "DialogShow" + e, "DialogHide" + e,    "FormShow" + e,
          "FormHide" + e, "Glowing" + e,    "BlendOnMoving" + e, "ExtendedBorders" + e};
}

TEST(DetailLevelTest, EachLevelSetsEverySettingInOrder) {
  struct Case {
    std::int32_t level;
    Calls calls;
  };
  const Case cases[] = {
      {0, SettingsOf(false, false)},
      {1, SettingsOf(true, false)},
      {2, SettingsOf(true, true)},
  };
  for (const Case& c : cases) {
    test::RecordingSkinManager skins;
    DetailLevel detail(skins);
    detail.Apply(c.level);
    EXPECT_EQ(skins.calls, c.calls) << c.level;
    EXPECT_EQ(detail.Current(), c.level);
  }
}

TEST(DetailLevelTest, MediumAfterBestTurnsTheEffectsOff) {
  test::RecordingSkinManager skins;
  DetailLevel detail(skins);
  detail.Apply(2);
  skins.calls.clear();
  detail.Apply(1);
  EXPECT_EQ(skins.calls, SettingsOf(true, false));
  EXPECT_EQ(detail.Current(), 1);
}

TEST(DetailLevelTest, OtherLevelsChangeNothing) {
  test::RecordingSkinManager skins;
  DetailLevel detail(skins);
  // Out-of-range levels, including both int32 extremes, leave the level at its starting value 0. A
  // later 3 also leaves level 2 in place.
  for (std::int32_t level : {3, -1, 7, INT32_MIN, INT32_MAX}) detail.Apply(level);
  EXPECT_TRUE(skins.calls.empty());
  EXPECT_EQ(detail.Current(), 0);
  detail.Apply(2);
  detail.Apply(3);
  EXPECT_EQ(detail.Current(), 2);
}

TEST(DetailLevelTest, SkinFailureEndsSilentlyWithTheNewLevel) {
  test::RecordingSkinManager skins;
  skins.failAt = "FormShow";
  DetailLevel detail(skins);
  EXPECT_NO_THROW(detail.Apply(2));
  // FormShow throws before it is recorded, so only the three settings before it appear.
  EXPECT_EQ(skins.calls, (Calls{"Active on", "DialogShow on", "DialogHide on"}));
  EXPECT_EQ(detail.Current(), 2);
}

}  // namespace
}  // namespace ostrel::app
