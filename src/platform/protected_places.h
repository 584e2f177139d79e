// The places no deletion may touch, whatever a filter, a setting or a path says. The deletion
// layer of each backend consults them before it deletes or removes anything, and the tools ask
// them before they scan a folder that they would empty.
//
//   system trees   nothing inside them (nor the tree's own folder) is deleted or removed: on
//                  POSIX /usr, /etc, /boot, /opt, /var (but /var/tmp), /bin, /sbin, /lib*,
//                  /snap, /proc, /sys, /dev, /run; on Windows the Windows folder and the
//                  Program Files folders;
//   kept folders   never removed, though their content may go: the file system's root, the
//                  home folder and every folder above it, the user's folders (desktop,
//                  documents, downloads, …), the Trash folders, and the special folders the
//                  tools empty (temporary, cache, recent, menus).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::platform {

class ProtectedPlaces {
 public:
  ProtectedPlaces() = default;
  // Paths are absolute, with or without a trailing separator. `exceptions` are folders inside
  // a system tree that are not protected (with everything inside them). `homes` names the
  // user's home folder (as named and as its real path); each and every folder above them are
  // kept.
  ProtectedPlaces(std::vector<std::string> systemTrees, std::vector<std::string> exceptions,
                  std::vector<std::string> keptFolders, const std::vector<std::string>& homes);

  // True when `path` is a system tree or lies inside one (and not inside an exception).
  bool InSystemTree(std::string_view path) const;
  // True when the folder `path` must never be removed: a kept folder or inside a system tree.
  bool KeepsFolder(std::string_view path) const;
  // True when no file at `path` may be deleted.
  bool KeepsFile(std::string_view path) const { return InSystemTree(path); }
  // True when a tool must not scan `folder` to empty it: the root of the file system, the home
  // folder, a folder above the home folder, or a folder inside a system tree.
  bool RefusesToEmpty(std::string_view folder) const;

  // The folders whose sub-folders are programs' own (on POSIX the XDG configuration, data and
  // state folders; on Windows the roaming and local application data): an empty folder right
  // inside one is a program's, kept for it, and never offered as an empty folder.
  void SetProgramFolderParents(std::vector<std::string> folders);
  bool HoldsProgramFolders(std::string_view folder) const;

  // The user's Trash folders (CurrentTrashFolders). What lies in a Trash is no junk: nothing in
  // it is deleted or removed but by a pass that empties that Trash (whose root lies in it), and
  // the tools' scans leave it out.
  void SetTrashFolders(const std::vector<std::string>& folders);
  // The Trash folder that is `path` or holds it, as set; empty when none does.
  std::string TrashHolding(std::string_view path) const;

 private:
  std::vector<std::string> systemTrees_;
  std::vector<std::string> exceptions_;
  std::vector<std::string> keptFolders_;
  std::vector<std::string> homeAndAbove_;
  std::vector<std::string> programFolderParents_;

  std::vector<std::string> trashFolders_;
};

// The current user's Trash folders: on POSIX the home Trash and the ".Trash-$uid" and
// ".Trash/$uid" at the top of each mounted file system, each as named and as its real path; on
// Windows none (the Recycle Bin is no folder a tool scans).
std::vector<std::string> CurrentTrashFolders();

// The protected places of the current user on this platform, from the environment and the
// system as they are now. Each folder is taken as it is named and, where it is reached through
// a symbolic link, also as its real path, so a path resolved once by a tool still meets it.
ProtectedPlaces CurrentProtectedPlaces();

}  // namespace ostrel::platform
