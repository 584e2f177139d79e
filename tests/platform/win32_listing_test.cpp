// Folder listings of the Windows file system: what the system reports, how it is sorted, and
// how a listing fails. Scripted listings stand in where a Wine prefix cannot make the case
// (names that differ only in case, reparse points, a listing that breaks off).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/win32/file_times.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_paths.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::win32 {
namespace {

using test::ScratchFolder;

// Copies each entry's name out of the listing, keeping the listing's order.
std::vector<std::string> Names(const platform::DirListing& entries) {
  std::vector<std::string> names;
  for (const platform::ListedEntry entry : entries) names.emplace_back(entry.name);
  return names;
}

// strncpy stops at MAX_PATH - 1 and 13 characters, so the zeroed record still ends each name with
// a null.
WIN32_FIND_DATAA FindData(const char* name, DWORD attributes, const char* shortName = "") {
  WIN32_FIND_DATAA data{};
  std::strncpy(data.cFileName, name, MAX_PATH - 1);
  std::strncpy(data.cAlternateFileName, shortName, 13);
  data.dwFileAttributes = attributes;
  return data;
}

// A folder "C:\scripted" whose listing is the given find data; the last FindNextFileA fails
// with `endError`.
class ScriptedListing : public Win32Calls {
 public:
  // Records handed out in order, the first by FindFirstFileA and the rest by FindNextFileA.
  std::vector<WIN32_FIND_DATAA> items;
  // Attributes reported for "C:\scripted"; every other path reports INVALID_FILE_ATTRIBUTES.
  DWORD folderAttributes = FILE_ATTRIBUTE_DIRECTORY;
  DWORD firstError = ERROR_SUCCESS;  // FindFirstFileA fails with it when set
  DWORD endError = ERROR_NO_MORE_FILES;
  // Every pattern passed to FindFirstFileA, in call order.
  std::vector<std::string> patterns;
  // Find handles opened minus those closed; zero after a listing means each handle was closed.
  int open = 0;

  DWORD GetFileAttributesA(const char* path) override {
    return std::string(path) == "C:\\scripted" ? folderAttributes : INVALID_FILE_ATTRIBUTES;
  }
  HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) override {
    patterns.push_back(pattern);
    // With no items and no firstError, the call fails with ERROR_FILE_NOT_FOUND, as the system
    // does when no name fits.
    if (firstError != ERROR_SUCCESS || items.empty()) {
      ::SetLastError(firstError != ERROR_SUCCESS ? firstError : ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    // Each FindFirstFileA starts again at the first record.
    next_ = 0;
    ++open;
    return Next(data) ? kHandle : INVALID_HANDLE_VALUE;
  }
  BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) override {
    EXPECT_EQ(find, kHandle);
    return Next(data);
  }
  BOOL FindClose(HANDLE find) override {
    EXPECT_EQ(find, kHandle);
    --open;
    return TRUE;
  }

 private:
  BOOL Next(WIN32_FIND_DATAA* data) {
    if (next_ >= items.size()) {
      ::SetLastError(endError);
      return FALSE;
    }
    *data = items[next_++];
    return TRUE;
  }
  // The one handle this listing hands out; FindNextFileA and FindClose expect exactly this value.
  static inline const HANDLE kHandle = reinterpret_cast<HANDLE>(0x1234);
  std::size_t next_ = 0;
};

class Win32ListingTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  Win32FileSystem fs;
};

