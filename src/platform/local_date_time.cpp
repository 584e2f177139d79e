#include "platform/local_date_time.h"

#include <cmath>
#include <cstdint>

namespace ostrel::platform {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr double kSecondsPerDay = 86400.0;
// Day 0 of the day count.
constexpr sys_days kEpoch = std::chrono::year{1899} / 12 / 30;

double WholeDays(double value) {
  return std::trunc(value);
}
// The fraction's size: the time of day counts forward from midnight on every date.
double DayFraction(double value) {
  return std::fabs(value - std::trunc(value));
}

struct CivilDateTime {
  std::chrono::year_month_day date;
  std::chrono::seconds timeOfDay;
};

CivilDateTime Split(double value) {
  double whole = WholeDays(value);
  auto seconds = static_cast<std::int64_t>(std::llround(DayFraction(value) * kSecondsPerDay));
  if (seconds >= 86400) {  // rounded up to the midnight that starts the next day
    seconds -= 86400;
    whole += 1;  // before day 0 too: the time of day counts forward on every date
  }
  return {std::chrono::year_month_day{kEpoch + days{static_cast<std::int64_t>(whole)}},
          std::chrono::seconds{seconds}};
}

}  // namespace

LocalDateTime LocalDateTime::FromDate(std::chrono::year_month_day date) {
  return FromDateAndTime(date, std::chrono::seconds{0});
}

LocalDateTime LocalDateTime::FromTimeOfDay(std::chrono::duration<double> timeOfDay) {
  return LocalDateTime(timeOfDay.count() / kSecondsPerDay);
}

LocalDateTime LocalDateTime::FromDateAndTime(std::chrono::year_month_day date,
                                             std::chrono::duration<double> timeOfDay) {
  // Before day 0 the fraction still counts forward from midnight, so -1.25 is 1899-12-29 06:00.
  const auto whole = static_cast<double>((sys_days{date} - kEpoch).count());
  const double fraction = timeOfDay.count() / kSecondsPerDay;
  return LocalDateTime(whole >= 0 ? whole + fraction : whole - fraction);
}

bool LocalDateTime::HasDate() const {
  return WholeDays(days_) != 0;
}

bool LocalDateTime::HasTimeOfDay() const {
  return DayFraction(days_) != 0;
}

std::chrono::year_month_day LocalDateTime::Date() const {
  return Split(days_).date;
}

std::chrono::seconds LocalDateTime::TimeOfDay() const {
  return Split(days_).timeOfDay;
}

LocalDateTime LocalDateTime::WithoutTimeOfDay() const {
  return LocalDateTime(WholeDays(days_));
}

LocalDateTime LocalDateTime::WithoutDate() const {
  return LocalDateTime(DayFraction(days_));
}

double LocalDateTime::TimeOrder() const {
  return WholeDays(days_) + DayFraction(days_);
}

}  // namespace ostrel::platform
