// The invalid-shortcut search over desktop entries in a scratch folder.
#include "tools/invalid_shortcuts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/path.h"
#include "support/scratch_folder.h"
#include "tools/pp_el_context.h"

namespace ostrel::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Head of an application entry with an empty Exec; each test appends the command and a newline. A
// bare "tool" names the script the fixture makes, and "gone" names nothing.
constexpr char kApp[] = "[Desktop Entry]\nType=Application\nExec=";

class InvalidShortcutsTest : public ::testing::Test {
 protected:
  // Three locations are mapped to scratch folders and the fourth key is never set. Folders()
  // therefore reports that one as an empty string.
  InvalidShortcutsTest() : services_(scratch_) {
    // The one live program. Its bin folder is passed to CreateDesktopEntryTargets below, so an
    // Exec of just "tool" finds it.
    const std::string program = scratch_.MakeFile("bin/tool", "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    scratch_.MakeFile("docs/existing.txt", "x");
    shortcuts_ = platform::CreateDesktopEntryTargets(services_.fs, scratch_ / "bin");
    services_.specialFolders.userValues["Start Menu"] = scratch_ / "menu";
    services_.specialFolders.userValues["Desktop"] = scratch_ / "Desktop";
    services_.specialFolders.commonValues["Common Start Menu"] = scratch_ / "common-menu";
  }

  std::string Shortcut(const std::string& relative, const std::string& body) {
    return scratch_.MakeFile(relative, body);
  }

  // Show only prepares the tool: state stays kOpening with the timer armed. The search runs inside
  // TimerFired, so every test calls TimerFired before reading rows.
  std::unique_ptr<InvalidShortcuts> Open() {
    auto tool = std::make_unique<InvalidShortcuts>(*services_.context, *shortcuts_);
    tool->Show();
    return tool;
  }

  ostrel::test::ScratchFolder scratch_;
  test::ToolServices services_;
  std::unique_ptr<platform::ShortcutTargets> shortcuts_;
};

// Ten files are made, and nine count as shortcut files: readme.txt is skipped for its extension,
// while the unreadable, hidden and upper-case .DESKTOP ones all count. Only the five whose target
// is missing become rows.
TEST_F(InvalidShortcutsTest, ListsTheShortcutsWhoseTargetIsGone) {
  const std::string s = scratch_.path();
  Shortcut("menu/tool.desktop", std::string(kApp) + "tool %U\n");
  Shortcut("menu/file.desktop",
           "[Desktop Entry]\nType=Link\nURL=file://" + s + "/docs/existing.txt\n");
  Shortcut("menu/folder.desktop", std::string(kApp) + s + "/docs\n");
  Shortcut("menu/Games/gone.desktop", std::string(kApp) + "gone-game\n");
  // TryExec names a missing program, so this entry is listed even though its Exec=tool would
  // resolve.
  Shortcut("menu/tryexec.desktop",
           "[Desktop Entry]\nType=Application\nTryExec=" + s + "/bin/gone\nExec=tool\n");
  Shortcut("menu/unreadable.desktop", "\x01\x02 not an entry");
  Shortcut("menu/readme.txt", std::string(kApp) + "gone\n");  // not a shortcut file
  Shortcut("Desktop/.hidden.desktop", std::string(kApp) + s + "/bin/hidden-gone\n");
  // The %20 in the URL is decoded; the row's target shows "gone doc.txt" with a space.
  Shortcut("Desktop/Upper.DESKTOP",
           "[Desktop Entry]\nType=Link\nURL=file://" + s + "/docs/gone%20doc.txt\n");
  // The quotes around a path with a space are stripped from the shown target.
  Shortcut("common-menu/broken.desktop", std::string(kApp) + "\"" + s + "/opt/x y/run\"\n");

  auto tool = Open();
  // The folders in key order; the common desktop the fake lacks is an empty entry.
  EXPECT_EQ(tool->Folders(),
            (std::vector<std::string>{s + "/menu/", s + "/Desktop/", s + "/common-menu/", ""}));
  EXPECT_EQ(tool->State(), InvalidShortcutsState::kOpening);
  EXPECT_TRUE(tool->View().timerEnabled);
  EXPECT_FALSE(tool->View().infoVisible);
  // The callback runs once per shortcut file found, including ones later judged valid or
  // unreadable.
  int pumped = 0;
  tool->TimerFired([&] { ++pumped; });
  EXPECT_FALSE(tool->View().timerEnabled);
  EXPECT_EQ(pumped, 9);  // once per shortcut file found

  struct Expected {
    std::string caption, folder, target;
  };
  // Rows follow the order of Folders(), menu before Desktop before common-menu. Each caption is
  // the file name without its extension, whatever its case.
  const std::vector<Expected> expected = {
      {"tryexec", s + "/menu/", s + "/bin/gone"},
      {"gone", s + "/menu/Games/", "gone-game"},
      {".hidden", s + "/Desktop/", s + "/bin/hidden-gone"},
      {"Upper", s + "/Desktop/", s + "/docs/gone doc.txt"},
      {"broken", s + "/common-menu/", s + "/opt/x y/run"},
  };
  ASSERT_EQ(tool->Rows().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(tool->Rows()[i].caption, expected[i].caption);
    EXPECT_EQ(tool->Rows()[i].folder, expected[i].folder);
    EXPECT_EQ(tool->Rows()[i].target, expected[i].target);
    EXPECT_TRUE(tool->Rows()[i].checked);
  }
  // FullPath rebuilds the name the listing saw, keeping the upper-case extension the caption
  // dropped.
  EXPECT_EQ(tool->Rows()[3].FullPath(), s + "/Desktop/Upper.DESKTOP");
  // Roots keeps only the real folders; the empty fourth entry from Folders() is absent.
  EXPECT_EQ(tool->Roots().folders,
            (std::vector<std::string>{s + "/menu/", s + "/Desktop/", s + "/common-menu/"}));
  EXPECT_EQ(tool->State(), InvalidShortcutsState::kIdle);
  EXPECT_TRUE(tool->View().startEnabled);
  EXPECT_TRUE(tool->View().deleteEnabled);
  EXPECT_FALSE(tool->View().infoVisible);
  EXPECT_EQ(tool->View().workingBar, 0);
}

// Rows come in the order Games, Office, Tools, Desktop, so index 2 is the Tools entry, which is
// unchecked. Games holds only its shortcut and disappears with it. The .directory file keeps
// Office alive. Desktop is a searched root and stays even when emptied.
TEST_F(InvalidShortcutsTest, DeletesTheCheckedShortcutsAndTheGroupsTheyEmpty) {
  Shortcut("menu/Games/gone.desktop", std::string(kApp) + "gone-game\n");  // the last of Games
  Shortcut("menu/Office/gone.desktop", std::string(kApp) + "gone-office\n");
  Shortcut("menu/Office/.directory", "[Desktop Entry]\n");  // keeps Office
  Shortcut("menu/Tools/kept.desktop", std::string(kApp) + "gone-tool\n");
  Shortcut("Desktop/only.desktop", std::string(kApp) + "gone-desk\n");  // the root's last
  auto tool = Open();
  tool->TimerFired();
  ASSERT_EQ(tool->Rows().size(), 4u);
  ASSERT_EQ(tool->Rows()[2].caption, "kept");
  tool->SetRowChecked(2, false);

  // BeginDelete swaps the list for the delete panel and locks start and quit until the steps
  // finish.
  ASSERT_TRUE(tool->BeginDelete());
  EXPECT_TRUE(tool->View().deletePanelVisible);
  EXPECT_FALSE(tool->View().listVisible);
  EXPECT_FALSE(tool->View().startEnabled);
  EXPECT_FALSE(tool->View().quitEnabled);
  // Update is refused while a deletion is under way.
  EXPECT_FALSE(tool->Update());
  // The progress maximum is the row count, 4, not the 3 checked rows.
  EXPECT_EQ(tool->View().deleteProgressMax, 4u);
  // Each DeleteStep(1) does one unit of work and returns true while more remain. The loop drives
  // the deletion to its end.
  while (tool->DeleteStep(1)) {
  }

  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "menu/Games"));
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "menu/Office/gone.desktop"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "menu/Office/.directory"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "menu/Tools/kept.desktop"));
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "Desktop/only.desktop"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "Desktop"));  // a searched folder stays
  // Three shortcuts were removed (the checked rows); the unchecked one was spared.
  EXPECT_EQ(tool->Deleted().shortcuts.Counts(), (std::pair<std::size_t, std::size_t>{3, 0}));
  // Only Games is counted as removed: Office still holds .directory and Desktop is a root.
  EXPECT_EQ(tool->Deleted().foldersRemoved, 1u);

  ASSERT_EQ(tool->Rows().size(), 1u);  // the unchecked row stays
  EXPECT_EQ(tool->Rows()[0].caption, "kept");
  EXPECT_TRUE(tool->View().deleteEnabled);
  EXPECT_TRUE(tool->View().startEnabled);
  EXPECT_TRUE(tool->View().quitEnabled);
  EXPECT_TRUE(tool->View().listVisible);
  EXPECT_FALSE(tool->View().deletePanelVisible);

  // Update rebuilds the list from scratch: the unchecked shortcut comes back checked.
  tool->SetRowChecked(0, false);
  // With no deletion pending Update runs, rescans, and resets every row to checked.
  EXPECT_TRUE(tool->Update());
  ASSERT_EQ(tool->Rows().size(), 1u);
  EXPECT_TRUE(tool->Rows()[0].checked);
}

