// Finding, making and checking the Trash folders of the freedesktop.org Trash rules, for a move
// into a Trash and for putting an entry back: the same checks both ways, so an entry is never
// moved into, nor taken back out of, a Trash that another user could have arranged.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "platform/posix/sys_calls.h"
#include "platform/posix/unique_fd.h"
#include "platform/trash_entry.h"

namespace ostrel::platform::posix {

// A Trash folder held open: its "files" and "info" folders, and where it is.
struct TrashPlace {
  explicit TrashPlace(SysCalls& sys) : files(sys), info(sys) {}
  UniqueFd files;
  UniqueFd info;
  std::string folder;  // the Trash folder's real path (no link on the way)
  std::string top;     // the top of its file system, ending with "/"; empty for the home Trash
  std::size_t unsynced = 0;  // moves into it since its file system was last flushed
};

// The Trash folders a deletion pass found, by the device of the entries they take, and the next
// number to try for each name in each of them.
struct TrashCache {
  std::map<dev_t, std::shared_ptr<TrashPlace>> places;  // null: that device has none
  std::unordered_map<std::string, std::uint64_t> nextNumber;
  // The Trash folders entries were put back from, by the path a record names them by.
  std::unordered_map<std::string, std::shared_ptr<TrashPlace>> restorePlaces;
  // The folder the last entry was put back into, held open: the entries of one folder come
  // back one after another, and the folder is not walked to again for each (it is the folder
  // that was reached below the root then, whatever its path leads to now).
  std::string restoreFolder;
  std::shared_ptr<UniqueFd> restoreFolderFd;
};

// The Trash of the file system `device` that holds the entry at the real path `full`; made as
// the rules make it when missing; null when there is none that may be used.
std::shared_ptr<TrashPlace> OpenTrashFor(SysCalls& sys, FileSystem& fs, dev_t device,
                                         const std::string& full);

// The Trash folder `folder` (a real path, as a record names it) opened again for putting back:
// it must still be one that OpenTrashFor would use (the home Trash, or a drive's
// ".Trash-$uid" or ".Trash/$uid" passing every check); null otherwise.
std::shared_ptr<TrashPlace> OpenTrashToRestore(SysCalls& sys, const std::string& folder);

// The current user's Trash folders at the top `top` of a file system that pass the checks.
std::vector<std::string> DriveTrashFolders(SysCalls& sys, const std::string& top);

// The folder made of the parts of the absolute path `path`, opened from "/" without following
// any link (O_PATH); invalid, with errno, when a part is missing, no folder, a link, "." or "..".
UniqueFd OpenFolderNoFollow(SysCalls& sys, const std::string& path);

// Renames without replacing; where the file system cannot promise that, looks first.
int RenameNoReplace(SysCalls& sys, int fromFd, const char* from, int toFd, const char* to);

// What identifies the entry `st` describes.
EntryIdentity IdentityOf(const struct stat& st);

}  // namespace ostrel::platform::posix
