// The desktop's shortcut files and the target each one names. On Windows they are shell links
// (".lnk") read through the shell-link object; on POSIX they are desktop entries (".desktop"):
//   - a Type=Application entry targets its TryExec, else the program of its Exec line; a name
//     without "/" is looked up in PATH, and one that PATH does not hold comes back as the bare
//     name (which names no file, so the shortcut counts as broken);
//   - a Type=Link entry whose URL is a local file: URL targets that file;
//   - anything else (other types, other URLs, an entry marked Hidden, an entry that cannot be
//     read or parsed) has no target.
// Reading a shortcut never runs, resolves or repairs anything.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace ostrel::platform {

#ifdef _WIN32
inline constexpr std::string_view kShortcutExtension = ".lnk";
#else
inline constexpr std::string_view kShortcutExtension = ".desktop";
#endif

class ShortcutTargets {
 public:
  virtual ~ShortcutTargets() = default;
  // The target that the shortcut file at `shortcutPath` names; empty when it names none or
  // cannot be read.
  virtual std::string Target(const std::string& shortcutPath) = 0;
};

// The reader of this platform's shortcut files. On POSIX programs are looked up as a desktop
// session would (DesktopSearchPath over the running process's PATH).
std::unique_ptr<ShortcutTargets> CreateNativeShortcutTargets(FileSystem& fileSystem);

#ifndef _WIN32
// The desktop-entry reader with an explicit program search path (a PATH value: folders
// separated by ":"; empty and relative items are skipped, so the result never depends on the
// current folder).
std::unique_ptr<ShortcutTargets> CreateDesktopEntryTargets(FileSystem& fileSystem,
                                                           std::string searchPath);

// Where a desktop session finds a shortcut's program: `path` (a PATH value), then the user's
// ~/.local/bin, /usr/local/sbin, /usr/local/bin, /usr/sbin, /usr/bin, /sbin, /bin, /usr/games,
// /usr/local/games, /snap/bin and the Flatpak export folders of the user (below `dataHome`)
// and of the system. A shortcut whose program is on none of them is invalid.
std::string DesktopSearchPath(std::string_view path, const std::string& home,
                              const std::string& dataHome);
#endif

}  // namespace ostrel::platform
