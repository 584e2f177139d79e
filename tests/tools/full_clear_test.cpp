/*
 * Tests the Full clear tool in two layers. The pure helpers come first: checked junk categories
 * become a string of name masks, each ending in ';'; ignore-file lines become folder masks; the
 * built-in exclusion filters are checked on their own. Then the FullClear tool itself runs over
 * two scratch folders set up as drive roots, d1 fixed and d2 removable. A test constructs the
 * tool, optionally attaches the recording listener and changes categories or drives, then starts a
 * scan and waits for it. It then deletes through DeleteAll or BeginDelete with DeleteStep, and
 * CloseQuery is what stores the settings.
 */
#include "tools/full_clear.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#else
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "search/file_criteria.h"
#include "tools/file_tool_fixture.h"
#include "tools/full_clear_search.h"

namespace ostrel::tools {
namespace {

using ostrel::test::Exists;
using ostrel::test::NativePath;
using settings::FullClearCategories;

// Keeps the rows' order, so one comparison checks both which files were found and the order they
// were listed in.
std::vector<std::string> Paths(const FileRows& rows) {
  std::vector<std::string> paths;
  for (const FileRow& row : rows) paths.push_back(row.FullPath());
  return paths;
}

// Value-initialisation leaves every other category unchecked, so Only({}) gives a set with nothing
// checked.
FullClearCategories Only(std::initializer_list<std::size_t> indexes) {
  FullClearCategories categories{};
  for (std::size_t i : indexes) categories[i] = true;
  return categories;
}

// Counts masks by their ';' terminators: "thumbs.db;" gives 1 and "" gives 0.
std::size_t MaskCount(const std::string& masks) {
  return static_cast<std::size_t>(std::count(masks.begin(), masks.end(), ';'));
}

// --- Categories, masks and filters ---------------------------------------------------------

TEST(FullClearSearchTest, NameMasksOfTheCheckedCategoriesInTableOrder) {
  EXPECT_EQ(BuildNameMasks(Only({5})), "thumbs.db;");
  // Masks follow the category table, not the argument order: index 5's thumbs.db comes before
  // index 6's four masks.
  EXPECT_EQ(BuildNameMasks(Only({5, 6})), "thumbs.db;*.ilk;*.aps;*.ncb;*.pch;");
  EXPECT_EQ(BuildNameMasks(Only({6, 5})), BuildNameMasks(Only({5, 6})));
  EXPECT_EQ(BuildNameMasks(Only({2})), "*.log;*log.txt;log*.txt;*.log?;");
  EXPECT_EQ(BuildNameMasks(Only({})), "");
  EXPECT_EQ(MaskCount(BuildNameMasks(Only({0}))), 24u);
  // The defaults are indexes 0 to 4: 24 tmp masks, then 3, 4 (the log masks above), 1 and 1, which
  // gives 33.
  EXPECT_EQ(MaskCount(BuildNameMasks(settings::kDefaultFullClearCategories)), 24u + 3 + 4 + 1 + 1);
  const char* keys[] = {"tmp", "old", "log", "sdk", "err", "idx", "prm", "arh"};
  // Index i must match key i, and the tool's table must agree with the settings' key list and
  // default flags.
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(JunkCategoryIndex(keys[i]), i);
    EXPECT_EQ(kJunkCategories[i].key, settings::kFullClearCategoryKeys[i]);
    EXPECT_EQ(kJunkCategories[i].checkedByDefault, settings::kDefaultFullClearCategories[i]);
  }
  // The lookup is case-sensitive: "TMP" gives no index, just as an unknown key does.
  EXPECT_FALSE(JunkCategoryIndex("TMP"));
  EXPECT_FALSE(JunkCategoryIndex("x"));
}

TEST(FullClearSearchTest, IgnoreLinesBecomeFolderMasks) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> masks;
  };
  const Case cases[] = {
      {{"/data"}, {"/data/*"}},
      {{"/data/"}, {"/data/*"}},
      {{"  /data/sub \r"}, {"/data/sub/*"}},
      {{"\t*/Temp*\x01"}, {"*/Temp*"}},
      {{"", "   ", "\t"}, {}},
      {{"/a", "", "/b*"}, {"/a/*", "/b*"}},
  };
  // Written with "/" here; the lines and masks use the platform's separator.
  auto native = [](std::vector<std::string> paths) {
    for (std::string& path : paths) path = NativePath(path);
    return paths;
  };
  // Both the input lines and the expected masks pass through the separator conversion, so one
  // table serves both platforms.
  for (const Case& c : cases) EXPECT_EQ(IgnoreMasksFromLines(native(c.lines)), native(c.masks));
}

