#include "platform/local_time.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

#include "platform/civil_date_time.h"
#include "platform/test_env.h"

namespace ostrel::platform {
namespace {

class LocalTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }
};

TEST_F(LocalTimeTest, EncodesDaysSinceTheEpochOf1899) {
  EXPECT_DOUBLE_EQ(EncodeLocalDateTime(1899, 12, 30, 0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(EncodeLocalDateTime(1899, 12, 31, 12, 0, 0), 1.5);
  EXPECT_DOUBLE_EQ(EncodeLocalDateTime(1900, 3, 1, 0, 0, 0), 61.0);  // 1900 is no leap year
  EXPECT_DOUBLE_EQ(EncodeLocalDateTime(2000, 1, 1, 0, 0, 0), 36526.0);
  EXPECT_DOUBLE_EQ(EncodeLocalDateTime(2024, 2, 29, 18, 0, 0), 45351.75);
  // Before day 0 the time of day still counts forward: 1899-12-29 06:00 is -1.25.
  EXPECT_DOUBLE_EQ(EncodeLocalDateTime(1899, 12, 29, 6, 0, 0), -1.25);
}

// The split back into date and time of day, for the values above and the rounding of a time
// that is a fraction of a second before midnight.
TEST_F(LocalTimeTest, SplitsValuesIntoDateAndTimeOfDay) {
  using namespace std::chrono;
  struct Case {
    double value;
    year_month_day date;
    seconds timeOfDay;
  };
  const Case cases[] = {
      {0.0, 1899y / 12 / 30, 0s},
      {1.5, 1899y / 12 / 31, 12h},
      {61.0, 1900y / 3 / 1, 0s},
      {45351.75, 2024y / 2 / 29, 18h},
      {-1.25, 1899y / 12 / 29, 6h},
      {36526.0 - 0.1 / 86400.0, 2000y / 1 / 1, 0s},  // 23:59:59.9 rounds to the next day
      {EncodeLocalDateTime(2019, 7, 14, 21, 5, 42), 2019y / 7 / 14, 21h + 5min + 42s},
  };
  for (const Case& c : cases) {
    const CivilDateTime civil = DateTimeToCivil(c.value);
    EXPECT_EQ(civil.date, c.date) << c.value;
    EXPECT_EQ(civil.timeOfDay, c.timeOfDay) << c.value;
  }
}

#ifndef _WIN32
// The C library's time zone from TZ: the POSIX backend's local time. The Windows backend takes
// the system's time zone, whatever TZ says (win32_local_time_test.cpp).
TEST_F(LocalTimeTest, ConvertsFileTimesToLocalTime) {
  {
    test::EnvOverride tz("TZ", "UTC0");
    tzset();
    // 2000-01-01 00:00:00 UTC and half a second.
    EXPECT_DOUBLE_EQ(FileTimeToLocalDateTime({946684800, 500000000}), 36526.0 + 0.5 / 86400.0);
  }
  {
    test::EnvOverride tz("TZ", "XYZ-3");  // three hours east of UTC, no daylight saving
    tzset();
    EXPECT_DOUBLE_EQ(FileTimeToLocalDateTime({946684800, 0}), 36526.125);
  }
}
#endif

}  // namespace
}  // namespace ostrel::platform
