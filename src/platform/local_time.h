// Date-time values as the program shows and compares them: a double-precision count of days
// since 30 December 1899, integral part the date, fraction the time of day, in local time.
#pragma once

#include "platform/dir_entry.h"

namespace ostrel::platform {

// Converts a UTC file time to a local date-time value.
double FileTimeToLocalDateTime(const FileTime& time);

// The local date-time value of a calendar date and time of day; used by callers that read a
// date from the user. No range check: callers pass valid fields.
double EncodeLocalDateTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace ostrel::platform
