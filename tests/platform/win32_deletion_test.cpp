// Deletion and folder removal on Windows: what is refused, and that nothing is reached through a
// reparse point. Wine makes no junctions, so a folder swapped for one is told by the attribute
// calls of a bent system-call seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/protected_places.h"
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
  HANDLE CreateFileA(const char* path, DWORD access, DWORD share, DWORD disposition,
                     DWORD flags) override {
    const HANDLE handle = Win32Calls::CreateFileA(path, access, share, disposition, flags);
    if (handle != INVALID_HANDLE_VALUE) opened_[handle] = path;
    return handle;
  }
  BOOL CloseHandle(HANDLE handle) override {
    opened_.erase(handle);
    return Win32Calls::CloseHandle(handle);
  }
  BOOL SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass, void* info,
                                  DWORD size) override {
    if (infoClass == FileDispositionInfo) removals.push_back(opened_[file]);
    return Win32Calls::SetFileInformationByHandle(file, infoClass, info, size);
  }
  BOOL DeleteFileA(const char* path) override {
    removals.push_back(path);
    return Win32Calls::DeleteFileA(path);
  }
  BOOL RemoveDirectoryA(const char* path) override {
    removals.push_back(path);
    return Win32Calls::RemoveDirectoryA(path);
  }

 private:
  std::map<HANDLE, std::string> opened_;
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
  const bool deleted = (fs.DeleteFile("rel\\.\\file")).ok();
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

// A row's path is its folder joined to a listed name. A name that no Windows entry can have
// would make the path name another entry once the system folds it: a file outside the scanned
// folder, "x" for "x.", a stream. Each stays, and so does the entry it would have reached.
TEST_F(Win32DeletionTest, APathThatNamesAnotherEntryThanItSpellsIsRefused) {
  const std::string victim = scratch.MakeFile("victim.tmp", "x");
  scratch.MakeFolder("trav/inner");
  const std::string empty = scratch.MakeFolder("empty");
  struct Refusal {
    const char* what;
    bool folder;
    std::string path;
  };
  const Refusal refusals[] = {
      {"a name that climbs out", false, scratch / "trav/inner/..\\..\\victim.tmp"},
      {"the same with forward slashes", false, scratch.path() + "/trav/inner/../../victim.tmp"},
      {"a name ending with a dot", false, scratch / "victim.tmp."},
      {"a name ending with a blank", false, scratch / "victim.tmp "},
      {"a stream of the file", false, scratch / "victim.tmp:stream"},
      {"the file's data stream", false, scratch / "victim.tmp::$DATA"},
      {"a drive-relative path", false, victim.substr(0, 2) + victim.substr(3)},
      {"a missing folder and back", true, scratch / "empty/missing/.."},
      {"a folder name ending with a dot", true, scratch / "empty."},
  };
  for (const Refusal& refusal : refusals) {
    const bool done =
        (refusal.folder ? fs.RemoveFolder(refusal.path) : fs.DeleteFile(refusal.path)).ok();
    EXPECT_FALSE(done) << refusal.what;
  }
  EXPECT_TRUE(Exists(victim));
  EXPECT_TRUE(Exists(empty));
  // Spelt plainly, both go.
  EXPECT_TRUE(fs.DeleteFile(victim));
  EXPECT_TRUE(fs.RemoveFolder(empty));
}

TEST_F(Win32DeletionTest, NothingIsReachedThroughAReparsePoint) {
  BentAttributes calls;
  Win32FileSystem bent(calls);
  const std::string file = scratch.MakeFile("scan/sub/victim.tmp", "scanned");
  const std::string empty = scratch.MakeFolder("scan/sub/empty");
  platform::DirListing entries;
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

// The identity the system gives an open file: volume serial number and file index.
FileId IdentityOf(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!known) return {};
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

TEST_F(Win32DeletionTest, DeletesOnlyStrictlyInsideThePassRoots) {
  Win32Calls calls;
  Win32FileSystem rooted(calls, ProtectedPlaces());
  scratch.MakeFolder("Root1/a/empty");
  scratch.MakeFolder("root2");
  scratch.MakeFile("Root1/a/Other");
  struct Case {
    const char* what;
    bool folder;
    std::string path;
    bool done;
  };
  const Case cases[] = {
      {"a file inside a root", false, scratch.MakeFile("Root1/a/file"), true},
      {"a file named in another case", false, scratch / "ROOT1/A/other", true},
      {"a file of the second root", false, scratch.MakeFile("root2/file"), true},
      {"a file outside the roots", false, scratch.MakeFile("outside/file"), false},
      {"a sibling that starts like a root", false, scratch.MakeFile("Root1x/file"), false},
      {"an empty folder inside a root", true, scratch / "Root1/a/empty", true},
      {"the root itself, emptied", true, scratch / "root2", false},
      {"the root with a trailing separator", true, scratch / "root2\\", false},
      {"a folder outside the roots", true, scratch.MakeFolder("outside/empty"), false},
  };
  {
    DeletionPass pass(rooted, {scratch / "Root1", scratch / "root2\\"});
    DeletionPass inner(rooted, {scratch / "outside"});  // the outermost pass's roots apply
    for (const Case& c : cases) {
      const bool done = (c.folder ? rooted.RemoveFolder(c.path) : rooted.DeleteFile(c.path)).ok();
      EXPECT_EQ(done, c.done) << c.what;
      EXPECT_EQ(Exists(c.path), !c.done) << c.what;
    }
  }
  // Once the pass is over, nothing bounds the deletions.
  EXPECT_TRUE(rooted.DeleteFile(scratch / "outside/file"));
  EXPECT_TRUE(rooted.RemoveFolder(scratch / "root2"));
}

// Reports another file index for every file: the file at the path is no longer the one listed.
class AnotherIndex : public Win32Calls {
 public:
  BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) override {
    const BOOL known = Win32Calls::GetFileInformationByHandle(file, info);
    if (known) ++info->nFileIndexLow;
    return known;
  }
};

