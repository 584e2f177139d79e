// `ostrel-clean pp` and `ostrel-clean el`, run in-process over trees in a scratch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/in_process_run.h"
#include "fsutil/fakes.h"
#include "support/scratch_folder.h"
#include "support/win32_shell_link.h"

namespace ostrel::cli {
namespace {

using ostrel::test::Outcome;

// Fixture for pp and el: the Start Menu, Desktop and Common Start Menu values point into the
// scratch folder, and there are two drives, one fixed and one removable.
class PpElCommandTest : public ::testing::Test {
 protected:
  PpElCommandTest() {
    config_ = scratch_.MakeFolder("config");
    auto folders = std::make_unique<fsutil::test::FakeSpecialFolders>();
    folders->userValues["Start Menu"] = scratch_ / "menu";
    folders->userValues["Desktop"] = scratch_ / "Desktop";
    folders->commonValues["Common Start Menu"] = scratch_ / "common-menu";
    // A raw pointer is taken before ownership moves into services_, so a test can change a folder
    // value later.
    specialFolders_ = folders.get();
    services_.specialFolders = std::move(folders);
    services_.drives = std::make_unique<fsutil::test::FakeDrives>(
        std::vector<platform::DriveRoot>{{scratch_ / "fixed", platform::DriveKind::kFixed},
                                         {scratch_ / "stick", platform::DriveKind::kRemovable}});
  }

  Outcome Run(std::vector<std::string> args) {
    return ostrel::test::RunWithConfig(services_, config_, std::move(args));
  }

  ostrel::test::ScratchFolder scratch_;
  platform::Services services_ = platform::CreateNativeServices();
  fsutil::test::FakeSpecialFolders* specialFolders_ = nullptr;
  std::string config_;
};

TEST_F(PpElCommandTest, PpListsTheEmptyFoldersOfEveryDriveThenTheirNumber) {
  scratch_.MakeFolder("fixed/a/b");
  scratch_.MakeFile("fixed/full/x.txt", "x");
  scratch_.MakeFolder("stick/s");
  const Outcome outcome = Run({"pp"});
  EXPECT_EQ(outcome.status, 0);
  // Only the innermost empty folder a/b is listed, not a; the stick drive is searched too, then
  // the count 2 follows, and a preview deletes nothing.
  EXPECT_EQ(outcome.out, scratch_ / "fixed/a/b\n" + scratch_ / "stick/s\n" + "2\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "fixed/a/b"));
}

TEST_F(PpElCommandTest, PpSearchesTheGivenRootsAndDeletesWithASummary) {
  scratch_.MakeFolder("one/e1");
  scratch_.MakeFolder("two/e2");
  scratch_.MakeFolder("two/kept/inner");
  scratch_.MakeFolder("fixed/not-searched");
  // ignore.ini names two/kept with a CRLF line end, so its empty inner folder is not offered.
  scratch_.MakeFile("config/ignore.ini", scratch_ / "two/kept\r\n");
  const Outcome outcome =
      Run({"pp", "--drive", scratch_ / "one", "--drive=" + scratch_ / "two", "--delete"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            scratch_ / "one/e1\n" + scratch_ / "two/e2\n" + "2\nRemoved 2 folders, 0 left.\n");
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "one/e1"));
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "two/e2"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "two/kept/inner"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "fixed/not-searched"));
}

#ifndef _WIN32
// The folders a desktop needs by name are never offered, however empty: the XDG user folders
// (by their default names and as user-dirs.dirs moves them) and any lost+found.
TEST_F(PpElCommandTest, PpNeverOffersTheUsersOwnFolders) {
  // The process's own HOME and XDG_CONFIG_HOME are used, so the folders made here are removed
  // again at the end.
  const std::string home = std::getenv("HOME");
  const std::vector<std::string> kept = {"Desktop", "Documents", "Templates", "Tunes",
                                         "lost+found"};
  for (const std::string& name : kept) std::filesystem::create_directories(home + "/" + name);
  std::filesystem::create_directories(home + "/old-empty");
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(configHome, nullptr);
  const std::string userDirs = std::string(configHome) + "/user-dirs.dirs";
  std::filesystem::create_directories(configHome);
  { std::ofstream(userDirs) << "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n"; }

  const Outcome outcome = Run({"pp", "--drive", home, "--delete"});
  // Of all the empty folders in home, only old-empty is offered and removed.
  EXPECT_EQ(outcome.out, home + "/old-empty\n1\nRemoved 1 folder, 0 left.\n") << outcome.err;
  for (const std::string& name : kept) {
    EXPECT_TRUE(ostrel::test::Exists(home + "/" + name)) << name;
    std::filesystem::remove(home + "/" + name);
  }
  std::filesystem::remove(userDirs);
}
#endif

