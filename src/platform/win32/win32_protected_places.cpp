#include "platform/win32/win32_protected_places.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/path.h"
#include "platform/win32/system_text.h"
#include "platform/win32/win32_paths.h"
#include "platform/win32/win32_real_paths.h"

namespace ostrel::platform::win32 {
namespace {

constexpr char kCurrentVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";

// The user's "Shell Folders" values of the folders the tools empty or the desktop relies on;
// the last two are the Downloads and LocalLow folders, which have no names of their own there.
constexpr const char* kUserShellFolders[] = {
    "Desktop",
    "Personal",
    "Cache",
    "Recent",
    "Programs",
    "Start Menu",
    "Startup",
    "History",
    "Cookies",
    "AppData",
    "Local AppData",
    "My Music",
    "My Pictures",
    "My Video",
    "Favorites",
    "SendTo",
    "Templates",
    "{374DE290-123F-4565-9164-39C4925E467B}",
    "{A520A1A4-1780-4FF6-BD18-167343C5AF16}",
};
// The same folders where Windows puts them below the profile, so they are kept also when the
// registry lacks a value or still names an old place.
constexpr const char* kProfileFolders[] = {
    "Desktop",
    "Documents",
    "Downloads",
    "Music",
    "Pictures",
    "Videos",
    "Favorites",
    "Contacts",
    "Links",
    "Saved Games",
    "Searches",
    "AppData",
    "AppData\\Local",
    "AppData\\Local\\Temp",
    "AppData\\LocalLow",
    "AppData\\Roaming",
    "AppData\\Roaming\\Microsoft\\Windows\\Start Menu",
    "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs",
    "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup",
    "AppData\\Roaming\\Microsoft\\Windows\\Templates",
    "AppData\\Roaming\\Microsoft\\Windows\\Recent",
    "AppData\\Roaming\\Microsoft\\Windows\\SendTo",
};
constexpr const char* kCommonShellFolders[] = {
    "Common Desktop", "Common Start Menu", "Common Programs", "Common Startup", "Common Documents",
};

std::string Environment(Win32Calls& calls, const char* name) {
  return SystemText([&](char* buffer, std::size_t capacity) {
    return calls.GetEnvironmentVariableA(name, buffer, static_cast<DWORD>(capacity));
  });
}

// `path` as named and, where it exists, as its real path; nothing for an empty or relative
// path.
void AddWithRealPath(Win32Calls& calls, std::vector<std::string>& paths, std::string path) {
  path = WithBackslashes(path);
  if (RootLength(path) == 0) return;
  const std::optional<std::string> real = RealFolderOf(calls, path);
  paths.push_back(std::move(path));
  if (real) paths.push_back(*real);
}

// The Recycle Bin folders of the drive of `path` (NTFS and FAT keep them under other names).
void AddRecycleBins(Win32Calls& calls, std::vector<std::string>& paths, const std::string& path) {
  if (path.size() < 3 || path[1] != ':') return;
  for (const char* name : {"$Recycle.Bin", "RECYCLER", "RECYCLED"}) {
    AddWithRealPath(calls, paths, path.substr(0, 3) + name);
  }
}

}  // namespace

ProtectedPlaces CurrentProtectedPlaces(Win32Calls& calls, const ShellFolderKeys& keys) {
  std::vector<std::string> systemTrees;
  const std::string windows = SystemText([&](char* buffer, std::size_t capacity) {
    return calls.GetWindowsDirectoryA(buffer, static_cast<UINT>(capacity));
  });
  AddWithRealPath(calls, systemTrees, windows);
  for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
    AddWithRealPath(calls, systemTrees, Environment(calls, variable));
  }
  for (const char* value : {"ProgramFilesDir", "ProgramFilesDir (x86)", "ProgramW6432Dir"}) {
    AddWithRealPath(calls, systemTrees,
                    ReadRegistryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, value));
  }
  // The programs' shared data (the all-users application data folder).
  Win32SpecialFolders special(keys);
  AddWithRealPath(calls, systemTrees, Environment(calls, "ProgramData"));
  AddWithRealPath(calls, systemTrees, special.ShellFolderValue(true, "Common AppData"));

  std::vector<std::string> kept;
  AddWithRealPath(calls, kept, SystemText([&](char* buffer, std::size_t capacity) {
                    return calls.GetTempPathA(static_cast<DWORD>(capacity), buffer);
                  }));
  for (const char* name : kUserShellFolders) {
    AddWithRealPath(calls, kept, special.ShellFolderValue(false, name));
  }
  for (const char* name : kCommonShellFolders) {
    AddWithRealPath(calls, kept, special.ShellFolderValue(true, name));
  }
  for (const char* variable : {"ALLUSERSPROFILE", "PUBLIC"}) {
    AddWithRealPath(calls, kept, Environment(calls, variable));
  }

  const std::string profile = Environment(calls, "USERPROFILE");
  std::vector<std::string> homes;
  AddWithRealPath(calls, homes, profile);
  if (!profile.empty()) {
    for (const char* name : kProfileFolders) {
      AddWithRealPath(calls, kept, WithTrailingSeparator(WithBackslashes(profile)) + name);
    }
  }
  AddRecycleBins(calls, kept, windows);
  AddRecycleBins(calls, kept, profile);
  // The Windows folder's Temp is Quick clear's to empty, as /var/tmp is on POSIX; it is kept
  // itself.
  std::vector<std::string> exceptions;
  if (!windows.empty()) {
    AddWithRealPath(calls, exceptions, WithTrailingSeparator(windows) + "Temp");
    AddWithRealPath(calls, kept, WithTrailingSeparator(windows) + "Temp");
  }
  std::vector<std::string> programParents;
  for (const char* variable : {"APPDATA", "LOCALAPPDATA"}) {
    AddWithRealPath(calls, programParents, Environment(calls, variable));
  }
  ProtectedPlaces places(std::move(systemTrees), std::move(exceptions), std::move(kept), homes);
  places.SetProgramFolderParents(std::move(programParents));
  return places;
}

}  // namespace ostrel::platform::win32

namespace ostrel::platform {

ProtectedPlaces CurrentProtectedPlaces() {
  win32::Win32Calls calls;
  return win32::CurrentProtectedPlaces(calls);
}

std::vector<std::string> CurrentTrashFolders() {
  return {};
}

}  // namespace ostrel::platform
