// How a tool's deletion pass disposes of what it lists: deleted, or, when the pass uses the
// Trash, moved there and recorded (trash_record.h) so that `undo` can put it back. The folders
// that the pass's sweeps remove are recorded too, so that undo can make them again as they were.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tools/trash_record.h"

namespace ostrel::tools {

// How the windows dispose of what they delete: to the Trash, recorded in the program's state
// folder, when Config.ini's "Main" "UseTrash" says so (a Disposal's `trashState`); else nullopt.
std::optional<std::string> ConfiguredTrashState(platform::FileSystem& fs,
                                                const std::string& configIni);

class Disposal {
 public:
  // `trashState`: the program's state folder, where the pass's record goes; nullopt: delete.
  // `roots`: the real folders the pass works in (the record keeps them for undo).
  Disposal(platform::FileSystem& fs, const std::optional<std::string>& trashState,
           std::vector<std::string> roots = {});

  bool ToTrash() const { return recorder_ != nullptr; }
  // Kept with kNoRecord, unmoved, when the pass's record cannot be written.
  platform::DeletionOutcome File(const std::string& path, const platform::FileId& expected);
  platform::DeletionOutcome Folder(const std::string& path);
  // A sweep (or the tool itself) is about to remove `folder`, which the pass left empty: what
  // it is now is kept for the record, should the removal follow.
  void FolderRemoving(const std::string& folder);
  // A folder a sweep (or the tool itself) removed because the pass left it empty.
  void FolderRemoved(const std::string& folder);
  // The pass is over: its record is completed.
  void Finish();
  // The id of the pass's record when the pass moved to the Trash something that undo can put
  // back; nullopt when it deleted, moved nothing, or moved only into a Recycle Bin, whose
  // entries are left to the Recycle Bin's own Restore.
  std::optional<std::string> UndoablePass() const;

 private:
  platform::DeletionOutcome Moved(platform::DeletionOutcome outcome,
                                  const platform::TrashedEntry& moved);

  platform::FileSystem& fs_;
  std::unique_ptr<TrashRecorder> recorder_;
  std::string removing_;
  platform::FolderState removingState_;
};

}  // namespace ostrel::tools
