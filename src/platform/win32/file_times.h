// Conversions between the system's FILETIME (100-nanosecond ticks since 1601-01-01 UTC) and the
// program's FileTime (seconds and nanoseconds since 1970-01-01 UTC).
#pragma once

#include <cstdint>
#include <limits>

#include "platform/dir_entry.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01.
inline constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

inline FileTime ToFileTime(const FILETIME& time) {
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  FileTime result;
  result.seconds = static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
  result.nanoseconds = static_cast<std::uint32_t>(ticks % kTicksPerSecond) * 100u;
  return result;
}

// False for a time that FILETIME cannot hold (before 1601, or past its range).
inline bool ToSystemFileTime(const FileTime& time, FILETIME& result) {
  if (time.nanoseconds >= 1'000'000'000u) return false;
  // The system's conversions take ticks below 2^63.
  constexpr std::int64_t kLastSecond =
      std::numeric_limits<std::int64_t>::max() / kTicksPerSecond - 1 - kSecondsFrom1601To1970;
  if (time.seconds < -kSecondsFrom1601To1970 || time.seconds > kLastSecond) return false;
  const std::int64_t seconds = time.seconds + kSecondsFrom1601To1970;
  const auto ticks =
      static_cast<std::uint64_t>(seconds * kTicksPerSecond + time.nanoseconds / 100u);
  result.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return true;
}

}  // namespace ostrel::platform::win32
