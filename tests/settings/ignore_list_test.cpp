/*
 * Tests reading and writing the ignore list. A missing or unreadable file gives nullopt, which
 * keeps the built-in filters. An empty file gives an empty list, meaning no filter. Lines split on
 * CR LF, LF or a lone CR. A written list ends every line with CR LF and reads back the same, and a
 * refused write returns false and keeps the old file.
 */
#include "settings/ignore_list.h"

#include <gtest/gtest.h>

#include "settings/memory_file_system.h"
#include "support/native_path.h"

namespace ostrel::settings {
namespace {

using test::NativePath;
using Lines = std::vector<std::string>;
constexpr char kIgnore[] = "/app/ignore.ini";

TEST(IgnoreListTest, MissingFileKeepsTheBuiltInFilters) {
  test::MemoryFileSystem fs;
  EXPECT_EQ(ReadIgnoreList(fs, NativePath(kIgnore)), std::nullopt);
  EXPECT_EQ(ReadIgnoreText(fs, NativePath(kIgnore)), std::nullopt);
}

TEST(IgnoreListTest, EmptyFileMeansNoFilterAtAll) {
  test::MemoryFileSystem fs;
  fs.Add(kIgnore, "");
  const auto lines = ReadIgnoreList(fs, NativePath(kIgnore));
  ASSERT_TRUE(lines.has_value());
  EXPECT_TRUE(lines->empty());
}

TEST(IgnoreListTest, UnreadableFileCountsAsMissing) {
  test::MemoryFileSystem fs;
  fs.Add(kIgnore, "/home\r\n");
  fs.unreadable.insert(kIgnore);
  EXPECT_EQ(ReadIgnoreList(fs, NativePath(kIgnore)), std::nullopt);
}

TEST(IgnoreListTest, LinesSplitLikeAnEditor) {
  struct Case {
    const char* text;
    Lines lines;
  };
  // Only CR followed by LF is one break, so "a\n\rb" holds two breaks and an empty line. A final
  // break adds no empty line, and "\r\n" alone gives a single empty line.
  const Case cases[] = {
      {"", {}},
      {"/home/u/keep\r\n", {"/home/u/keep"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\n*/cache/*\r\n", {"a", "", "*/cache/*"}},
      {"\r\n", {""}},
      {"a\n\rb", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.lines) << '"' << c.text << '"';
  }
}

TEST(IgnoreListTest, WriteEndsEveryLineWithCrLfAndReadsBack) {
  test::MemoryFileSystem fs;
  fs.AddFolder("/app");
  const Lines lines = {"/home/u/Projects", "", "/srv/*/keep?"};
  ASSERT_TRUE(WriteIgnoreList(fs, NativePath(kIgnore), lines));
  EXPECT_EQ(fs.files[kIgnore], "/home/u/Projects\r\n\r\n/srv/*/keep?\r\n");
  EXPECT_EQ(ReadIgnoreList(fs, NativePath(kIgnore)), lines);
}

TEST(IgnoreListTest, EmptyEditorCreatesAnEmptyFile) {
  test::MemoryFileSystem fs;
  // No folder was added, and this file system's ReplaceFile fails without a parent folder, so
  // success shows WriteIgnoreList makes the folder first.
  ASSERT_TRUE(WriteIgnoreList(fs, NativePath("/cfg/Ostrel Labs/ignore.ini"), {}));
  EXPECT_EQ(fs.files.at("/cfg/Ostrel Labs/ignore.ini"), "");
}

TEST(IgnoreListTest, RefusedWriteLeavesTheOldFile) {
  test::MemoryFileSystem fs;
  fs.Add(kIgnore, "old\r\n");
  fs.refuseWrites = true;
  EXPECT_FALSE(WriteIgnoreList(fs, NativePath(kIgnore), {"new"}));
  EXPECT_EQ(fs.files[kIgnore], "old\r\n");
}

}  // namespace
}  // namespace ostrel::settings