TEST_F(Win32DeletionTest, AFileThatIsNoLongerTheOneListedStays) {
  const std::string file = scratch.MakeFile("listed.tmp", "x");
  const FileId listed = IdentityOf(file);
  ASSERT_TRUE(listed.Known());
  AnotherIndex replacedCalls;
  Win32FileSystem replaced(replacedCalls, ProtectedPlaces());
  EXPECT_FALSE(replaced.DeleteFile(file, listed));
  EXPECT_TRUE(Exists(file));

  Win32Calls calls;
  Win32FileSystem same(calls, ProtectedPlaces());
  EXPECT_FALSE(same.DeleteFile(file, {listed.device + 1, listed.index}));  // another volume
  EXPECT_FALSE(same.DeleteFile(file, {listed.device, listed.index + 1}));
  EXPECT_TRUE(Exists(file));
  EXPECT_TRUE(same.DeleteFile(file, listed));
  EXPECT_FALSE(Exists(file));
  // A listing tells no index: an unknown identity is not compared.
  const std::string unlisted = scratch.MakeFile("unlisted.tmp", "x");
  EXPECT_TRUE(replaced.DeleteFile(unlisted, FileId{}));
}

TEST_F(Win32DeletionTest, AFileOpenElsewhereStaysWhateverTheOtherHandleShares) {
  const std::string file = scratch.MakeFile("open.log", "x");
  struct Holder {
    const char* what;
    DWORD access;
    DWORD share;
  };
  const Holder holders[] = {
      {"a reader that shares reading", GENERIC_READ, FILE_SHARE_READ},
      {"a reader that shares everything", GENERIC_READ,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
      {"a writer that shares everything", GENERIC_WRITE,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
      {"a handle that may delete", DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
  };
  for (const Holder& holder : holders) {
    const HANDLE held =
        CreateFileA(file.c_str(), holder.access, holder.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << holder.what;
    EXPECT_FALSE(fs.DeleteFile(file)) << holder.what;
    CloseHandle(held);
    EXPECT_TRUE(Exists(file)) << holder.what;
  }
  EXPECT_TRUE(fs.DeleteFile(file));
  EXPECT_FALSE(Exists(file));
}

// The final path of every handle is `answer` (what the system reports for a folder reached
// through a junction, a mounted volume or a share); an empty answer is the real one.
class FinalPathAnswer : public Win32Calls {
 public:
  std::u16string answer;

  DWORD GetFinalPathNameByHandleW(HANDLE file, wchar_t* buffer, DWORD capacity) override {
    if (answer.empty()) return Win32Calls::GetFinalPathNameByHandleW(file, buffer, capacity);
    if (answer.size() >= capacity) return static_cast<DWORD>(answer.size() + 1);
    std::copy(answer.begin(), answer.end(), buffer);
    buffer[answer.size()] = L'\0';
    return static_cast<DWORD>(answer.size());
  }
};

TEST_F(Win32DeletionTest, RealFolderIsThePathTheSystemResolvesTo) {
  const std::string folder = scratch.MakeFolder("a/b");
  const std::string file = scratch.MakeFile("a/file");
  const std::optional<std::string> real = fs.RealFolder(scratch.path() + "/a/./b/../b");
  ASSERT_TRUE(real.has_value());
  EXPECT_EQ(LowerCase(*real), LowerCase(folder + "\\"));
  EXPECT_EQ(fs.RealFolder(file), std::nullopt);
  EXPECT_EQ(fs.RealFolder(scratch / "missing"), std::nullopt);
  EXPECT_EQ(fs.RealFolder(""), std::nullopt);

  FinalPathAnswer calls;
  Win32FileSystem resolved(calls);
  const std::string longName = "D:\\" + std::string(300, 'x');
  struct Case {
    std::string answer;
    std::optional<std::string> real;
  };
  const Case cases[] = {
      {"\\\\?\\D:\\Data\\Junction Target", "D:\\Data\\Junction Target\\"},
      {"\\\\?\\UNC\\server\\share\\folder", "\\\\server\\share\\folder\\"},
      {"\\\\?\\" + longName, longName + "\\"},
      {"D:\\", "D:\\"},
      {"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\folder", std::nullopt},
  };
  for (const Case& c : cases) {
    calls.answer = NativeToUtf16(c.answer);
    EXPECT_EQ(resolved.RealFolder(folder), c.real) << c.answer;
  }
  // A name no ANSI text can spell (half a surrogate pair) resolves to nothing rather than to a
  // path with a stand-in character.
  calls.answer = u"\\\\?\\D:\\Data\\\xD800";
  EXPECT_EQ(resolved.RealFolder(folder), std::nullopt);
  calls.answer = u"\\\\?\\D:\\Data";
  EXPECT_EQ(resolved.RealFolder(file), std::nullopt);  // a file resolves to no folder
}

}  // namespace
}  // namespace ostrel::platform::win32
