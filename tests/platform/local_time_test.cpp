#include "platform/local_time.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

#include "platform/test_env.h"

namespace ostrel::platform {
namespace {

#ifndef _WIN32
class LocalTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }
};

// The C library's time zone from TZ: the POSIX backend's local time. The Windows backend takes
// the system's time zone, whatever TZ says (win32_local_time_test.cpp).
TEST_F(LocalTimeTest, ConvertsFileTimesToLocalTime) {
  using namespace std::chrono;
  using namespace std::chrono_literals;
  {
    test::EnvOverride tz("TZ", "UTC0");
    tzset();
    // 2000-01-01 00:00:00 UTC and half a second.
    EXPECT_DOUBLE_EQ(FileTimeToLocalDateTime({946684800, 500000000}).DaysSince1899(),
                     36526.0 + 0.5 / 86400.0);
    // 1899-12-29 06:00 UTC, before day 0.
    const LocalDateTime old = FileTimeToLocalDateTime({-2209161600 - 18 * 3600, 0});
    EXPECT_DOUBLE_EQ(old.DaysSince1899(), -1.25);
    EXPECT_EQ(old.Date(), 1899y / 12 / 29);
    EXPECT_EQ(old.TimeOfDay(), 6h);
  }
  {
    test::EnvOverride tz("TZ", "XYZ-3");  // three hours east of UTC, no daylight saving
    tzset();
    const LocalDateTime local = FileTimeToLocalDateTime({946684800, 0});
    EXPECT_DOUBLE_EQ(local.DaysSince1899(), 36526.125);
    EXPECT_EQ(local.Date(), 2000y / 1 / 1);
    EXPECT_EQ(local.TimeOfDay(), 3h);
  }
}
#endif

}  // namespace
}  // namespace ostrel::platform
