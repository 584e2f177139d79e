/*
 * Tests RemoveFolderTree and IsFolderEmpty, mostly on real scratch folders, through a file system
 * that forwards to the native one and records each folder it lists and each removal that succeeds.
 * RemoveFolderTree removes the empty plain folders beneath the given one, children before their
 * parents; its third argument decides whether the given folder itself may go when it ends up
 * empty. Hidden, system, read-only and linked folders stay, together with everything below them,
 * and they make the folders above them count as not empty. Made-up listings test a chain of ten
 * thousand folders, which must be walked deepest first without deep recursion, and a folder that
 * cannot be read.
 */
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
#include "platform/forwarding_file_system.h"
#include "platform/path.h"
#include "platform/services.h"
#include "support/scratch_folder.h"
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#endif

namespace ostrel::fsutil {
namespace {

using ostrel::test::Exists;
using ostrel::test::ScratchFolder;
using platform::DirEntry;

// One separator as a string, for trailing-separator variants and child paths on either platform.
const std::string kSeparator(1, platform::kPathSeparator);

// The real file system, with every folder removal written down.
class RecordingFileSystem : public platform::ForwardingFileSystem {
 public:
  // Every call goes to the native file system; only List and RemoveFolder are watched on the way.
  RecordingFileSystem() : ForwardingFileSystem(platform::CreateNativeFileSystem()) {}

  // Only removals that succeed are recorded, so a failed attempt leaves no trace here.
  std::vector<std::string> removed;  // folders removed, in order
  std::vector<std::string> listed;