TEST_F(Win32ListingTest, ReportsTheSystemsAttributesAndSizes) {
  scratch.MakeFile("dir/plain.txt", "hello");
  const std::string readonly = scratch.MakeFile("dir/readonly.txt", "r");
  ASSERT_TRUE(SetFileAttributesA(readonly.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string hidden = scratch.MakeFile("dir/hidden.txt", "hh");
  SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
  scratch.MakeFolder("dir/sub");

  platform::DirListing entries;
  ASSERT_TRUE(fs.List(scratch / "dir", "*", entries));
  const std::map<std::string, std::int64_t> sizes = {
      {"plain.txt", 5}, {"readonly.txt", 1}, {"hidden.txt", 2}, {"sub", 0}};
  ASSERT_EQ(entries.size(), sizes.size());
  for (const platform::ListedEntry entry : entries) {
    const std::string name(entry.name);
    ASSERT_EQ(sizes.count(name), 1u) << name;
    EXPECT_EQ(entry.size, sizes.at(name)) << name;
    // The bits are the system's own, unchanged.
    EXPECT_EQ(entry.attributes, GetFileAttributesA((scratch / "dir/" + name).c_str())) << name;
    EXPECT_FALSE(entry.noDescend) << entry.name;
  }
  // In sorted order the entries are hidden.txt, plain.txt, readonly.txt and sub, so index 3 is the
  // folder and index 2 is readonly.txt.
  EXPECT_EQ(entries[3].name, "sub");
  EXPECT_NE(entries[3].attributes & kAttrDirectory, 0u);
  EXPECT_EQ(entries[0].attributes & kAttrDirectory, 0u);
  EXPECT_NE(entries[2].attributes & kAttrReadonly, 0u);         // readonly.txt
  SetFileAttributesA(readonly.c_str(), FILE_ATTRIBUTE_NORMAL);  // so the scratch folder goes
}

TEST_F(Win32ListingTest, JoinsBothHalvesOfALargeSize) {
  const std::string big = scratch.MakeFile("dir/big.bin");
  const HANDLE file =
      CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // 2^32 + 3 is 4294967299 bytes, so the high half of the find data's size is 1 and the low half
  // is 3; both must be joined.
  const std::int64_t size = (std::int64_t{1} << 32) + 3;  // sparse where the disk allows it
  LARGE_INTEGER end{};
  end.QuadPart = size;
  const bool grown = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  if (!grown) GTEST_SKIP() << "the disk cannot hold a file of 4 GiB";
  platform::DirListing entries;
  ASSERT_TRUE(fs.List(scratch / "dir", "*", entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].size, size);
}

TEST_F(Win32ListingTest, ConvertsTheTimeStamps) {
  struct Case {
    FileTime modified;
    FileTime accessed;
  };
  // Nanosecond parts are multiples of 100 because system ticks are 100 ns: 456700 ns is 4567
  // ticks. The second case starts at the 1970 epoch itself.
  const Case cases[] = {
      {{1200000000, 456700}, {1000000000, 100}},
      {{0, 0}, {1700000000, 999999900}},
      {{4102444800, 0}, {946684800, 500000000}},  // 2100-01-01 and 2000-01-01
  };
  const std::string path = scratch.MakeFile("dir/stamped", "x");
  for (const Case& c : cases) {
    FILETIME modified{}, accessed{};
    ASSERT_TRUE(ToSystemFileTime(c.modified, modified));
    ASSERT_TRUE(ToSystemFileTime(c.accessed, accessed));
    const HANDLE file =
        CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, &accessed, &modified));
    CloseHandle(file);
    platform::DirListing entries;
    // The mask "*.*" must still match "stamped", a name with no dot.
    ASSERT_TRUE(fs.List(scratch / "dir", "*.*", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].modified, c.modified) << c.modified.seconds;
    EXPECT_EQ(entries[0].accessed, c.accessed) << c.accessed.seconds;
  }
}

