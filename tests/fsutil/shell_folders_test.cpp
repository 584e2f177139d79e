#include "fsutil/shell_folders.h"

#include <gtest/gtest.h>
#include <memory>

#include "fsutil/fakes.h"
#include "platform/path.h"
#include "platform/services.h"
#include "support/native_path.h"
#include "support/scratch_folder.h"

namespace ostrel::fsutil {
namespace {

using ostrel::test::ScratchFolder;

const std::string kSeparator(1, platform::kPathSeparator);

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
    EXPECT_EQ(GetShellFolder(folders, fs, selector, false), folder + kSeparator) << selector;
  }
  for (int selector = 0; selector <= 3; ++selector) {
    const std::string folder = scratch.MakeFolder("common" + std::to_string(selector));
    folders.commonValues[commonNames[selector]] = folder + kSeparator;
    EXPECT_EQ(GetShellFolder(folders, fs, selector, true), folder + kSeparator) << selector;
  }
  folders.asked.clear();
  for (int selector = 4; selector <= 12; ++selector) {
    EXPECT_EQ(GetShellFolder(folders, fs, selector, true), "") << selector;
  }
  EXPECT_TRUE(folders.asked.empty());  // no common value exists for them
}

TEST_F(ShellFoldersTest, PlatformFolders) {
  folders.temp = scratch.MakeFolder("tmp") + kSeparator;
  folders.windows = scratch.MakeFolder("win");
  EXPECT_EQ(GetShellFolder(folders, fs, kSfTemp, false), folders.temp);  // no second separator
  EXPECT_EQ(GetShellFolder(folders, fs, kSfWindows, false), folders.windows + kSeparator);
  EXPECT_EQ(GetShellFolder(folders, fs, kSfSystem, false), "");  // the platform has none
  EXPECT_EQ(GetShellFolder(folders, fs, 12, false), "");
  EXPECT_EQ(GetShellFolder(folders, fs, -1, false), "");
}

TEST_F(ShellFoldersTest, FoldersThatDoNotExistOrDoNotFitGiveNothing) {
  folders.userValues["Desktop"] = scratch / "gone";
  EXPECT_EQ(GetShellFolder(folders, fs, kSfDesktop, false), "");
  folders.userValues["Desktop"] = scratch.MakeFile("a-file");
  EXPECT_EQ(GetShellFolder(folders, fs, kSfDesktop, false), "");
}

// The Windows and system folders fit in 254 characters, the temporary folder in 1023 (the
// buffers of the Windows calls), on every platform. The ANSI calls of the Windows build cannot
// make folders that long, so a stand-in holds them.
TEST(ShellFolderLimitsTest, LongerFoldersGiveNothing) {
  struct Case {
    int selector;
    std::size_t length;  // of the folder as the platform gives it
    bool fits;
  };
  const Case cases[] = {
      {kSfWindows, 254, true}, {kSfWindows, 255, false}, {kSfSystem, 254, true},
      {kSfSystem, 255, false}, {kSfTemp, 1023, true},    {kSfTemp, 1024, false},
  };
  for (const Case& c : cases) {
    // "/0123456789/0123456789..." in the platform's form, cut to the length; the temporary
    // folder comes with its trailing separator.
    std::string folder;
    while (folder.size() < c.length) folder += ostrel::test::NativePath("/0123456789");
    folder.resize(c.length);
    if (c.selector == kSfTemp) {
      folder.back() = platform::kPathSeparator;
    } else if (folder.back() == platform::kPathSeparator) {
      folder.back() = 'x';
    }
    test::FakeFolderSet fs;
    fs.folders.insert(platform::WithoutTrailingSeparator(folder));
    test::FakeSpecialFolders folders;
    folders.windows = folders.system = folders.temp = folder;
    EXPECT_EQ(GetShellFolder(folders, fs, c.selector, false),
              c.fits ? platform::WithTrailingSeparator(folder) : "")
        << c.selector << " " << c.length;
  }
}

}  // namespace
}  // namespace ostrel::fsutil
