/*
 * Tests how system drive types map to drive kinds and how the drive roots are listed. The first
 * tests inject a type query that answers from a table and records each root it is asked about. The
 * last test asks the real system and checks its answers against GetDriveTypeA.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/win32/win32_drives.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {
namespace {

// The table expects a kind only for DRIVE_FIXED and DRIVE_REMOVABLE; every other type, including
// unknown and no-root, yields an empty optional.
TEST(Win32DrivesTest, OnlyFixedAndRemovableDrivesCount) {
  struct Case {
    UINT type;
    std::optional<DriveKind> kind;
  };
  const Case cases[] = {
      {DRIVE_FIXED, DriveKind::kFixed},  {DRIVE_REMOVABLE, DriveKind::kRemovable},
      {DRIVE_CDROM, std::nullopt},       {DRIVE_REMOTE, std::nullopt},
      {DRIVE_RAMDISK, std::nullopt},     {DRIVE_UNKNOWN, std::nullopt},
      {DRIVE_NO_ROOT_DIR, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveKindOf(c.type), c.kind) << c.type;
}

TEST(Win32DrivesTest, ListsTheLettersCToZInOrderAndAsksForNothingElse) {
  const std::map<std::string, UINT> table = {
      {"A:\\", DRIVE_REMOVABLE}, {"B:\\", DRIVE_REMOVABLE}, {"C:\\", DRIVE_FIXED},
      {"D:\\", DRIVE_REMOVABLE}, {"E:\\", DRIVE_FIXED},     {"F:\\", DRIVE_CDROM},
      {"N:\\", DRIVE_REMOTE},    {"Z:\\", DRIVE_REMOVABLE},
  };
  std::vector<std::string> asked;
  // The query answers DRIVE_NO_ROOT_DIR for any root the table lacks, so those letters give no
  // drive.
  Win32Drives drives([&](const char* root) -> unsigned {
    asked.push_back(root);
    auto it = table.find(root);
    return it == table.end() ? DRIVE_NO_ROOT_DIR : it->second;
  });
  const std::vector<DriveRoot> expected = {{"C:\\", DriveKind::kFixed},
                                           {"D:\\", DriveKind::kRemovable},
                                           {"E:\\", DriveKind::kFixed},
                                           {"Z:\\", DriveKind::kRemovable}};
  EXPECT_EQ(drives.List(), expected);
  // C through Z is 24 letters, so A and B are never asked about even though the table lists them.
  // F (CD-ROM) and N (remote) are asked about but dropped.
  ASSERT_EQ(asked.size(), 24u);
  EXPECT_EQ(asked.front(), "C:\\");
  EXPECT_EQ(asked.back(), "Z:\\");
}

TEST(Win32DrivesTest, NoDrivesGiveAnEmptyList) {
  // Every letter reports a CD-ROM, which maps to no kind.
  Win32Drives drives([](const char*) -> unsigned { return DRIVE_CDROM; });
  EXPECT_TRUE(drives.List().empty());
}

TEST(Win32DrivesTest, TheSystemDriveComesFirstAsAFixedDrive) {
  const std::vector<DriveRoot> drives = Win32Drives().List();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front(), (DriveRoot{"C:\\", DriveKind::kFixed}));
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const std::string& root = drives[i].root;
    // Each root is one letter followed by ":\", three characters.
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root.substr(1), ":\\");
    EXPECT_EQ(GetDriveTypeA(root.c_str()),
              drives[i].kind == DriveKind::kFixed ? DRIVE_FIXED : DRIVE_REMOVABLE);
    if (i > 0) {
      // Strict order means the letters ascend with no duplicates.
      EXPECT_LT(drives[i - 1].root, root);
    }
  }
}

}  // namespace
}  // namespace ostrel::platform::win32
