// The age limit of Quick clear and Full clear: files written within the last days are kept, so
// what a program or the user is working on now is never offered for deletion.
#pragma once

#include <cstdint>

#include "platform/dir_entry.h"

namespace ostrel::search {
class FindFile;
}

namespace ostrel::tools {

// Finds only files that last changed (platform::LastChange: written, or made, unpacked or
// renamed) at least `days` days before `now` (the boundary included); `days` of 0 or less
// finds files of any age. Applied through the engine's time
// criteria, so the files kept are never listed.
void ApplyAgeLimit(search::FindFile& search, std::int32_t days, const platform::FileTime& now);

// The time now, as file times are told.
platform::FileTime CurrentFileTime();

}  // namespace ostrel::tools
