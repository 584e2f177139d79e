#include "fsutil/shell_folders.h"

#include <gtest/gtest.h>
#include <memory>

#include "fsutil/fakes.h"
#include "platform/services.h"
#include "support/scratch_folder.h"

namespace ostrel::fsutil {
namespace {

using ostrel::test::ScratchFolder;

class ShellFoldersTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  test::FakeSpecialFolders folders;
  std::unique_ptr<platform::FileSystem> fsOwner = platform::CreateNativeFileSystem();
  platform::FileSystem& fs = *fsOwner;
};

TEST_F(ShellFoldersTest, EachSelectorAsksForItsValue) {
  const char* userNames[] = {"Desktop", "Start Menu", "Programs", "Startup", "Personal",
                             "Cache",   "History",    "Cookies",  "Recent"};
  const char* commonNames[] = {"Common Desktop", "Common Start Menu", "Common Programs",
                               "Common Startup"};
  for (int selector = 0; selector <= 8; ++selector) {
    const std::string folder = scratch.MakeFolder("user" + std::to_string(selector));
    folders.userValues[userNames[selector]] = folder;
    EXPECT_EQ(GetShellFolder(folders, fs, selector, false), folder + "/") << selector;
  }
  for (int selector = 0; selector <= 3; ++selector) {
    const std::string folder = scratch.MakeFolder("common" + std::to_string(selector));
    folders.commonValues[commonNames[selector]] = folder + "/";
    EXPECT_EQ(GetShellFolder(folders, fs, selector, true), folder + "/") << selector;
  }
  folders.asked.clear();
  for (int selector = 4; selector <= 12; ++selector) {
    EXPECT_EQ(GetShellFolder(folders, fs, selector, true), "") << selector;
  }
  EXPECT_TRUE(folders.asked.empty());  // no common value exists for them
}

TEST_F(ShellFoldersTest, PlatformFolders) {
  folders.temp = scratch.MakeFolder("tmp") + "/";
  folders.windows = scratch.MakeFolder("win");
  EXPECT_EQ(GetShellFolder(folders, fs, kSfTemp, false), folders.temp);  // no second separator
  EXPECT_EQ(GetShellFolder(folders, fs, kSfWindows, false), folders.windows + "/");
  EXPECT_EQ(GetShellFolder(folders, fs, kSfSystem, false), "");  // the platform has none
  EXPECT_EQ(GetShellFolder(folders, fs, 12, false), "");
  EXPECT_EQ(GetShellFolder(folders, fs, -1, false), "");
}

TEST_F(ShellFoldersTest, FoldersThatDoNotExistOrDoNotFitGiveNothing) {
  folders.userValues["Desktop"] = scratch / "gone";
  EXPECT_EQ(GetShellFolder(folders, fs, kSfDesktop, false), "");
  folders.userValues["Desktop"] = scratch.MakeFile("a-file");
  EXPECT_EQ(GetShellFolder(folders, fs, kSfDesktop, false), "");

  std::string deep = scratch.path();
  while (deep.size() <= 254) deep += "/0123456789";
  ASSERT_TRUE(fs.CreateFolders(deep));
  folders.windows = deep;
  EXPECT_EQ(GetShellFolder(folders, fs, kSfWindows, false), "");
  folders.temp = deep + "/";
  EXPECT_EQ(GetShellFolder(folders, fs, kSfTemp, false), deep + "/");
}

}  // namespace
}  // namespace ostrel::fsutil