TEST(FullClearSearchTest, BuiltInFiltersKeepTheSystemTreesOut) {
  // The criteria carry only the built-in filters, so whether a file is listed depends on its
  // folder.
  search::FileCriteria criteria;
  criteria.SetFilters(BuiltInExclusionFilters());
  struct Case {
    const char* folder;
    const char* name;
    bool listed;
  };
  // On Windows, the Windows, WinNT and ProgramData folders are excluded only at a drive's root,
  // matched without regard to case. On POSIX, "/usrdata/" is admitted, so "/usr" matches only as a
  // whole folder name.
  const Case cases[] = {
#ifdef _WIN32
      {"C:\\Windows\\", "x.tmp", false},
      {"C:\\WINDOWS\\System32\\", "x.log", false},
      {"D:\\winnt\\", "x.old", false},
      {"C:\\Program Files\\Common Files\\x\\", "a.tmp", false},
      {"C:\\Program Files\\Microsoft Office\\", "b.tmp", false},
      {"C:\\Program Files\\App\\", "x.log", false},
      {"C:\\PROGRAM FILES (X86)\\App\\logs\\", "x.tmp", false},
      {"C:\\ProgramData\\App\\", "x.old", false},
      {"D:\\Data\\ProgramData\\", "x.old", true},
      {"C:\\Users\\u\\", "x.tmp", true},
      {"C:\\", "x.tmp", true},
      {"C:\\Data\\Windows\\", "x.tmp", true},  // only the Windows folder at a drive's root
#else
      {"/usr/lib/", "x.tmp", false},      {"/etc/", "a.bak", false},
      {"/boot/", "grub.log", false},      {"/opt/app/", "x.old", false},
      {"/var/log/", "syslog.log", false}, {"/var/tmp/", "x.tmp", true},
      {"/var/tmp/d/", "y.log", true},     {"/snap/a/", "x.tmp", false},
      {"/proc/1/", "x.tmp", false},       {"/sys/", "x.err", false},
      {"/dev/", "x.chk", false},          {"/run/user/", "x.tmp", false},
      {"/home/u/", "x.tmp", true},        {"/", "x.tmp", true},
      {"/usrdata/", "x.tmp", true},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(criteria.Matches(c.folder, c.name), c.listed) << c.folder << c.name;
  }
}

// --- The window's logic over scratch "drives" ---------------------------------------------

class FullClearTest : public tests::FileToolFixture {
 protected:
  // The roots are given without a separator, but d1 and d2 keep one at the end, as the tool's row
  // paths and Roots() do. The order here fixes the order of Drives().
  FullClearTest() {
    d1 = scratch.MakeFolder("d1") + platform::kPathSeparator;
    d2 = scratch.MakeFolder("d2") + platform::kPathSeparator;
    drives.roots = {{scratch / "d1", platform::DriveKind::kFixed},
                    {scratch / "d2", platform::DriveKind::kRemovable}};
  }

  void Attach(FullClear& tool) {
    // The listener reads the row count through a reference to the tool, so it must not outlive
    // that tool.
    listener.rowCount = [&tool] { return tool.Rows().size(); };
    tool.SetListener(&listener);
  }
  void StartAndWait(FullClear& tool) {
    ASSERT_TRUE(tool.Start());
    WaitForScan(tool);
  }

  std::string d1, d2;
  tests::RecordingListener listener;
};

