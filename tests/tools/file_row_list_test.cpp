// The compact row list of Quick clear and Full clear: every row reads back as added, whatever its
// name, folders and type names are stored once, and sorting, check marks and erasing keep the
// rows whole and in order.
#include "tools/file_row_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ostrel::tools {
namespace {

// A row as plain data, to compare with what the list hands out.
struct Plain {
  std::string location;
  std::string name;
  std::string type;
  std::int64_t size = 0;
  platform::FileId id;
  bool checked = true;
  friend bool operator==(const Plain&, const Plain&) = default;
};

Plain PlainOf(const FileRow& row) {
  return {row.Location(), std::string(row.name), std::string(row.TypeName()), row.size, row.id,
          row.checked};
}

std::vector<Plain> PlainRows(const FileRowList& rows) {
  std::vector<Plain> plain;
  for (const FileRow& row : rows) plain.push_back(PlainOf(row));
  return plain;
}

void Add(FileRowList& rows, const Plain& row) {
  rows.Add(row.location, row.name, row.type, row.size, row.id, row.checked);
}

// Names of every length a slot encodes differently (one or two length bytes), non-ASCII ones,
// the longest a POSIX name may be, and the longer UTF-8 form a Windows name may take.
std::vector<Plain> VariedRows() {
  std::vector<Plain> rows;
  const std::string names[] = {"",
                               "a",
                               "report.txt",
                               std::string(127, 'x'),
                               std::string(128, 'y'),
                               std::string(255, 'z'),
                               "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.log",
                               std::string(255 * 3, 'w')};
  std::uint64_t index = 1;
  for (const std::string& name : names) {
    rows.push_back({"/t/a/",
                    name,
                    "Text",
                    static_cast<std::int64_t>(name.size()) * 1000,
                    {7, index},
                    index % 2 == 0});
    ++index;
  }
  // Numbers of every width a slot stores.
  rows.push_back({"/t/b/", "other", "Log", -1, {9, 0xffffffffffffULL}, true});
  rows.push_back({"/t/b/",
                  "largest",
                  "Log",
                  std::numeric_limits<std::int64_t>::max(),
                  {9, std::numeric_limits<std::uint64_t>::max()},
                  false});
  return rows;
}

TEST(FileRowListTest, EveryRowReadsBackAsAdded) {
  const std::vector<Plain> expected = VariedRows();
  FileRowList rows;
  for (const Plain& row : expected) Add(rows, row);
  ASSERT_EQ(rows.size(), expected.size());
  EXPECT_EQ(PlainRows(rows), expected);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(PlainOf(rows[i]), expected[i]) << i;
    EXPECT_EQ(rows[i].FullPath(), expected[i].location + expected[i].name) << i;
  }
  // Copied row by row, the rows stay as they were.
  FileRowList copy;
  for (const FileRow& row : rows) copy.push_back(row);
  EXPECT_EQ(PlainRows(copy), expected);
}

TEST(FileRowListTest, FoldersAndTypeNamesAreStoredOnce) {
  FileRowList rows;
  rows.Add("/t/a/", "1", "Text", 0, {1, 1});
  rows.Add("/t/a/", "2", "Log", 0, {1, 2});
  rows.Add("/t/a/", "3", "Text", 0, {1, 3});
  rows.Add("/t/b/", "4", "Text", 0, {1, 4});
  // The same text on another device (a file mounted over) is another folder: ids stay exact.
  rows.Add("/t/b/", "5", "Text", 0, {2, 5});
  EXPECT_EQ(rows.FolderCount(), 3u);
  EXPECT_EQ(rows.TypeNameCount(), 2u);
  EXPECT_EQ(&rows[0].Location(), &rows[2].Location());
  EXPECT_EQ(rows[4].id, (platform::FileId{2, 5}));
  EXPECT_EQ(rows[3].id, (platform::FileId{1, 4}));
}

TEST(FileRowListTest, AppendMovesEveryRowOfABatchOnInOrder) {
  const std::vector<Plain> varied = VariedRows();
  FileRowList rows;
  FileRowList first;
  for (std::size_t i = 0; i < 3; ++i) Add(first, varied[i]);
  rows.Append(std::move(first));
  EXPECT_TRUE(first.empty());  // NOLINT(bugprone-use-after-move): the list says so
  FileRowList second;
  for (std::size_t i = 3; i < varied.size(); ++i) Add(second, varied[i]);
  rows.Append(std::move(second));
  EXPECT_EQ(PlainRows(rows), varied);
  // The folder that goes on from one batch to the next, and the types, are not stored again.
  EXPECT_EQ(rows.FolderCount(), 2u);
  EXPECT_EQ(rows.TypeNameCount(), 2u);
  FileRowList empty;
  rows.Append(std::move(empty));
  EXPECT_EQ(rows.size(), varied.size());
}

