/*
 * Tests the quick-clear tool in two layers. The first layer covers its pure helpers: how the
 * chosen locations become folders and files, the totals line built from a language format, and the
 * filters that keep some names out. The second layer covers the tool itself over scratch folders.
 * The fixture points the temp, system temp, cache and recent folders at scratch folders, and each
 * test shows a tool and waits for its worker scan. The test then checks Rows, Totals, View and the
 * disk after DeleteStep or DeleteAll. Fakes for the shell count type-name questions and can hold
 * the scan, and a gated file system holds it inside a listing.
 */
#include "tools/quick_clear.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#else
#include <sys/types.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/forwarding_file_system.h"
#include "platform/path.h"
#include "search/file_criteria.h"
#include "tools/file_tool_fixture.h"
#include "tools/quick_clear_locations.h"

namespace ostrel::tools {
namespace {

using ostrel::test::Exists;
using ostrel::test::NativePath;
using settings::QuickClearLocations;

// The row names in their order, so a test compares the whole listing with one vector.
std::vector<std::string> Names(const FileRows& rows) {
  std::vector<std::string> names;
  for (const FileRow& row : rows) names.emplace_back(row.name);
  return names;
}

// --- The chosen folders -------------------------------------------------------------------

TEST(QuickClearLocationsTest, ChosenFoldersInTheirOrder) {
  // Fields in order: temp, Windows temp, cache, then two locations left empty, recent, the home
  // trash, the recent-files list and the drive trashes. The semicolon in the cache folder stays
  // inside its entry.
  const QuickClearFolders folders{"/t/", "/var/tmp/", "/c;x/", "", "", "/r/", "/d/Trash/", "", {}};
  // The platform separator, so the trash's files and info subfolders end the way the tool writes
  // them on either platform.
  const std::string sep(1, platform::kPathSeparator);
  struct Case {
    QuickClearLocations chosen;
    std::vector<std::string> expected;
  };
  // Flags follow the same order as the folders. In the first case, temp, Windows temp, cache and
  // the fourth location are on, the fifth is off and recent is on. That gives five entries, with
  // the fourth kept as an empty entry because it has no folder.
  const Case cases[] = {
      {{true, true, true, true, false, true}, {"/t/", "/var/tmp/", "/c;x/", "", "/r/"}},
      {{false, false, false, false, false, false}, {}},
      {{false, false, false, false, true, false}, {""}},  // no cookies folder: an empty entry
      {{true, false, false, false, false, false}, {"/t/"}},
      {{false, true, false, false, false, true}, {"/var/tmp/", "/r/"}},
      // The trash: what its two folders hold, after the others.
      {{false, false, false, false, false, true, true},
       {"/r/", "/d/Trash/files" + sep, "/d/Trash/info" + sep}},
  };
  // The whole vector is compared, so both the order and the empty entries count.
  for (const Case& c : cases) {
    EXPECT_EQ(ChosenQuickClearFolders(c.chosen, folders), c.expected);
  }
  // Without a Windows temporary folder its entry is left out altogether.
  const QuickClearFolders noWindows{"/t/", "", "", "", "", "", "", "", {}};
  // Here the Windows temp flag is on, yet its empty folder yields no entry at all, unlike the
  // other missing locations.
  EXPECT_EQ(ChosenQuickClearFolders({true, true, false, false, false, false}, noWindows),
            std::vector<std::string>{"/t/"});
  // Without a trash, a chosen trash is an empty entry like any missing folder.
  EXPECT_EQ(ChosenQuickClearFolders({false, false, false, false, false, false, true}, noWindows),
            std::vector<std::string>{""});
  // The user's trash folders of the other drives follow the home one, with it or without it.
  QuickClearFolders drives = folders;
  // Two drive trash roots of different layouts; each gives its files and info subfolders after the
  // home ones.
  drives.driveTrashes = {"/m/.Trash-1000/", "/n/.Trash/1000/"};
  const std::vector<std::string> driveParts = {
      "/m/.Trash-1000/files" + sep, "/m/.Trash-1000/info" + sep, "/n/.Trash/1000/files" + sep,
      "/n/.Trash/1000/info" + sep};
  std::vector<std::string> withHome = {"/d/Trash/files" + sep, "/d/Trash/info" + sep};
  withHome.insert(withHome.end(), driveParts.begin(), driveParts.end());
  const QuickClearLocations trashOnly{false, false, false, false, false, false, true};
  EXPECT_EQ(ChosenQuickClearFolders(trashOnly, drives), withHome);
  // With no home trash, its place becomes one empty entry and the drive parts still follow it.
  drives.trash.clear();
  std::vector<std::string> withoutHome = {""};
  withoutHome.insert(withoutHome.end(), driveParts.begin(), driveParts.end());
  EXPECT_EQ(ChosenQuickClearFolders(trashOnly, drives), withoutHome);
  // The drive trashes come only with the trash flag, never with temp alone.
  EXPECT_EQ(ChosenQuickClearFolders({true, false, false, false, false, false, false}, drives),
            std::vector<std::string>{"/t/"});
}

// The recent-files list follows the recent flag (the sixth) and is given only when its path is not
// empty; the other flags do not matter.
TEST(QuickClearLocationsTest, TheListOfRecentFilesGoesWithRecent) {
  const QuickClearFolders folders{"", "", "", "", "", "/r/", "", "/d/recently-used.xbel", {}};
  const QuickClearFolders none{"", "", "", "", "", "/r/", "", "", {}};
  struct Case {
    QuickClearLocations chosen;
    const QuickClearFolders& folders;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{true, true, true, true, true, true, true}, folders, {"/d/recently-used.xbel"}},
      {{true, true, true, true, true, false, true}, folders, {}},
      {{true, true, true, true, true, true, true}, none, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChosenQuickClearFiles(c.chosen, c.folders), c.expected);
  }
}

TEST(QuickClearLocationsTest, TotalsLineTakesTheFormatOrLeavesTheLineAlone) {
  // 5368709120 is 5 × 2^30, above 2^32 = 4294967296, so a 32-bit sum would wrap to 1073741824 and
  // the line would read 1 Gb.
  const QuickClearTotals totals{2, 5368709120};  // above 32 bits, summed in full
  EXPECT_EQ(QuickClearTotalsLine("Total files: %s. Total size: %s", totals),
            "Total files: 2. Total size: 5 Gb");
  // Positional slots: %1 takes the size and %0 the count, in the order the format asks for them.
  EXPECT_EQ(QuickClearTotalsLine("%1:s in %0:s files", totals), "5 Gb in 2 files");
  // A %d slot does not fit the string values, so no line comes back.
  EXPECT_FALSE(QuickClearTotalsLine("Total files: %d", totals));
  // Three slots for two values give no line either.
  EXPECT_FALSE(QuickClearTotalsLine("%s %s %s", totals));
}

TEST(QuickClearLocationsTest, FiltersKeepDesktopIniAndTheSessionFiles) {
  // The filters are built from the folders themselves, so the cache-only exclusions apply below
  // the cache folder and not below temp.
  const QuickClearFolders folders{
      NativePath("/t/"), NativePath("/var/tmp/"), NativePath("/c/"), "", "", "", "", "", {}};
  search::FileCriteria criteria;
  criteria.SetFilters(QuickClearFilters(folders));
  struct Case {
    const char* folder;
    const char* name;
    bool listed;
  };
  // desktop.ini is left out in any letter case, anywhere. Names merely like a session entry, such
  // as sshfoo, or keepassxc in temp rather than the cache, stay listed.
  const Case cases[] = {
      {"/t/", "a.tmp", true},
      {"/t/sub/", "DESKTOP.INI", false},
      {"/c/x/", "desktop.ini", false},
      {"/t/sshfoo/", "x", true},
      {"/c/mozilla/", "cache2", true},
      {"/t/", "keepassxc", true},
#ifndef _WIN32
      // The sockets, locks and private folders of a running POSIX session, and the state that
      // POSIX programs keep in the cache folder.
      {"/t/.X11-unix/", "X0", false},
      {"/t/", ".X0-lock", false},
      {"/t/", "xauth_AbC", false},
      {"/t/ssh-XYZ/", "agent.12", false},
      {"/var/tmp/systemd-private-1-foo/tmp/", "a.log", false},
      {"/t/tmux-1000/", "default", false},
      {"/t/pulse-abc/", "pid", false},
      {"/t/.ICE-unix/", "77", false},
      {"/c/keepassxc/", "state", false},
      {"/c/ibus/bus/", "x", false},
      {"/c/obexd/", "x", false},
#endif
  };
  // The folder passes through NativePath, the same form QuickClearFilters was given.
  for (const Case& c : cases) {
    EXPECT_EQ(criteria.Matches(NativePath(c.folder), c.name), c.listed) << c.folder << c.name;
  }
}

// --- The window's logic over scratch folders ----------------------------------------------

class QuickClearTest : public tests::FileToolFixture {
 protected:
  QuickClearTest() {
    // Each folder is kept with a trailing separator, the form in which the tool reports Folders
    // and Roots.
    temp = scratch.MakeFolder("tmp") + platform::kPathSeparator;
    systemTemp = scratch.MakeFolder("vartmp") + platform::kPathSeparator;
    cache = scratch.MakeFolder("cache") + platform::kPathSeparator;
    recent = scratch.MakeFolder("recent") + platform::kPathSeparator;
    folders.temp = temp;
    folders.systemTemp = systemTemp;
    // Cache and Recent are looked up by name in the fake special folders' values.
    folders.userValues["Cache"] = cache;
    folders.userValues["Recent"] = recent;
  }