TEST_F(FullClearTest, CreationSetsUpDrivesCategoriesFiltersAndWidths) {
  // The config turns tmp off and idx on, and StyleTable=1 is expected to show as a plain list.
  WriteConfig("[FC]\ntmp=0\nidx=1\n[Main]\nStyleTable=1\n");
  FullClear tool(context);
  ASSERT_EQ(tool.Drives().size(), 2u);
#ifdef _WIN32
  // A drive shows as its letter.
  const std::string letter = scratch.path().substr(0, 1);
  EXPECT_EQ(tool.Drives()[0].text, letter + " - Local disk");
  EXPECT_EQ(tool.Drives()[1].text, letter + " - Removable disk");
#else
  EXPECT_EQ(tool.Drives()[0].text, scratch / "d1" + " - Local disk");
  EXPECT_EQ(tool.Drives()[1].text, scratch / "d2" + " - Removable disk");
#endif
  EXPECT_TRUE(tool.Drives()[0].checked && tool.Drives()[1].checked);
  // The defaults (indexes 0 to 4), with tmp switched off and idx switched on by the config.
  EXPECT_EQ(tool.Categories(),
            (FullClearCategories{false, true, true, true, true, true, false, false}));
  EXPECT_EQ(tool.Filters(), BuiltInExclusionFilters());
  EXPECT_TRUE(tool.View().plainList);
  EXPECT_EQ(tool.View().columnWidths, (std::vector<std::int32_t>{130, 200, 150, 80}));
  EXPECT_TRUE(tool.View().startEnabled);
  EXPECT_FALSE(tool.View().stopEnabled);
  EXPECT_FALSE(tool.View().deleteEnabled);
  // The translated texts are checked only after Show.
  tool.Show();
  const auto& texts = tool.View().texts;
  EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                         [](const lang::TextAssignment& t) { return t.text == "Backup files"; }),
            texts.end());
}

// The user's list adds to the built-in filters, first, so that it keeps its folders out even
// where a built-in line admits (/var/tmp); an empty list leaves the built-in filters alone.
TEST_F(FullClearTest, AnIgnoreFileAddsToTheBuiltInFilters) {
  // The CRLF lines hold a blank line between them. The expected list puts the user's masks first,
  // then every built-in filter.
  WriteIgnore(NativePath("/data\r\n\r\n*/Temp*\r\n"));
  FullClear withList(context);
  std::vector<std::string> expected = {NativePath("/data/*"), NativePath("*/Temp*")};
  for (const std::string& filter : BuiltInExclusionFilters()) expected.push_back(filter);
  EXPECT_EQ(withList.Filters(), expected);
  WriteIgnore("\r\n  \r\n");
  FullClear blank(context);
  EXPECT_EQ(blank.Filters(), BuiltInExclusionFilters());
}

TEST_F(FullClearTest, FindsTheCheckedCategoriesOnTheCheckedDrives) {
  scratch.MakeFile("d1/a.tmp", "aa");
  scratch.MakeFile("d1/notes.txt");
  scratch.MakeFile("d1/sub/thumbs.db", "t");
  scratch.MakeFile("d1/sub/x.ilk", "iii");
  scratch.MakeFile("d1/sub/y.pch");
  scratch.MakeFile("d2/z.aps");
  scratch.MakeFile("d2/w.log");
  FullClear tool(context);
  Attach(tool);
  // Only thumbs.db is asked for, on both drives.
  tool.SetCategories(Only({5}));
  StartAndWait(tool);
  EXPECT_EQ(Paths(tool.Rows()), std::vector<std::string>{d1 + NativePath("sub/thumbs.db")});
  EXPECT_EQ(tool.NameMasks(), "thumbs.db;");
  EXPECT_EQ(tool.Roots().folders, (std::vector<std::string>{d1, d2}));

  // The second scan adds the index-6 masks and leaves d2 out, so d2's z.aps is not found.
  tool.SetCategories(Only({5, 6}));
  tool.SetDriveChecked(1, false);
  StartAndWait(tool);
  EXPECT_EQ(Paths(tool.Rows()),
            (std::vector<std::string>{d1 + NativePath("sub/thumbs.db"),
                                      d1 + NativePath("sub/x.ilk"), d1 + NativePath("sub/y.pch")}));
  EXPECT_TRUE(std::all_of(tool.Rows().begin(), tool.Rows().end(),
                          [](const FileRow& row) { return row.checked; }));
  // The sizes are 1 (thumbs.db) + 3 (x.ilk) + 0 (y.pch) = 4.
  EXPECT_EQ(tool.TotalSize(), 4);
  // The label shows the row count, then the total size in bytes.
  EXPECT_EQ(tool.View().statisticLabel, "3         4 b");
  EXPECT_EQ(listener.appendedRows, 3u);    // the first scan's row was cleared at the new start
  // The selection sits on the third row, index 2.
  EXPECT_EQ(tool.View().selectedRow, 2u);  // the selection followed the newest find
  EXPECT_TRUE(tool.View().deleteEnabled);
  EXPECT_TRUE(tool.View().startEnabled);
  EXPECT_FALSE(tool.View().stopEnabled);
  EXPECT_TRUE(tool.View().drivesEnabled && tool.View().categoriesEnabled &&
              tool.View().setDefaultEnabled);
  // When the scan finishes, the folder label is cleared and the working bar goes back to 0.
  EXPECT_EQ(tool.View().folderLabel, "");
  EXPECT_EQ(tool.View().workingBar, 0);
}

