// File times to local date-time values through the system's conversions. The system applies
// the bias in force now to every file time, so the expected values are the UTC calendar
// values moved by the bias that the system applies to a reference time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/local_time.h"
#include "platform/win32/file_times.h"

namespace ostrel::platform {
namespace {

// The days the system adds to a UTC file time to make it local.
double LocalBiasInDays() {
  FILETIME utc{}, local{};
  EXPECT_TRUE(win32::ToSystemFileTime({946684800, 0}, utc));
  EXPECT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  const auto ticks = [](const FILETIME& t) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                     t.dwLowDateTime);
  };
  return static_cast<double>(ticks(local) - ticks(utc)) / (win32::kTicksPerSecond * 86400.0);
}

// Day counts before day 0 count their time of day forward from midnight (-1.25 is
// 1899-12-29 06:00); on a straight line of days that moment is -0.75.
double ToLine(double value) {
  const double whole = std::trunc(value);
  return value >= 0 ? value : whole + (whole - value);
}

double FromLine(double line) {
  const double whole = std::floor(line);
  return whole >= 0 ? line : whole - (line - whole);
}

TEST(Win32LocalTimeTest, ConvertsFileTimesToLocalDateTimes) {
  const double bias = LocalBiasInDays();
  struct Case {
    FileTime time;
    double utcValue;  // the day count since 1899-12-30 in UTC
  };
  const Case cases[] = {
      {{946684800, 0}, 36526.0},                          // 2000-01-01 00:00
      {{946684800, 500000000}, 36526.0 + 0.5 / 86400},    // and half a second
      {{946684800, 123999999}, 36526.0 + 0.123 / 86400},  // milliseconds, cut off
      {{1709229600, 0}, 45351.75},                        // 2024-02-29 18:00
      {{0, 0}, 25569.0},                                  // 1970-01-01
      {{-2209161600, 0}, 0.0},                            // 1899-12-30
      {{-11644473600 + 86400 * 2, 0}, -109203.0},         // 1601-01-03
      {{4102444800 + 3600 * 6, 0}, 73051.25},             // 2100-01-01 06:00
  };
  for (const Case& c : cases) {
    const double expected = FromLine(ToLine(c.utcValue) + bias);
    EXPECT_NEAR(FileTimeToLocalDateTime(c.time).DaysSince1899(), expected, 1e-9) << c.time.seconds;
  }
}

TEST(Win32LocalTimeTest, ATimeTheSystemCannotHoldGivesTheEmptyValue) {
  EXPECT_EQ(FileTimeToLocalDateTime({-11644473600 - 1, 0}).DaysSince1899(), 0.0);  // before 1601
  EXPECT_EQ(FileTimeToLocalDateTime({INT64_MAX / 2, 0}).DaysSince1899(), 0.0);
}

TEST(Win32LocalTimeTest, EncodesLikeTheConversionOfTheSameMoment) {
  using namespace std::chrono_literals;
  // A local calendar moment and the file time the system makes of it agree.
  SYSTEMTIME fields{};
  fields.wYear = 2019;
  fields.wMonth = 7;
  fields.wDay = 14;
  fields.wHour = 21;
  fields.wMinute = 5;
  fields.wSecond = 42;
  FILETIME local{}, utc{};
  ASSERT_TRUE(SystemTimeToFileTime(&fields, &local));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  const LocalDateTime converted = FileTimeToLocalDateTime(win32::ToFileTime(utc));
  EXPECT_NEAR(converted.DaysSince1899(),
              LocalDateTime::FromDateAndTime(2019y / 7 / 14, 21h + 5min + 42s).DaysSince1899(),
              1e-9);
  EXPECT_EQ(converted.Date(), 2019y / 7 / 14);
  EXPECT_EQ(converted.TimeOfDay(), 21h + 5min + 42s);
}

}  // namespace
}  // namespace ostrel::platform
