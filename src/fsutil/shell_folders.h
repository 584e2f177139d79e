// The special folders the tools search: the user's and all users' desktop, start menu and
// caches, and the Windows, system and temporary folders.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/special_folders.h"

namespace ostrel::fsutil {

// Selectors of GetShellFolder.
enum ShellFolderSelector : int {
  kSfDesktop = 0,
  kSfStartMenu = 1,
  kSfPrograms = 2,
  kSfStartup = 3,
  kSfPersonal = 4,
  kSfCache = 5,
  kSfHistory = 6,
  kSfCookies = 7,
  kSfRecent = 8,
  kSfWindows = 9,
  kSfSystem = 10,
  kSfTemp = 11,
};

// The folder of `selector` (0 to 11) for the current user (`common` false) or all users,
// ending with a separator; empty when the platform has no such folder, when the folder does
// not exist, or for any other selector.
std::string GetShellFolder(platform::SpecialFolders& folders, platform::FileSystem& fs,
                           int selector, bool common);

}  // namespace ostrel::fsutil