TEST_F(FullClearTest, AFileFittingTwoMasksIsListedOnceAndCountedOnce) {
  scratch.MakeFile("d1/log.txt", "12345");
  scratch.MakeFile("d1/run.log", "1");
  FullClear tool(context);
  tool.SetCategories(Only({2}));
  StartAndWait(tool);
  // run.log fits "*.log", the first mask. log.txt fits both "*log.txt" and "log*.txt" yet is
  // listed once, so the total is 1 + 5 = 6.
  EXPECT_EQ(Paths(tool.Rows()), (std::vector<std::string>{d1 + "run.log", d1 + "log.txt"}));
  EXPECT_EQ(tool.TotalSize(), 6);
  // The one row unchecked: nothing deletes the file.
  tool.SetRowChecked(0, false);
  tool.DeleteAll();
  EXPECT_TRUE(Exists(d1 + "run.log"));
  EXPECT_FALSE(Exists(d1 + "log.txt"));
  // The pair is {deleted, not deleted}: one file went and nothing failed.
  EXPECT_EQ(tool.Deleted().Counts(), (std::pair<std::size_t, std::size_t>{1, 0}));
  EXPECT_EQ(tool.View().statisticLabel, "2         6 b");  // the scan's figures stay
}

#ifndef _WIN32  // hidden dot-names and FIFOs of POSIX
TEST_F(FullClearTest, HiddenFilesAreFoundSystemFilesAndFoldersAreNot) {
  scratch.MakeFile("d1/.hidden.tmp");
  scratch.MakeFile("d1/.hiddendir/in.tmp");
  // A FIFO is neither a plain file nor a folder, so it is not listed despite its .tmp name.
  // Dot-names are listed, and a dot-folder is entered.
  ASSERT_EQ(::mkfifo((d1 + "fifo.tmp").c_str(), 0644), 0);  // a "system" entry
  FullClear tool(context);
  StartAndWait(tool);
  EXPECT_EQ(Paths(tool.Rows()),
            (std::vector<std::string>{d1 + ".hidden.tmp", d1 + ".hiddendir/in.tmp"}));
}
#endif

#ifdef _WIN32  // the hidden and system attributes of Windows
TEST_F(FullClearTest, HiddenFilesAreFoundSystemFilesAndFoldersAreNot) {
  scratch.MakeFile("d1/hiddendir/in.tmp");
  scratch.MakeFile("d1/systemdir/in.tmp");
  // A hidden folder is entered, but a system folder is skipped and a system file is not listed.
  const struct {
    std::string path;
    DWORD attributes;
  } marked[] = {{scratch.MakeFile("d1/hidden.tmp"), FILE_ATTRIBUTE_HIDDEN},
                {d1 + "hiddendir", FILE_ATTRIBUTE_HIDDEN},
                {scratch.MakeFile("d1/system.tmp"), FILE_ATTRIBUTE_SYSTEM},
                {d1 + "systemdir", FILE_ATTRIBUTE_SYSTEM}};
  for (const auto& m : marked) ASSERT_TRUE(SetFileAttributesA(m.path.c_str(), m.attributes));
  FullClear tool(context);
  StartAndWait(tool);
  EXPECT_EQ(Paths(tool.Rows()),
            (std::vector<std::string>{d1 + "hidden.tmp", d1 + NativePath("hiddendir/in.tmp")}));
}
#endif

