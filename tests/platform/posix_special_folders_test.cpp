/*
 * Tests how PosixSpecialFolders answers shell folder value names from environment variables and
 * the user-dirs.dirs file. The fixture sets HOME, XDG_CONFIG_HOME and TMPDIR into the scratch
 * folder, unsets XDG_DATA_HOME and gives XDG_CACHE_HOME a relative value. The tests check each
 * value name against these settings. Free functions are tested too: the user-dirs parser, the
 * config folder, the executable folder and a writability check.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/posix_special_folders.h"
#include "platform/posix/xdg_folders.h"
#include "platform/process.h"
#include "platform/test_env.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::EnvOverride;
using test::ScratchFolder;

class PosixSpecialFoldersTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  EnvOverride home{"HOME", scratch / "home"};
  EnvOverride config{"XDG_CONFIG_HOME", scratch / "config"};
  // With XDG_DATA_HOME unset, data folders fall back to HOME/.local/share, as the Recent and Trash
  // cases show. The relative XDG_CACHE_HOME is ignored, so Cache becomes HOME/.cache.
  EnvOverride data{"XDG_DATA_HOME", nullptr};
  EnvOverride cache{"XDG_CACHE_HOME", "relative/is/ignored"};
  EnvOverride tmp{"TMPDIR", scratch / "tmp"};
  PosixSpecialFolders folders;
};

TEST_F(PosixSpecialFoldersTest, UserFoldersFollowTheXdgRules) {
  const std::string h = scratch / "home";
  struct Case {
    const char* value;
    std::string path;
  };
  // Start Menu and Programs give the same folder. Startup follows XDG_CONFIG_HOME. History,
  // Cookies and Common Desktop have no answer and give "".
  const Case cases[] = {
      {"Desktop", h + "/Desktop"},
      {"desktop", h + "/Desktop"},  // value names compare without regard to case
      {"Personal", h + "/Documents"},
      {"Start Menu", h + "/.local/share/applications"},
      {"Programs", h + "/.local/share/applications"},
      {"Startup", scratch / "config/autostart"},
      {"Cache", h + "/.cache"},
      {"Recent", h + "/.local/share/RecentDocuments"},
      {"Trash", h + "/.local/share/Trash"},
      {"Recent File List", h + "/.local/share/recently-used.xbel"},
      {"History", ""},
      {"Cookies", ""},
      {"Common Desktop", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(folders.ShellFolderValue(false, c.value), c.path) << c.value;
}

// With common set, only system folders answer; a user-only name such as Desktop gives "".
TEST_F(PosixSpecialFoldersTest, CommonFoldersAreTheSystemOnes) {
  EXPECT_EQ(folders.ShellFolderValue(true, "Common Start Menu"), "/usr/share/applications");
  EXPECT_EQ(folders.ShellFolderValue(true, "Common Programs"), "/usr/share/applications");
  EXPECT_EQ(folders.ShellFolderValue(true, "Common Startup"), "/etc/xdg/autostart");
  EXPECT_EQ(folders.ShellFolderValue(true, "Common Desktop"), "");
  EXPECT_EQ(folders.ShellFolderValue(true, "Desktop"), "");
}

TEST_F(PosixSpecialFoldersTest, UserDirsFileNamesTheDesktopAndDocuments) {
  // The file is read from XDG_CONFIG_HOME. "$HOME" expands to the fixture's home, and an absolute
  // value is kept with its trailing slash.
  scratch.MakeFile("config/user-dirs.dirs",
                   "# written by xdg-user-dirs-update\n"
                   "XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n"
                   "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n"
                   "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
  EXPECT_EQ(folders.ShellFolderValue(false, "Desktop"), scratch / "home/Рабочий стол");
  EXPECT_EQ(folders.ShellFolderValue(false, "Personal"), "/srv/docs/");
}

// Both "$HOME" and "${HOME}" forms are accepted, along with single or double quotes, spaces around
// '=' and a trailing comment. "$HOME/" reduces to the home itself, without a slash. A relative
// value, "$HOMEWORK", a commented line and another key all give "". The last assignment wins, and
// a CRLF ending is accepted.
TEST(UserDirsTest, ParsesShellQuotingAndHomeForms) {
  const std::string home = "/home/u";
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desk top\"", "/home/u/Desk top"},
      {"  XDG_DESKTOP_DIR = '${HOME}/Desk'  # comment", "/home/u/Desk"},
      {"XDG_DESKTOP_DIR=\"$HOME/\"", "/home/u"},
      {"XDG_DESKTOP_DIR=\"$HOME/a\\\"b\"", "/home/u/a\"b"},
      {"XDG_DESKTOP_DIR=relative/path", ""},
      {"XDG_DESKTOP_DIR=\"$HOMEWORK/x\"", ""},
      {"#XDG_DESKTOP_DIR=\"/commented\"", ""},
      {"XDG_DESKTOP_DIR=\"/first\"\nXDG_DESKTOP_DIR=\"/second\"\r\n", "/second"},
      {"XDG_DOCUMENTS_DIR=\"/docs\"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseUserDir(c.text, "DESKTOP", home), c.expected) << c.text;
}

// TMPDIR is read on each call: overrides made after the fixture was built change the result.
// TempFolder always ends in '/', added to "scratch/tmp" but not doubled on "/var/tmp/".
// SystemTempFolder has no trailing slash.
TEST_F(PosixSpecialFoldersTest, TemporaryFolders) {
  EXPECT_EQ(folders.TempFolder(), scratch / "tmp/");
  {
    EnvOverride unset("TMPDIR", nullptr);
    EXPECT_EQ(folders.TempFolder(), "/tmp/");
  }
  {
    EnvOverride slash("TMPDIR", "/var/tmp/");
    EXPECT_EQ(folders.TempFolder(), "/var/tmp/");
  }
  EXPECT_EQ(folders.SystemTempFolder(), "/var/tmp");
  EXPECT_EQ(folders.WindowsFolder(), "");
  EXPECT_EQ(folders.SystemFolder(), "");
}

// UserConfigFolder prefers XDG_CONFIG_HOME and otherwise uses HOME/.config. ExecutableFolder is
// absolute and has no trailing slash. A missing folder counts as not writable.
TEST_F(PosixSpecialFoldersTest, ProgramFacts) {
  EXPECT_EQ(UserConfigFolder(), scratch / "config");
  {
    EnvOverride unset("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(UserConfigFolder(), scratch / "home/.config");
  }
  const std::string exe = ExecutableFolder();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.front(), '/');
  EXPECT_NE(exe.back(), '/');
  EXPECT_TRUE(IsFolderWritable(scratch.path()));
  EXPECT_FALSE(IsFolderWritable(scratch / "missing"));
}

}  // namespace
}  // namespace ostrel::platform::posix
