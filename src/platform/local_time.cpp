#include "platform/local_time.h"

#include "platform/civil_date_time.h"

namespace ostrel::platform {
namespace {

constexpr double kSecondsPerDay = 86400.0;

}  // namespace

std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

double CivilToDateTime(std::int64_t year, unsigned month, unsigned day, double secondsOfDay) {
  // Day 0 of the date-time values is 1899-12-30. Before it the fraction still counts forward
  // from midnight, so -1.25 is 1899-12-29 06:00.
  static const std::int64_t epochOffset = DaysFromCivil(1899, 12, 30);
  const auto whole = static_cast<double>(DaysFromCivil(year, month, day) - epochOffset);
  const double fraction = secondsOfDay / kSecondsPerDay;
  return whole >= 0 ? whole + fraction : whole - fraction;
}

double EncodeLocalDateTime(int year, int month, int day, int hour, int minute, int second) {
  return CivilToDateTime(year, static_cast<unsigned>(month), static_cast<unsigned>(day),
                         hour * 3600.0 + minute * 60.0 + second);
}

}  // namespace ostrel::platform
