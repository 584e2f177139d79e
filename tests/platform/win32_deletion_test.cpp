// Deletion and folder removal on Windows: what is refused, and that nothing is reached through a
// reparse point. Wine makes no junctions, so a folder swapped for one is told by the attribute
// calls of a bent system-call seam.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/win32/win32_file_system.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::win32 {
namespace {

using test::Exists;
using test::ScratchFolder;

// The real calls, except that the paths in `reparsePoints` report themselves as reparse points,
// those in `readonly` as read-only, and every deletion and removal is recorded.
class BentAttributes : public Win32Calls {
 public:
  std::set<std::string> reparsePoints;
  std::set<std::string> readonly;
  std::vector<std::string> removals;

  DWORD GetFileAttributesA(const char* path) override {
    DWORD attributes = Win32Calls::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return attributes;
    if (reparsePoints.count(path) != 0) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (readonly.count(path) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
  }
  BOOL DeleteFileA(const char* path) override {
    removals.push_back(path);
    return Win32Calls::DeleteFileA(path);
  }
  BOOL RemoveDirectoryA(const char* path) override {
    removals.push_back(path);
    return Win32Calls::RemoveDirectoryA(path);
  }
};

class Win32DeletionTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  Win32FileSystem fs;
};

TEST_F(Win32DeletionTest, DeletesAPlainFileByEitherSeparator) {
  const std::string file = scratch.MakeFile("a/b/file.tmp", "x");
  EXPECT_TRUE(fs.DeleteFile(file));
  EXPECT_FALSE(Exists(file));
  EXPECT_FALSE(fs.DeleteFile(file));  // gone already

  const std::string other = scratch.MakeFile("a/b/other.tmp", "x");
  EXPECT_TRUE(fs.DeleteFile(scratch.path() + "/a/b/other.tmp"));
  EXPECT_FALSE(Exists(other));
}

TEST_F(Win32DeletionTest, RelativePathsAreTakenFromTheCurrentFolder) {
  const std::string file = scratch.MakeFile("rel/file", "x");
  char old[MAX_PATH];
  ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, old), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(scratch.path().c_str()));
  const bool deleted = fs.DeleteFile("rel\\.\\file");
  ASSERT_TRUE(SetCurrentDirectoryA(old));
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(Exists(file));
}

TEST_F(Win32DeletionTest, RefusesWhatMustStay) {
  const std::string folder = scratch.MakeFolder("folder");
  const std::string readonly = scratch.MakeFile("readonly", "x");
  ASSERT_TRUE(SetFileAttributesA(readonly.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string inUse = scratch.MakeFile("in-use.log", "x");
  const HANDLE held =
      CreateFileA(inUse.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string plain = scratch.MakeFile("plain", "x");
  struct Refusal {
    const char* what;
    std::string path;
  };
  const Refusal refusals[] = {
      {"a folder", folder},
      {"a read-only file", readonly},
      {"a file a program holds open", inUse},
      {"a name below a file", plain + "\\x"},
      {"a drive root", "C:\\"},
      {"an empty path", ""},
      {"a wildcard", scratch / "*"},
  };
  for (const Refusal& refusal : refusals) EXPECT_FALSE(fs.DeleteFile(refusal.path)) << refusal.what;
  for (const std::string& kept : {folder, readonly, inUse, plain})
    EXPECT_TRUE(Exists(kept)) << kept;
  CloseHandle(held);
  EXPECT_TRUE(fs.DeleteFile(inUse));
  SetFileAttributesA(readonly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32DeletionTest, NothingIsReachedThroughAReparsePoint) {
  BentAttributes calls;
  Win32FileSystem bent(calls);
  const std::string file = scratch.MakeFile("scan/sub/victim.tmp", "scanned");
  const std::string empty = scratch.MakeFolder("scan/sub/empty");
  std::vector<DirEntry> entries;
  ASSERT_TRUE(bent.List(scratch / "scan/sub", "*", entries));
  ASSERT_EQ(entries.size(), 2u);

  // After the scan a folder on the way became a junction: whatever it leads to stays.
  calls.reparsePoints = {scratch / "scan"};
  EXPECT_FALSE(bent.DeleteFile(file));
  EXPECT_FALSE(bent.RemoveFolder(empty));
  EXPECT_FALSE(bent.DeleteFile(scratch.path() + "/scan/sub/victim.tmp"));
  // The entry itself a reparse point: a link is never removed in place of what it names.
  calls.reparsePoints = {file, empty};
  EXPECT_FALSE(bent.DeleteFile(file));
  EXPECT_FALSE(bent.RemoveFolder(empty));
  EXPECT_TRUE(calls.removals.empty());
  EXPECT_TRUE(Exists(file));
  EXPECT_TRUE(Exists(empty));

  calls.reparsePoints.clear();
  EXPECT_TRUE(bent.DeleteFile(file));
  EXPECT_TRUE(bent.RemoveFolder(empty));
  EXPECT_EQ(calls.removals, (std::vector<std::string>{file, empty}));
}

TEST_F(Win32DeletionTest, RemovesOnlyEmptyPlainFolders) {
  // Wine keeps no read-only mark on folders: the mark comes from the seam.
  BentAttributes calls;
  Win32FileSystem bent(calls);
  const std::string empty = scratch.MakeFolder("empty");
  const std::string slashed = scratch.MakeFolder("slashed");
  const std::string full = scratch.MakeFolder("full");
  scratch.MakeFile("full/file");
  const std::string readonly = scratch.MakeFolder("readonly");
  calls.readonly = {readonly};
  const std::string file = scratch.MakeFile("file");

  EXPECT_TRUE(bent.RemoveFolder(empty + "\\"));
  EXPECT_FALSE(Exists(empty));
  EXPECT_TRUE(bent.RemoveFolder(scratch.path() + "/slashed/"));
  EXPECT_FALSE(Exists(slashed));
  EXPECT_FALSE(bent.RemoveFolder(full));  // the system refuses a folder that holds anything
  EXPECT_FALSE(bent.RemoveFolder(readonly));
  EXPECT_FALSE(bent.RemoveFolder(file));
  EXPECT_FALSE(bent.RemoveFolder("C:\\"));
  EXPECT_FALSE(bent.RemoveFolder(""));
  for (const std::string& kept : {full, readonly, file}) EXPECT_TRUE(Exists(kept)) << kept;
  EXPECT_EQ(calls.removals, (std::vector<std::string>{empty, slashed, full}));
}

TEST_F(Win32DeletionTest, APathLongerThanTheSystemTakesIsRefusedQuietly) {
  std::string tooLong = scratch.path();
  while (tooLong.size() <= MAX_PATH) tooLong += "\\abcdefghij";
  EXPECT_FALSE(fs.DeleteFile(tooLong + "\\file"));
  EXPECT_FALSE(fs.RemoveFolder(tooLong));
}

}  // namespace
}  // namespace ostrel::platform::win32
