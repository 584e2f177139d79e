#include "platform/local_date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <compare>

namespace ostrel::platform {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// The day count of the program's date model, pinned: other programs' dates and the rules of the
// time-stamp criteria are defined on it.
TEST(LocalDateTimeTest, CountsDaysSince30December1899) {
  struct Case {
    year_month_day date;
    seconds timeOfDay;
    double days;
  };
  const Case cases[] = {
      {1899y / 12 / 30, 0s, 0.0},
      {1899y / 12 / 31, 12h, 1.5},
      {1900y / 3 / 1, 0s, 61.0},  // 1900 is no leap year
      {2000y / 1 / 1, 0s, 36526.0},
      {2024y / 2 / 29, 18h, 45351.75},
      // Before day 0 the time of day still counts forward: 1899-12-29 06:00 is -1.25.
      {1899y / 12 / 29, 6h, -1.25},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LocalDateTime::FromDateAndTime(c.date, c.timeOfDay).DaysSince1899(), c.days)
        << c.days;
  }
  EXPECT_DOUBLE_EQ(LocalDateTime::FromTimeOfDay(18h).DaysSince1899(), 0.75);
}

// What each way of making a value holds, and the date and time of day read back, at the edges
// of a day and before 1899-12-30 (the command line takes dates from 1601).
TEST(LocalDateTimeTest, HoldsADateATimeOfDayOrBoth) {
  struct Case {
    const char* what;
    LocalDateTime value;
    bool hasDate, hasTimeOfDay;
    year_month_day date;
    seconds timeOfDay;
  };
  const Case cases[] = {
      {"date alone", LocalDateTime::FromDate(2024y / 2 / 29), true, false, 2024y / 2 / 29, 0s},
      {"time alone", LocalDateTime::FromTimeOfDay(13h + 5min), false, true, 1899y / 12 / 30,
       13h + 5min},
      {"both", LocalDateTime::FromDateAndTime(2019y / 7 / 14, 21h + 5min + 42s), true, true,
       2019y / 7 / 14, 21h + 5min + 42s},
      {"midnight is a date alone", LocalDateTime::FromDateAndTime(2000y / 1 / 1, 0s), true, false,
       2000y / 1 / 1, 0s},
      {"last second of a day", LocalDateTime::FromDateAndTime(2000y / 1 / 1, 23h + 59min + 59s),
       true, true, 2000y / 1 / 1, 23h + 59min + 59s},
      {"rounds up to the next day", LocalDateTime::FromDateAndTime(2000y / 1 / 1, 86399.9s), true,
       true, 2000y / 1 / 2, 0s},
      {"one second past midnight", LocalDateTime::FromDateAndTime(2000y / 1 / 1, 1s), true, true,
       2000y / 1 / 1, 1s},
      {"old date alone", LocalDateTime::FromDate(1601y / 1 / 1), true, false, 1601y / 1 / 1, 0s},
      {"old date and time", LocalDateTime::FromDateAndTime(1850y / 6 / 15, 18h), true, true,
       1850y / 6 / 15, 18h},
      {"old last second", LocalDateTime::FromDateAndTime(1899y / 12 / 29, 23h + 59min + 59s), true,
       true, 1899y / 12 / 29, 23h + 59min + 59s},
      {"old rounds up to day 0", LocalDateTime::FromDateAndTime(1899y / 12 / 29, 86399.9s), true,
       true, 1899y / 12 / 30, 0s},
      // Day 0 is the model's "no date".
      {"a time on day 0 is a time alone", LocalDateTime::FromDateAndTime(1899y / 12 / 30, 12h),
       false, true, 1899y / 12 / 30, 12h},
      {"day 0 alone is neither", LocalDateTime::FromDate(1899y / 12 / 30), false, false,
       1899y / 12 / 30, 0s},
      {"00:00 alone is neither", LocalDateTime::FromTimeOfDay(0s), false, false, 1899y / 12 / 30,
       0s},
      {"default is neither", LocalDateTime{}, false, false, 1899y / 12 / 30, 0s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.HasDate(), c.hasDate) << c.what;
    EXPECT_EQ(c.value.HasTimeOfDay(), c.hasTimeOfDay) << c.what;
    EXPECT_EQ(c.value.Date(), c.date) << c.what;
    EXPECT_EQ(c.value.TimeOfDay(), c.timeOfDay) << c.what;
  }
}

