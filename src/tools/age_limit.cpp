#include "tools/age_limit.h"

#include <chrono>
#include <cmath>

#include "platform/local_time.h"
#include "search/find_file.h"

namespace ostrel::tools {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// One millisecond as a date-time value: the engine reads a bound without a fraction as a whole
// day, which would take in files up to a day younger than the limit.
constexpr double kOneMillisecond = 1.0 / (24.0 * 60 * 60 * 1000);

}  // namespace

void ApplyAgeLimit(search::FindFile& search, std::int32_t days, const platform::FileTime& now) {
  if (days <= 0) {
    search.Criteria().TimeStamp().SetModifiedBefore(0);
    return;
  }
  platform::FileTime limit = now;
  limit.seconds -= static_cast<std::int64_t>(days) * kSecondsPerDay;
  double before = platform::FileTimeToLocalDateTime(limit);
  if (before == std::floor(before)) before -= kOneMillisecond;
  search.Criteria().TimeStamp().SetModifiedBefore(before);
}

platform::FileTime CurrentFileTime() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  return {seconds.count(),
          static_cast<std::uint32_t>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count())};
}

}  // namespace ostrel::tools