TEST_F(FullClearTest, TheExclusionFiltersKeepFilesOutAndAnIgnoreFileAddsToThem) {
  scratch.MakeFile("d1/keep/a.tmp");
  scratch.MakeFile("d1/Common Files/b.tmp");
  scratch.MakeFile("d1/OfficeNotes.tmp");
  scratch.MakeFile("d1/c.tmp");
  // The plain line excludes d1's keep folder. The wildcard line is written in capitals yet keeps
  // "Common Files" out on both platforms.
  WriteIgnore(d1 + "keep\r\n" + NativePath("*/COMMON FILES*") + "\r\n");
  {
    FullClear tool(context);
    StartAndWait(tool);
#ifdef _WIN32
    // The built-in filters still apply: every Office path stays out.
    EXPECT_EQ(Paths(tool.Rows()), (std::vector<std::string>{d1 + "c.tmp"}));
#else
    EXPECT_EQ(Paths(tool.Rows()), (std::vector<std::string>{d1 + "c.tmp", d1 + "OfficeNotes.tmp"}));
#endif
  }
  // A blank ignore file leaves only the built-in filters, so keep/a.tmp is found again.
  WriteIgnore("\r\n\r\n");  // present but blank: only the built-in filters exclude
  {
    FullClear tool(context);
    StartAndWait(tool);
#ifdef _WIN32
    // The built-in filters keep the common program files and every Office path out.
    EXPECT_EQ(Paths(tool.Rows()), (std::vector<std::string>{d1 + "c.tmp", d1 + "keep\\a.tmp"}));
#else
    // On POSIX, all four files are found: no built-in filter matches below the scratch folder.
    EXPECT_EQ(tool.Rows().size(), 4u);
#endif
  }
}

