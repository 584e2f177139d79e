#include "tools/age_limit.h"

#include <chrono>
#include <optional>

#include "platform/local_time.h"
#include "search/find_file.h"

namespace ostrel::tools {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

}  // namespace

void ApplyAgeLimit(search::FindFile& search, std::int32_t days, const platform::FileTime& now) {
  if (days <= 0) {
    search.Criteria().TimeStamp().SetLastChangeBefore(std::nullopt);
    return;
  }
  platform::FileTime limit = now;
  limit.seconds -= static_cast<std::int64_t>(days) * kSecondsPerDay;
  platform::LocalDateTime before = platform::FileTimeToLocalDateTime(limit);
  // A limit at midnight would be a date alone, which takes in the whole day and so files up to
  // a day younger than the limit: the bound becomes the millisecond before that midnight.
  if (!before.HasTimeOfDay()) {
    using namespace std::chrono_literals;
    const std::chrono::year_month_day dayBefore{std::chrono::sys_days{before.Date()} -
                                                std::chrono::days{1}};
    before = platform::LocalDateTime::FromDateAndTime(dayBefore, 24h - 1ms);
  }
  search.Criteria().TimeStamp().SetLastChangeBefore(before);
}

platform::FileTime CurrentFileTime() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  return {seconds.count(),
          static_cast<std::uint32_t>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count())};
}

}  // namespace ostrel::tools
