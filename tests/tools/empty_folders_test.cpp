// The empty-folder search on real trees in a scratch folder.
#include "tools/empty_folders.h"
#include "platform/services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#else
#include <unistd.h>
#endif
#include <memory>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/attributes.h"
#include "support/native_path.h"
#include "tools/full_clear_search.h"
#include "tools/pp_el_context.h"

namespace ostrel::tools {
namespace {

using ostrel::test::NativePath;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The rows' paths, in order.
std::vector<std::string> Paths(const std::vector<EmptyFolderRow>& rows) {
  std::vector<std::string> paths;
  for (const EmptyFolderRow& row : rows) paths.push_back(row.path);
  return paths;
}

// Folders whose name begins with "SYS" carry the system attribute, as on Windows.
class SystemFolders : public test::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  bool List(const std::string& folder, std::string_view mask,
            platform::DirListing& entries) override {
    platform::DirListing listed(entries.KeepsTimes());
    const bool ok = Inner().List(folder, mask, listed);
    entries.clear();
    for (platform::ListedEntry entry : listed) {
      if (entry.name.starts_with("SYS")) entry.attributes |= platform::kAttrSystem;
      entries.Add(entry);
    }
    return ok;
  }
};

class EmptyFoldersTest : public ::testing::Test {
 protected:
  std::string Drive() const { return scratch_ / "drive"; }
  // A path below the drive, written with "/" ("A/B"), in the platform's form.
  std::string InDrive(std::string_view below) const {
    return scratch_ / ("drive/" + std::string(below));
  }

  // Runs a whole search and waits for its end.
  void RunSearch(EmptyFolders& tool, test::ToolServices& services) {
    ASSERT_TRUE(tool.Start());
    ASSERT_TRUE(services.PumpUntil([&] { return tool.State() == EmptyFoldersState::kIdle; }));
  }