// On a case-sensitive file system these are two files. Deletion must take the one the listing saw,
// not the lower-case valid one.
TEST_F(InvalidShortcutsTest, DeletesTheFileTheListingFoundWhateverTheCaseOfItsExtension) {
  Shortcut("Desktop/Upper.DESKTOP", std::string(kApp) + "gone\n");
  Shortcut("Desktop/Upper.desktop", std::string(kApp) + "tool\n");  // valid, must stay
  auto tool = Open();
  tool->TimerFired();
  ASSERT_EQ(tool->Rows().size(), 1u);
  tool->DeleteAll();
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "Desktop/Upper.DESKTOP"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "Desktop/Upper.desktop"));
  // With its only row gone, delete is disabled.
  EXPECT_FALSE(tool->View().deleteEnabled);
}

TEST_F(InvalidShortcutsTest, NoLocationChosenMakesVerificationImpossible) {
  // All four location switches off leaves no folder to search, so Folders() is empty before the
  // timer fires.
  scratch_.MakeFile("settings/Config.ini",
                    "[EL]\nProgramsCurrentUser=0\nDesktopCurrentUser=0\nProgramsAllUsers=0\n"
                    "DesktopAllUsers=0\n");
  Shortcut("menu/gone.desktop", std::string(kApp) + "gone\n");
  auto tool = Open();
  EXPECT_THAT(tool->Folders(), IsEmpty());
  tool->TimerFired();
  EXPECT_EQ(tool->State(), InvalidShortcutsState::kNoLocation);
  EXPECT_TRUE(tool->View().infoVisible);
  EXPECT_EQ(tool->View().infoText, "Verification is impossible. Check your utilities.");
  EXPECT_FALSE(tool->View().startEnabled);
  EXPECT_FALSE(tool->Update());
  EXPECT_THAT(tool->Rows(), IsEmpty());
  // The timer is one-shot: a second call changes nothing.
  tool->TimerFired();  // it fires once
  EXPECT_EQ(tool->View().infoText, "Verification is impossible. Check your utilities.");
}

