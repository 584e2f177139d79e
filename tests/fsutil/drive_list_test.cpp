#include "fsutil/drive_list.h"

#include <gtest/gtest.h>

#include "fsutil/fakes.h"

namespace ostrel::fsutil {
namespace {

using platform::DriveKind;

std::vector<std::string> Texts(const CheckList& items) {
  std::vector<std::string> texts;
  for (const CheckListItem& item : items) texts.push_back(item.text);
  return texts;
}

test::FakeDrives MixedDrives() {
  // As the platform lists them: fixed and removable interleaved.
  return test::FakeDrives({{"/", DriveKind::kFixed},
                           {"/media/stick", DriveKind::kRemovable},
                           {"/home", DriveKind::kFixed}});
}

TEST(DriveListTest, FixedDrivesFirstThenRemovable) {
  auto drives = MixedDrives();
  EXPECT_EQ(Texts(GetDriveList(drives, true, true)),
            (std::vector<std::string>{"/ - Local disk", "/home - Local disk",
                                      "/media/stick - Removable disk"}));
  EXPECT_EQ(Texts(GetDriveList(drives, true, false)),
            (std::vector<std::string>{"/ - Local disk", "/home - Local disk"}));
  EXPECT_EQ(Texts(GetDriveList(drives, false, true)),
            (std::vector<std::string>{"/media/stick - Removable disk"}));
  EXPECT_TRUE(GetDriveList(drives, false, false).empty());
  EXPECT_EQ(GetAllDrives(drives, true, true), "/;/home/;/media/stick/;");
  EXPECT_EQ(GetAllDrives(drives, false, true), "/media/stick/;");
}

TEST(DriveListTest, TypeWordsComeFromTheCaller) {
  auto drives = MixedDrives();
  const CheckList items = GetDriveList(drives, true, true, {"Локальный диск", ""});
  EXPECT_EQ(Texts(items), (std::vector<std::string>{"/ - Локальный диск", "/home - Локальный диск",
                                                    "/media/stick - "}));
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
  EXPECT_EQ(GetCheckedDrives(items), "");
  CheckAllItems(items);
  for (const CheckListItem& item : items) EXPECT_TRUE(item.checked);
  EXPECT_EQ(GetCheckedDrives(items), "/;/home/;/media/stick/;");
  items[1].checked = false;
  EXPECT_EQ(GetCheckedDrives(items), "/;/media/stick/;");
}

TEST(DriveListTest, ItemsMadeByHandYieldTheTextBeforeTheSeparator) {
  const CheckList items = {{"/ - Local disk", true, ""},
                           {"/data - ", true, ""},  // empty type word
                           {"/mnt/x - Removable disk", false, ""},
                           {"/srv", true, ""},  // no type word at all
                           {"", true, ""}};
  EXPECT_EQ(GetCheckedDrives(items), "/;/data/;/srv/;");
}

TEST(DriveListTest, AMountPathWithTheItemSeparatorKeepsItsRoot) {
  test::FakeDrives drives({{"/media/Backup - 2023", DriveKind::kRemovable}});
  CheckList items = GetDriveList(drives, true, true);
  CheckAllItems(items);
  EXPECT_EQ(items[0].text, "/media/Backup - 2023 - Removable disk");
  EXPECT_EQ(GetCheckedDrives(items), "/media/Backup - 2023/;");
}

TEST(DriveListTest, ARootThatASemicolonWouldSplitIsLeftOutOfLocations) {
  test::FakeDrives drives({{"/", DriveKind::kFixed}, {"/media/a;b", DriveKind::kRemovable}});
  EXPECT_EQ(GetAllDrives(drives, true, true), "/;");
  CheckList items = GetDriveList(drives, true, true);
  CheckAllItems(items);
  EXPECT_EQ(GetCheckedDrives(items), "/;");
}

}  // namespace
}  // namespace ostrel::fsutil