TEST(Win32FileTimesTest, ConvertsBetweenTheSystemsTicksAndSecondsSince1970) {
  struct Case {
    std::uint64_t ticks;  // 100 ns since 1601-01-01
    FileTime time;
  };
  // 116444736000000000 is 11644473600 seconds from 1601 to 1970 times 10^7 ticks per second, so it
  // maps to {0, 0}.
  const Case cases[] = {
      {116444736000000000ull, {0, 0}},
      {116444736000000001ull, {0, 100}},
      {116444735999999999ull, {-1, 999999900}},  // just before 1970
      {0, {-11644473600, 0}},
      {133485408000000000ull + 12345678, {1704067201, 234567800}},  // 2024-01-01 00:00:01.23
  };
  for (const Case& c : cases) {
    // Splits the 64-bit ticks into the low and high DWORD halves.
    FILETIME system{static_cast<DWORD>(c.ticks & 0xFFFFFFFFu), static_cast<DWORD>(c.ticks >> 32)};
    EXPECT_EQ(ToFileTime(system), c.time) << c.ticks;
    FILETIME back{};
    ASSERT_TRUE(ToSystemFileTime(c.time, back)) << c.ticks;
    EXPECT_EQ(back.dwLowDateTime, system.dwLowDateTime) << c.ticks;
    EXPECT_EQ(back.dwHighDateTime, system.dwHighDateTime) << c.ticks;
  }
  FILETIME unused{};
  // One second before tick 0 cannot be stored.
  EXPECT_FALSE(ToSystemFileTime({-11644473601, 0}, unused));  // before 1601
  // INT64_MAX seconds overflow the ticks.
  EXPECT_FALSE(ToSystemFileTime({INT64_MAX, 0}, unused));
  // 1000000000 ns is a whole second, outside the nanosecond range.
  EXPECT_FALSE(ToSystemFileTime({0, 1000000000}, unused));
}