TEST(FileRowListTest, CheckMarksChangeOneRowOnly) {
  FileRowList rows;
  for (const Plain& row : VariedRows()) Add(rows, row);
  std::vector<Plain> expected = VariedRows();
  ASSERT_FALSE(expected[0].checked);
  ASSERT_TRUE(expected[1].checked);
  rows.SetChecked(0, true);
  rows.SetChecked(1, false);
  rows.SetChecked(rows.size(), false);  // past the end: nothing
  expected[0].checked = true;
  expected[1].checked = false;
  EXPECT_EQ(PlainRows(rows), expected);
}

TEST(FileRowListTest, SortsByEachKeyKeepingTiesInOrder) {
  // Ties in every key, so that a sort that is not stable shows.
  const std::vector<Plain> added = {
      {"/t/b/", "b.txt", "Text", 30, {1, 1}, true}, {"/t/a/", "A.log", "Log", 10, {1, 2}, false},
      {"/t/b/", "a.txt", "Text", 10, {1, 3}, true}, {"/t/a/", "c", "Data", 30, {1, 4}, true},
      {"/t/a/", "B.txt", "log", 20, {1, 5}, false},
  };
  struct Case {
    FileRowKey key;
    bool descending;
    std::vector<std::uint64_t> order;  // the file indexes, top to bottom
  };
  const Case cases[] = {
      // Names compare as folder listings order them: in upper case, then by their bytes.
      {FileRowKey::kName, false, {2, 3, 5, 1, 4}},
      {FileRowKey::kName, true, {4, 1, 5, 3, 2}},
      {FileRowKey::kLocation, false, {2, 4, 5, 1, 3}},
      {FileRowKey::kLocation, true, {1, 3, 2, 4, 5}},
      {FileRowKey::kType, false, {4, 2, 5, 1, 3}},
      {FileRowKey::kType, true, {1, 3, 5, 2, 4}},
      {FileRowKey::kSize, false, {2, 3, 5, 1, 4}},
      {FileRowKey::kSize, true, {1, 4, 5, 2, 3}},
  };
  for (const Case& c : cases) {
    FileRowList rows;
    for (const Plain& row : added) Add(rows, row);
    rows.SortBy(c.key, c.descending);
    std::vector<std::uint64_t> order;
    for (const FileRow& row : rows) {
      order.push_back(row.id.index);
      // Each row moves whole.
      EXPECT_EQ(PlainOf(row), added[row.id.index - 1]);
    }
    EXPECT_EQ(order, c.order) << static_cast<int>(c.key) << (c.descending ? " descending" : "");
  }
}

TEST(FileRowListTest, EraseIfKeepsTheOtherRowsInOrder) {
  const std::vector<Plain> varied = VariedRows();
  FileRowList rows;
  for (const Plain& row : varied) Add(rows, row);
  std::size_t asked = 0;
  rows.EraseIf([&](const FileRow& row) {
    EXPECT_EQ(row.id.index, varied[asked++].id.index);  // asked in list order
    return row.checked;
  });
  std::vector<Plain> expected;
  for (const Plain& row : varied) {
    if (!row.checked) expected.push_back(row);
  }
  EXPECT_EQ(PlainRows(rows), expected);
  // New rows go after the kept ones.
  Add(rows, varied[0]);
  expected.push_back(varied[0]);
  EXPECT_EQ(PlainRows(rows), expected);
  rows.EraseIf([](const FileRow&) { return true; });
  EXPECT_TRUE(rows.empty());
}

TEST(FileRowListTest, ALargeListSpansManyBlocksAndChunksIntact) {
  FileRowList rows;
  constexpr std::size_t kRows = 20000;  // more records than a chunk, more names than a block
  auto nameOf = [](std::size_t i) {
    return "file-" + std::to_string(i) + std::string(i % 60, 'n');
  };
  for (std::size_t i = 0; i < kRows; ++i) {
    rows.Add(i % 2 == 0 ? "/t/even/" : "/t/odd/", nameOf(i), i % 3 == 0 ? "A" : "B",
             static_cast<std::int64_t>(i), {1, i});
  }
  EXPECT_GT(rows.BlockCount(), 1u);
  EXPECT_EQ(rows.TypeNameCount(), 2u);
  ASSERT_EQ(rows.size(), kRows);
  for (std::size_t i = 0; i < kRows; i += 997) {
    EXPECT_EQ(rows[i].name, nameOf(i));
    EXPECT_EQ(rows[i].Location(), i % 2 == 0 ? "/t/even/" : "/t/odd/");
    EXPECT_EQ(rows[i].size, static_cast<std::int64_t>(i));
  }
  rows.SortBy(FileRowKey::kSize, true);
  EXPECT_EQ(rows[0].name, nameOf(kRows - 1));
  EXPECT_EQ(rows[kRows - 1].name, nameOf(0));
  rows.EraseIf([](const FileRow& row) { return row.size % 2 == 1; });
  ASSERT_EQ(rows.size(), kRows / 2);
  EXPECT_EQ(rows[0].name, nameOf(kRows - 2));
  EXPECT_EQ(rows.back().name, nameOf(0));
}

}  // namespace
}  // namespace ostrel::tools
