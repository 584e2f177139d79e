// The file system of Windows through the ANSI API. Every system call goes through Win32Calls,
// so tests can fail or bend single calls; the default constructor uses the real calls.
//
// Paths given to it may use "\" or "/"; paths it returns use "\". Entries are listed with the
// attribute bits the system reports; reparse points (junctions, symbolic links, mounted
// volumes) are listed but never entered, and no deletion or removal reaches through one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/win32/win32_calls.h"

namespace ostrel::platform::win32 {

class Win32FileSystem final : public FileSystem {
 public:
  Win32FileSystem();
  explicit Win32FileSystem(Win32Calls& calls);

  bool List(const std::string& folder, std::string_view mask,
            std::vector<DirEntry>& entries) override;
  bool DeleteFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  std::string FullPath(const std::string& path) override;
  std::unique_ptr<FileReader> OpenRead(const std::string& path) override;
  bool ReplaceFile(const std::string& path, std::string_view contents) override;
  std::unique_ptr<UpdateLock> LockForUpdate(const std::string& path) override;
  bool CreateFolders(const std::string& path) override;

 private:
  // The attributes of `path` with reparse points followed to what they point at;
  // INVALID_FILE_ATTRIBUTES when it or its target is missing.
  DWORD TargetAttributes(const std::string& path);
  // The full path of an entry to delete or remove, without trailing separators; empty when the
  // entry, or any folder on its way below the root, is missing, no plain folder, or a reparse
  // point. `attributes` receives the entry's own attributes.
  std::string ReachableEntry(const std::string& path, DWORD& attributes);

  std::unique_ptr<Win32Calls> ownedCalls_;
  Win32Calls& calls_;
};

}  // namespace ostrel::platform::win32
