// Acting on the chosen duplicates through the deletion layer: deleted, moved to the Trash
// (recorded for undo), replaced by a hard link to the kept copy, or sharing its blocks. Each
// chosen name is checked again just before (the file the scan saw, its bytes equal to a kept
// copy's that is still as the scan saw it); a name that fails is kept with its reason. A group
// with no name left unchosen is never touched, so its last copy always stays.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/duplicate_files.h"
#include "platform/file_system.h"
#include "tools/duplicate_groups.h"

namespace ostrel::tools {

// Why a chosen name was left as it was.
struct KeptDuplicate {
  std::string path;
  platform::KeptReason reason = platform::KeptReason::kFailed;
  // Set for a hard link that was not made because the two files differ in owner, group, mode
  // or extended attributes, or lie on two file systems: the deletion layer was not asked.
  platform::LinkFit link = platform::LinkFit::kFits;
};

struct DuplicateActionResult {
  std::size_t done = 0;
  std::int64_t freed = 0;  // bytes no longer held twice
  std::vector<KeptDuplicate> kept;
  // The record's id when the action moved something to the Trash that undo can put back.
  std::optional<std::string> undoPass;
  bool stopped = false;
};

// Acts on every chosen name of `result`. `roots` are the scanned folders (the deletion pass is
// bound to them); `trashState`, for DuplicateStep::kTrash, the program's state folder where the
// pass's record goes. `done` is called after each name (for a progress display).
DuplicateActionResult ActOnDuplicates(platform::FileSystem& fs, DuplicateResult& result,
                                      const std::vector<std::string>& roots,
                                      platform::DuplicateStep step, const std::string& trashState,
                                      const std::atomic<bool>& stop);

// What a user reads of a kept name.
std::string KeptDuplicateText(const KeptDuplicate& kept);

}  // namespace ostrel::tools