TEST(Win32PathsTest, RootsOfFullPaths) {
  struct Case {
    const char* path;
    std::size_t root;
  };
  // A UNC root "\\server\share\" counts 2+6+1+5+1 = 15 characters, and "\\?\D:\" counts 7.
  // Drive-relative "C:" and "C:file", a share without a closing backslash, device paths and
  // rooted-without-drive paths all count 0.
  const Case cases[] = {
      {"C:\\", 3},
      {"c:\\Windows\\Temp", 3},
      {"C:", 0},
      {"C:file", 0},
      {"\\\\server\\share\\folder", 15},
      {"\\\\server\\share", 0},
      {"\\\\server\\\\folder", 0},
      {"\\\\?\\D:\\x", 7},
      {"\\\\?\\UNC\\server\\share\\x", 21},
      {"\\\\.\\pipe\\name", 0},
      {"\\folder", 0},
      {"relative\\path", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RootLength(c.path), c.root) << c.path;
  // Each '/' becomes '\'; existing backslashes stay.
  EXPECT_EQ(WithBackslashes("C:/a/b\\c/"), "C:\\a\\b\\c\\");
}

TEST_F(Win32ListingTest, TheSystemAppliesTheMask) {
  for (const char* name : {"x.txt", "Y.TXT", "x.log", "notes"}) {
    scratch.MakeFile(std::string("dir/") + name);
  }
  scratch.MakeFile("dir/sub/inner.txt");
  struct Case {
    std::string folder;
    const char* mask;
    std::vector<std::string> names;
  };
  // The mask matches without regard to case, so "*.txt" finds Y.TXT and "X.*" finds both x files.
  // The expected names are in the listing's sorted order. Masks holding a separator, and the empty
  // mask, match nothing, but the listing still succeeds.
  const Case cases[] = {
      {scratch / "dir", "*.txt", {"x.txt", "Y.TXT"}},
      {scratch / "dir", "*", {"notes", "sub", "x.log", "x.txt", "Y.TXT"}},
      {scratch / "dir/", "X.*", {"x.log", "x.txt"}},
      {scratch.path() + "/dir", "?.log", {"x.log"}},
      {scratch / "dir", "nothing*", {}},
      // A mask never reaches into another folder.
      {scratch / "dir", "sub\\*", {}},
      {scratch / "dir", "sub/*", {}},
      {scratch / "dir", "", {}},
  };
  for (const Case& c : cases) {
    DirListing entries;  // not empty before the listing
    entries.Add(DirEntry{});
    EXPECT_TRUE(fs.List(c.folder, c.mask, entries)) << c.mask;
    // The entry added first must be gone: List clears the listing before filling it.
    EXPECT_EQ(Names(entries), c.names) << c.folder << " " << c.mask;
  }
}

TEST_F(Win32ListingTest, FailsForWhatCannotBeListed) {
  const std::string file = scratch.MakeFile("file");
  std::string tooLong = scratch.path();
  while (tooLong.size() <= MAX_PATH) tooLong += "\\abcdefghij";
  for (const std::string& folder :
       {scratch / "missing", file, file + "\\", std::string(), tooLong}) {
    DirListing entries;  // not empty before the listing
    entries.Add(DirEntry{});
    EXPECT_FALSE(fs.List(folder, "*", entries)) << folder;
    // A failed listing also leaves the listing empty.
    EXPECT_TRUE(entries.empty()) << folder;
  }
}

TEST(Win32ScriptedListingTest, SortsAsNtfsDoesThenByBytes) {
  ScriptedListing calls;
  for (const char* name :
       {".", "..", "b.txt", "a.txt", "A.txt", "C.txt", "_x", "[y", "B.TXT", "10", "9"}) {
    calls.items.push_back(FindData(name, FILE_ATTRIBUTE_ARCHIVE));
  }
  Win32FileSystem fs(calls);
  platform::DirListing entries;
  // Slashes and the trailing separator are folded, so only one pattern, "C:\scripted\*", reaches
  // the system.
  ASSERT_TRUE(fs.List("C:/scripted/", "*", entries));
  // "." and ".." are never listed; names compare in upper case, as NTFS compares them: '[' and
  // '_' sort after the letters.
  const std::vector<std::string> expected = {"10",    "9",     "A.txt", "a.txt", "B.TXT",
                                             "b.txt", "C.txt", "[y",    "_x"};
  EXPECT_EQ(Names(entries), expected);
  EXPECT_EQ(calls.patterns, std::vector<std::string>{"C:\\scripted\\*"});
  EXPECT_EQ(calls.open, 0);
}

TEST(Win32ScriptedListingTest, ReparsePointsAreListedButNeverEntered) {
  ScriptedListing calls;
  calls.items = {
      FindData("junction", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
      FindData("link.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT),
      FindData("plain", FILE_ATTRIBUTE_DIRECTORY),
  };
  Win32FileSystem fs(calls);
  platform::DirListing entries;
  ASSERT_TRUE(fs.List("C:\\scripted", "*", entries));
  ASSERT_EQ(entries.size(), 3u);
  // Sorted, the junction comes first, then link.txt, then plain. Both reparse points are marked
  // not to be entered, whether folder or file.
  EXPECT_TRUE(entries[0].noDescend);
  EXPECT_EQ(entries[0].attributes, kAttrDirectory | kAttrReparsePoint);
  EXPECT_TRUE(entries[1].noDescend);
  EXPECT_FALSE(entries[2].noDescend);

  // A folder that is itself a reparse point is not listed at all.
  calls.folderAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  calls.patterns.clear();
  // The folder's own reparse bit makes List fail before any find call, and the listing is still
  // cleared.
  EXPECT_FALSE(fs.List("C:\\scripted", "*", entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_TRUE(calls.patterns.empty());
}

TEST(Win32ScriptedListingTest, HowTheFirstCallFailsDecides) {
  struct Case {
    DWORD error;
    bool listed;
  };
  // ERROR_FILE_NOT_FOUND and ERROR_NO_MORE_FILES count as an empty listing that succeeded; any
  // other first error is a failure. Either way the listing ends empty.
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, true},  // no name fits the mask
      {ERROR_NO_MORE_FILES, true},   {ERROR_ACCESS_DENIED, false},
      {ERROR_PATH_NOT_FOUND, false},  // the folder went away
      {ERROR_NOT_READY, false},
  };
  for (const Case& c : cases) {
    ScriptedListing calls;
    calls.firstError = c.error;
    Win32FileSystem fs(calls);
    DirListing entries;  // not empty before the listing
    entries.Add(DirEntry{});
    EXPECT_EQ(fs.List("C:\\scripted", "*.tmp", entries), c.listed) << c.error;
    EXPECT_TRUE(entries.empty());
  }
}

TEST(Win32ScriptedListingTest, AListingThatBreaksOffKeepsWhatItRead) {
  ScriptedListing calls;
  for (const char* name : {"d", "c", "b"}) calls.items.push_back(FindData(name, 0x20));
  calls.endError = ERROR_NETNAME_DELETED;
  Win32FileSystem fs(calls);
  platform::DirListing entries;
  // FindNextFileA fails with an error other than ERROR_NO_MORE_FILES, yet the three records read
  // are kept, sorted, and List reports success.
  EXPECT_TRUE(fs.List("C:\\scripted", "*", entries));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(calls.open, 0);  // closed on this path too
}

// Names no Windows folder can hold reach the listing from a POSIX file system seen through
// Wine's Z: drive: joined to their folder they would name another entry (a parent's file, a
// stream of another file, "x" for "x."), so they are never reported.
TEST(Win32ScriptedListingTest, NamesThatWouldLeadElsewhereAreNeverListed) {
  ScriptedListing calls;
  for (const char* name : {"..\\..\\victim.tmp", "a/b.log", "c:stream.tmp", "..", ".", "sub\\",
                           "x:", "...", "kept.tmp.", "kept.tmp ", "kept.tmp", ".hidden", "a.b"}) {
    calls.items.push_back(FindData(name, FILE_ATTRIBUTE_ARCHIVE));
  }
  // A name the code page cannot spell is taken by its short name, which must be plain too.
  calls.items.push_back(FindData("?\\up", FILE_ATTRIBUTE_ARCHIVE, "UP~1"));
  Win32FileSystem fs(calls);
  DirListing entries;
  ASSERT_TRUE(fs.List("C:\\scripted", "*", entries));
  // ".hidden" comes first because '.' sorts below the letters.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{".hidden", "a.b", "kept.tmp", "UP~1"}));
}

TEST(Win32ScriptedListingTest, ANameTheCodePageCannotSpellIsListedByItsShortName) {
  ScriptedListing calls;
  calls.items = {FindData("??.txt", 0x20, "AB~1.TXT"), FindData("a?b", 0x20),
                 FindData("plain.txt", 0x20, "PLAIN~1.TXT")};
  Win32FileSystem fs(calls);
  platform::DirListing entries;
  ASSERT_TRUE(fs.List("C:\\scripted", "*", entries));
  // Without a short name the name stays as the system gave it (and names nothing).
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"a?b", "AB~1.TXT", "plain.txt"}));
}

