// The sweep for empty folders after a deletion (used by Full clear after every deleted file
// and by Quick clear once per location).
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#else
#include <unistd.h>
#endif
#include <memory>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"
#include "platform/services.h"
#include "support/native_path.h"
#include "support/scratch_folder.h"
#include "tools/empty_folder_sweep.h"
#include "tools/full_clear_search.h"
#include "tools/sweep_exclusion.h"

namespace ostrel::tools {
namespace {

using ostrel::test::Exists;
using ostrel::test::NativePath;
using ostrel::test::ScratchFolder;

// The real file system, counting listings and writing down removals.
class CountingFileSystem : public platform::ForwardingFileSystem {
 public:
  CountingFileSystem() : ForwardingFileSystem(platform::CreateNativeFileSystem()) {}

  std::size_t listings = 0;
  std::vector<std::string> removed;

  bool List(const std::string& folder, std::string_view mask,
            platform::DirListing& entries) override {
    ++listings;
    return Inner().List(folder, mask, entries);
  }
  platform::DeletionOutcome RemoveFolder(const std::string& path) override {
    const platform::DeletionOutcome done = Inner().RemoveFolder(path);
    if (done) removed.push_back(path);
    return done;
  }
};

// The removals run inside a pass rooted at the scratch folder, as the tools' removals do.
class SweepTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  CountingFileSystem fs;
  platform::DeletionPass pass{fs, {scratch.path()}};
};

TEST_F(SweepTest, RemovesEmptyPlainFoldersDeepestFirstAndKeepsTheRest) {
  const std::string f = scratch.MakeFolder("F");
  scratch.MakeFolder("F/a");
  scratch.MakeFolder("F/b/c");
  scratch.MakeFile("F/d/file");
#ifdef _WIN32
  // Hidden is an attribute on Windows. (So is read-only, but Wine keeps it on no folder.)
  scratch.MakeFolder("F/hidden/empty");
  ASSERT_TRUE(SetFileAttributesA((scratch / "F/hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
  const char* kept[] = {"F", "F/d/file", "F/hidden/empty"};
#else
  // A dot-name is hidden, a folder without write permission read-only, and a symbolic link is
  // never followed.
  scratch.MakeFolder("F/.hidden");
  scratch.MakeFolder("F/ro/inner");
  ASSERT_EQ(::chmod((f + "/ro").c_str(), 0555), 0);
  std::filesystem::create_directory_symlink(scratch.MakeFolder("elsewhere/empty"), f + "/link");
  const char* kept[] = {"F", "F/d/file", "F/.hidden", "F/ro/inner", "F/link", "elsewhere/empty"};
#endif
  EmptyFolderSweep sweep(fs, nullptr);
  sweep.Sweep(f);
  EXPECT_EQ(fs.removed, (std::vector<std::string>{f + NativePath("/a"), f + NativePath("/b/c"),
                                                  f + NativePath("/b")}));
  for (const char* path : kept) EXPECT_TRUE(Exists(scratch / path)) << path;
#ifndef _WIN32
  ::chmod((f + "/ro").c_str(), 0755);
#endif
}

TEST_F(SweepTest, LeavesTheFoldersTheFiltersExcludeNeitherEnteredNorRemoved) {
  const std::string f = scratch.MakeFolder("F");
  scratch.MakeFolder("F/keep/empty");
  scratch.MakeFolder("F/other/empty");
  scratch.MakeFolder("F/sys/Common Files/x");
  const std::vector<std::string> filters =
      IgnoreMasksFromLines({scratch / "F/keep", NativePath("*/COMMON FILES*")});
  EmptyFolderSweep sweep(fs, SweepExclusion(filters));
  sweep.Sweep(f);
  EXPECT_FALSE(Exists(scratch / "F/other"));
  EXPECT_TRUE(Exists(scratch / "F/keep/empty"));
  EXPECT_TRUE(Exists(scratch / "F/sys/Common Files/x"));
  // A sweep rooted in an excluded folder does nothing at all.
  fs.listings = 0;
  EmptyFolderSweep again(fs, SweepExclusion(filters));
  again.Sweep(scratch / "F/keep");
  EXPECT_EQ(fs.listings, 0u);
  EXPECT_TRUE(Exists(scratch / "F/keep/empty"));
}

TEST_F(SweepTest, TheBuiltInFiltersKeepTheSystemTreesButNotVarTmp) {
  const auto excluded = SweepExclusion(BuiltInExclusionFilters());
#ifdef _WIN32
  EXPECT_TRUE(excluded("C:\\Windows\\"));
  EXPECT_TRUE(excluded("C:\\WINDOWS\\System32\\"));
  EXPECT_TRUE(excluded("D:\\WinNT\\"));
  EXPECT_TRUE(excluded("C:\\Program Files\\Common Files\\"));
  EXPECT_TRUE(excluded("C:\\Program Files\\Microsoft Office\\x\\"));
  EXPECT_TRUE(excluded("C:\\Program Files\\App\\"));
  EXPECT_TRUE(excluded("C:\\Program Files (x86)\\App\\cache\\"));
  EXPECT_TRUE(excluded("C:\\ProgramData\\App\\"));
  EXPECT_FALSE(excluded("C:\\Users\\u\\AppData\\Local\\Temp\\"));
  EXPECT_FALSE(excluded("C:\\Data\\Windows\\"));
  EXPECT_FALSE(excluded("C:\\"));
#else
  EXPECT_TRUE(excluded("/usr/"));
  EXPECT_TRUE(excluded("/usr/share/doc/"));
  EXPECT_TRUE(excluded("/var/lib/"));
  EXPECT_TRUE(excluded("/proc/1/"));
  EXPECT_FALSE(excluded("/var/tmp/"));
  EXPECT_FALSE(excluded("/var/tmp/x/"));
  EXPECT_FALSE(excluded("/home/u/"));
  EXPECT_FALSE(excluded("/"));
#endif
}

TEST_F(SweepTest, AnUnchangedTreeIsNotWalkedAgainYetGivesTheSameResult) {
  const std::string f = scratch.MakeFolder("F");
  for (int i = 0; i < 20; ++i) scratch.MakeFile("F/tree/n" + std::to_string(i) + "/deep/file");
  for (int i = 0; i < 10; ++i) scratch.MakeFile("F/junk" + std::to_string(i) + ".tmp");
  scratch.MakeFile("F/sub/last.tmp");
  EmptyFolderSweep sweep(fs, nullptr);

  // As Full clear does it: after each deleted file, a sweep of that file's folder.
  for (int i = 0; i < 10; ++i) {
    const std::string file = f + NativePath("/junk" + std::to_string(i) + ".tmp");
    ASSERT_TRUE(fs.DeleteFile(file));
    sweep.FileDeleted(f + NativePath("/"));
    sweep.Sweep(f + NativePath("/"));
  }
  // The tree below F was listed once (F, tree, 20 n*, 20 deep, sub), not ten times.
  EXPECT_EQ(fs.listings, 43u);
  EXPECT_TRUE(fs.removed.empty());

  // A change below F makes the next sweep of F see it: sub has become empty.
  ASSERT_TRUE(fs.DeleteFile(f + NativePath("/sub/last.tmp")));
  sweep.FileDeleted(f + NativePath("/sub/"));
  sweep.Sweep(f + NativePath("/sub/"));  // sub itself stays: it is the swept folder
  EXPECT_TRUE(Exists(f + NativePath("/sub")));
  fs.listings = 0;
  sweep.Sweep(f);
  EXPECT_FALSE(Exists(f + NativePath("/sub")));
  EXPECT_EQ(fs.listings, 1u);  // only F itself: the rest is known
  EXPECT_EQ(fs.removed, std::vector<std::string>{f + NativePath("/sub")});
}

TEST_F(SweepTest, EmptyingAFolderBelowMakesItsParentsSweepRemoveIt) {
  const std::string f = scratch.MakeFolder("F");
  scratch.MakeFile("F/a/b/only.tmp");
  EmptyFolderSweep sweep(fs, nullptr);
  sweep.Sweep(f);  // nothing to remove yet
  EXPECT_TRUE(fs.removed.empty());
  ASSERT_TRUE(fs.DeleteFile(f + NativePath("/a/b/only.tmp")));
  sweep.FileDeleted(f + NativePath("/a/b"));
  sweep.Sweep(f + NativePath("/a/b"));  // b stays (the swept folder itself)
  sweep.Sweep(f);                       // now a/b and a go, deepest first
  EXPECT_EQ(fs.removed, (std::vector<std::string>{f + NativePath("/a/b"), f + NativePath("/a")}));
}

}  // namespace
}  // namespace ostrel::tools