  // The tool shown with the listener attached and its scan waited for.
  void ShowAndWait(QuickClear& tool) {
    // Attached before Show, so the listener sees the scan's reports from the first one and can
    // read the row count while they arrive.
    listener.rowCount = [&tool] { return tool.Rows().size(); };
    tool.SetListener(&listener);
    tool.Show();
    // Show starts the scan on a worker; the checks that follow need it over.
    WaitForScan(tool);
  }

  std::string temp, systemTemp, cache, recent;
  tests::RecordingListener listener;
};

TEST_F(QuickClearTest, ListsEveryFileWithItsColumnsAndTotalsButNeverDesktopIni) {
  scratch.MakeFile("tmp/a.tmp", "12345");
  // A leading dot hides the file on POSIX; Windows needs the attribute set below. The file must
  // still be listed.
  const std::string hidden = scratch.MakeFile("tmp/.b.tmp", "1");  // hidden on POSIX
#ifdef _WIN32
  ASSERT_TRUE(SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
#endif
  scratch.MakeFile("tmp/desktop.ini", "x");
  scratch.MakeFile("tmp/sub/Desktop.INI", "x");
  scratch.MakeFile("tmp/sub/c.log", std::string(2000, 'c'));
  scratch.MakeFile("recent/doc.txt", "abc");
  QuickClear tool(context);
  ShowAndWait(tool);

  // One chosen location has no folder and appears as an empty entry here; Roots below leaves it
  // out.
  EXPECT_EQ(tool.Folders(), (std::vector<std::string>{temp, systemTemp, cache, "", recent}));
  EXPECT_EQ(tool.Roots().folders, (std::vector<std::string>{temp, systemTemp, cache, recent}));
  EXPECT_EQ(tool.State(), QuickClearState::kReviewed);
  // Both desktop.ini files are absent; the hidden file is present and sorts first.
  ASSERT_EQ(Names(tool.Rows()), (std::vector<std::string>{".b.tmp", "a.tmp", "c.log", "doc.txt"}));
  const FileRow& log = tool.Rows()[2];
  EXPECT_EQ(log.Location(), temp + NativePath("sub/"));
  EXPECT_EQ(log.FullPath(), temp + NativePath("sub/c.log"));
  EXPECT_EQ(log.TypeName(), "type of log");
  EXPECT_EQ(log.size, 2000);
  EXPECT_EQ(tool.Totals().count, 4u);
  // 5 + 1 + 2000 + 3 = 2009 bytes; the two desktop.ini files add nothing.
  EXPECT_EQ(tool.Totals().bytes, 2009);
  const QuickClearView& view = tool.View();
  // 2009 / 1024 = 1.96 Kb to two places.
  EXPECT_EQ(view.statisticLabel, "Total files: 4. Total size: 1.96 Kb");
  EXPECT_TRUE(view.listVisible);
  EXPECT_TRUE(view.deleteButtonVisible);
  EXPECT_TRUE(view.deleteEnabled);
  EXPECT_FALSE(view.analysingPanelVisible);
  EXPECT_EQ(listener.appendedRows, 4u);
  // The default widths, since nothing was stored for this tool yet.
  EXPECT_EQ(view.columnWidths, (std::vector<std::int32_t>{180, 310, 180, 84}));
  // The texts of the "QuickClear" run, English by default.
  EXPECT_NE(std::find_if(view.texts.begin(), view.texts.end(),
                         [](const lang::TextAssignment& t) { return t.text == "Analysis"; }),
            view.texts.end());
}

TEST_F(QuickClearTest, NothingChosenScansNothingAndShowsNoDeleteButton) {
  // Every location is switched off; StyleTable=1 shows up below as the plain list.
  WriteConfig(
      "[QC]\nTempDir=0\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\nRecent=0\n"
      "[Main]\nStyleTable=1\n");
  scratch.MakeFile("tmp/a.tmp");
  QuickClear tool(context);
  ShowAndWait(tool);
  EXPECT_TRUE(tool.Folders().empty());
  // Nothing was scanned, so the state never moves past kShown and BeginDelete refuses.
  EXPECT_EQ(tool.State(), QuickClearState::kShown);
  EXPECT_TRUE(tool.Rows().empty());
  EXPECT_FALSE(tool.View().deleteButtonVisible);
  EXPECT_FALSE(tool.View().analysingPanelVisible);
  EXPECT_EQ(tool.View().statisticLabel, "");
  EXPECT_TRUE(tool.View().plainList);
  EXPECT_FALSE(tool.BeginDelete());
}

TEST_F(QuickClearTest, OnlyAMissingFolderChosenFinishesAtOnceWithZeroTotals) {
  // Only the cookies location is chosen, and it has no folder.
  WriteConfig("[QC]\nTempDir=0\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=1\nRecent=0\n");
  QuickClear tool(context);
  ShowAndWait(tool);
  EXPECT_EQ(tool.Folders(), std::vector<std::string>{""});
  // An empty entry gives nothing to scan, so the review comes at once with zero totals: the delete
  // button is shown but disabled.
  EXPECT_EQ(tool.State(), QuickClearState::kReviewed);
  EXPECT_TRUE(tool.Rows().empty());
  EXPECT_TRUE(tool.View().deleteButtonVisible);
  EXPECT_FALSE(tool.View().deleteEnabled);
  EXPECT_EQ(tool.View().statisticLabel, "Total files: 0. Total size: 0 b");
}

TEST_F(QuickClearTest, TheSameFolderNamedTwiceIsListedOnce) {
  // The system temp folder is the temp folder again; its files must not appear twice.
  folders.systemTemp = temp;
  scratch.MakeFile("tmp/a.tmp");
  QuickClear tool(context);
  ShowAndWait(tool);
  EXPECT_EQ(Names(tool.Rows()), std::vector<std::string>{"a.tmp"});
}

TEST_F(QuickClearTest, TotalsAbove32BitsAreSummedInFull) {
  for (const auto& [name, gib] : {std::pair{"big3", 3}, std::pair{"big2", 2}}) {
    const std::string path = scratch.MakeFile(std::string("tmp/") + name);
    // resize_file makes sparse files, so 3 GiB and 2 GiB take no real disk space.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(gib) << 30);  // sparse
  }
  QuickClear tool(context);
  ShowAndWait(tool);
  EXPECT_EQ(tool.Totals().bytes, 5368709120);
  EXPECT_EQ(tool.View().statisticLabel, "Total files: 2. Total size: 5 Gb");
}

TEST_F(QuickClearTest, TypeNamesAreAskedOncePerExtension) {
  // 30 .log files over three folders, five .txt files and one without an extension: 36 rows but
  // only three extensions.
  for (int i = 0; i < 30; ++i)
    scratch.MakeFile("tmp/d" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".log");
  for (int i = 0; i < 5; ++i) scratch.MakeFile("tmp/t" + std::to_string(i) + ".txt");
  scratch.MakeFile("tmp/noext");
  QuickClear tool(context);
  ShowAndWait(tool);
  EXPECT_EQ(tool.Rows().size(), 36u);
  // Three questions to the shell for 36 files shows that each extension is asked once and then
  // reused.
  EXPECT_EQ(shell.Questions(), 3u);
  EXPECT_EQ(tool.TypeNameLookups(), 3u);
  // Asked once for the first file of each extension, in the walk's order.
  std::vector<std::string> asked = shell.asked;
  // Sorted so the check does not depend on the order in which the walk reaches the folders.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{tests::TypeAskedFor(temp + NativePath("d0/f0.log")),
                                             tests::TypeAskedFor(temp + "noext"),
                                             tests::TypeAskedFor(temp + "t0.txt")}));
  for (const FileRow& row : tool.Rows()) {
    // The fake shell names a type by the text after the last dot, or by none when there is no dot.
    EXPECT_EQ(row.TypeName(),
              "type of " + std::string(row.name.find('.') == std::string::npos
                                           ? "none"
                                           : row.name.substr(row.name.rfind('.') + 1)));
  }
}

