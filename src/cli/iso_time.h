// File times as the JSON listings write them: ISO 8601 in local time with the offset from UTC
// that held at that moment, "2026-12-15T17:28:03+01:00".
#pragma once

#include <string>

#include "platform/dir_entry.h"

namespace ostrel::cli {

std::string IsoLocalTime(const platform::FileTime& time);

}  // namespace ostrel::cli
