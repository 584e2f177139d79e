// The folder helpers of deletion and of the empty-folder search.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace ostrel::fsutil {

// Removes the empty plain folders below `folder`, deepest first, and `folder` itself when
// `removeSelf` is true and it is empty in the end. Only entries whose attributes are exactly
// the directory bit are entered: hidden, system, read-only folders, links and mount points
// are kept with everything below them. Failures are ignored; always returns true.
bool RemoveFolderTree(platform::FileSystem& fs, const std::string& folder, bool removeSelf);

// True when `folder` holds no entry at all (hidden ones count), and also when it cannot be
// listed.
bool IsFolderEmpty(platform::FileSystem& fs, const std::string& folder);

}  // namespace ostrel::fsutil