// Every date and time of day that goes in comes back out, across leap days, day 0 and the
// command line's range of years.
TEST(LocalDateTimeTest, CalendarFieldsMakeARoundTrip) {
  const year_month_day dates[] = {1601y / 1 / 1,   1850y / 6 / 15,  1899y / 12 / 29,
                                  1899y / 12 / 31, 1900y / 2 / 28,  1900y / 3 / 1,
                                  2000y / 2 / 29,  2024y / 12 / 31, 9999y / 12 / 31};
  const seconds times[] = {1s, 59s, 6h, 12h, 18h + 30min + 15s, 23h + 59min + 59s};
  for (const year_month_day& date : dates) {
    const LocalDateTime alone = LocalDateTime::FromDate(date);
    EXPECT_EQ(alone.Date(), date) << static_cast<int>(date.year());
    for (const seconds& time : times) {
      const LocalDateTime value = LocalDateTime::FromDateAndTime(date, time);
      EXPECT_EQ(value.Date(), date) << static_cast<int>(date.year()) << " " << time.count();
      EXPECT_EQ(value.TimeOfDay(), time) << static_cast<int>(date.year()) << " " << time.count();
      EXPECT_EQ(value.WithoutTimeOfDay(), alone);
      EXPECT_FALSE(value.WithoutDate().HasDate());
      EXPECT_EQ(value.WithoutDate().TimeOfDay(), time);
    }
  }
}

// Values compare in time order; before day 0 the stored count runs the other way within a day
// (18:00 is -17916.75, 06:00 is -17916.25), which the order must not follow.
TEST(LocalDateTimeTest, ComparesInTimeOrder) {
  const auto at = [](year_month_day date, seconds time) {
    return LocalDateTime::FromDateAndTime(date, time);
  };
  struct Case {
    const char* what;
    LocalDateTime a, b;
    std::partial_ordering order;
  };
  const Case cases[] = {
      {"same day, morning first", at(2021y / 5 / 5, 6h), at(2021y / 5 / 5, 18h),
       std::partial_ordering::less},
      {"old day, morning first", at(1850y / 6 / 15, 6h), at(1850y / 6 / 15, 18h),
       std::partial_ordering::less},
      {"old evening before next morning", at(1850y / 6 / 15, 23h), at(1850y / 6 / 16, 1h),
       std::partial_ordering::less},
      {"last second before day 0", at(1899y / 12 / 29, 23h + 59min + 59s),
       LocalDateTime::FromDate(1899y / 12 / 30), std::partial_ordering::less},
      {"last second before the next date", at(2000y / 1 / 1, 23h + 59min + 59s),
       LocalDateTime::FromDate(2000y / 1 / 2), std::partial_ordering::less},
      {"noon after its date", at(2000y / 1 / 1, 12h), LocalDateTime::FromDate(2000y / 1 / 1),
       std::partial_ordering::greater},
      {"midnight is its date", at(2000y / 1 / 1, 0s), LocalDateTime::FromDate(2000y / 1 / 1),
       std::partial_ordering::equivalent},
      {"same moment", at(1850y / 6 / 15, 18h), at(1850y / 6 / 15, 18h),
       std::partial_ordering::equivalent},
      {"times alone", LocalDateTime::FromTimeOfDay(6h), LocalDateTime::FromTimeOfDay(18h),
       std::partial_ordering::less},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a <=> c.b, c.order) << c.what;
    EXPECT_EQ(c.a == c.b, c.order == std::partial_ordering::equivalent) << c.what;
    EXPECT_EQ(c.b <=> c.a, 0 <=> c.order) << c.what;
  }
}

}  // namespace
}  // namespace ostrel::platform