  ostrel::test::ScratchFolder scratch_;
};

#ifndef _WIN32  // hidden dot-names, folder modes and symbolic links of POSIX
TEST_F(EmptyFoldersTest, ListsOnlyPlainFoldersThatHoldNothing) {
  scratch_.MakeFolder("drive/A/B");                // A holds only the empty B: only B
  scratch_.MakeFolder("drive/C");                  // empty
  scratch_.MakeFolder("drive/.hidden");            // hidden: never listed
  scratch_.MakeFolder("drive/.hidden/inner");      // below a hidden folder: never found
  scratch_.MakeFolder("drive/SYSTEM/inner");       // system, and below a system folder
  scratch_.MakeFile("drive/D/.only-hidden-file");  // holds a hidden file: not empty
  scratch_.MakeFolder("drive/E/.only-hidden-folder");
  scratch_.MakeFile("drive/F/file.txt", "x");  // holds a file
  scratch_.MakeFolder("drive/R/inner");        // R is read-only: not listed, but entered
  ASSERT_EQ(::chmod((scratch_ / "drive/R").c_str(), 0555), 0);
  scratch_.MakeFolder("drive/RO");
  ASSERT_EQ(::chmod((scratch_ / "drive/RO").c_str(), 0555), 0);
  ASSERT_EQ(::symlink((scratch_ / "drive/C").c_str(), (scratch_ / "drive/link").c_str()), 0);
  scratch_.MakeFolder("drive/G/H/I");
  scratch_.MakeFolder("drive/G/J");
  scratch_.MakeFolder("drive/lost+found");    // the file system's own, at a drive root
  scratch_.MakeFolder("drive/G/lost+found");  // or at a mount point inside the walk
  scratch_.MakeFolder("empty-drive");         // a drive root itself: never listed

  std::unique_ptr<platform::FileSystem> posixOwner = platform::CreateNativeFileSystem();

  platform::FileSystem& posix = *posixOwner;
  SystemFolders fs(posix);
  test::ToolServices services(scratch_,
                              {{Drive(), platform::DriveKind::kFixed},
                               {scratch_ / "empty-drive", platform::DriveKind::kRemovable}},
                              &fs);
  EmptyFolders tool(*services.context);
  EXPECT_EQ(tool.DriveRoots(),
            (std::vector<std::string>{Drive() + "/", scratch_.path() + "/empty-drive/"}));
  RunSearch(tool, services);

  // The walk's order: each folder before the folders below it, siblings by name.
  EXPECT_THAT(Paths(tool.Rows()), ElementsAre(Drive() + "/A/B", Drive() + "/C", Drive() + "/G/H/I",
                                              Drive() + "/G/J", Drive() + "/R/inner"));
  EXPECT_EQ(tool.View().statisticLabel, "5");
  EXPECT_TRUE(tool.View().deleteEnabled);
  EXPECT_TRUE(tool.View().startEnabled);
  EXPECT_FALSE(tool.View().stopEnabled);
  EXPECT_EQ(tool.View().workingBar, 0);
  EXPECT_EQ(tool.View().folderLabel, "");
  // Every folder's answer came from the walk's own listing.
  EXPECT_EQ(tool.SecondListings(), 0u);
}
#endif

// Wine keeps no read-only attribute on a folder, so read-only folders are left to the POSIX case.
#ifdef _WIN32  // the hidden and system attributes of Windows
TEST_F(EmptyFoldersTest, ListsOnlyPlainFoldersThatHoldNothing) {
  scratch_.MakeFolder("drive/A/B");               // A holds only the empty B: only B
  scratch_.MakeFolder("drive/C");                 // empty
  scratch_.MakeFolder("drive/hidden/inner");      // hidden, and below a hidden folder
  scratch_.MakeFolder("drive/system/inner");      // system, and below a system folder
  scratch_.MakeFile("drive/D/only-hidden-file");  // holds a hidden file: not empty
  scratch_.MakeFolder("drive/E/only-hidden-folder");
  scratch_.MakeFile("drive/F/file.txt", "x");  // holds a file
  scratch_.MakeFolder("drive/G/H/I");
  scratch_.MakeFolder("drive/G/J");
  scratch_.MakeFolder("drive/lost+found");  // an ordinary folder on Windows
  scratch_.MakeFolder("empty-drive");       // a drive root itself: never listed
  const struct {
    const char* below;
    DWORD attributes;
  } marked[] = {{"hidden", FILE_ATTRIBUTE_HIDDEN},
                {"system", FILE_ATTRIBUTE_SYSTEM},
                {"D/only-hidden-file", FILE_ATTRIBUTE_HIDDEN},
                {"E/only-hidden-folder", FILE_ATTRIBUTE_HIDDEN}};
  for (const auto& m : marked) {
    ASSERT_TRUE(SetFileAttributesA(InDrive(m.below).c_str(), m.attributes)) << m.below;
  }

  test::ToolServices services(scratch_,
                              {{Drive(), platform::DriveKind::kFixed},
                               {scratch_ / "empty-drive", platform::DriveKind::kRemovable}});
  EmptyFolders tool(*services.context);
  EXPECT_EQ(tool.DriveRoots(), (std::vector<std::string>{InDrive(""), scratch_ / "empty-drive/"}));
  RunSearch(tool, services);

  // The walk's order: each folder before the folders below it, siblings by name.
  EXPECT_THAT(Paths(tool.Rows()), ElementsAre(InDrive("A/B"), InDrive("C"), InDrive("G/H/I"),
                                              InDrive("G/J"), InDrive("lost+found")));
  EXPECT_EQ(tool.View().statisticLabel, "5");
  EXPECT_TRUE(tool.View().deleteEnabled);
  EXPECT_EQ(tool.SecondListings(), 0u);
}
#endif

TEST_F(EmptyFoldersTest, DeletionRemovesWhatIsStillEmptyAndEveryRowGoes) {
  scratch_.MakeFolder("drive/A/B");
  scratch_.MakeFolder("drive/C");
  scratch_.MakeFolder("drive/D");
  test::ToolServices services(scratch_, {{Drive(), platform::DriveKind::kFixed}});
  EmptyFolders tool(*services.context);
  RunSearch(tool, services);
  ASSERT_THAT(Paths(tool.Rows()), ElementsAre(InDrive("A/B"), InDrive("C"), InDrive("D")));

  scratch_.MakeFile("drive/C/arrived-later.txt", "x");  // C is no longer empty
  ASSERT_TRUE(tool.BeginDelete());
  EXPECT_EQ(tool.State(), EmptyFoldersState::kDeleting);
  EXPECT_TRUE(tool.View().deletePanelVisible);
  EXPECT_FALSE(tool.View().listVisible);
  EXPECT_EQ(tool.View().deleteProgressMax, 3u);
  // Nothing but the deletion works on the list meanwhile.
  EXPECT_FALSE(tool.View().startEnabled);
  EXPECT_FALSE(tool.View().quitEnabled);
  EXPECT_FALSE(tool.Start());
  tool.ShowProperties(0);
  EXPECT_THAT(services.shell.shown, IsEmpty());
  EXPECT_TRUE(tool.DeleteStep(1));
  EXPECT_EQ(tool.View().deleteProgressPosition, 1u);
  EXPECT_FALSE(tool.DeleteStep(10));

  EXPECT_FALSE(ostrel::test::Exists(InDrive("A/B")));
  EXPECT_TRUE(ostrel::test::Exists(InDrive("A")));  // empty now, listed by the next search
  EXPECT_TRUE(ostrel::test::Exists(InDrive("C/arrived-later.txt")));
  EXPECT_FALSE(ostrel::test::Exists(InDrive("D")));
  EXPECT_THAT(Paths(tool.Rows()), IsEmpty());
  EXPECT_EQ(tool.Deleted().Counts(), (std::pair<std::size_t, std::size_t>{2, 1}));
  EXPECT_EQ(tool.View().statisticLabel, "3");  // the count of the search stays
  EXPECT_FALSE(tool.View().deleteEnabled);
  EXPECT_TRUE(tool.View().startEnabled);
  EXPECT_TRUE(tool.View().quitEnabled);
  EXPECT_TRUE(tool.View().listVisible);
  EXPECT_FALSE(tool.View().deletePanelVisible);

  RunSearch(tool, services);
  EXPECT_THAT(Paths(tool.Rows()), ElementsAre(InDrive("A")));
}

// The close box during a removal: it stops at the current row, the folders not yet handled stay
// on disk and listed, and the window closes.
TEST_F(EmptyFoldersTest, ClosingDuringARemovalStopsItAtTheCurrentRow) {
  scratch_.MakeFolder("drive/A");
  scratch_.MakeFolder("drive/B");
  scratch_.MakeFolder("drive/C");
  test::ToolServices services(scratch_, {{Drive(), platform::DriveKind::kFixed}});
  EmptyFolders tool(*services.context);
  RunSearch(tool, services);
  ASSERT_EQ(tool.Rows().size(), 3u);
  ASSERT_TRUE(tool.BeginDelete());
  ASSERT_TRUE(tool.DeleteStep(1));

  tool.CloseQuery();
  EXPECT_EQ(tool.State(), EmptyFoldersState::kClosed);
  EXPECT_FALSE(ostrel::test::Exists(InDrive("A")));
  EXPECT_TRUE(ostrel::test::Exists(InDrive("B")));
  EXPECT_TRUE(ostrel::test::Exists(InDrive("C")));
  EXPECT_THAT(Paths(tool.Rows()), ElementsAre(InDrive("B"), InDrive("C")));
  EXPECT_EQ(tool.Deleted().Counts(), std::make_pair(std::size_t{1}, std::size_t{0}));
  EXPECT_FALSE(tool.DeleteStep(10));
}

// Holds the listing of one folder until the test lets it go.
class GatedListing : public test::ForwardingFileSystem {
 public:
  GatedListing(platform::FileSystem& inner, std::string gate)
      : ForwardingFileSystem(inner), gate_(std::move(gate)) {}
  bool List(const std::string& folder, std::string_view mask,
            platform::DirListing& entries) override {
    if (folder != gate_) {
      // A slow disk: the walk takes its time to reach the gate.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    } else {
      std::unique_lock lock(mutex_);
      held_ = true;
      changed_.wait(lock, [&] { return open_; });
    }
    return Inner().List(folder, mask, entries);
  }
  bool Held() {
    std::lock_guard lock(mutex_);
    return held_;
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::string gate_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool open_ = false;
};

TEST_F(EmptyFoldersTest, StopKeepsTheRowsFoundSoFar) {
  // Enough folders before the gate for the first rows to reach the window while the walk runs.
  constexpr int kBefore = 2000;
  char name[32];
  for (int i = 0; i < kBefore; ++i) {
    std::snprintf(name, sizeof name, "drive/a%04d", i);
    scratch_.MakeFolder(name);
  }
  scratch_.MakeFolder("drive/gate");
  scratch_.MakeFolder("drive/z1");
  scratch_.MakeFolder("drive/z2");
  std::unique_ptr<platform::FileSystem> posixOwner = platform::CreateNativeFileSystem();
  platform::FileSystem& posix = *posixOwner;
  GatedListing fs(posix, InDrive("gate/"));
  test::ToolServices services(scratch_, {{Drive(), platform::DriveKind::kFixed}}, &fs);
  EmptyFolders tool(*services.context);
  ASSERT_TRUE(tool.Start());
  EXPECT_EQ(tool.State(), EmptyFoldersState::kSearching);
  EXPECT_FALSE(tool.View().startEnabled);
  EXPECT_TRUE(tool.View().stopEnabled);
  EXPECT_FALSE(tool.View().deleteEnabled);
  ASSERT_TRUE(services.PumpUntil([&] { return !tool.Rows().empty() || fs.Held(); }));
  const std::vector<std::string> before = Paths(tool.Rows());
  tool.Stop();
  fs.Open();  // the walk could not get past the gate before the stop
  ASSERT_TRUE(services.PumpUntil([&] { return tool.State() == EmptyFoldersState::kIdle; }));

  // The rows found before the stop stay, and the walk went no further than the gate.
  const std::vector<std::string> rows = Paths(tool.Rows());
  ASSERT_FALSE(rows.empty());
  ASSERT_GE(rows.size(), before.size());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), rows.begin()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::snprintf(name, sizeof name, "a%04d", static_cast<int>(i));
    const std::string expected = i < kBefore ? InDrive(name) : InDrive("gate");
    EXPECT_EQ(rows[i], expected);
  }
  EXPECT_LE(rows.size(), static_cast<std::size_t>(kBefore) + 1);
  EXPECT_EQ(tool.View().statisticLabel, std::to_string(rows.size()));
  EXPECT_TRUE(tool.View().deleteEnabled);
  EXPECT_TRUE(tool.View().startEnabled);
  EXPECT_FALSE(tool.View().stopEnabled);
}