TEST_F(QuickClearTest, DeleteRemovesTheFilesAndTheEmptyFoldersBelowEachLocation) {
  scratch.MakeFile("tmp/a.tmp");
  scratch.MakeFile("tmp/empty1/deeper/b.tmp");  // whole chain goes
  scratch.MakeFile("tmp/keeps/desktop.ini");    // not listed: its folder stays
  scratch.MakeFile("tmp/keeps/inner/c.tmp");    // inner goes
  const std::string hidden = MakeHiddenFolder("tmp", "hidden");
  // The hidden folder's empty child must survive the sweep of empty folders.
  scratch.MakeFolder(hidden + "/empty");  // not a plain folder: stays
#ifndef _WIN32
  scratch.MakeFolder("tmp/ssh-abc/empty");  // a POSIX session folder: left alone
  scratch.MakeFile("tmp/ssh-abc/agent.1");
#endif
  scratch.MakeFile("cache/mozilla/c1/x.bin");
  scratch.MakeFolder("recent/already-empty");  // empty before the scan: goes too
  QuickClear tool(context);
  ShowAndWait(tool);
  // a.tmp, b.tmp, c.tmp and x.bin; desktop.ini and the session file are not listed.
  ASSERT_EQ(tool.Rows().size(), 4u);
  const int resetsBefore = listener.resets;

  ASSERT_TRUE(tool.BeginDelete());
  EXPECT_EQ(tool.State(), QuickClearState::kDeleting);
  EXPECT_TRUE(tool.View().deletePanelVisible);
  EXPECT_FALSE(tool.View().deleteButtonVisible);
  EXPECT_FALSE(tool.View().listVisible);
  EXPECT_EQ(tool.View().deleteProgressMax, 4u);
  // Each DeleteStep takes one row, advances the progress bar, and returns false once nothing is
  // left.
  ASSERT_TRUE(tool.DeleteStep(1));
  EXPECT_EQ(tool.View().deleteProgressPosition, 1u);
  while (tool.DeleteStep(1)) {
  }
  EXPECT_EQ(tool.View().deleteProgressPosition, 4u);
  EXPECT_TRUE(tool.View().closeRequested);
  EXPECT_TRUE(tool.Rows().empty());
  // One reset of the list when the deletion ends, the rows being cleared.
  EXPECT_EQ(listener.resets, resetsBefore + 1);
  // The pair is deleted and not deleted, here four and zero.
  EXPECT_EQ(tool.Deleted().Counts(), (std::pair<std::size_t, std::size_t>{4, 0}));

  for (const char* gone :
       {"tmp/a.tmp", "tmp/empty1", "tmp/keeps/inner", "cache/mozilla", "recent/already-empty"}) {
    EXPECT_FALSE(Exists(scratch / gone)) << gone;
  }
  for (const std::string& kept : std::vector<std::string>{
           "tmp", "vartmp", "cache", "recent", "tmp/keeps/desktop.ini", hidden + "/empty"}) {
    EXPECT_TRUE(Exists(scratch / kept)) << kept;
  }
#ifndef _WIN32
  for (const char* kept : {"tmp/ssh-abc/empty", "tmp/ssh-abc/agent.1"}) {
    EXPECT_TRUE(Exists(scratch / kept)) << kept;
  }
#endif
}

