/*
 * Tests SearchCriteria over a FakeTreeFileSystem that counts how many files are opened. Matches
 * must reject hidden, oversized, too old and filtered-out entries before the content test opens
 * anything. With no phrase set, Matches must open no file at all. Copies must not share state with
 * their source, Clear must reset every part, and SetSize and SetAttributes must copy single parts
 * into another object.
 */
#include "search/search_criteria.h"

#include <gtest/gtest.h>

#include <chrono>

#include "fake_tree_file_system.h"
#include "platform/attributes.h"
#include "platform/local_time.h"

namespace ostrel::search {
namespace {

using platform::kAttrArchive;
using platform::kAttrHidden;

// Every entry has modified set to 1600000000, which is later than the 1500000000 bound set below,
// so only a case that changes modified can fail the time test.
platform::DirEntry Entry(const char* name, std::uint32_t attributes, std::int64_t size) {
  platform::DirEntry entry;
  entry.name = name;
  entry.attributes = attributes;
  entry.size = size;
  entry.modified = platform::FileTime{1600000000, 0};
  return entry;
}

// The content test runs last: a file is opened only when every other test has passed.
TEST(SearchCriteria, OpensAFileOnlyAfterEveryOtherTestPassed) {
  fake::FakeTreeFileSystem fs;
  // Only /d/a.txt exists and holds the phrase, so the "gone.txt" case passes every cheap test but
  // fails when its content is looked for.
  fs.AddFile("/d/a.txt", 0, kAttrArchive, "the needle is here");
  SearchCriteria criteria;
  criteria.Content().SetPhrase("needle");
  criteria.Size().SetMax(100);
  criteria.TimeStamp().SetModifiedAfter(
      platform::FileTimeToLocalDateTime(platform::FileTime{1500000000, 0}));
  // With this filter, "a.tmp" is rejected while "a.txt" passes.
  criteria.Files().AddFilter("*.tmp");

  // opens is how many files Matches should open for the entry; it is 0 for every case rejected
  // before the content test, and 1 for both cases that reach it.
  struct Case {
    const char* what;
    platform::DirEntry entry;
    bool accepted;
    int opens;
  } cases[] = {
      {"hidden", Entry("a.txt", kAttrArchive | kAttrHidden, 18), false, 0},
      {"too big", Entry("a.txt", kAttrArchive, 1000), false, 0},
      {"too old",
       [] {
         auto e = Entry("a.txt", kAttrArchive, 18);
         // 1400000000 is earlier than the SetModifiedAfter bound, so only the time test fails for
         // this entry.
         e.modified = platform::FileTime{1400000000, 0};
         return e;
       }(),
       false, 0},
      {"filtered out", Entry("a.tmp", kAttrArchive, 18), false, 0},
      {"passes", Entry("a.txt", kAttrArchive, 18), true, 1},
      {"vanished before the content test", Entry("gone.txt", kAttrArchive, 18), false, 1},
  };
  for (const auto& c : cases) {
    // Opens are measured as a difference, so counts left by earlier cases do not carry over.
    const int before = fs.Opens();
    EXPECT_EQ(criteria.Matches(fs, "/d/", c.entry), c.accepted) << c.what;
    EXPECT_EQ(fs.Opens() - before, c.opens) << c.what;
  }
}

TEST(SearchCriteria, WithoutPhraseNoFileIsOpened) {
  fake::FakeTreeFileSystem fs;
  SearchCriteria criteria;
  // kNegate is set but no phrase is, so the entry is accepted although missing.txt does not exist,
  // and nothing is opened.
  criteria.Content().SetOptions({ContentSearchOption::kNegate});
  EXPECT_TRUE(criteria.Matches(fs, "/d/", Entry("missing.txt", kAttrArchive, 1)));
  EXPECT_EQ(fs.Opens(), 0);
}

TEST(SearchCriteria, CopiesAreIndependentAndClearResetsEveryPart) {
  SearchCriteria source;
  source.Files().SetLocation("/x");
  source.Files().AddFilter("*.bak");
  source.Attributes().SetHidden(AttributeStatus::kIgnore);
  const auto createdAfter = platform::LocalDateTime::FromDate(std::chrono::year{2020} / 1 / 5);
  source.TimeStamp().SetCreatedAfter(createdAfter);
  source.Size().SetMin(9);
  source.Content().SetPhrase("p");

  SearchCriteria copy(source);
  EXPECT_EQ(copy.Files().Location(), "/x");
  EXPECT_EQ(copy.Files().Filters().size(), 1u);
  EXPECT_EQ(copy.Attributes().Hidden(), AttributeStatus::kIgnore);
  EXPECT_EQ(copy.TimeStamp().CreatedAfter(), createdAfter);
  EXPECT_EQ(copy.Size().Min(), 9);
  EXPECT_EQ(copy.Content().Phrase(), "p");

  // These changes to the copy must not reach the source, which is checked just below.
  copy.Files().SetLocation("/y");
  copy.Size().SetMin(1);
  EXPECT_EQ(source.Files().Location(), "/x");
  EXPECT_EQ(source.Size().Min(), 9);

  copy.Clear();
  EXPECT_EQ(copy.Files().Location(), "");
  EXPECT_TRUE(copy.Files().Filters().empty());
  // After Clear, UnsetMask is 0 and AcceptsAll holds, the same state as a default object.
  EXPECT_EQ(copy.Attributes().UnsetMask(), 0u);
  EXPECT_TRUE(copy.TimeStamp().AcceptsAll());
  EXPECT_EQ(copy.Size().Min(), 0);
  EXPECT_EQ(copy.Content().Phrase(), "");

  SearchCriteria target;
  target.SetSize(source.Size());
  target.SetAttributes(source.Attributes());
  EXPECT_EQ(target.Size().Min(), 9);
  EXPECT_EQ(target.Attributes().Hidden(), AttributeStatus::kIgnore);
}

}  // namespace
}  // namespace ostrel::search
