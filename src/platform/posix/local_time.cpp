/*
 * Turns a file time into a local calendar date plus seconds since local midnight, using
 * localtime_r.
 */
#include <time.h>

#include "platform/local_time.h"

namespace ostrel::platform {

LocalDateTime FileTimeToLocalDateTime(const FileTime& time) {
  const auto seconds = static_cast<time_t>(time.seconds);
  struct tm local {};
  // A time that localtime_r cannot convert gives a default LocalDateTime.
  if (localtime_r(&seconds, &local) == nullptr) return {};
  // For example, 13:05:07 with 500000000 nanoseconds gives 47107.5.
  const double secondsOfDay =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + time.nanoseconds / 1e9;
  const std::chrono::year_month_day date{
      std::chrono::year{local.tm_year + 1900},
      std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
      std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  return LocalDateTime::FromDateAndTime(date, std::chrono::duration<double>{secondsOfDay});
}

}  // namespace ostrel::platform