#ifndef _WIN32
// The file a stat of `path` names, as a listing reports it.
platform::FileId IdOf(const std::string& path) {
  // lstat, so a link is identified as itself and not as its target.
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Folders reached through a link (the folder itself, or a folder above it) are resolved once:
// the scan lists and deletes at the real paths, and below them no link is followed.
TEST_F(QuickClearTest, LinkedFoldersAreScannedAndCleanedAtTheirRealPaths) {
  const std::string realTemp = scratch.MakeFolder("real/tmp") + "/";
  const std::string outside = scratch.MakeFile("outside/keep.tmp");
  scratch.MakeFile("real/tmp/a.tmp");
  scratch.MakeFile("real/tmp/sub/b.tmp");
  // A link inside the temp folder leads outside; nothing under it may be listed or deleted.
  ASSERT_EQ(::symlink((scratch / "outside").c_str(), (realTemp + "out").c_str()), 0);
  ASSERT_EQ(::symlink(realTemp.c_str(), (scratch / "tmplink").c_str()), 0);
  ASSERT_EQ(::symlink((scratch / "cache").c_str(), (scratch / "above").c_str()), 0);
  scratch.MakeFile("cache/c/c.bin");
  // Temp is reached through a link to the folder itself, and the cache through a link to a folder
  // above it.
  folders.temp = scratch / "tmplink";
  folders.userValues["Cache"] = scratch / "above/c";
  QuickClear tool(context);
  ShowAndWait(tool);
  // The linked entries resolve to the real paths, while the two folders without links stay as they
  // were.
  EXPECT_EQ(tool.Roots().folders,
            (std::vector<std::string>{realTemp, systemTemp, cache + "c/", recent}));
  std::vector<std::string> paths;
  for (const FileRow& row : tool.Rows()) paths.push_back(row.FullPath());
  EXPECT_EQ(paths, (std::vector<std::string>{realTemp + "a.tmp", realTemp + "sub/b.tmp",
                                             cache + "c/c.bin"}));
  tool.DeleteAll();
  EXPECT_EQ(tool.Deleted().Counts(), (std::pair<std::size_t, std::size_t>{3, 0}));
  // sub goes because it is empty once b.tmp is gone, while the roots themselves and the file
  // behind the inner link stay.
  for (const std::string& gone : {realTemp + "a.tmp", realTemp + "sub", cache + "c/c.bin"}) {
    EXPECT_FALSE(Exists(gone)) << gone;
  }
  EXPECT_TRUE(Exists(realTemp));
  EXPECT_TRUE(Exists(cache + "c"));
  EXPECT_TRUE(Exists(outside));
}

TEST_F(QuickClearTest, RowsCarryTheFileTheListingSaw) {
  scratch.MakeFile("tmp/a.tmp");
  scratch.MakeFile("tmp/sub/b.tmp");
  scratch.MakeFile("recent/c.txt");
  QuickClear tool(context);
  ShowAndWait(tool);
  ASSERT_EQ(tool.Rows().size(), 3u);
  for (const FileRow& row : tool.Rows()) {
    EXPECT_TRUE(row.id.Known()) << row.FullPath();
    // Each row's id is the device and inode pair lstat gives for its path.
    EXPECT_EQ(row.id, IdOf(row.FullPath())) << row.FullPath();
  }
}

// A chosen folder that is the home folder or a folder above it is left out (the window shows
// nothing of it); the other folders are scanned.
TEST_F(QuickClearTest, AGuardedFolderIsLeftOutAndTheOthersAreScanned) {
  const std::string home = platform::WithTrailingSeparator(std::getenv("HOME"));
  // The parent of home, taken from the last slash before the trailing one: "/home/u/" gives
  // "/home/".
  const std::string above = home.substr(0, home.rfind('/', home.size() - 2) + 1);
  scratch.MakeFile("recent/doc.txt");
  folders.temp = home;
  folders.userValues["Cache"] = above;
  QuickClear tool(context);
  ShowAndWait(tool);
  // Both guarded folders are refused, in the order they were chosen, and the rest are scanned.
  EXPECT_EQ(tool.Roots().refused, (std::vector<std::string>{home, above}));
  EXPECT_EQ(tool.Roots().folders, (std::vector<std::string>{systemTemp, recent}));
  EXPECT_EQ(Names(tool.Rows()), std::vector<std::string>{"doc.txt"});
  EXPECT_EQ(tool.State(), QuickClearState::kReviewed);
}
#endif

TEST_F(QuickClearTest, AFileThatCannotBeDeletedLeavesTheListAndStaysOnDisk) {
  const std::string locked = scratch.MakeFile("tmp/sub/locked.tmp");
  // Made read-only so that its deletion fails while the other file's succeeds.
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);  // read-only: the platform refuses it
  scratch.MakeFile("tmp/free.tmp");
  QuickClear tool(context);
  ShowAndWait(tool);
  ASSERT_EQ(tool.Rows().size(), 2u);
  tool.DeleteAll();
  // The failed row leaves the list as well; the file stays on disk.
  EXPECT_TRUE(tool.Rows().empty());
  EXPECT_TRUE(Exists(locked));
  // tmp/sub is not removed because it still holds the file that failed.
  EXPECT_TRUE(Exists(scratch / "tmp/sub"));
  EXPECT_FALSE(Exists(scratch / "tmp/free.tmp"));
  EXPECT_EQ(tool.Deleted().Counts(), (std::pair<std::size_t, std::size_t>{1, 1}));
  ::chmod(locked.c_str(), 0644);  // a read-only file would keep the scratch folder on Windows
}