  bool List(const std::string& folder, std::string_view mask,
            platform::DirListing& entries) override {
    // Recorded before forwarding, so listings that fail are counted too.
    listed.push_back(folder);
    return Inner().List(folder, mask, entries);
  }
  platform::DeletionOutcome RemoveFolder(const std::string& path) override {
    const platform::DeletionOutcome done = Inner().RemoveFolder(path);
    if (done) removed.push_back(path);
    return done;
  }
};

// The removals run inside a pass rooted at the scratch folder, as the tools' removals do.
class FolderTreeTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  RecordingFileSystem fs;
  // Declared after scratch and fs, so both exist by the time the pass is built from them.
  platform::DeletionPass pass{fs, {scratch.path()}};
};

TEST_F(FolderTreeTest, RemovesEmptyPlainFoldersDeepestFirstAndKeepsTheFolder) {
  // The same tree is built and cleared twice, once with the folder named plainly and once with a
  // trailing separator; both must give the same log.
  for (const std::string& withSeparator : {std::string(), kSeparator}) {
    const std::string f = scratch.MakeFolder("F");
    scratch.MakeFolder("F/a");
    scratch.MakeFolder("F/b/c");
    scratch.MakeFile("F/d/file");
    fs.removed.clear();
    EXPECT_TRUE(RemoveFolderTree(fs, f + withSeparator, false));
    // c goes before its parent b; d holds a file and stays; F stays because the third argument is
    // false, and because it is not empty.
    EXPECT_EQ(fs.removed,
              (std::vector<std::string>{scratch / "F/a", scratch / "F/b/c", scratch / "F/b"}));
    EXPECT_TRUE(Exists(scratch / "F/d/file"));
    EXPECT_TRUE(Exists(f));
    // Clears the tree so the second round starts over with nothing in place.
    std::filesystem::remove_all(f);
  }
}

#ifndef _WIN32  // hidden dot-names, folder modes and symbolic links of POSIX
TEST_F(FolderTreeTest, KeepsHiddenReadOnlyLinkedFoldersAndAllBelowThem) {
  const std::string f = scratch.MakeFolder("F");
  scratch.MakeFolder("F/.hidden/inner");
  const std::string readonly = scratch.MakeFolder("F/readonly");
  scratch.MakeFolder("F/readonly/inner");
  // Mode 0555 makes the folder read-only, which alone must keep it and its empty child.
  ASSERT_EQ(chmod(readonly.c_str(), 0555), 0);
  scratch.MakeFolder("outside/inner");
  // The link is not followed: outside/inner lies beyond it and must survive.
  ASSERT_EQ(symlink((scratch / "outside").c_str(), (f + "/link").c_str()), 0);
  scratch.MakeFile("F/holds-hidden/.keep");
  scratch.MakeFolder("F/plain");

  RemoveFolderTree(fs, f, true);
  // Only plain goes; F still holds the kept folders, so even with true it stays.
  EXPECT_EQ(fs.removed, (std::vector<std::string>{f + "/plain"}));
  for (const char* kept :
       {"F/.hidden/inner", "F/readonly/inner", "F/link", "outside/inner", "F/holds-hidden/.keep"}) {
    EXPECT_TRUE(Exists(scratch / kept)) << kept;
  }
  EXPECT_TRUE(Exists(f));  // not empty
}
#else
// Hidden, system and read-only are attributes on Windows.
TEST_F(FolderTreeTest, KeepsHiddenSystemAndReadOnlyFoldersAndAllBelowThem) {
  const std::string f = scratch.MakeFolder("F");
  for (const char* inner : {"F/hidden/inner", "F/system/inner", "F/readonly/inner"}) {
    scratch.MakeFolder(inner);
  }
  scratch.MakeFile("F/holds-hidden/file");
  struct Marked {
    std::string path;
    DWORD attribute;
  };
  const Marked marked[] = {
      {scratch / "F/hidden", FILE_ATTRIBUTE_HIDDEN},
      {scratch / "F/system", FILE_ATTRIBUTE_SYSTEM},
      {scratch / "F/readonly", FILE_ATTRIBUTE_READONLY},
      {scratch / "F/holds-hidden/file", FILE_ATTRIBUTE_HIDDEN},
  };
  // Plain again at the end, whatever happens, so the scratch folder can go.
  struct Unmark {
    // The destructor restores plain attributes at scope exit, even when an ASSERT returns early,
    // so the scratch clean-up can delete them.
    const Marked (&marked)[4];
    ~Unmark() {
      for (const Marked& m : marked) SetFileAttributesA(m.path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  } unmark{marked};
  std::vector<std::string> kept;
  for (const Marked& m : marked) {
    ASSERT_TRUE(SetFileAttributesA(m.path.c_str(), m.attribute)) << m.path;
    // If the attribute did not stick, the folder would be plain and removed, so it is taken out of
    // the test rather than expected to stay.
    if ((GetFileAttributesA(m.path.c_str()) & m.attribute) == 0) {
      // Wine keeps no read-only attribute on folders: such a folder would be plain.
      SetFileAttributesA(m.path.c_str(), FILE_ATTRIBUTE_NORMAL);
      std::filesystem::remove_all(m.path);
      continue;
    }
    kept.push_back(m.path);
  }
  scratch.MakeFolder("F/plain");

  RemoveFolderTree(fs, f, true);
  EXPECT_EQ(fs.removed, (std::vector<std::string>{scratch / "F/plain"}));
  // At least the hidden folder, the system folder and the hidden file, even when read-only could
  // not be set.
  ASSERT_GE(kept.size(), 3u);  // hidden and system folders, the hidden file
  for (const std::string& path : kept) {
    EXPECT_TRUE(Exists(path)) << path;
    // The hidden file has no inner folder to check.
    if (path != scratch / "F/holds-hidden/file") {
      EXPECT_TRUE(Exists(path + kSeparator + "inner")) << path;
    }
  }
  EXPECT_TRUE(Exists(f));  // not empty
}
#endif

TEST_F(FolderTreeTest, RemoveSelfRemovesATreeOfEmptyFolders) {
  const std::string f = scratch.MakeFolder("F");
  scratch.MakeFolder("F/x/y/z");
  scratch.MakeFolder("F/w");
  // With true every folder goes, each branch from its deepest folder upward and w before x, and F
  // last once it is empty.
  RemoveFolderTree(fs, f + kSeparator, true);
  EXPECT_EQ(fs.removed, (std::vector<std::string>{scratch / "F/w", scratch / "F/x/y/z",
                                                  scratch / "F/x/y", scratch / "F/x", f}));
  EXPECT_FALSE(Exists(f));
}

TEST_F(FolderTreeTest, AFolderThatCannotBeListedIsOnlyTriedItself) {
  // A missing path or a file cannot be listed; the call still returns true, removes nothing and
  // leaves the file in place.
  EXPECT_TRUE(RemoveFolderTree(fs, scratch / "missing", true));
  EXPECT_TRUE(fs.removed.empty());
  const std::string file = scratch.MakeFile("file");
  EXPECT_TRUE(RemoveFolderTree(fs, file, true));
  EXPECT_TRUE(Exists(file));
}

// A tree far deeper than any call stack would take: each folder holds one folder "d".
class DeepChain : public RecordingFileSystem {
 public:
  // Far deeper than one call frame per level would survive.
  static constexpr std::size_t kDepth = 10000;
  std::size_t removals = 0;
  // Starts above every real depth, so the first removal always passes the check.
  std::size_t lastRemovedDepth = kDepth + 1;
  bool deepestFirst = true;

  bool List(const std::string& folder, std::string_view, platform::DirListing& entries) override {
    // The listing is cleared first, since entries may still hold an earlier folder's contents.
    entries.clear();
    if (Depth(folder) < kDepth) {
      DirEntry child;
      child.name = "d";
      child.attributes = platform::kAttrDirectory;
      entries.Add(child);
    }
    return true;
  }
  ostrel::platform::DeletionOutcome RemoveFolder(const std::string& path) override {
    // The added "/" gives the path the same shape List receives, so both measure depth alike.
    const std::size_t depth = Depth(path + "/");
    if (depth >= lastRemovedDepth) deepestFirst = false;
    lastRemovedDepth = depth;
    ++removals;
    return ostrel::platform::OutcomeOf(true);
  }

 private:
  static std::size_t Depth(const std::string& folder) {
    // "/root/" is 6 characters and each level adds "d/"; "/root/d/d/" has 10, so its depth is (10
    // - 6) / 2 = 2.
    return (folder.size() - std::string("/root/").size()) / 2;  // "d/" per level
  }
};

TEST(FolderTreeDeepTest, TenThousandNestedFoldersDoNotExhaustTheStack) {
  DeepChain fs;
  EXPECT_TRUE(RemoveFolderTree(fs, "/root", false));
  // Depths 1 to 10000 are removed; the root, at depth 0, stays because the third argument is
  // false.
  EXPECT_EQ(fs.removals, DeepChain::kDepth);
  // Each removal had to be shallower than the one before it.
  EXPECT_TRUE(fs.deepestFirst);
}

TEST_F(FolderTreeTest, IsFolderEmpty) {
  const std::string empty = scratch.MakeFolder("empty");
  scratch.MakeFolder("holds-folder/sub");
  scratch.MakeFile("holds-hidden/.hidden");
  const std::string file = scratch.MakeFile("file");
  EXPECT_TRUE(IsFolderEmpty(fs, empty));
  // The trailing separator gives the same answer as the plain path.
  EXPECT_TRUE(IsFolderEmpty(fs, empty + kSeparator));
  EXPECT_FALSE(IsFolderEmpty(fs, scratch / "holds-folder"));
  // A hidden file counts as content.
  EXPECT_FALSE(IsFolderEmpty(fs, scratch / "holds-hidden/"));
  EXPECT_TRUE(IsFolderEmpty(fs, scratch / "missing"));
  // A missing path and a file count as empty, since neither can be listed.
  EXPECT_TRUE(IsFolderEmpty(fs, file));
}

TEST(IsFolderEmptyTest, AFolderThatCannotBeReadCountsAsEmpty) {
  struct Unreadable : RecordingFileSystem {
    bool List(const std::string&, std::string_view, platform::DirListing& entries) override {
      entries.clear();
      return false;
    }
  } fs;
  // A listing that fails reads as an empty folder.
  EXPECT_TRUE(IsFolderEmpty(fs, "/anything"));
}

}  // namespace
}  // namespace ostrel::fsutil
