/*
 * Converts between a civil date with its seconds of the day and the day count that has day 0 at
 * 1899-12-30, and back again, rounding to whole seconds.
 */
#include "platform/local_time.h"

#include <cmath>

#include "platform/civil_date_time.h"

namespace ostrel::platform {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr double kSecondsPerDay = 86400.0;
// Day 0 of the date-time values.
constexpr sys_days kEpoch = std::chrono::year{1899} / 12 / 30;

}  // namespace

double CivilToDateTime(std::int64_t year, unsigned month, unsigned day, double secondsOfDay) {
  const sys_days date =
      std::chrono::year{static_cast<int>(year)} / std::chrono::month{month} / std::chrono::day{day};
  // Before day 0 the fraction still counts forward from midnight, so -1.25 is 1899-12-29 06:00.
  const auto whole = static_cast<double>((date - kEpoch).count());
  const double fraction = secondsOfDay / kSecondsPerDay;
  // For 1899-12-29 06:00, whole is -1 and fraction is 0.25, giving -1.25.
  return whole >= 0 ? whole + fraction : whole - fraction;
}

CivilDateTime DateTimeToCivil(double value) {
  double whole = std::trunc(value);
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * kSecondsPerDay));
  if (seconds >= 86400) {  // rounded up to the next midnight
    seconds -= 86400;
    // A negative value moves one more day away from zero: -1.9999999 rounds to 86400 seconds, so
    // whole becomes -2 and the time becomes 0.
    whole += value >= 0 ? 1 : -1;
  }
  return {std::chrono::year_month_day{kEpoch + days{static_cast<std::int64_t>(whole)}},
          std::chrono::seconds{seconds}};
}

// The fields become seconds of the day: 06:30:15 gives 23415.
double EncodeLocalDateTime(int year, int month, int day, int hour, int minute, int second) {
  return CivilToDateTime(year, static_cast<unsigned>(month), static_cast<unsigned>(day),
                         hour * 3600.0 + minute * 60.0 + second);
}

}  // namespace ostrel::platform
