// Deleting, or moving to the Trash, an entry of a usage tree with everything below it, through
// the deletion layer, and the tree following what went.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tools/usage_tree.h"

namespace ostrel::tools {

struct UsageRemovalResult {
  std::uint64_t removed = 0;  // files and folders gone
  std::uint64_t kept = 0;     // refused by the deletion layer (they stay in the tree)
  std::int64_t onDisk = 0;    // what the gone entries took on the drive
  std::int64_t apparent = 0;
  platform::KeptReason firstReason = platform::KeptReason::kNone;
};

// Disposes of `entry` of `tree` and everything below it, files first and each folder after its
// entries, within a deletion pass bound to `roots` (the scanned folders) that lets read-only
// entries go (a folder the user chose to delete is theirs to delete whole); the deletion layer
// still keeps files in use, other users' entries, mount points and protected places. With
// `trashState` everything goes to the Trash, recorded there for undo. What went leaves the tree,
// whose totals follow at once.
UsageRemovalResult RemoveUsageEntry(platform::FileSystem& fs, UsageTree& tree, UsageIndex entry,
                                    const std::vector<std::string>& roots,
                                    const std::optional<std::string>& trashState);

}  // namespace ostrel::tools
