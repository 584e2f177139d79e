// A local date-time as the program shows and compares them: a calendar date, a time of day, or
// both. Inside it is the program's date model, a count of days since 30 December 1899 whose
// integral part is the date and whose fraction is the time of day, and that count decides what
// the value holds: no fraction is a date alone, no integral part a time of day alone. So a value
// on 30 December 1899 itself reads as a time of day alone, and that day's midnight as neither.
#pragma once

#include <chrono>
#include <compare>

namespace ostrel::platform {

class LocalDateTime {
 public:
  // Midnight of 30 December 1899: neither a date nor a time of day.
  constexpr LocalDateTime() = default;

  // A date alone: the whole of its day.
  static LocalDateTime FromDate(std::chrono::year_month_day date);
  // A time of day alone, on every day; `timeOfDay` from midnight, under a day.
  static LocalDateTime FromTimeOfDay(std::chrono::duration<double> timeOfDay);
  // A point in time: `timeOfDay` after the midnight that starts `date`, under a day. A time of
  // 00:00 leaves a date alone. No range check: callers pass a valid date and time.
  static LocalDateTime FromDateAndTime(std::chrono::year_month_day date,
                                       std::chrono::duration<double> timeOfDay);

  bool HasDate() const;
  bool HasTimeOfDay() const;

  // The date and the time of day, to the nearest second: a time that rounds up to midnight
  // counts as the start of the next day. Both call the same split, so they agree.
  std::chrono::year_month_day Date() const;
  std::chrono::seconds TimeOfDay() const;

  // The value cut to its date (a date alone), and its time of day alone, exactly.
  LocalDateTime WithoutTimeOfDay() const;
  LocalDateTime WithoutDate() const;

  // The count of days since 30 December 1899 that the value holds, for code and tests that
  // need the program's date model as a number.
  double DaysSince1899() const { return days_; }

  // Values compare in time order: on every date, before 1899-12-30 too, the time of day counts
  // forward from midnight. A time of day alone orders as that time on 30 December 1899.
  friend std::partial_ordering operator<=>(const LocalDateTime& a, const LocalDateTime& b) {
    return a.TimeOrder() <=> b.TimeOrder();
  }
  friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) {
    return a.TimeOrder() == b.TimeOrder();
  }

 private:
  explicit constexpr LocalDateTime(double days) : days_(days) {}

  // The day count on a straight line of days: before day 0 the fraction counts forward from
  // midnight (-1.25 is 1899-12-29 06:00), which on the line is -0.75.
  double TimeOrder() const;

  double days_ = 0;
};

}  // namespace ostrel::platform
