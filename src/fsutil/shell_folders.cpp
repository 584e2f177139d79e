/*
 * Turns a special-folder selector into an existing folder path that ends with a separator.
 * Selectors kSfDesktop to kSfRecent read a per-user or all-users Shell Folders value. kSfWindows,
 * kSfSystem and kSfTemp are queried with length limits and have no all-users form. GetShellFolder
 * returns empty when the path is unknown, too long or not an existing folder.
 */
#include "fsutil/shell_folders.h"

#include "platform/path.h"

namespace ostrel::fsutil {
namespace {

struct ShellFolderValueNames {
  const char* user;
  const char* common;  // nullptr: no folder for all users
};

// The "Shell Folders" value names of selectors 0 to 8.
constexpr ShellFolderValueNames kValueNames[] = {
    {"Desktop", "Common Desktop"},
    {"Start Menu", "Common Start Menu"},
    {"Programs", "Common Programs"},
    {"Startup", "Common Startup"},
    {"Personal", nullptr},
    {"Cache", nullptr},
    {"History", nullptr},
    {"Cookies", nullptr},
    {"Recent", nullptr},
};

// The buffers the Windows calls fill: a longer path does not fit and gives nothing.
constexpr std::size_t kWindowsFolderLimit = 254;
constexpr std::size_t kTempFolderLimit = 1023;

std::string WithinLimit(std::string path, std::size_t limit) {
  // A path over the limit counts as unknown: a 300-character Windows folder gives an empty string.
  return path.size() <= limit ? path : std::string();
}

std::string RawFolder(platform::SpecialFolders& folders, int selector, bool common) {
  if (selector >= kSfDesktop && selector <= kSfRecent) {
    // The table is indexed by the selector itself, so kSfDesktop to kSfRecent must run 0 to 8 in
    // the table's order.
    const ShellFolderValueNames& names = kValueNames[selector];
    if (!common) return folders.ShellFolderValue(false, names.user);
    return names.common != nullptr ? folders.ShellFolderValue(true, names.common) : std::string();
  }
  // Only the shell-folder selectors have an all-users form; any other selector gives empty for
  // common.
  if (common) return {};
  switch (selector) {
    case kSfWindows:
      return WithinLimit(folders.WindowsFolder(), kWindowsFolderLimit);
    case kSfSystem:
      return WithinLimit(folders.SystemFolder(), kWindowsFolderLimit);
    case kSfTemp:
      return WithinLimit(folders.TempFolder(), kTempFolderLimit);
    default:
      return {};
  }
}

}  // namespace

std::string GetShellFolder(platform::SpecialFolders& folders, platform::FileSystem& fs,
                           int selector, bool common) {
  const std::string folder = platform::WithTrailingSeparator(RawFolder(folders, selector, common));
  // An unknown folder, or one that does not exist on disk, is reported as empty.
  if (folder.empty() || !fs.FolderExists(folder)) return {};
  return folder;
}

}  // namespace ostrel::fsutil
