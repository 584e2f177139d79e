#include "fsutil/folder_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <memory>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/services.h"
#include "support/scratch_folder.h"

namespace ostrel::fsutil {
namespace {

using ostrel::test::Exists;
using ostrel::test::ScratchFolder;
using platform::DirEntry;

// The real file system, with every folder removal written down.
class RecordingFileSystem : public platform::FileSystem {
 public:
  std::vector<std::string> removed;  // folders removed, in order
  std::vector<std::string> listed;

  bool List(const std::string& folder, std::string_view mask,
            std::vector<DirEntry>& entries) override {
    listed.push_back(folder);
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

class FolderTreeTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  RecordingFileSystem fs;
};

TEST_F(FolderTreeTest, RemovesEmptyPlainFoldersDeepestFirstAndKeepsTheFolder) {
  for (const char* withSeparator : {"", "/"}) {
    const std::string f = scratch.MakeFolder("F");
    scratch.MakeFolder("F/a");
    scratch.MakeFolder("F/b/c");
    scratch.MakeFile("F/d/file");
    fs.removed.clear();
    EXPECT_TRUE(RemoveFolderTree(fs, f + withSeparator, false));
    EXPECT_EQ(fs.removed, (std::vector<std::string>{f + "/a", f + "/b/c", f + "/b"}));
    EXPECT_TRUE(Exists(f + "/d/file"));
    EXPECT_TRUE(Exists(f));
    std::filesystem::remove_all(f);
  }
}

#ifndef _WIN32  // hidden dot-names, folder modes and symbolic links of POSIX
TEST_F(FolderTreeTest, KeepsHiddenReadOnlyLinkedFoldersAndAllBelowThem) {
  const std::string f = scratch.MakeFolder("F");
  scratch.MakeFolder("F/.hidden/inner");
  const std::string readonly = scratch.MakeFolder("F/readonly");
  scratch.MakeFolder("F/readonly/inner");
  ASSERT_EQ(chmod(readonly.c_str(), 0555), 0);
  scratch.MakeFolder("outside/inner");
  ASSERT_EQ(symlink((scratch / "outside").c_str(), (f + "/link").c_str()), 0);
  scratch.MakeFile("F/holds-hidden/.keep");
  scratch.MakeFolder("F/plain");

  RemoveFolderTree(fs, f, true);
  EXPECT_EQ(fs.removed, (std::vector<std::string>{f + "/plain"}));
  for (const char* kept :
       {"F/.hidden/inner", "F/readonly/inner", "F/link", "outside/inner", "F/holds-hidden/.keep"}) {
    EXPECT_TRUE(Exists(scratch / kept)) << kept;
  }
  EXPECT_TRUE(Exists(f));  // not empty
}
#endif

TEST_F(FolderTreeTest, RemoveSelfRemovesATreeOfEmptyFolders) {
  const std::string f = scratch.MakeFolder("F");
  scratch.MakeFolder("F/x/y/z");
  scratch.MakeFolder("F/w");
  RemoveFolderTree(fs, f + "/", true);
  EXPECT_EQ(fs.removed,
            (std::vector<std::string>{f + "/w", f + "/x/y/z", f + "/x/y", f + "/x", f}));
  EXPECT_FALSE(Exists(f));
}

TEST_F(FolderTreeTest, AFolderThatCannotBeListedIsOnlyTriedItself) {
  EXPECT_TRUE(RemoveFolderTree(fs, scratch / "missing", true));
  EXPECT_TRUE(fs.removed.empty());
  const std::string file = scratch.MakeFile("file");
  EXPECT_TRUE(RemoveFolderTree(fs, file, true));
  EXPECT_TRUE(Exists(file));
}

// A tree far deeper than any call stack would take: each folder holds one folder "d".
class DeepChain : public RecordingFileSystem {
 public:
  static constexpr std::size_t kDepth = 10000;
  std::size_t removals = 0;
  std::size_t lastRemovedDepth = kDepth + 1;
  bool deepestFirst = true;

  bool List(const std::string& folder, std::string_view, std::vector<DirEntry>& entries) override {
    entries.clear();
    if (Depth(folder) < kDepth) {
      entries.push_back(DirEntry{"d", platform::kAttrDirectory, 0, {}, {}, {}, false});
    }
    return true;
  }
  bool RemoveFolder(const std::string& path) override {
    const std::size_t depth = Depth(path + "/");
    if (depth >= lastRemovedDepth) deepestFirst = false;
    lastRemovedDepth = depth;
    ++removals;
    return true;
  }

 private:
  static std::size_t Depth(const std::string& folder) {
    return (folder.size() - std::string("/root/").size()) / 2;  // "d/" per level
  }
};

TEST(FolderTreeDeepTest, TenThousandNestedFoldersDoNotExhaustTheStack) {
  DeepChain fs;
  EXPECT_TRUE(RemoveFolderTree(fs, "/root", false));
  EXPECT_EQ(fs.removals, DeepChain::kDepth);
  EXPECT_TRUE(fs.deepestFirst);
}

TEST_F(FolderTreeTest, IsFolderEmpty) {
  const std::string empty = scratch.MakeFolder("empty");
  scratch.MakeFolder("holds-folder/sub");
  scratch.MakeFile("holds-hidden/.hidden");
  const std::string file = scratch.MakeFile("file");
  EXPECT_TRUE(IsFolderEmpty(fs, empty));
  EXPECT_TRUE(IsFolderEmpty(fs, empty + "/"));
  EXPECT_FALSE(IsFolderEmpty(fs, scratch / "holds-folder"));
  EXPECT_FALSE(IsFolderEmpty(fs, scratch / "holds-hidden/"));
  EXPECT_TRUE(IsFolderEmpty(fs, scratch / "missing"));
  EXPECT_TRUE(IsFolderEmpty(fs, file));
}

TEST(IsFolderEmptyTest, AFolderThatCannotBeReadCountsAsEmpty) {
  struct Unreadable : RecordingFileSystem {
    bool List(const std::string&, std::string_view, std::vector<DirEntry>& entries) override {
      entries.clear();
      return false;
    }
  } fs;
  EXPECT_TRUE(IsFolderEmpty(fs, "/anything"));
}

}  // namespace
}  // namespace ostrel::fsutil
