/*
 * Tests how the platform's list of drive roots becomes check-list items, reading "<shown> - <type
 * word>", and Location texts made of "root;" pieces. GetDriveList keeps fixed drives, removable
 * ones or both, according to its two flags, and puts fixed drives first; GetAllDrives joins the
 * Location pieces in that same order. GetCheckedDrives turns the checked items back into a
 * Location text by reading each item's text, and CheckedDriveRoots and AllDriveRoots return the
 * roots as separate strings. On POSIX, a root holding ';' is left out of every Location text,
 * because it would split there, but it stays whole in the root lists.
 */
#include "fsutil/drive_list.h"

#include <gtest/gtest.h>

#include "fsutil/fakes.h"

namespace ostrel::fsutil {
namespace {

using platform::DriveKind;

// The text of each item, in list order.
std::vector<std::string> Texts(const CheckList& items) {
  std::vector<std::string> texts;
  for (const CheckListItem& item : items) texts.push_back(item.text);
  return texts;
}

// A drive as the platform lists it, as an item shows it, and as a Location text holds it.
struct Drive {
  // The root as the platform lists it, before any separator is added.
  std::string root;
  std::string shown;
  // The root with a trailing separator and ';', as one piece of a Location text.
  std::string location;
};

#ifdef _WIN32
const Drive kSystem{"C:\\", "C", "C:\\;"};
const Drive kStick{"E:\\", "E", "E:\\;"};
const Drive kData{"D:\\", "D", "D:\\;"};
#else
// On POSIX the item shows the whole mount path; "/" already ends with the separator, so its piece
// is "/;" and not "//;".
const Drive kSystem{"/", "/", "/;"};
const Drive kStick{"/media/stick", "/media/stick", "/media/stick/;"};
const Drive kData{"/home", "/home", "/home/;"};
#endif

// The stick sits between the two fixed drives, so a passing test proves that the list is
// reordered.
test::FakeDrives MixedDrives() {
  // As the platform lists them: fixed and removable interleaved.
  return test::FakeDrives({{kSystem.root, DriveKind::kFixed},
                           {kStick.root, DriveKind::kRemovable},
                           {kData.root, DriveKind::kFixed}});
}

TEST(DriveListTest, FixedDrivesFirstThenRemovable) {
  auto drives = MixedDrives();
  // The second argument keeps fixed drives and the third keeps removable ones; both false gives an
  // empty list.
  EXPECT_EQ(
      Texts(GetDriveList(drives, true, true)),
      (std::vector<std::string>{kSystem.shown + " - Local disk", kData.shown + " - Local disk",
                                kStick.shown + " - Removable disk"}));
  EXPECT_EQ(
      Texts(GetDriveList(drives, true, false)),
      (std::vector<std::string>{kSystem.shown + " - Local disk", kData.shown + " - Local disk"}));
  EXPECT_EQ(Texts(GetDriveList(drives, false, true)),
            (std::vector<std::string>{kStick.shown + " - Removable disk"}));
  EXPECT_TRUE(GetDriveList(drives, false, false).empty());
  // Location texts follow the item order (system, data, stick), not the platform's order.
  EXPECT_EQ(GetAllDrives(drives, true, true), kSystem.location + kData.location + kStick.location);
  EXPECT_EQ(GetAllDrives(drives, false, true), kStick.location);
}

TEST(DriveListTest, TypeWordsComeFromTheCaller) {
  auto drives = MixedDrives();
  // The words arrive as {fixed, removable}; an empty removable word still leaves the " - " behind,
  // giving "E - ".
  const CheckList items = GetDriveList(drives, true, true, {"Локальный диск", ""});
  EXPECT_EQ(Texts(items),
            (std::vector<std::string>{kSystem.shown + " - Локальный диск",
                                      kData.shown + " - Локальный диск", kStick.shown + " - "}));
  // Items start unchecked, whatever the words.
  for (const CheckListItem& item : items) EXPECT_FALSE(item.checked);
}

TEST(DriveListTest, NoDrivesGiveNothing) {
  test::FakeDrives none({});
  EXPECT_TRUE(GetDriveList(none, true, true).empty());
  EXPECT_EQ(GetAllDrives(none, true, true), "");
}

TEST(DriveListTest, CheckedDrivesInListOrder) {
  auto drives = MixedDrives();
  CheckList items = GetDriveList(drives, true, true);
  // No checked items give an empty Location text.
  EXPECT_EQ(GetCheckedDrives(items), "");
  CheckAllItems(items);
  for (const CheckListItem& item : items) EXPECT_TRUE(item.checked);
  EXPECT_EQ(GetCheckedDrives(items), kSystem.location + kData.location + kStick.location);
  items[1].checked = false;
  // Unchecking the data drive, item 1, drops its piece; the others keep their places.
  EXPECT_EQ(GetCheckedDrives(items), kSystem.location + kStick.location);
}

TEST(DriveListTest, ItemsMadeByHandYieldTheTextBeforeTheSeparator) {
#ifdef _WIN32
  // The drive letter is the text's first character.
  const CheckList items = {{"C - Local disk", true, ""},
                           {"D - ", true, ""},  // empty type word
                           {"E - Removable disk", false, ""},
                           {"F", true, ""},  // no type word at all
                           {"", true, ""}};
  // Only the first character counts: "F" alone still yields F:\; while the unchecked E and the
  // empty text yield nothing.
  EXPECT_EQ(GetCheckedDrives(items), "C:\\;D:\\;F:\\;");
#else
  const CheckList items = {{"/ - Local disk", true, ""},
                           {"/data - ", true, ""},  // empty type word
                           {"/mnt/x - Removable disk", false, ""},
                           {"/srv", true, ""},  // no type word at all
                           {"", true, ""}};
  // The text before " - " (or the whole text) gets a separator and ';'; the empty text is skipped.
  EXPECT_EQ(GetCheckedDrives(items), "/;/data/;/srv/;");
#endif
}

#ifndef _WIN32
// Mount paths of POSIX may hold " - " and ";"; the roots of Windows drives never do.
TEST(DriveListTest, AMountPathWithTheItemSeparatorKeepsItsRoot) {
  test::FakeDrives drives({{"/media/Backup - 2023", DriveKind::kRemovable}});
  CheckList items = GetDriveList(drives, true, true);
  CheckAllItems(items);
  EXPECT_EQ(items[0].text, "/media/Backup - 2023 - Removable disk");
  // The root keeps its own " - "; only the trailing type word is cut away.
  EXPECT_EQ(GetCheckedDrives(items), "/media/Backup - 2023/;");
}

TEST(DriveListTest, ARootThatASemicolonWouldSplitIsLeftOutOfLocations) {
  test::FakeDrives drives({{"/", DriveKind::kFixed}, {"/media/a;b", DriveKind::kRemovable}});
  // Read back, "/media/a;b/;" would name "/media/a" and "b/", so that root is left out of both
  // kinds of Location text.
  EXPECT_EQ(GetAllDrives(drives, true, true), "/;");
  CheckList items = GetDriveList(drives, true, true);
  CheckAllItems(items);
  EXPECT_EQ(GetCheckedDrives(items), "/;");
}

// The root lists name every root whole, ';' and " - " included, in the order of the texts.
TEST(DriveListTest, RootListsKeepEveryRootWhole) {
  test::FakeDrives drives({{"/media/a;b", DriveKind::kRemovable},
                           {"/", DriveKind::kFixed},
                           {"/media/Backup - 2023", DriveKind::kRemovable}});
  const std::vector<std::string> all = {"/", "/media/a;b/", "/media/Backup - 2023/"};
  // Every root gets a trailing separator; fixed roots come first, then the removable ones in the
  // platform's order.
  EXPECT_EQ(AllDriveRoots(drives, true, true), all);
  EXPECT_EQ(AllDriveRoots(drives, false, true),
            std::vector<std::string>(all.begin() + 1, all.end()));
  CheckList items = GetDriveList(drives, true, true);
  EXPECT_TRUE(CheckedDriveRoots(items).empty());
  CheckAllItems(items);
  items[2].checked = false;
  // Items are "/", "a;b", "Backup - 2023", so unchecking item 2 drops Backup.
  EXPECT_EQ(CheckedDriveRoots(items), (std::vector<std::string>{"/", "/media/a;b/"}));
  const CheckList byHand = {{"/data - ", true, ""}, {"/x - Local disk", false, ""}, {"", true, ""}};
  // Only the checked, non-empty text yields a root.
  EXPECT_EQ(CheckedDriveRoots(byHand), std::vector<std::string>{"/data/"});
}
#endif

}  // namespace
}  // namespace ostrel::fsutil