TEST_F(Win32ListingTest, AFileWithAUnicodeNameIsReachedThroughItsListedName) {
  const std::wstring folder = std::filesystem::path(scratch.MakeFolder("dir")).wstring();
  const std::wstring wide = folder + L"\\\u4e2d\u6587\u0416.txt";
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  // Wine stores names in the host's file-name encoding, which may lack the characters.
  if (file == INVALID_HANDLE_VALUE) GTEST_SKIP() << "the disk takes no such name here";
  CloseHandle(file);
  platform::DirListing entries;
  ASSERT_TRUE(fs.List(scratch / "dir", "*", entries));
  ASSERT_EQ(entries.size(), 1u);
  // Under the UTF-8 code page the listed name is the UTF-8 bytes of the wide name. Otherwise a '?'
  // left in the name means no short name was given, so there is no reachable name to test.
  if (GetACP() == CP_UTF8) {
    // UTF-8 spells every name: the listed name is the name itself.
    EXPECT_EQ(entries[0].name, "\xe4\xb8\xad\xe6\x96\x87\xd0\x96.txt");
  } else if (entries[0].name.find('?') != std::string::npos) {
    GTEST_SKIP() << "no short names here";
  }
  // Joined to its folder, the listed name must reach the same file: it exists, it can be deleted,
  // and afterwards the wide name is gone too.
  const std::string path = scratch / "dir/" + std::string(entries[0].name);
  EXPECT_TRUE(fs.FileExists(path)) << path;
  EXPECT_TRUE(fs.DeleteFile(path)) << path;
  EXPECT_EQ(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace ostrel::platform::win32
