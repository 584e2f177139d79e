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
    DeletionSummary summary;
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
  for (const Case& c : cases) {
    DeletionTally tally;
    for (const auto& [path, ok] : c.rows) tally.Record(path, ok);
    EXPECT_EQ(tally.Summary(), c.summary) << c.what;
  }
}

TEST(DeletionTallyTest, ClearStartsAFreshCount) {
  DeletionTally tally;
  tally.Record("a", true);
  tally.Record("b", false);
  tally.Clear();
  tally.Record("a", false);
  EXPECT_EQ(tally.Summary(), (DeletionSummary{0, 1}));
}

}  // namespace
}  // namespace ostrel::tools