TEST_F(InvalidShortcutsTest, NothingFoundSaysNoErrorsWereDetected) {
  // The chosen folders do not exist: the search runs over nothing.
  services_.specialFolders.userValues.clear();
  services_.specialFolders.commonValues.clear();
  auto tool = Open();
  // Cleared special folders still yield one empty entry per location key: four in all.
  EXPECT_EQ(tool->Folders(), std::vector<std::string>(4, ""));
  tool->TimerFired();
  EXPECT_EQ(tool->State(), InvalidShortcutsState::kIdle);
  EXPECT_TRUE(tool->View().infoVisible);
  EXPECT_EQ(tool->View().infoText, "No errors were detected");
  EXPECT_TRUE(tool->View().startEnabled);
  EXPECT_FALSE(tool->View().deleteEnabled);

  // Valid shortcuts only: the same. An update hides the panel while it runs.
  services_.specialFolders.userValues["Desktop"] = scratch_ / "Desktop";
  Shortcut("Desktop/ok.desktop", std::string(kApp) + "tool\n");
  auto second = Open();
  // The info panel is hidden while the search runs and shown again when it ends with no invalid
  // rows.
  second->TimerFired([&] { EXPECT_FALSE(second->View().infoVisible); });
  EXPECT_EQ(second->View().infoText, "No errors were detected");
  EXPECT_TRUE(second->View().infoVisible);
}