TEST_F(FullClearTest, DeleteTakesTheCheckedRowsKeepsTheOthersAndTheReadOnlyFile) {
  scratch.MakeFile("d1/a.tmp");
  scratch.MakeFile("d1/b.tmp");
  const std::string locked = scratch.MakeFile("d1/c.tmp");
  // The tool leaves this read-only file in place even on POSIX, where unlinking it would succeed.
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  scratch.MakeFile("d1/sub/deeper/d.tmp");
  scratch.MakeFolder("d1/sub/empty");
  FullClear tool(context);
  Attach(tool);
  StartAndWait(tool);
  ASSERT_EQ(Paths(tool.Rows()), (std::vector<std::string>{d1 + "a.tmp", d1 + "b.tmp", d1 + "c.tmp",
                                                          d1 + NativePath("sub/deeper/d.tmp")}));
  tool.SetRowChecked(1, false);
  // Saved to show that the deletion leaves the scan's figures alone.
  const std::string statistic = tool.View().statisticLabel;

  ASSERT_TRUE(tool.BeginDelete());
  EXPECT_EQ(tool.State(), FullClearState::kDeleting);
  EXPECT_TRUE(tool.View().deletePanelVisible);
  EXPECT_FALSE(tool.View().listVisible);
  // The progress maximum counts every row, the unchecked one included.
  EXPECT_EQ(tool.View().deleteProgressMax, 4u);
  // Start and Delete show that they cannot be used while the deletion runs.
  EXPECT_FALSE(tool.View().startEnabled);
  EXPECT_FALSE(tool.View().deleteEnabled);
  EXPECT_FALSE(tool.Start());
  EXPECT_FALSE(tool.BeginDelete());
  // Each call does one step. The loop ends when DeleteStep reports that nothing is left.
  while (tool.DeleteStep(1)) {
  }
  EXPECT_EQ(tool.View().deleteProgressPosition, 4u);
  // The read-only file's row is gone from the list too, even though the file stays on disk.
  EXPECT_EQ(Paths(tool.Rows()), std::vector<std::string>{d1 + "b.tmp"});
  // The list was rebuilt after the deletion, so the listener saw one row appended: b.tmp.
  EXPECT_EQ(listener.appendedRows, 1u);
  EXPECT_TRUE(Exists(d1 + "b.tmp"));
  EXPECT_TRUE(Exists(locked));
  EXPECT_FALSE(Exists(d1 + "a.tmp"));
  // Emptied below the deleted files' folders; the folder of a deleted file itself stays.
  EXPECT_FALSE(Exists(d1 + NativePath("sub/empty")));
  EXPECT_TRUE(Exists(d1 + NativePath("sub/deeper")));
  EXPECT_TRUE(tool.View().deleteEnabled);
  EXPECT_TRUE(tool.View().listVisible);
  EXPECT_FALSE(tool.View().deletePanelVisible);
  EXPECT_EQ(tool.View().statisticLabel, statistic);
  // a.tmp and sub/deeper/d.tmp went. The read-only c.tmp counts as not deleted.
  EXPECT_EQ(tool.Deleted().Counts(), (std::pair<std::size_t, std::size_t>{2, 1}));

  // Every row unchecked: nothing is deleted, the rows stay, Delete stays enabled.
  tool.SetRowChecked(0, false);
  // With nothing checked, the rows and the files stay.
  tool.DeleteAll();
  EXPECT_EQ(Paths(tool.Rows()), std::vector<std::string>{d1 + "b.tmp"});
  EXPECT_TRUE(Exists(d1 + "b.tmp"));
  EXPECT_TRUE(tool.View().deleteEnabled);
  ::chmod(locked.c_str(), 0644);  // a read-only file would keep the scratch folder on Windows
}

TEST_F(FullClearTest, TheSweepLeavesExcludedFoldersAlone) {
  scratch.MakeFile("d1/junk.tmp");
  scratch.MakeFolder("d1/kept/empty");
  scratch.MakeFolder("d1/other/empty");
  WriteIgnore(d1 + "kept\r\n");
  FullClear tool(context);
  StartAndWait(tool);
  // Deleting junk.tmp sweeps d1: other and other/empty go, and d1 itself stays as the swept
  // folder. kept is excluded, so it is never entered.
  tool.DeleteAll();
  EXPECT_FALSE(Exists(d1 + "other"));
  EXPECT_TRUE(Exists(d1 + NativePath("kept/empty")));
  EXPECT_TRUE(Exists(d1));
}

TEST_F(FullClearTest, StopKeepsTheRowsFoundSoFarAndEnablesDelete) {
  // Reported mask by mask: a.tmp, then b.log, which holds the worker, then c.log.
  scratch.MakeFile("d1/a.tmp");
  scratch.MakeFile("d1/b.log");
  scratch.MakeFile("d1/c.log");
  scratch.MakeFile("d1/sub/d.tmp");
  // The shell blocks the worker when it asks for the .log type name. Since each extension is asked
  // once, that happens at b.log.
  shell.holdAt = tests::TypeAskedFor("b.log");  // the first of its extension
  FullClear tool(context);
  Attach(tool);
  ASSERT_TRUE(tool.Start());
  EXPECT_EQ(tool.State(), FullClearState::kSearching);
  EXPECT_FALSE(tool.View().startEnabled);
  EXPECT_TRUE(tool.View().stopEnabled);
  EXPECT_FALSE(tool.View().drivesEnabled);
  EXPECT_FALSE(tool.View().categoriesEnabled);
  EXPECT_FALSE(tool.View().setDefaultEnabled);
  EXPECT_FALSE(tool.Start());  // a second start while searching does nothing
  // Stop lands while the worker is held inside b.log. The release then lets it see the stop. d1 is
  // listed before sub, so c.log and sub/d.tmp are never reached.
  shell.WaitUntilHeld();
  tool.Stop();
  shell.Release();
  WaitForScan(tool);
  EXPECT_EQ(Paths(tool.Rows()), (std::vector<std::string>{d1 + "a.tmp", d1 + "b.log"}));
  EXPECT_TRUE(tool.View().deleteEnabled);
  EXPECT_EQ(tool.State(), FullClearState::kIdle);
  tool.DeleteAll();
  EXPECT_TRUE(Exists(d1 + "c.log"));
  EXPECT_TRUE(Exists(d1 + NativePath("sub/d.tmp")));
  EXPECT_FALSE(Exists(d1 + "a.tmp"));
  EXPECT_FALSE(Exists(d1 + "b.log"));
}

