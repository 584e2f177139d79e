#include <time.h>

#include "platform/civil_date_time.h"
#include "platform/local_time.h"

namespace ostrel::platform {

double FileTimeToLocalDateTime(const FileTime& time) {
  const auto seconds = static_cast<time_t>(time.seconds);
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return 0.0;
  const double secondsOfDay =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + time.nanoseconds / 1e9;
  return CivilToDateTime(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday), secondsOfDay);
}

}  // namespace ostrel::platform