TEST_F(EmptyFoldersTest, ExclusionListKeepsFoldersAndWhatIsBelowThem) {
  scratch_.MakeFolder("drive/keep/inner");
  scratch_.MakeFolder("drive/keep-sibling");
  scratch_.MakeFolder("drive/empty-kept");
  scratch_.MakeFolder("drive/masked/x");
  scratch_.MakeFolder("drive/other");
  scratch_.MakeFile("settings/ignore.ini", "  " + InDrive("keep") + "\r\n\r\n" +
                                               scratch_ / "*/mask*" + "\r\n" +
                                               InDrive("empty-kept/") + "\r\n");
  test::ToolServices services(scratch_, {{Drive(), platform::DriveKind::kFixed}});
  EmptyFolders tool(*services.context);
  std::vector<std::string> filters = {InDrive("keep/*"), scratch_ / "*/mask*",
                                      InDrive("empty-kept/*")};
  for (const std::string& filter : BuiltInExclusionFilters()) filters.push_back(filter);
  EXPECT_EQ(tool.Filters(), filters);  // the user's list, then the built-in filters
  RunSearch(tool, services);
  EXPECT_THAT(Paths(tool.Rows()), ElementsAre(InDrive("keep-sibling"), InDrive("other")));
}

TEST_F(EmptyFoldersTest, BuiltInFiltersWhenThereIsNoExclusionList) {
  test::ToolServices services(scratch_, {{Drive(), platform::DriveKind::kFixed}});
  EmptyFolders tool(*services.context);
#ifdef _WIN32
  EXPECT_THAT(tool.Filters(), ::testing::Contains("?:\\windows*"));
  EXPECT_THAT(tool.Filters(), ::testing::Contains("*\\COMMON FILES*"));
#else
  EXPECT_THAT(tool.Filters(), ::testing::Contains("/usr/*"));
  EXPECT_THAT(tool.Filters(), ::testing::Contains(">/var/tmp/*"));
#endif
}

