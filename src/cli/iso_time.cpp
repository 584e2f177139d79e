/*
 * Formats a file time as local ISO 8601 text with its UTC offset. IsoLocalTime asks the platform
 * for the local date and time of the moment and takes its difference from the UTC seconds as the
 * offset. It then derives the year, month, day and time of day from the shifted second count by
 * arithmetic alone, so the printed clock and offset agree with each other.
 */
#include "cli/iso_time.h"

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/local_time.h"

namespace ostrel::cli {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Division that rounds toward negative infinity: FloorDiv(-1, 86400) gives -1 where -1 / 86400
// gives 0, so one second before the epoch lands on day -1 at second 86399 of it.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

std::string IsoLocalTime(const platform::FileTime& time) {
  // The offset is what the program's own local-time conversion adds, so the text names the
  // same moment the window shows; rounded to whole minutes, as every zone's offset is.
  const platform::LocalDateTime local = platform::FileTimeToLocalDateTime({time.seconds, 0});
  const std::chrono::seconds localSinceUnixEpoch =
      std::chrono::sys_days{local.Date()}.time_since_epoch() + local.TimeOfDay();
  const auto offsetSeconds = static_cast<double>(localSinceUnixEpoch.count() - time.seconds);
  // Leftover seconds are rounded away, so a difference of 3599 seconds becomes 60 minutes and is
  // written +01:00.
  const auto offsetMinutes = static_cast<std::int64_t>(std::llround(offsetSeconds / 60.0));
  const std::int64_t localSeconds = time.seconds + offsetMinutes * 60;
  const std::int64_t days = FloorDiv(localSeconds, kSecondsPerDay);
  const std::int64_t secondsOfDay = localSeconds - days * kSecondsPerDay;
  // Civil date from a day count since 1970-01-01 (Howard Hinnant's algorithm).
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
  // The day-of-year count starts in March: mp 0 to 9 are March to December, and 10 and 11 are
  // January and February, which belong to the next year (hence the + 1 below).
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
  const std::int64_t absOffset = std::llabs(offsetMinutes);
  char text[64];
  const int length = std::snprintf(
      text, sizeof text, "%04" PRId64 "-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", year, month, day,
      static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay / 60 % 60),
      static_cast<int>(secondsOfDay % 60), offsetMinutes < 0 ? '-' : '+',
      static_cast<int>(absOffset / 60), static_cast<int>(absOffset % 60));
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace ostrel::cli