TEST_F(QuickClearTest, CancelKeepsWhatWasFoundAndDeleteTakesOnlyThat) {
  scratch.MakeFile("tmp/1.txt", "1");
  scratch.MakeFile("tmp/2.hold", "22");
  scratch.MakeFile("tmp/3.dat", "333");
  scratch.MakeFile("tmp/sub/4.txt", "4444");
  // The fake shell holds the worker when asked the type of 2.hold, so the scan is stopped at a
  // known point.
  shell.holdAt = tests::TypeAskedFor("2.hold");  // the first of its extension
  QuickClear tool(context);
  listener.rowCount = [&tool] { return tool.Rows().size(); };
  tool.SetListener(&listener);
  tool.Show();
  // Right after Show the scan is still running, with the analysing panel shown instead of the
  // list.
  EXPECT_EQ(tool.State(), QuickClearState::kScanning);
  EXPECT_TRUE(tool.View().analysingPanelVisible);
  EXPECT_FALSE(tool.View().listVisible);
  shell.WaitUntilHeld();
  // Cancel comes while the worker is held; Release lets it go on only to find the cancel.
  tool.Cancel();
  shell.Release();
  WaitForScan(tool);

  EXPECT_EQ(Names(tool.Rows()), (std::vector<std::string>{"1.txt", "2.hold"}));
  EXPECT_EQ(tool.Totals().count, 2u);
  // Only the rows found before the cancel count: 1 + 2 = 3 bytes.
  EXPECT_EQ(tool.Totals().bytes, 3);
  EXPECT_EQ(tool.View().statisticLabel, "Total files: 2. Total size: 3 b");
  tool.DeleteAll();
  EXPECT_FALSE(Exists(scratch / "tmp/1.txt"));
  EXPECT_FALSE(Exists(scratch / "tmp/2.hold"));
  // Files never listed are never deleted, even though they are in the same folder.
  EXPECT_TRUE(Exists(scratch / "tmp/3.dat"));
  EXPECT_TRUE(Exists(scratch / "tmp/sub/4.txt"));
}