TEST_F(EmptyFoldersTest, WithoutDrivesStartDoesNothing) {
  test::ToolServices services(scratch_);
  EmptyFolders tool(*services.context);
  EXPECT_THAT(tool.DriveRoots(), IsEmpty());
  EXPECT_FALSE(tool.Start());
  EXPECT_EQ(tool.State(), EmptyFoldersState::kIdle);
  EXPECT_TRUE(tool.View().startEnabled);
}

TEST_F(EmptyFoldersTest, DriveRootsOfTheCommandLineReplaceTheDrives) {
  scratch_.MakeFolder("one/empty");
  scratch_.MakeFolder("two/empty");
  test::ToolServices services(scratch_, {{Drive(), platform::DriveKind::kFixed}});
  EmptyFolders tool(*services.context);
  tool.UseDriveRoots({scratch_ / "two", scratch_ / "one/"});
  RunSearch(tool, services);
  EXPECT_THAT(Paths(tool.Rows()), ElementsAre(scratch_ / "two/empty", scratch_ / "one/empty"));
}

#ifndef _WIN32
// A root reached through a link is resolved once: the rows name the real folders, each with the
// folder the listing saw, and the removal takes them there, inside the searched roots. A root
// that is missing is left out; the others are searched.
TEST_F(EmptyFoldersTest, RootsAreResolvedOnceAndTheMissingOnesLeftOut) {
  scratch_.MakeFolder("real/empty");
  scratch_.MakeFolder("real/a/b");
  scratch_.MakeFolder("outside/kept-empty");
  ASSERT_EQ(::symlink((scratch_ / "outside").c_str(), (scratch_ / "real/out").c_str()), 0);
  ASSERT_EQ(::symlink((scratch_ / "real").c_str(), (scratch_ / "link").c_str()), 0);
  test::ToolServices services(scratch_, {{Drive(), platform::DriveKind::kFixed}});
  EmptyFolders tool(*services.context);
  tool.UseDriveRoots({scratch_ / "nowhere", scratch_ / "link"});
  RunSearch(tool, services);
  EXPECT_EQ(tool.Roots().folders, std::vector<std::string>{scratch_ / "real/"});
  EXPECT_EQ(tool.Roots().missing, std::vector<std::string>{scratch_ / "nowhere/"});
  EXPECT_THAT(Paths(tool.Rows()), ElementsAre(scratch_ / "real/a/b", scratch_ / "real/empty"));
  for (const EmptyFolderRow& row : tool.Rows()) {
    struct stat status {};
    ASSERT_EQ(::lstat(row.path.c_str(), &status), 0);
    EXPECT_EQ(row.id, (platform::FileId{static_cast<std::uint64_t>(status.st_dev),
                                        static_cast<std::uint64_t>(status.st_ino)}));
  }
  tool.DeleteAll();
  EXPECT_EQ(tool.Deleted().Counts(), (std::pair<std::size_t, std::size_t>{2, 0}));
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "real/a/b"));
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "real/empty"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "real/a"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "outside/kept-empty"));
}
#endif

