// The sweep for empty folders after a deletion (used by Full clear after every deleted file
// and by Quick clear once per location).
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <memory>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services.h"
#include "support/scratch_folder.h"
#include "tools/empty_folder_sweep.h"
#include "tools/full_clear_search.h"
#include "tools/sweep_exclusion.h"

namespace ostrel::tools {
namespace {

using ostrel::test::Exists;
using ostrel::test::ScratchFolder;

// The real file system, counting listings and writing down removals.
class CountingFileSystem : public platform::FileSystem {
 public:
  std::size_t listings = 0;
  std::vector<std::string> removed;

  bool List(const std::string& folder, std::string_view mask,
            std::vector<platform::DirEntry>& entries) override {
    ++listings;
    return real_.List(folder, mask, entries);
  }
  bool DeleteFile(const std::string& path) override { return real_.DeleteFile(path); }
  bool RemoveFolder(const std::string& path) override {
    const bool done = real_.RemoveFolder(path);
    if (done) removed.push_back(path);
    return done;
  }
  bool FileExists(const std::string& path) override { return real_.FileExists(path); }
  bool FolderExists(const std::string& path) override { return real_.FolderExists(path); }
  std::string FullPath(const std::string& path) override { return real_.FullPath(path); }
  std::unique_ptr<platform::FileReader> OpenRead(const std::string& path) override {
    return real_.OpenRead(path);
  }
  bool ReadWholeFile(const std::string& path, std::string& contents) override {
    return real_.ReadWholeFile(path, contents);
  }
  bool ReplaceFile(const std::string& path, std::string_view contents) override {
    return real_.ReplaceFile(path, contents);
  }
  bool CreateFolders(const std::string& path) override { return real_.CreateFolders(path); }

 private:
  std::unique_ptr<platform::FileSystem> real_Owner = platform::CreateNativeFileSystem();
  platform::FileSystem& real_ = *real_Owner;
};

class SweepTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  CountingFileSystem fs;
};

TEST_F(SweepTest, RemovesEmptyPlainFoldersDeepestFirstAndKeepsTheRest) {
  const std::string f = scratch.MakeFolder("F");
  scratch.MakeFolder("F/a");
  scratch.MakeFolder("F/b/c");
  scratch.MakeFile("F/d/file");
  scratch.MakeFolder("F/.hidden");
  scratch.MakeFolder("F/ro/inner");
  ASSERT_EQ(::chmod((f + "/ro").c_str(), 0555), 0);
  std::filesystem::create_directory_symlink(scratch.MakeFolder("elsewhere/empty"), f + "/link");
  EmptyFolderSweep sweep(fs, nullptr);
  sweep.Sweep(f);
  EXPECT_EQ(fs.removed, (std::vector<std::string>{f + "/a", f + "/b/c", f + "/b"}));
  for (const char* kept :
       {"F", "F/d/file", "F/.hidden", "F/ro/inner", "F/link", "elsewhere/empty"}) {
    EXPECT_TRUE(Exists(scratch / kept)) << kept;
  }
  ::chmod((f + "/ro").c_str(), 0755);
}

TEST_F(SweepTest, LeavesTheFoldersTheFiltersExcludeNeitherEnteredNorRemoved) {
  const std::string f = scratch.MakeFolder("F");
  scratch.MakeFolder("F/keep/empty");
  scratch.MakeFolder("F/other/empty");
  scratch.MakeFolder("F/sys/Common Files/x");
  const std::vector<std::string> filters = IgnoreMasksFromLines({f + "/keep", "*/COMMON FILES*"});
  EmptyFolderSweep sweep(fs, SweepExclusion(filters));
  sweep.Sweep(f);
  EXPECT_FALSE(Exists(f + "/other"));
  EXPECT_TRUE(Exists(f + "/keep/empty"));
  EXPECT_TRUE(Exists(f + "/sys/Common Files/x"));
  // A sweep rooted in an excluded folder does nothing at all.
  fs.listings = 0;
  EmptyFolderSweep again(fs, SweepExclusion(filters));
  again.Sweep(f + "/keep");
  EXPECT_EQ(fs.listings, 0u);
  EXPECT_TRUE(Exists(f + "/keep/empty"));
}

TEST_F(SweepTest, TheBuiltInFiltersKeepTheSystemTreesButNotVarTmp) {
  const auto excluded = SweepExclusion(BuiltInExclusionFilters());
  EXPECT_TRUE(excluded("/usr/"));
  EXPECT_TRUE(excluded("/usr/share/doc/"));
  EXPECT_TRUE(excluded("/var/lib/"));
  EXPECT_TRUE(excluded("/proc/1/"));
  EXPECT_FALSE(excluded("/var/tmp/"));
  EXPECT_FALSE(excluded("/var/tmp/x/"));
  EXPECT_FALSE(excluded("/home/u/"));
  EXPECT_FALSE(excluded("/"));
}

TEST_F(SweepTest, AnUnchangedTreeIsNotWalkedAgainYetGivesTheSameResult) {
  const std::string f = scratch.MakeFolder("F");
  for (int i = 0; i < 20; ++i) scratch.MakeFile("F/tree/n" + std::to_string(i) + "/deep/file");
  for (int i = 0; i < 10; ++i) scratch.MakeFile("F/junk" + std::to_string(i) + ".tmp");
  scratch.MakeFile("F/sub/last.tmp");
  EmptyFolderSweep sweep(fs, nullptr);

  // As Full clear does it: after each deleted file, a sweep of that file's folder.
  for (int i = 0; i < 10; ++i) {
    const std::string file = f + "/junk" + std::to_string(i) + ".tmp";
    ASSERT_TRUE(fs.DeleteFile(file));
    sweep.FileDeleted(f + "/");
    sweep.Sweep(f + "/");
  }
  // The tree below F was listed once (F, tree, 20 n*, 20 deep, sub), not ten times.
  EXPECT_EQ(fs.listings, 43u);
  EXPECT_TRUE(fs.removed.empty());

  // A change below F makes the next sweep of F see it: sub has become empty.
  ASSERT_TRUE(fs.DeleteFile(f + "/sub/last.tmp"));
  sweep.FileDeleted(f + "/sub/");
  sweep.Sweep(f + "/sub/");  // sub itself stays: it is the swept folder
  EXPECT_TRUE(Exists(f + "/sub"));
  fs.listings = 0;
  sweep.Sweep(f);
  EXPECT_FALSE(Exists(f + "/sub"));
  EXPECT_EQ(fs.listings, 1u);  // only F itself: the rest is known
  EXPECT_EQ(fs.removed, std::vector<std::string>{f + "/sub"});
}

TEST_F(SweepTest, EmptyingAFolderBelowMakesItsParentsSweepRemoveIt) {
  const std::string f = scratch.MakeFolder("F");
  scratch.MakeFile("F/a/b/only.tmp");
  EmptyFolderSweep sweep(fs, nullptr);
  sweep.Sweep(f);  // nothing to remove yet
  EXPECT_TRUE(fs.removed.empty());
  ASSERT_TRUE(fs.DeleteFile(f + "/a/b/only.tmp"));
  sweep.FileDeleted(f + "/a/b");
  sweep.Sweep(f + "/a/b");  // b stays (the swept folder itself)
  sweep.Sweep(f);           // now a/b and a go, deepest first
  EXPECT_EQ(fs.removed, (std::vector<std::string>{f + "/a/b", f + "/a"}));
}

}  // namespace
}  // namespace ostrel::tools
