// The "Shell Folders" values are read from a key of the test's own below HKEY_CURRENT_USER;
// the Windows, system and temporary folders from the system, the temporary folder pointed at
// the test's scratch folder through the environment.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/process.h"
#include "platform/test_env.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_special_folders.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::win32 {
namespace {

using test::EnvOverride;
using test::ScratchFolder;

// The same parent key as the other registry tests; each fixture works in a random subkey below it.
constexpr char kTestsKey[] = "Software\\Ostrel Labs Tests";

class Win32SpecialFoldersTest : public ::testing::Test {
 protected:
  // Both sets of keys point into HKEY_CURRENT_USER. The tests write their values after folders_ is
  // built, so the values must be read at each call.
  Win32SpecialFoldersTest() {
    std::random_device seed;
    key_ = std::string(kTestsKey) + "\\" + std::to_string(seed()) + std::to_string(seed());
    ShellFolderKeys keys;
    keys.userRoot = HKEY_CURRENT_USER;
    keys.userKey = key_ + "\\User";
    keys.commonRoot = HKEY_CURRENT_USER;
    keys.commonKey = key_ + "\\Common";
    folders_ = Win32SpecialFolders(keys);
  }
  ~Win32SpecialFoldersTest() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestsKey);  // only when no other test's key is left
  }

  // Takes any type and byte count, so tests can store values a text reader has to survive.
  void Set(const char* subkey, const char* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(
        RegSetKeyValueA(HKEY_CURRENT_USER, (key_ + "\\" + subkey).c_str(), name, type, data, size),
        ERROR_SUCCESS);
  }
  // The size counts the terminating zero. The type parameter allows REG_EXPAND_SZ.
  void SetText(const char* subkey, const char* name, const std::string& text, DWORD type = REG_SZ) {
    Set(subkey, name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
  }

  ScratchFolder scratch;
  std::string key_;
  Win32SpecialFolders folders_;
};

TEST_F(Win32SpecialFoldersTest, ReadsTheTextValuesOfTheUserAndCommonKeys) {
  SetText("User", "Desktop", "C:\\Users\\Ann\\Desktop");
  SetText("User", "Cache", "%OSTREL_TEST_ROOT%\\Cache", REG_EXPAND_SZ);
  const std::string unterminated = "D:\\Recent";
  // The size leaves out the terminating zero, so the stored bytes end without one.
  Set("User", "Recent", REG_SZ, unterminated.data(), static_cast<DWORD>(unterminated.size()));
  const DWORD number = 5;
  Set("User", "Personal", REG_DWORD, &number, sizeof number);
  SetText("Common", "Common Desktop", "C:\\Users\\Public\\Desktop");
  // The variable is set after the value was written, so %OSTREL_TEST_ROOT% must be expanded when
  // the value is read.
  EnvOverride root("OSTREL_TEST_ROOT", "E:\\Profile");

  struct Case {
    bool common;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {false, "Desktop", "C:\\Users\\Ann\\Desktop"},
      {false, "DESKTOP", "C:\\Users\\Ann\\Desktop"},  // value names compare without regard to case
      {false, "Cache", "E:\\Profile\\Cache"},
      {false, "Recent", "D:\\Recent"},  // stored without its terminating zero
      {false, "Personal", ""},          // no text
      {false, "History", ""},           // missing
      {false, "Common Desktop", ""},    // the common value is not the user's
      {true, "Common Desktop", "C:\\Users\\Public\\Desktop"},
      {true, "Desktop", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(folders_.ShellFolderValue(c.common, c.name), c.value) << c.common << c.name;
  }
}

// Nothing was written, so neither key exists.
TEST_F(Win32SpecialFoldersTest, AMissingKeyGivesNothing) {
  EXPECT_EQ(folders_.ShellFolderValue(false, "Desktop"), "");
  EXPECT_EQ(folders_.ShellFolderValue(true, "Common Start Menu"), "");
}

TEST_F(Win32SpecialFoldersTest, TheSystemsFolders) {
  Win32FileSystem fs;
  const std::string windows = folders_.WindowsFolder();
  char expected[MAX_PATH];
  ASSERT_NE(GetWindowsDirectoryA(expected, MAX_PATH), 0u);
  EXPECT_EQ(windows, expected);
  EXPECT_TRUE(fs.FolderExists(windows));
  // With no trailing backslash, the system temp folder is the Windows folder joined to "\Temp" by
  // one backslash.
  EXPECT_NE(windows.back(), '\\');
  EXPECT_EQ(folders_.SystemTempFolder(), windows + "\\Temp");
  const std::string system = folders_.SystemFolder();
  EXPECT_TRUE(fs.FolderExists(system));
  // A `rfind` at position 0 tests for a prefix: the system folder lies inside the Windows folder.
  EXPECT_EQ(system.rfind(windows + "\\", 0), 0u) << system;
}

// TMP is the first variable GetTempPath reads. Whether or not TMP has a trailing backslash, the
// result has exactly one.
TEST_F(Win32SpecialFoldersTest, TheTemporaryFolderFollowsTheEnvironment) {
  {
    EnvOverride tmp("TMP", scratch.path());
    EXPECT_EQ(folders_.TempFolder(), scratch.path() + "\\");
  }
  {
    EnvOverride tmp("TMP", scratch.path() + "\\");
    EXPECT_EQ(folders_.TempFolder(), scratch.path() + "\\");
  }
  EXPECT_EQ(folders_.TempFolder().back(), '\\');
}

TEST_F(Win32SpecialFoldersTest, ProgramFacts) {
  const std::string exe = ExecutableFolder();
  ASSERT_FALSE(exe.empty());
  EXPECT_NE(exe.back(), '\\');
  char module[MAX_PATH];
  ASSERT_NE(GetModuleFileNameA(nullptr, module, MAX_PATH), 0u);
  // The executable's folder, with a backslash after it, is a prefix of the module's full path.
  EXPECT_EQ(std::string(module).rfind(exe + "\\", 0), 0u) << module;

  // Writability is probed in the folder itself; a trailing slash is accepted, and a missing or
  // empty path gives false.
  EXPECT_TRUE(IsFolderWritable(scratch.path()));
  EXPECT_TRUE(IsFolderWritable(scratch.path() + "/"));
  EXPECT_FALSE(IsFolderWritable(scratch / "missing"));
  EXPECT_FALSE(IsFolderWritable(""));
  platform::DirListing entries;
  ASSERT_TRUE(Win32FileSystem().List(scratch.path(), "*", entries));
  // The probe leaves nothing behind: the scratch folder lists empty.
  EXPECT_TRUE(entries.empty());  // the probe is gone

  {
    EnvOverride appData("APPDATA", scratch.path() + "/Roaming/");
    // The "/" separators come back as "\", and the trailing one is dropped.
    EXPECT_EQ(UserConfigFolder(), scratch.path() + "\\Roaming");
  }
  {
    // With no APPDATA value there is no configuration folder.
    EnvOverride appData("APPDATA", nullptr);
    EXPECT_EQ(UserConfigFolder(), "");
  }
}

}  // namespace
}  // namespace ostrel::platform::win32
