// Emptying the user's Trash folders, as Quick clear's Trash location does: what lies in a Trash
// is deleted, never moved to the Trash again (emptying the Trash is a deletion, with or without
// the Trash setting); an entry's information file goes only once the entry itself is gone from
// "files/", so no Trash client is left with an entry that has no origin or an origin with no
// entry; and the Trash's "directorysizes" cache forgets the entries that went.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tools/empty_folder_sweep.h"

namespace ostrel::tools {

class TrashEmptying {
 public:
  // `trashFolders`: the user's Trash folders (platform::CurrentTrashFolders).
  explicit TrashEmptying(std::vector<std::string> trashFolders);

  // Whether `path` lies in one of the Trash folders.
  bool Holds(const std::string& path) const;
  // Deletes the file `path` of a Trash (`expected` as the scan saw it). An information file
  // "info/NAME.trashinfo" goes only when "files/NAME" is gone, after `sweep` has removed what
  // the pass left empty of it; else it is kept (a protected place: its entry stays).
  platform::DeletionOutcome Delete(platform::FileSystem& fs, EmptyFolderSweep& sweep,
                                   const std::string& path, const platform::FileId& expected);
  // After the pass: each Trash the pass touched keeps in "directorysizes" only the lines of
  // entries still in its "files/".
  void UpdateDirectorySizes(platform::FileSystem& fs);

 private:
  std::vector<std::string> trashFolders_;
  std::vector<std::string> touched_;
};

}  // namespace ostrel::tools