TEST_F(PpElCommandTest, ElPrintsTheWindowsColumnsAndDeletes) {
#ifdef _WIN32
  // Shell links, as Explorer saves them.
  const std::string fine = scratch_ / "Desktop/fine.lnk";
  scratch_.MakeFolder("menu/Games");
  scratch_.MakeFolder("Desktop");
  ASSERT_TRUE(test::MakeShellLink(scratch_ / "menu/Games/game.lnk", scratch_ / "gone"));
  ASSERT_TRUE(test::MakeShellLink(scratch_ / "Desktop/doc.lnk", scratch_ / "missing doc.pdf"));
  ASSERT_TRUE(test::MakeShellLink(fine, scratch_.path()));
#else
  // Desktop entries: a program by its Exec line, and files by their (encoded) file: URL.
  const std::string fine = scratch_ / "Desktop/fine.desktop";
  // Exec points at a program that does not exist in the scratch folder.
  const std::string gone = "[Desktop Entry]\nType=Application\nExec=" + scratch_ / "gone\n";
  scratch_.MakeFile("menu/Games/game.desktop", gone);
  scratch_.MakeFile("Desktop/doc.desktop",
                    "[Desktop Entry]\nType=Link\nURL=file://" + scratch_ / "missing%20doc.pdf\n");
  scratch_.MakeFile("Desktop/fine.desktop",
                    "[Desktop Entry]\nType=Link\nURL=file://" + scratch_.path() + "\n");
#endif
  const Outcome listed = Run({"el"});
  EXPECT_EQ(listed.status, 0);
  // Each row gives the name without its extension, the folder with a trailing separator, and the
  // missing target, separated by tabs.
  EXPECT_EQ(listed.out, "game\t" + scratch_ / "menu/Games/" + "\t" + scratch_ / "gone" + "\n" +
                            "doc\t" + scratch_ / "Desktop/" + "\t" + scratch_ / "missing doc.pdf" +
                            "\n");

  const Outcome deleted = Run({"el", "--delete"});
  EXPECT_EQ(deleted.status, 0);
  // Removing game emptied menu/Games, which goes too, while menu itself stays.
  EXPECT_NE(
      deleted.out.find("Deleted 2 shortcuts, 0 left; removed 1 emptied folders; 0 bytes freed.\n"),
      std::string::npos);
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "menu/Games"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "menu"));
  EXPECT_TRUE(ostrel::test::Exists(fine));

  // Once nothing is broken, el prints this sentence instead of rows.
  EXPECT_EQ(Run({"el"}).out, "No errors were detected\n");
}

TEST_F(PpElCommandTest, ElWithoutLocationsSaysVerificationIsImpossible) {
  // All four locations are switched off, so the broken x.desktop is never checked, and the status
  // stays 0.
  scratch_.MakeFile("config/Config.ini",
                    "[EL]\nProgramsCurrentUser=0\nDesktopCurrentUser=0\nProgramsAllUsers=0\n"
                    "DesktopAllUsers=0\n");
  scratch_.MakeFile("menu/x.desktop", "[Desktop Entry]\nType=Application\nExec=/gone\n");
  const Outcome outcome = Run({"el"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "Verification is impossible. Check your utilities.\n");
}

#ifndef _WIN32
// A chosen folder that is the home folder is not searched: it is named on standard error, the
// other folders are searched, and the status is 1.
TEST_F(PpElCommandTest, ElNamesAGuardedFolderAndSearchesTheOthers) {
  const std::string home = std::getenv("HOME");
  // The Desktop value is changed through the kept pointer to the home folder, which is guarded.
  specialFolders_->userValues["Desktop"] = home;
  scratch_.MakeFile("menu/gone.desktop",
                    "[Desktop Entry]\nType=Application\nExec=" + scratch_ / "gone\n");
  const Outcome outcome = Run({"el"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("Not scanned: " + home), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out, "gone\t" + scratch_ / "menu/" + "\t" + scratch_ / "gone" + "\n");
}
#endif

TEST_F(PpElCommandTest, MistakesAreUsageErrors) {
  // Each mistake must give status 2 and nothing on standard output; el takes no --drive at all.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"pp", "extra"},
                                               {"pp", "--drive"},
                                               {"pp", "--drive="},
                                               {"pp", "--bogus"},
                                               {"el", "extra"},
                                               {"el", "--drive", "/"}}) {
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, 2) << args[0] << " " << args[1];
    EXPECT_EQ(outcome.out, "");
  }
  // rfind with position 0 tests that the help text starts with the usage line.
  EXPECT_EQ(Run({"pp", "--help"}).out.rfind("Usage: ostrel-clean pp", 0), 0u);
  EXPECT_EQ(Run({"el", "--help"}).out.rfind("Usage: ostrel-clean el", 0), 0u);
}

}  // namespace
}  // namespace ostrel::cli
