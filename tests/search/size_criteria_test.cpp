/*
 * Tests SizeCriteria. Matches uses inclusive bounds, and 0 as min or max means that bound is not
 * set. Assignment copies both bounds, and Clear sets them back to 0.
 */
#include "search/size_criteria.h"

#include <gtest/gtest.h>

#include "search/attributes_criteria.h"

namespace ostrel::search {
namespace {

TEST(SizeCriteria, BoundsAreInclusiveAndZeroMeansNone) {
  struct Case {
    std::int64_t min, max, size;
    bool passes;
  } cases[] = {
      {0, 0, 0, true},       {0, 0, INT64_MAX, true}, {1, 0, 0, false},       {1, 0, 1, true},
      {100, 100, 100, true}, {100, 100, 99, false},   {100, 100, 101, false}, {0, 10, 10, true},
      {0, 10, 11, false},    {-5, 0, -5, true},  // signed comparison
  };
  for (const auto& c : cases) {
    SizeCriteria criteria;
    criteria.SetMin(c.min);
    criteria.SetMax(c.max);
    EXPECT_EQ(criteria.Matches(c.size), c.passes) << c.min << ".." << c.max << " " << c.size;
  }
}

TEST(SizeCriteria, ClearAndCopy) {
  SizeCriteria source;
  source.SetMin(3);
  source.SetMax(7);
  SizeCriteria target;
  target = source;
  EXPECT_EQ(target.Min(), 3);
  EXPECT_EQ(target.Max(), 7);
  target.Clear();
  EXPECT_EQ(target.Min(), 0);
  EXPECT_EQ(target.Max(), 0);
}

}  // namespace
}  // namespace ostrel::search