#ifndef _WIN32
// A root reached through a link is resolved once: the rows name the real paths, each with the
// file the listing saw, and the deletion takes them there. A root that is missing or no folder
// is left out; the others are searched.
TEST_F(FullClearTest, RootsAreResolvedOnceAndTheMissingOnesLeftOut) {
  scratch.MakeFile("d1/a.tmp");
  scratch.MakeFile("d1/sub/b.tmp");
  // The link points at d1, so searching through it must come out at d1's real path.
  ASSERT_EQ(::symlink(d1.c_str(), (scratch / "link").c_str()), 0);
  const std::string file = scratch.MakeFile("plain.tmp");
  FullClear tool(context);
  Attach(tool);
  // This replaces the drive roots with a missing path, the link and a plain file.
  tool.UseDriveRoots({scratch / "nowhere", scratch / "link", file});
  tool.SetCategories(Only({0}));
  StartAndWait(tool);
  EXPECT_EQ(tool.Roots().folders, std::vector<std::string>{d1});
  // Roots that are missing or are not folders keep their given form plus a trailing separator. The
  // link resolves to d1.
  EXPECT_EQ(tool.Roots().missing, (std::vector<std::string>{scratch / "nowhere/", file + "/"}));
  ASSERT_EQ(Paths(tool.Rows()), (std::vector<std::string>{d1 + "a.tmp", d1 + "sub/b.tmp"}));
  for (const FileRow& row : tool.Rows()) {
    struct stat status {};
    ASSERT_EQ(::lstat(row.FullPath().c_str(), &status), 0);
    // Each row carries the device and inode that lstat reports for its real path.
    EXPECT_EQ(row.id, (platform::FileId{static_cast<std::uint64_t>(status.st_dev),
                                        static_cast<std::uint64_t>(status.st_ino)}));
  }
  tool.DeleteAll();
  EXPECT_EQ(tool.Deleted().Counts(), (std::pair<std::size_t, std::size_t>{2, 0}));
  EXPECT_FALSE(Exists(d1 + "a.tmp"));
  EXPECT_FALSE(Exists(d1 + "sub/b.tmp"));
  EXPECT_TRUE(Exists(d1));
  EXPECT_TRUE(Exists(file));
}
#endif

TEST_F(FullClearTest, StartDoesNothingWithoutADriveOrACategory) {
  scratch.MakeFile("d1/a.tmp");
  FullClear tool(context);
  StartAndWait(tool);
  // The baseline is one empty file, which the later refused starts must not disturb.
  ASSERT_EQ(tool.Rows().size(), 1u);
  const int changes = listener.changes;
  Attach(tool);
  // With no category checked, Start is refused. The categories are then restored and both drives
  // unchecked, so Start is refused again.
  tool.SetCategories(Only({}));
  EXPECT_FALSE(tool.Start());
  tool.SetRecommendedCategories();
  tool.SetDriveChecked(0, false);
  tool.SetDriveChecked(1, false);
  EXPECT_FALSE(tool.Start());
  EXPECT_EQ(tool.Rows().size(), 1u);
  // The rows and the label still show the first scan: one file of 0 bytes.
  EXPECT_EQ(tool.View().statisticLabel, "1         0 b");
  EXPECT_GE(listener.changes, changes);
}

