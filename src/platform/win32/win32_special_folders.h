// The special folders of Windows: the "Shell Folders" values of the registry (the current
// user's under HKEY_CURRENT_USER, all users' under HKEY_LOCAL_MACHINE) and the system's
// Windows, system and temporary folders. Every answer is read afresh.
#pragma once

#include <string>
#include <utility>

#include "platform/special_folders.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {

// Where the "Shell Folders" values are read: a registry root and a key below it, for the
// current user's folders and for all users' folders.
struct ShellFolderKeys {
  HKEY userRoot = HKEY_CURRENT_USER;
  std::string userKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  HKEY commonRoot = HKEY_LOCAL_MACHINE;
  std::string commonKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
};

// The text of a string value of `key` below `root`; empty when the key or value is missing or
// holds no text. A value of the expandable kind has its %VARIABLES% expanded.
std::string ReadRegistryText(HKEY root, const std::string& key, const std::string& valueName);

class Win32SpecialFolders final : public SpecialFolders {
 public:
  Win32SpecialFolders() = default;
  explicit Win32SpecialFolders(ShellFolderKeys keys) : keys_(std::move(keys)) {}

  std::string ShellFolderValue(bool common, std::string_view valueName) override;
  // The Windows folder, as the system gives it (no trailing separator but at a root).
  std::string WindowsFolder() override;
  std::string SystemFolder() override;
  // The user's temporary folder, ending with a separator.
  std::string TempFolder() override;
  // The Windows folder followed by "Temp", without a trailing separator; empty when the
  // Windows folder is unknown.
  std::string SystemTempFolder() override;

 private:
  ShellFolderKeys keys_;
};

}  // namespace ostrel::platform::win32
