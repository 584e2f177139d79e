// The calendar arithmetic of date-time values (days since 30 December 1899, integral part the
// date, fraction the time of day), done once, here, through the <chrono> calendar. The backends
// find the local calendar fields of a file time and join them here; the command line splits a
// value back into its fields to print it.
#pragma once

#include <chrono>
#include <cstdint>

namespace ostrel::platform {

// The date-time value of a date and `secondsOfDay` seconds after its midnight.
double CivilToDateTime(std::int64_t year, unsigned month, unsigned day, double secondsOfDay);

// A date-time value split into its calendar date and time of day, to the nearest second.
struct CivilDateTime {
  std::chrono::year_month_day date;
  std::chrono::seconds timeOfDay;
};
CivilDateTime DateTimeToCivil(double value);

}  // namespace ostrel::platform
