// The file system of a POSIX system. Every system call goes through SysCalls, so tests can
// fail single calls; the default constructor uses the real calls.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/posix/open_files.h"
#include "platform/posix/sys_calls.h"

namespace ostrel::platform::posix {

class PosixFileSystem final : public FileSystem {
 public:
  PosixFileSystem();
  // `procRoot` is where the open-file check looks for the running processes.
  explicit PosixFileSystem(SysCalls& sys, std::string procRoot = "/proc");

  bool List(const std::string& folder, std::string_view mask,
            std::vector<DirEntry>& entries) override;
  bool ListFoldersAnd(const std::string& folder,
                      const std::function<bool(std::string_view name)>& wanted,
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
  void BeginDeletionPass() override;
  void EndDeletionPass() override;

 private:
  // Whether a running process holds the file open; asks once per deletion pass.
  bool IsHeldOpen(dev_t device, ino_t inode);
  // The listing behind List and ListFoldersAnd: `keep` decides on a name and the kind that the
  // folder reports for it (DT_*) whether the entry is examined and listed.
  template <typename Keep>
  bool ListWith(const std::string& folder, Keep keep, std::vector<DirEntry>& entries);
  // Fills `entry` from the entry `name` of the open folder `folderFd` (on device `folderDevice`).
  // False when the entry is gone.
  bool DescribeEntry(int folderFd, dev_t folderDevice, const char* name, unsigned char type,
                     DirEntry& entry);

  std::unique_ptr<SysCalls> ownedSys_;
  SysCalls& sys_;
  std::string procRoot_;
  // Listings run on several threads at once (the search reads ahead), so this is atomic.
  std::atomic<bool> statxMissing_{false};
  int deletionPassDepth_ = 0;
  std::optional<OpenFileSet> passOpenFiles_;
};

}  // namespace ostrel::platform::posix