TEST_F(EmptyFoldersTest, SettingsShowsAndClosing) {
  scratch_.MakeFile("settings/Config.ini", "[Main]\nStyleTable=1\n");
  scratch_.MakeFolder("drive/x");
  test::ToolServices services(scratch_, {{Drive(), platform::DriveKind::kFixed}});
  services.context->endsProgram = true;
  EmptyFolders tool(*services.context);
  EXPECT_TRUE(tool.View().plainList);
  tool.Show();
  EXPECT_THAT(tool.View().texts, ::testing::Contains(lang::TextAssignment{
                                     lang::Caption("sLabelFX_Info"), "Search of empty folders"}));
  RunSearch(tool, services);
  tool.ShowProperties(0);
  tool.ShowProperties(7);
  EXPECT_THAT(services.shell.shown, ElementsAre(InDrive("x")));
  const ToolCloseResult closed = tool.CloseQuery();
  EXPECT_TRUE(closed.endProgram);
  EXPECT_EQ(closed.error, "");
}

TEST_F(EmptyFoldersTest, SelectionFollowsTheNewestRowWhileItIsOnTheLast) {
  for (int i = 0; i < 5; ++i) scratch_.MakeFolder("drive/f" + std::to_string(i));
  test::ToolServices services(scratch_, {{Drive(), platform::DriveKind::kFixed}});
  EmptyFolders tool(*services.context);
  RunSearch(tool, services);
  EXPECT_EQ(tool.View().selectedRow, 4u);
  tool.SelectRow(1);
  RunSearch(tool, services);  // a new search clears the list and the selection
  EXPECT_EQ(tool.View().selectedRow, 4u);
}

