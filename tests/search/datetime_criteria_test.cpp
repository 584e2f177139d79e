/*
 * Checks the time filters, whose bounds come in three kinds: a date alone, a time of day alone, or
 * a date with its time. TimeStampInRange is tested on these values directly. DateTimeCriteria is
 * then tested on file times built from local wall-clock times. It holds a before bound and an
 * after bound for each of three stamps, and Matches takes the created, modified and accessed times
 * in that order.
 */
#include "search/datetime_criteria.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <optional>

#include "platform/local_date_time.h"
#include "search/size_criteria.h"

namespace ostrel::search {
namespace {

// The UTC file time of a local wall-clock time.
platform::FileTime Local(int year, int month, int day, int hour, int minute, int second) {
  // The other fields start at zero, and tm_isdst = -1 lets mktime decide whether daylight saving
  // applies. The result is seconds since the epoch.
  struct tm fields {};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;
  return platform::FileTime{static_cast<std::int64_t>(mktime(&fields)), 0};
}

using platform::LocalDateTime;
using namespace std::chrono_literals;

// A bound with a date and no time of day.
LocalDateTime Date(int year, int month, int day) {
  return LocalDateTime::FromDate(std::chrono::year{year} / month / day);
}
// A bound with a time of day and no date, which applies on any day.
LocalDateTime TimeOfDay(int hour, int minute) {
  return LocalDateTime::FromTimeOfDay(std::chrono::hours{hour} + std::chrono::minutes{minute});
}
LocalDateTime At(int year, int month, int day, std::chrono::duration<double> timeOfDay) {
  return LocalDateTime::FromDateAndTime(std::chrono::year{year} / month / day, timeOfDay);
}

// Both kinds of bound are inclusive. A date bound covers its whole day, a time-of-day bound
// compares the time alone, and a point is compared exactly, down to milliseconds.
TEST(TimeStampInRange, DateTimeAndPointBounds) {
  const LocalDateTime noonMay5 = At(2021, 5, 5, 12h);
  const LocalDateTime evening1850 = At(1850, 6, 15, 18h);
  const LocalDateTime morning1850 = At(1850, 6, 15, 6h);
  const auto none = std::nullopt;
  struct Case {
    const char* what;
    LocalDateTime value;
    DateTimeBound before, after;
    bool inRange;
  } cases[] = {
      {"no bounds", noonMay5, none, none, true},
      {"before its own date", noonMay5, Date(2021, 5, 5), none, true},
      {"before the previous date", noonMay5, Date(2021, 5, 4), none, false},
      {"after its own date", noonMay5, none, Date(2021, 5, 5), true},
      {"after the next date", noonMay5, none, Date(2021, 5, 6), false},
      {"before a time of day", noonMay5, TimeOfDay(12, 0), none, true},
      {"before an earlier time", noonMay5, TimeOfDay(11, 59), none, false},
      {"after a later time", noonMay5, none, TimeOfDay(12, 1), false},
      {"before a point", noonMay5, At(2021, 5, 5, 12h + 86ms), none, true},
      {"before an earlier point", noonMay5, At(2021, 5, 5, 12h - 86ms), none, false},
      {"before the same point", noonMay5, noonMay5, none, true},
      {"after the same point", noonMay5, none, noonMay5, true},
      {"last second before a date", At(2021, 5, 4, 23h + 59min + 59s), Date(2021, 5, 4), none,
       true},
      {"midnight after its date", At(2021, 5, 5, 0s), none, Date(2021, 5, 5), true},
      {"midnight after the last second", At(2021, 5, 5, 0s), none,
       At(2021, 5, 4, 23h + 59min + 59s), true},
      {"between two dates", noonMay5, Date(2021, 5, 6), Date(2021, 5, 4), true},
      {"after fails first", noonMay5, Date(2021, 5, 6), Date(2021, 5, 7), false},
      // Before 1899-12-30 the day count is negative and the time of day still counts forward.
      {"old evening after noon", evening1850, none, TimeOfDay(12, 0), true},
      {"old evening before noon", evening1850, TimeOfDay(12, 0), none, false},
      {"old evening before 19:00", evening1850, TimeOfDay(19, 0), none, true},
      {"old evening on its date", evening1850, Date(1850, 6, 15), Date(1850, 6, 15), true},
      {"old evening after its morning", evening1850, none, morning1850, true},
      {"old evening before its morning", evening1850, morning1850, none, false},
      {"old morning before its evening", morning1850, evening1850, none, true},
  };
  // A value is in range only when it meets both bounds, and a missing bound always holds, as the
  // two-date cases show.
  for (const auto& c : cases) {
    EXPECT_EQ(TimeStampInRange(c.value, c.before, c.after), c.inRange) << c.what;
  }
}

// Only the modified time is bound, so the other two stamps, far outside the range, do not matter.
// An after-date bound passes one second into that day and fails a minute before it. A before-date
// bound passes a minute before midnight and fails one second into the next day.
TEST(DateTimeCriteria, DateAloneTakesInTheWholeDay) {
  DateTimeCriteria criteria;
  criteria.SetModifiedAfter(Date(2022, 3, 10));
  const platform::FileTime other = Local(2000, 1, 1, 0, 0, 0);
  EXPECT_TRUE(criteria.Matches(other, Local(2022, 3, 10, 0, 0, 1), other));
  EXPECT_FALSE(criteria.Matches(other, Local(2022, 3, 9, 23, 59, 0), other));

  criteria.Clear();
  criteria.SetModifiedBefore(Date(2022, 3, 10));
  EXPECT_TRUE(criteria.Matches(other, Local(2022, 3, 10, 23, 59, 0), other));
  EXPECT_FALSE(criteria.Matches(other, Local(2022, 3, 11, 0, 0, 1), other));
}

// The same noon limit holds on three different days, with a minute either side deciding.
TEST(DateTimeCriteria, TimeAloneHoldsOnEveryDay) {
  DateTimeCriteria criteria;
  criteria.SetModifiedBefore(TimeOfDay(12, 0));
  const platform::FileTime other = Local(2000, 1, 1, 0, 0, 0);
  for (int day : {1, 15, 28}) {
    EXPECT_TRUE(criteria.Matches(other, Local(2019, 2, day, 11, 59, 0), other));
    EXPECT_FALSE(criteria.Matches(other, Local(2019, 2, day, 12, 1, 0), other));
  }
}

// Each pair of bounds looks at its own time stamp only.
TEST(DateTimeCriteria, EachPairTestsItsOwnTime) {
  // Only one of the three stamps is late at a time. The filter must pass only when that stamp is
  // the one its after bound applies to.
  const platform::FileTime early = Local(2010, 6, 1, 8, 0, 0);
  const platform::FileTime late = Local(2020, 6, 1, 8, 0, 0);
  const LocalDateTime cut = Date(2015, 1, 1);
  using Setter = void (DateTimeCriteria::*)(DateTimeBound);
  struct Case {
    Setter setAfter;
    int lateIndex;  // 0 created, 1 modified, 2 accessed: the one time that is late
  } cases[] = {
      {&DateTimeCriteria::SetCreatedAfter, 0},
      {&DateTimeCriteria::SetModifiedAfter, 1},
      {&DateTimeCriteria::SetAccessedAfter, 2},
  };
  for (const auto& c : cases) {
    DateTimeCriteria criteria;
    (criteria.*c.setAfter)(cut);
    for (int lateIndex = 0; lateIndex < 3; ++lateIndex) {
      // t holds the created, modified and accessed times, in the order Matches takes them.
      const platform::FileTime t[3] = {lateIndex == 0 ? late : early, lateIndex == 1 ? late : early,
                                       lateIndex == 2 ? late : early};
      EXPECT_EQ(criteria.Matches(t[0], t[1], t[2]), lateIndex == c.lateIndex)
          << "bound " << c.lateIndex << ", late time " << lateIndex;
    }
  }
}

// Each before bound is earlier than its after bound, so no stamp could pass. The setters still
// store them as given, and the copy must carry all six.
TEST(DateTimeCriteria, ClearCopyAndAcceptsAll) {
  DateTimeCriteria source;
  EXPECT_TRUE(source.AcceptsAll());
  source.SetCreatedBefore(Date(2001, 1, 1));
  source.SetCreatedAfter(Date(2002, 1, 1));
  source.SetModifiedBefore(Date(2003, 1, 1));
  source.SetModifiedAfter(Date(2004, 1, 1));
  source.SetAccessedBefore(Date(2005, 1, 1));
  source.SetAccessedAfter(Date(2006, 1, 1));
  DateTimeCriteria target;
  target = source;
  EXPECT_EQ(target.CreatedBefore(), Date(2001, 1, 1));
  EXPECT_EQ(target.CreatedAfter(), Date(2002, 1, 1));
  EXPECT_EQ(target.ModifiedBefore(), Date(2003, 1, 1));
  EXPECT_EQ(target.ModifiedAfter(), Date(2004, 1, 1));
  EXPECT_EQ(target.AccessedBefore(), Date(2005, 1, 1));
  EXPECT_EQ(target.AccessedAfter(), Date(2006, 1, 1));
  EXPECT_FALSE(target.AcceptsAll());
  target.Clear();
  EXPECT_TRUE(target.AcceptsAll());
  EXPECT_EQ(target.CreatedBefore(), std::nullopt);

  // Any one bound, even the first day of the date model, is a bound.
  using Setter = void (DateTimeCriteria::*)(DateTimeBound);
  // For each of the six setters, setting nullopt after a value removes the bound, and the filter
  // accepts everything again.
  for (Setter set : {&DateTimeCriteria::SetCreatedBefore, &DateTimeCriteria::SetCreatedAfter,
                     &DateTimeCriteria::SetModifiedBefore, &DateTimeCriteria::SetModifiedAfter,
                     &DateTimeCriteria::SetAccessedBefore, &DateTimeCriteria::SetAccessedAfter}) {
    DateTimeCriteria one;
    (one.*set)(LocalDateTime{});
    EXPECT_FALSE(one.AcceptsAll());
    (one.*set)(std::nullopt);
    EXPECT_TRUE(one.AcceptsAll());
  }
}

}  // namespace
}  // namespace ostrel::search
