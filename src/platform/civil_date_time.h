// The arithmetic behind local_time.h that does not depend on the platform: a calendar date and
// a time of day joined into a date-time value (days since 30 December 1899). The backends
// find the local calendar fields of a file time and join them here.
#pragma once

#include <cstdint>

namespace ostrel::platform {

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);

// The date-time value of a date and `secondsOfDay` seconds after its midnight.
double CivilToDateTime(std::int64_t year, unsigned month, unsigned day, double secondsOfDay);

}  // namespace ostrel::platform
