// The summary of a deletion pass: every listed path is counted once, as deleted or as left.
#include "tools/deletion_tally.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ostrel::tools {
namespace {

TEST(DeletionTallyTest, EveryListedPathIsCountedOnceAsDeletedOrLeft) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> rows;  // path, whether its deletion succeeded
    std::pair<std::size_t, std::size_t> counts;      // deleted, left
  };
  const Case cases[] = {
      {"nothing listed", {}, {0, 0}},
      {"deleted and refused", {{"a", true}, {"b", false}}, {1, 1}},
      // Whether the entry is still there is not asked: a path the system cannot reach (longer
      // than it takes) fails and stays.
      {"a failure counts as left", {{"unreachable", false}}, {0, 1}},
      {"listed twice, deleted at the first row", {{"a", true}, {"a", false}}, {1, 0}},
      {"listed twice, refused twice", {{"a", false}, {"a", false}}, {0, 1}},
      {"refused at one row, deleted at a later one", {{"a", false}, {"a", true}}, {1, 0}},
      {"deleted twice (a folder emptied again)", {{"a", true}, {"a", true}}, {1, 0}},
  };
  // Told beforehand which paths the pass lists (as a large list's pass is), the tally remembers
  // only the repeated ones and must count the same.
  for (const bool expected : {false, true}) {
    for (const Case& c : cases) {
      DeletionTally tally;
      if (expected) {
        tally.Expect([&](const auto& add) {
          for (const auto& row : c.rows) add(row.first);
        });
      }
      for (const auto& [path, ok] : c.rows) tally.Record(path, platform::OutcomeOf(ok));
      EXPECT_EQ(tally.Summary().Counts(), c.counts) << c.what << (expected ? ", expected" : "");
    }
  }
}

TEST(DeletionTallyTest, ClearStartsAFreshCount) {
  DeletionTally tally;
  tally.Record("a", platform::OutcomeOf(true));
  tally.Record("b", platform::OutcomeOf(false));
  tally.Clear();
  tally.Record("a", platform::OutcomeOf(false));
  EXPECT_EQ(tally.Summary().Counts(), (std::pair<std::size_t, std::size_t>{0, 1}));
}

TEST(DeletionTallyTest, KeepsTheBytesAndWhyEachKeptPathStayedOnce) {
  using platform::DeletionOutcome;
  using platform::KeptReason;
  DeletionTally tally;
  tally.Clear(true);
  tally.Record("a", DeletionOutcome::Done(), 100);
  tally.Record("b", DeletionOutcome::Kept(KeptReason::kInUse), 20);
  tally.Record("b", DeletionOutcome::Kept(KeptReason::kInUse), 20);  // listed twice
  tally.Record("c", DeletionOutcome::Kept(KeptReason::kNoTrash), 3);
  tally.Record("c", DeletionOutcome::Done(), 3);  // kept at its first row, moved at a later one
  const DeletionSummary& summary = tally.Summary();
  EXPECT_TRUE(summary.toTrash);
  EXPECT_EQ(summary.Counts(), (std::pair<std::size_t, std::size_t>{2, 1}));
  EXPECT_EQ(summary.bytesDone, 103);
  EXPECT_EQ(summary.bytesLeft, 20);
  EXPECT_EQ(summary.kept, (std::vector<KeptEntry>{{"b", KeptReason::kInUse}}));
}

}  // namespace
}  // namespace ostrel::tools
