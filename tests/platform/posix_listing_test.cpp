/*
 * Checks how PosixFileSystem turns a folder on disk into a DirListing. Each test builds entries in
 * a fresh scratch folder with ordinary POSIX calls (chmod, symlink, mkfifo, utimensat), then
 * compares what List or ListForWalk reports: the attributes, size and no-descend flag of each kind
 * of entry, time stamps, sort order, mask matching, refusals, and names that are not UTF-8. The
 * walk test also moves folders between calls. It shows that a listing made with a parent's open
 * folder handle stays inside that folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/posix/posix_file_system.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::ScratchFolder;

// Collects the names in listing order, so that a test can compare a whole listing, order included,
// with one vector.
std::vector<std::string> Names(const platform::DirListing& entries) {
  std::vector<std::string> names;
  for (const platform::ListedEntry entry : entries) names.emplace_back(entry.name);
  return names;
}

// Members are built in declaration order, so sys exists before fs is built over it; moving sys
// below fs would hand fs an unbuilt object.
class PosixListingTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  SysCalls sys;
  PosixFileSystem fs{sys};
};

// Each kind of entry maps to fixed attribute bits. A leading dot gives Hidden, mode 0444 or 0555
// gives Readonly, and a fifo gives System and Device. Every link is a ReparsePoint with size 0 and
// noDescend set, and only the link to a folder also carries Directory. A dangling link is still
// listed. The size is the byte count: "hello" gives 5.
TEST_F(PosixListingTest, ReportsAttributesForEveryKindOfEntry) {
  scratch.MakeFile("dir/plain.txt", "hello");
  scratch.MakeFile("dir/.hidden", "x");
  const std::string readonly = scratch.MakeFile("dir/readonly.txt", "r");
  ASSERT_EQ(chmod(readonly.c_str(), 0444), 0);
  scratch.MakeFolder("dir/sub");
  const std::string lockedFolder = scratch.MakeFolder("dir/locked");
  ASSERT_EQ(chmod(lockedFolder.c_str(), 0555), 0);
  scratch.MakeFolder("dir/.cache");
  // The link targets are relative, so they resolve against dir itself; "sub" and "plain.txt" are
  // the entries made above.
  ASSERT_EQ(symlink("sub", (scratch / "dir/link-to-folder").c_str()), 0);
  ASSERT_EQ(symlink("plain.txt", (scratch / "dir/link-to-file").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (scratch / "dir/dangling").c_str()), 0);
  ASSERT_EQ(mkfifo((scratch / "dir/fifo").c_str(), 0644), 0);

  platform::DirListing entries;
  ASSERT_TRUE(fs.List(scratch / "dir", "*", entries));

  struct Expected {
    std::uint32_t attributes;
    std::int64_t size;
    bool noDescend;
  };
  const std::map<std::string, Expected> expected = {
      {"plain.txt", {kAttrArchive, 5, false}},
      {".hidden", {kAttrArchive | kAttrHidden, 1, false}},
      {"readonly.txt", {kAttrArchive | kAttrReadonly, 1, false}},
      {"sub", {kAttrDirectory, 0, false}},
      {"locked", {kAttrDirectory | kAttrReadonly, 0, false}},
      {".cache", {kAttrDirectory | kAttrHidden, 0, false}},
      {"link-to-folder", {kAttrReparsePoint | kAttrDirectory, 0, true}},
      {"link-to-file", {kAttrReparsePoint, 0, true}},
      {"dangling", {kAttrReparsePoint, 0, true}},
      {"fifo", {kAttrSystem | kAttrDevice, 0, false}},
  };
  // Equal counts, together with every listed name being found below, show that no entry is missing
  // or extra.
  ASSERT_EQ(entries.size(), expected.size());
  for (const platform::ListedEntry entry : entries) {
    auto it = expected.find(std::string(entry.name));
    ASSERT_NE(it, expected.end()) << entry.name;
    EXPECT_EQ(entry.attributes, it->second.attributes) << entry.name;
    EXPECT_EQ(entry.size, it->second.size) << entry.name;
    EXPECT_EQ(entry.noDescend, it->second.noDescend) << entry.name;
  }
}

// Access and modification times must come back to the nanosecond. The mask "*.*" must also match
// "stamped", which has no dot, because the size check requires that single entry.
TEST_F(PosixListingTest, ReportsTheTimeStamps) {
  const std::string file = scratch.MakeFile("dir/stamped", "x");
  const struct timespec times[2] = {{1000000000, 123}, {1200000000, 456}};  // access, write
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  platform::DirListing entries;
  ASSERT_TRUE(fs.List(scratch / "dir", "*.*", entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].accessed, (FileTime{1000000000, 123}));
  EXPECT_EQ(entries[0].modified, (FileTime{1200000000, 456}));
  EXPECT_GT(entries[0].created.seconds, 1200000000);  // made just now (birth or change time)
}

// Names are ordered by their upper-case form and then by raw bytes. "A.txt" and "a.txt" tie in
// upper case, and 'A' (0x41) is below 'a' (0x61), so "A.txt" comes first. "10" precedes "9"
// because digits compare as characters. "абв" precedes "Б" because its upper case "АБВ" starts
// below "Б". The name that is not UTF-8 sorts last.
TEST_F(PosixListingTest, SortsAsNtfsDoesThenByBytes) {
  for (const char* name : {"b.txt", "a.txt", "A.txt", "C.txt", "_x", "[y", "Я.txt", "абв", "Б",
                           "\xff\xfe.bin", "10", "9"}) {
    scratch.MakeFile(std::string("dir/") + name);
  }
  platform::DirListing entries;
  // A trailing slash on the folder path is accepted.
  ASSERT_TRUE(fs.List(scratch / "dir/", "*", entries));
  // Names compare in upper case, as NTFS compares them: '[' and '_' sort after the letters.
  const std::vector<std::string> expected = {"10", "9",  "A.txt", "a.txt", "b.txt", "C.txt",
                                             "[y", "_x", "абв",   "Б",     "Я.txt", "\xff\xfe.bin"};
  EXPECT_EQ(Names(entries), expected);
}

// A trailing "?" matches one character or none, so "*.log?" takes "x.log" and "x.logs" but not
// "x.LOGXY". The masks "~*.*" and "*." both match names without a dot. Each List call replaces the
// earlier result, which is why the last, unmatched mask leaves the listing empty.
TEST_F(PosixListingTest, AppliesTheMaskBeforeExaminingEntries) {
  for (const char* name : {"x.log", "x.logs", "x.LOGXY", "~abc", "~abc.doc", "plain"}) {
    scratch.MakeFile(std::string("dir/") + name);
  }
  platform::DirListing entries;
  ASSERT_TRUE(fs.List(scratch / "dir", "*.log?", entries));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"x.log", "x.logs"}));
  ASSERT_TRUE(fs.List(scratch / "dir", "~*.*", entries));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"~abc", "~abc.doc"}));
  ASSERT_TRUE(fs.List(scratch / "dir", "*.", entries));
  // "plain" comes before "~abc" because '~' sorts after the letters.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"plain", "~abc"}));
  ASSERT_TRUE(fs.List(scratch / "dir", "nothing*", entries));
  EXPECT_TRUE(entries.empty());
}

// A failed List leaves the listing empty even when it held an entry before. A later successful
// call holds only the new folder's single entry. A link to a folder is refused with or without a
// trailing slash, and so is an empty path.
TEST_F(PosixListingTest, FailsForWhatCannotBeListed) {
  scratch.MakeFile("file");
  scratch.MakeFolder("real");
  scratch.MakeFile("real/inside");
  ASSERT_EQ(symlink("real", (scratch / "link").c_str()), 0);
  DirListing entries;  // not empty before the listing
  entries.Add(DirEntry{});
  EXPECT_FALSE(fs.List(scratch / "missing", "*", entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(fs.List(scratch / "file", "*", entries));
  EXPECT_FALSE(fs.List(scratch / "link", "*", entries));  // a link is never listed through
  EXPECT_FALSE(fs.List(scratch / "link/", "*", entries));
  EXPECT_FALSE(fs.List("", "*", entries));
  EXPECT_TRUE(fs.List(scratch / "real", "*", entries));
  EXPECT_EQ(entries.size(), 1u);

  // The loop appends components until the path is longer than PATH_MAX.
  std::string tooLong = scratch.path();
  while (tooLong.size() <= PATH_MAX) tooLong += "/abcdefghij";
  EXPECT_FALSE(fs.List(tooLong, "*", entries));
}

// A walk opens each folder inside the folder its parent's listing kept open: a folder above
// swapped for a link since then never sends the listing elsewhere, and a folder that became a
// link is not listed through.
TEST_F(PosixListingTest, AWalkListsEachFolderInsideItsParentKeptOpen) {
  scratch.MakeFile("top/a/b/inside.log");
  scratch.MakeFile("top/a/b/inside.txt");
  scratch.MakeFolder("top/a/b/sub");
  scratch.MakeFolder("top/a/c");
  scratch.MakeFile("elsewhere/b/stranger.log");
  // The predicate filters only files: the folders "b", "c" and "sub" are listed although none of
  // them ends in ".log".
  const auto logs = [](std::string_view name) { return name.ends_with(".log"); };
  DirListing entries;
  std::unique_ptr<FileSystem::OpenFolder> a, b, none;
  // A null parent means the folder is reached by its path; the handle of the listed folder comes
  // back in a.
  ASSERT_TRUE(fs.ListForWalk(scratch / "top/a/", nullptr, logs, entries, &a));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"b", "c"}));

  // Once a is renamed and a link to "elsewhere" takes its name, the path now leads to
  // stranger.log. The listing made through a's handle still shows the moved b's own entries.
  ASSERT_EQ(rename((scratch / "top/a").c_str(), (scratch / "top/a-moved").c_str()), 0);
  ASSERT_EQ(symlink("../elsewhere", (scratch / "top/a").c_str()), 0);
  ASSERT_TRUE(fs.ListForWalk(scratch / "top/a/b/", a.get(), logs, entries, &b));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"inside.log", "sub"}));
  ASSERT_NE(b, nullptr);
  // Every entry when nothing is asked for by name.
  ASSERT_TRUE(fs.ListForWalk(scratch / "top/a/b/", a.get(), {}, entries, nullptr));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"inside.log", "inside.txt", "sub"}));

  // sub is replaced by a link inside b, so opening it through b's handle fails. none stays null
  // and the listing is cleared.
  ASSERT_EQ(rmdir((scratch / "top/a-moved/b/sub").c_str()), 0);
  ASSERT_EQ(symlink("../../../elsewhere", (scratch / "top/a-moved/b/sub").c_str()), 0);
  EXPECT_FALSE(fs.ListForWalk(scratch / "top/a/b/sub/", b.get(), logs, entries, &none));
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(entries.empty());
  // c lives in a, not in b, so a path resolved inside b's handle finds nothing.
  EXPECT_FALSE(fs.ListForWalk(scratch / "top/a/c/", b.get(), logs, entries, &none));  // not in b
  EXPECT_EQ(none, nullptr);

  // An open folder of another file system's making is no descriptor: the path serves.
  struct Foreign : FileSystem::OpenFolder {};
  const Foreign foreign;
  ASSERT_TRUE(fs.ListForWalk(scratch / "elsewhere/b/", &foreign, logs, entries, nullptr));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"stranger.log"}));
}

// The name keeps its invalid bytes exactly as on disk. The mask "*.TMP" still matches ".tmp",
// because mask matching ignores case.
TEST_F(PosixListingTest, ListsNamesThatAreNotUtf8AsTheyAre) {
  const std::string name = "bad-\xc3\x28-\xff.tmp";
  scratch.MakeFile("dir/" + name, "abc");
  platform::DirListing entries;
  ASSERT_TRUE(fs.List(scratch / "dir", "*.TMP", entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, name);
  EXPECT_EQ(entries[0].size, 3);
}

}  // namespace
}  // namespace ostrel::platform::posix