TEST_F(QuickClearTest, ALanguageFormatThatDoesNotFitLeavesTheTotalsLineAlone) {
  // A language file whose totals format asks for a %d.
  scratch.MakeFile("Langs/Test.lng", "[QuickClear]\n0=Analyse\n1=Files: %d\n");
  language.currentLang = "Test";
  scratch.MakeFile("tmp/a.tmp");
  QuickClear tool(context);
  ShowAndWait(tool);
  EXPECT_EQ(tool.Rows().size(), 1u);
  // The row is still listed; only the line is left empty, not filled with a broken format.
  EXPECT_EQ(tool.View().statisticLabel, "");
}

TEST_F(QuickClearTest, ClosingStoresTheWidthsAndSaysWhetherTheProgramEnds) {
  for (bool endsProgram : {false, true}) {
    context.endsProgram = endsProgram;
    QuickClear tool(context);
    // Show starts a scan, so the test waits for it after closing.
    tool.Show();
    const ToolCloseResult result = tool.CloseQuery({11, 22, 33, 44});
    WaitForScan(tool);
    EXPECT_EQ(result.endProgram, endsProgram);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(tool.State(), QuickClearState::kClosed);
    // The widths go to the QC section under c0 to c3; the fourth one is 33.
    EXPECT_EQ(store->ReadInteger("QC", "c3", 0), 33);
  }
  QuickClear reopened(context);
  reopened.Show();
  WaitForScan(reopened);
  // A new tool reads the widths stored by the last close.
  EXPECT_EQ(reopened.View().columnWidths, (std::vector<std::int32_t>{11, 22, 33, 44}));
}