TEST_F(FullClearTest, TheWorkingBarMovesOneStepPerFolderAndTheLabelShowsTheFolder) {
  // 149 folders plus d1 give 150. With one step per folder and a wrap after 100, the bar stands at
  // 50.
  for (int i = 0; i < 149; ++i) scratch.MakeFolder("d1/f" + std::to_string(1000 + i));
  FullClear tool(context);
  Attach(tool);
  // d2 is unchecked so that only d1's 150 folders move the bar.
  tool.SetDriveChecked(1, false);
  std::vector<int> bars;
  std::vector<std::string> labels;
  listener.onChange = [&] {
    bars.push_back(tool.View().workingBar);
    labels.push_back(tool.View().folderLabel);
  };
  StartAndWait(tool);
  // 150 folders entered (the drive and 149 below it): the bar went round once and stood at 50
  // after the last report; at the finish it is back at 0 and the label is cleared.
  ASSERT_GE(bars.size(), 3u);
  // The second-last change is the last folder report; the last change is the finish.
  EXPECT_EQ(bars[bars.size() - 2], 50);
  EXPECT_EQ(labels[labels.size() - 2], d1 + NativePath("f1148/"));
  EXPECT_EQ(bars.back(), 0);
  EXPECT_EQ(labels.back(), "");
}

TEST_F(FullClearTest, TypeNamesAreAskedOncePerExtension) {
  // The .tmp files are spread over four subfolders, so caching the type name must work across
  // folders.
  for (int i = 0; i < 40; ++i)
    scratch.MakeFile("d1/s" + std::to_string(i % 4) + "/" + std::to_string(i) + ".tmp");
  for (int i = 0; i < 7; ++i) scratch.MakeFile("d1/" + std::to_string(i) + ".log");
  FullClear tool(context);
  StartAndWait(tool);
  EXPECT_EQ(tool.Rows().size(), 40u + 7);  // a .log fits "*.log" and "*.log?": one row
  // One question for .tmp and one for .log.
  EXPECT_EQ(shell.Questions(), 2u);
}

TEST_F(FullClearTest, ClosingStoresTheCategoriesAndWidthsOnlyThen) {
  // With endsProgram set, CloseQuery reports that the program ends.
  context.endsProgram = true;
  {
    FullClear tool(context);
    tool.SetCategories(Only({7}));
    // Marking categories changes only the tool's state; the config file is not written yet.
    tool.SetRecommendedCategories();  // marks only: nothing stored yet
    EXPECT_EQ(tool.Categories(), settings::kDefaultFullClearCategories);
    EXPECT_FALSE(Exists(configIni));
    tool.SetCategoryChecked(7, true);
    // The widths passed here are the ones stored, and the reopened tool reads them back.
    const ToolCloseResult result = tool.CloseQuery({1, 2, 3, 4});
    EXPECT_TRUE(result.endProgram);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(tool.State(), FullClearState::kClosed);
  }
  FullClear reopened(context);
  EXPECT_EQ(reopened.Categories(),
            (FullClearCategories{true, true, true, true, true, false, false, true}));
  EXPECT_EQ(reopened.View().columnWidths, (std::vector<std::int32_t>{1, 2, 3, 4}));
  // Category 7 is stored under its key, arh.
  EXPECT_NE(ostrel::test::ReadFile(configIni).find("arh=1"), std::string::npos);
}

TEST_F(FullClearTest, SelectionStaysWhereTheUserPutIt) {
  scratch.MakeFile("d1/a.tmp");
  scratch.MakeFile("d1/b.tmp");
  FullClear tool(context);
  StartAndWait(tool);
  // After the scan, the last row is selected.
  EXPECT_EQ(tool.View().selectedRow, 1u);
  tool.SelectRow(0);
  EXPECT_EQ(tool.View().selectedRow, 0u);
  // An index past the last row clears the selection.
  tool.SelectRow(9);
  EXPECT_FALSE(tool.View().selectedRow);
  tool.ShowProperties(1);
  // The shell is handed the row's full path.
  EXPECT_EQ(shell.propertiesShown, std::vector<std::string>{d1 + "b.tmp"});
}

}  // namespace
}  // namespace ostrel::tools
