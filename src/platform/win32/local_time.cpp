#include "platform/local_time.h"
#include "platform/win32/file_times.h"

namespace ostrel::platform {

LocalDateTime FileTimeToLocalDateTime(const FileTime& time) {
  // The system's own conversion, with the bias it applies to file times (the one in force
  // now), split into calendar fields to the millisecond.
  FILETIME utc{}, local{};
  SYSTEMTIME fields{};
  if (!win32::ToSystemFileTime(time, utc) || !::FileTimeToLocalFileTime(&utc, &local) ||
      !::FileTimeToSystemTime(&local, &fields)) {
    return {};
  }
  const double secondsOfDay = fields.wHour * 3600.0 + fields.wMinute * 60.0 + fields.wSecond +
                              fields.wMilliseconds / 1000.0;
  const std::chrono::year_month_day date{std::chrono::year{fields.wYear},
                                         std::chrono::month{fields.wMonth},
                                         std::chrono::day{fields.wDay}};
  return LocalDateTime::FromDateAndTime(date, std::chrono::duration<double>{secondsOfDay});
}

}  // namespace ostrel::platform