TEST_F(QuickClearTest, DoubleClickShowsTheRowsFileProperties) {
  scratch.MakeFile("tmp/a.tmp");
  QuickClear tool(context);
  ShowAndWait(tool);
  tool.ShowProperties(0);
  // An index past the rows shows nothing and does not fail.
  tool.ShowProperties(5);  // no such row: nothing
  EXPECT_EQ(shell.propertiesShown, std::vector<std::string>{temp + "a.tmp"});
}

// A file system whose listings wait at a gate, so that a test can close a tool while its scan
// is surely in the middle of a listing; it counts the listings made.
class GatedFileSystem : public platform::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;

  // Each listing counts itself, wakes WaitForAListing, then blocks until Open.
  bool List(const std::string& folder, std::string_view mask,
            platform::DirListing& entries) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ++listings_;
    waiting_.notify_all();
    opened_.wait(lock, [&] { return open_; });
    // Unlocked before the real listing, so Open and Listings from other threads are never kept
    // waiting by it.
    lock.unlock();
    return ForwardingFileSystem::List(folder, mask, entries);
  }
  bool WaitForAListing() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Bounded so that a scan that never lists fails the test instead of hanging it.
    return waiting_.wait_for(lock, std::chrono::seconds(30), [&] { return listings_ > 0; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  int Listings() {
    std::lock_guard<std::mutex> lock(mutex_);
    return listings_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable waiting_;
  std::condition_variable opened_;
  // Once set it stays set, so every later listing passes through at once.
  bool open_ = false;
  int listings_ = 0;
};

TEST_F(QuickClearTest, ClosingDuringAScanWaitsForTheWorker) {
  for (int i = 0; i < 200; ++i)
    scratch.MakeFile("tmp/d" + std::to_string(i % 20) + "/f" + std::to_string(i));
  GatedFileSystem gated(fs);
  // The fixture's context with only the file system swapped for the gated one.
  ToolContext gatedContext{gated,    shell,     folders,   drives, dispatcher, *store,
                           language, configIni, ignoreIni, {},     false};
  int listingsWhenClosed = 0;
  std::thread opener;
  {
    QuickClear tool(gatedContext);
    listener.rowCount = [&] { return tool.Rows().size(); };
    tool.SetListener(&listener);
    tool.Show();
    ASSERT_TRUE(gated.WaitForAListing()) << "the scan never listed a folder";
    EXPECT_TRUE(tool.Busy());
    // Closing while the worker is blocked inside its first listing.
    tool.CloseQuery({1, 2, 3, 4});
    // The worker waits inside a listing while the tool goes; the gate opens only then.
    opener = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      gated.Open();
    });
  }  // destroyed while the worker runs: it is waited for, its reports dropped
  // Read after the destructor has returned, when the worker has already ended.
  listingsWhenClosed = gated.Listings();
  opener.join();
  const int changes = listener.changes;
  const std::size_t appended = listener.appendedRows;
  // Runs whatever the worker posted; the listener counts taken before must not move.
  dispatcher.RunPending();
  // The worker had ended: it lists nothing more, and nothing it posted reaches the listener.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(gated.Listings(), listingsWhenClosed);
  // A full scan would make 21 listings; fewer shows the scan stopped when the tool went.
  EXPECT_LT(listingsWhenClosed, 21) << "the scan ran to its end instead of stopping";
  EXPECT_EQ(listener.changes, changes);
  EXPECT_EQ(listener.appendedRows, appended);
}

}  // namespace
}  // namespace ostrel::tools
