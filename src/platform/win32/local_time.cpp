#include "platform/local_time.h"
#include "platform/civil_date_time.h"
#include "platform/win32/file_times.h"

namespace ostrel::platform {

double FileTimeToLocalDateTime(const FileTime& time) {
  // The system's own conversion, with the bias it applies to file times (the one in force
  // now), split into calendar fields to the millisecond.
  FILETIME utc{}, local{};
  SYSTEMTIME fields{};
  if (!win32::ToSystemFileTime(time, utc) || !::FileTimeToLocalFileTime(&utc, &local) ||
      !::FileTimeToSystemTime(&local, &fields)) {
    return 0.0;
  }
  const double secondsOfDay = fields.wHour * 3600.0 + fields.wMinute * 60.0 + fields.wSecond +
                              fields.wMilliseconds / 1000.0;
  return CivilToDateTime(fields.wYear, fields.wMonth, fields.wDay, secondsOfDay);
}

}  // namespace ostrel::platform
