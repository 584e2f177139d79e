/*
 * Pins FormatFileSize to worked values: a size stays in one unit up to 1000 and then moves to the
 * next, the figure is rounded to two decimals with trailing zeros dropped, Gb is the last unit,
 * and the decimal separator comes from the caller or from the numeric locale; RoundEx rounds to
 * the nearest 1/n, with halves going away from zero.
 */
#include "fsutil/size_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrel::fsutil {
namespace {

TEST(SizeFormatTest, WorkedValues) {
  struct Case {
    double bytes;
    const char* text;
  };
  const double kb = 1024, mb = kb * 1024, gb = mb * 1024;
  // 1001 is over 1000 b, so it shows as 1001/1024 = 0.9775 Kb, rounded to 0.98; 1023/1024 = 0.999
  // rounds to 1.00 and prints as "1".
  const Case cases[] = {
      {0, "0 b"},
      {1, "1 b"},
      {1000, "1000 b"},
      {1001, "0.98 Kb"},
      {1023, "1 Kb"},
      {1024, "1 Kb"},
      {1536, "1.5 Kb"},
      {1024000, "1000 Kb"},
      {1024001, "0.98 Mb"},
      {1048576, "1 Mb"},
      {123456789, "117.74 Mb"},
      {1000 * mb, "1000 Mb"},
      {1000 * mb + 1, "0.98 Gb"},
      {5 * gb + 0.25 * gb, "5.25 Gb"},
      {1500 * gb, "1500 Gb"},
      {123456 * gb, "123456 Gb"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFileSize(c.bytes, "."), c.text) << c.bytes;
}

TEST(SizeFormatTest, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatFileSize(1536, ","), "1,5 Kb");
  EXPECT_EQ(FormatFileSize(1048576, ","), "1 Mb");
  EXPECT_EQ(FormatFileSize(123456789, ","), "117,74 Mb");
}

TEST(SizeFormatTest, TheRegionalSeparatorComesFromTheNumericLocale) {
  // Tests run in the C locale.
  EXPECT_EQ(RegionalDecimalSeparator(), ".");
  EXPECT_EQ(FormatFileSize(1536), "1.5 Kb");
}

TEST(RoundExTest, RoundsHalfStepsAwayFromZero) {
  EXPECT_DOUBLE_EQ(RoundEx(0.125, 100), 0.13);
  EXPECT_DOUBLE_EQ(RoundEx(-0.125, 100), -0.13);
  EXPECT_DOUBLE_EQ(RoundEx(2.75, 2), 3.0);
  EXPECT_DOUBLE_EQ(RoundEx(-2.75, 2), -3.0);
  // -2.74 * 2 = -5.48 rounds to -5, which gives -2.5.
  EXPECT_DOUBLE_EQ(RoundEx(-2.74, 2), -2.5);
  EXPECT_DOUBLE_EQ(RoundEx(1.004, 100), 1.0);
  EXPECT_DOUBLE_EQ(RoundEx(7.0, 100), 7.0);
  // Only the fraction is scaled: a huge value keeps its integral part exactly.
  EXPECT_DOUBLE_EQ(RoundEx(4.5e15, 100), 4.5e15);
  EXPECT_TRUE(std::isfinite(RoundEx(1e300, 100)));
}

}  // namespace
}  // namespace ostrel::fsutil
