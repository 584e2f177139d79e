#include <time.h>

#include <cstdint>

#include "platform/local_time.h"

namespace ostrel::platform {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Day 0 of the date-time values is 1899-12-30.
const std::int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);

// Before day 0 the fraction still counts forward from midnight, so -1.25 is 1899-12-29 06:00.
double Combine(std::int64_t days, double dayFraction) {
  const auto whole = static_cast<double>(days - kEpochOffset);
  return whole >= 0 ? whole + dayFraction : whole - dayFraction;
}

}  // namespace

double FileTimeToLocalDateTime(const FileTime& time) {
  const auto seconds = static_cast<time_t>(time.seconds);
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return 0.0;
  const double secondsOfDay =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + time.nanoseconds / 1e9;
  return Combine(DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                               static_cast<unsigned>(local.tm_mday)),
                 secondsOfDay / kSecondsPerDay);
}

double EncodeLocalDateTime(int year, int month, int day, int hour, int minute, int second) {
  const double secondsOfDay = hour * 3600.0 + minute * 60.0 + second;
  return Combine(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)),
                 secondsOfDay / kSecondsPerDay);
}

}  // namespace ostrel::platform
