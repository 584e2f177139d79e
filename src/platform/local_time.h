// The local date-time of a file time, through the platform's own time-zone conversion.
#pragma once

#include "platform/dir_entry.h"
#include "platform/local_date_time.h"

namespace ostrel::platform {

// Converts a UTC file time to local time, to the nanosecond on POSIX and the millisecond on
// Windows. A time the system cannot convert gives LocalDateTime{}.
LocalDateTime FileTimeToLocalDateTime(const FileTime& time);

}  // namespace ostrel::platform
