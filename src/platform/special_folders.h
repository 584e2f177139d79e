// Where the user's special folders are. On Windows the "Shell Folders" registry values; on POSIX
// the XDG folders that stand for them:
//   Desktop           the desktop directory of user-dirs.dirs
//   Start Menu, Programs  $XDG_DATA_HOME/applications
//   Startup           $XDG_CONFIG_HOME/autostart
//   Personal          the documents directory of user-dirs.dirs
//   Cache             $XDG_CACHE_HOME
//   Recent            $XDG_DATA_HOME/RecentDocuments
//   Trash             $XDG_DATA_HOME/Trash (the user's trash of the freedesktop.org rules)
//   Recent File List  $XDG_DATA_HOME/recently-used.xbel (GTK's list of recent files; a file)
//   History, Cookies  none
//   Common Start Menu, Common Programs  /usr/share/applications
//   Common Startup    /etc/xdg/autostart
//   Common Desktop    none
// with the defaults of the XDG base directory rules.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::platform {

class SpecialFolders {
 public:
  virtual ~SpecialFolders() = default;
  // The raw text of one "Shell Folders" value (valueName as the registry names it, e.g.
  // "Desktop", "Common Start Menu"); empty when the platform has no such folder.
  virtual std::string ShellFolderValue(bool common, std::string_view valueName) = 0;
  // The Windows folder; empty on POSIX.
  virtual std::string WindowsFolder() = 0;
  // The system folder; empty on POSIX.
  virtual std::string SystemFolder() = 0;
  // The temporary folder, ending with a separator: $TMPDIR, else /tmp, on POSIX.
  virtual std::string TempFolder() = 0;
  // The system-wide temporary folder that stands for the Windows folder's "Temp" on POSIX
  // (/var/tmp); on Windows the Windows folder followed by "Temp".
  virtual std::string SystemTempFolder() = 0;
};

}  // namespace ostrel::platform