// A desktop folder reached through a link is resolved once: the rows name the real folder, each
// with the file the listing saw, and the deletion takes them there and leaves the root itself.
// A folder that is the home folder is left out; the others are searched.
TEST_F(InvalidShortcutsTest, FoldersAreResolvedOnceAndAGuardedOneIsLeftOut) {
  // HOME is read with a trailing separator so it compares equal to the refused root reported
  // below.
  const std::string home = platform::WithTrailingSeparator(std::getenv("HOME"));
  const std::string real = scratch_.MakeFolder("real-desktop") + "/";
  scratch_.MakeFolder("common-menu");
  const std::string gone = Shortcut("real-desktop/gone.desktop", std::string(kApp) + "gone\n");
  // The Desktop key points at a link; Roots and the rows carry the resolved real-desktop path, not
  // the link.
  ASSERT_EQ(::symlink(real.c_str(), (scratch_ / "desktop-link").c_str()), 0);
  services_.specialFolders.userValues["Desktop"] = scratch_ / "desktop-link";
  services_.specialFolders.userValues["Start Menu"] = home;
  auto tool = Open();
  tool->TimerFired();
  EXPECT_EQ(tool->Roots().refused, std::vector<std::string>{home});
  EXPECT_EQ(tool->Roots().folders, (std::vector<std::string>{real, scratch_ / "common-menu/"}));
  ASSERT_EQ(tool->Rows().size(), 1u);
  EXPECT_EQ(tool->Rows()[0].FullPath(), gone);
  struct stat status {};
  ASSERT_EQ(::lstat(gone.c_str(), &status), 0);
  // The row keeps the device and inode that lstat gives for the listed file.
  EXPECT_EQ(tool->Rows()[0].id, (platform::FileId{static_cast<std::uint64_t>(status.st_dev),
                                                  static_cast<std::uint64_t>(status.st_ino)}));
  tool->DeleteAll();
  EXPECT_EQ(tool->Deleted().shortcuts.Counts(), (std::pair<std::size_t, std::size_t>{1, 0}));
  EXPECT_FALSE(ostrel::test::Exists(gone));
  // The root stays even after its only shortcut is deleted.
  EXPECT_TRUE(ostrel::test::Exists(real));
}

// The all-users menu of a POSIX system belongs to the packages: it is never searched, and that
// is no refusal to report. An all-users menu elsewhere is searched.
TEST_F(InvalidShortcutsTest, AnAllUsersMenuInsideASystemTreeIsNotSearched) {
  // Only menu exists; Desktop is never made, so it is not among the roots.
  scratch_.MakeFolder("menu");
  // This system path is dropped silently: Roots lists neither it as a folder nor as refused.
  services_.specialFolders.commonValues["Common Start Menu"] = "/usr/share/applications";
  auto tool = Open();
  tool->TimerFired();
  EXPECT_THAT(tool->Roots().refused, IsEmpty());
  EXPECT_EQ(tool->Roots().folders, std::vector<std::string>{scratch_ / "menu/"});
}

TEST_F(InvalidShortcutsTest, QuitDuringTheSearchStopsIt) {
  for (int i = 0; i < 5; ++i) {
    Shortcut("Desktop/gone" + std::to_string(i) + ".desktop", std::string(kApp) + "gone\n");
  }
  auto tool = Open();
  int pumped = 0;
  // Quit from inside the third callback ends the search there. No further callbacks run, only two
  // rows are kept, and the tool is no longer busy.
  tool->TimerFired([&] {
    if (++pumped == 3) tool->Quit();
  });
  EXPECT_EQ(pumped, 3);
  EXPECT_EQ(tool->Rows().size(), 2u);
  EXPECT_FALSE(tool->Busy());
  EXPECT_TRUE(tool->View().deleteEnabled);
}

TEST_F(InvalidShortcutsTest, StyleWidthsPropertiesAndClosing) {
  // StyleTable=1 switches the view to the plain list.
  scratch_.MakeFile("settings/Config.ini", "[Main]\nStyleTable=1\n");
  // A stored width for column 2 overrides its default; columns 1 and 3, with nothing stored, keep
  // 200 and 284.
  services_.userStore->WriteInteger("EL", "c2", 333);
  Shortcut("Desktop/gone.desktop", std::string(kApp) + "gone\n");
  // With endsProgram set, closing this tool reports that the program should end.
  services_.context->endsProgram = true;
  auto tool = Open();
  EXPECT_TRUE(tool->View().plainList);
  EXPECT_THAT(tool->View().columnWidths, ElementsAre(200, 333, 284));
  EXPECT_THAT(tool->View().texts, ::testing::Contains(lang::TextAssignment{
                                      lang::Column("sListView_EL", 2), "Final place"}));
  tool->TimerFired();
  tool->ShowProperties(0);
  EXPECT_THAT(services_.shell.shown, ElementsAre(scratch_ / "Desktop/gone.desktop"));

  // The widths passed to CloseQuery are stored as c1 to c3 under EL, and the state becomes
  // kClosed.
  const ToolCloseResult closed = tool->CloseQuery({10, 20, 30});
  EXPECT_TRUE(closed.endProgram);
  EXPECT_EQ(closed.error, "");
  EXPECT_EQ(services_.userStore->ReadInteger("EL", "c1", 0), 10);
  EXPECT_EQ(services_.userStore->ReadInteger("EL", "c3", 0), 30);
  EXPECT_EQ(tool->State(), InvalidShortcutsState::kClosed);
}

}  // namespace
}  // namespace ostrel::tools