TEST(ProtectedFolderTest, SystemLayoutAndRecoveryFoldersStay) {
  struct Case {
    const char* root;
    const char* folder;
    const char* name;
    bool kept;
  } cases[] = {
#ifdef _WIN32
      // Windows marks its own folders at a drive's root hidden and system, which keeps them out
      // of the list already: no name is kept for its own sake.
      {"C:\\", "C:\\", "tmp", false},
      {"C:\\", "C:\\", "lost+found", false},
      {"D:\\", "D:\\", "my-empty", false},
      {"C:\\", "C:\\data\\", "tmp", false},
#else
      {"/", "/", "tmp", true},
      {"/", "/", "mnt", true},
      {"/", "/", "srv", true},
      {"/", "/", "lost+found", true},
      {"/home/", "/home/", "lost+found", true},
      {"/", "/", "my-empty", false},
      {"/", "/data/", "tmp", false},
      {"/data/", "/data/", "tmp", false},
      {"/", "/x/", "lost+found", true},
      {"/", "/home/ann/", "Desktop", true},
      {"/", "/home/ann/Desktop/", "old", false},
      {"/", "/home/", "ann", true},
      {"/", "/media/", "backup", true},
#endif
  };
#ifdef _WIN32
  const platform::ProtectedPlaces places;
#else
  const platform::ProtectedPlaces places({}, {}, {"/home/ann/Desktop", "/media/backup"},
                                         {"/home/ann"});
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(IsProtectedFolder(places, c.root, c.folder, c.name), c.kept)
        << c.root << " " << c.folder << c.name;
  }
}

}  // namespace
}  // namespace ostrel::tools
