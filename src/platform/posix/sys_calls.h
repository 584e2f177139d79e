// The system calls that the POSIX file system makes, behind virtual functions so a test can
// subclass SysCalls and fail single calls (set errno and return the failure value, as the
// system would). The real implementation forwards each call unchanged.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace ostrel::platform::posix {

class SysCalls {
 public:
  virtual ~SysCalls() = default;

  virtual int Open(const char* path, int flags, mode_t mode = 0);
  virtual int OpenAt(int dirFd, const char* name, int flags, mode_t mode = 0);
  // openat2 with RESOLVE_NO_XDEV: opens `name` inside `dirFd` only where it lies on the mount
  // of `dirFd` (-1 with EXDEV for a mount point); -1 with ENOSYS where the system has no openat2.
  virtual int OpenAtSameMount(int dirFd, const char* name, int flags);
  virtual int Close(int fd);

  virtual int Stat(const char* path, struct stat* st);
  virtual int FStat(int fd, struct stat* st);
  virtual int FStatAt(int dirFd, const char* name, struct stat* st, int flags);
  // Returns -1 with errno ENOSYS where the system has no statx.
  virtual int StatX(int dirFd, const char* name, int flags, unsigned mask, struct statx* st);

  // FdOpenDir takes over `fd`: CloseDir closes it.
  virtual DIR* FdOpenDir(int fd);
  virtual struct dirent* ReadDir(DIR* dir);
  virtual int CloseDir(DIR* dir);
  // getdents64: fills `buffer` with the next records of the folder open as `fd` (struct
  // dirent64 each, d_reclen bytes apart); 0 at the end, -1 with errno on a failure.
  virtual ssize_t GetDents(int fd, void* buffer, std::size_t size);

  virtual ssize_t Read(int fd, void* buffer, std::size_t count);
  virtual ssize_t Write(int fd, const void* buffer, std::size_t count);
  virtual int FSync(int fd);
  virtual int FChmod(int fd, mode_t mode);
  virtual int FChown(int fd, uid_t owner, gid_t group);
  // futimens: the access and modification times of the open file `fd`.
  virtual int FUtimens(int fd, const struct timespec times[2]);
  // syncfs: writes out everything of the file system that holds `fd`.
  virtual int SyncFs(int fd);
  // fcntl with an integer argument (F_SETLEASE, F_SETSIG, …).
  virtual int Fcntl(int fd, int command, int argument);
  virtual int Flock(int fd, int operation);

  virtual int UnlinkAt(int dirFd, const char* name, int flags);
  virtual int RenameAt(int oldDirFd, const char* oldName, int newDirFd, const char* newName);
  // renameat2 with RENAME_NOREPLACE: fails with EEXIST rather than replace `newName`; EINVAL
  // where the file system (or the system) cannot promise it.
  virtual int RenameAtNoReplace(int oldDirFd, const char* oldName, int newDirFd,
                                const char* newName);
  virtual int MkDir(const char* path, mode_t mode);
  virtual int MkDirAt(int dirFd, const char* name, mode_t mode);

  virtual uid_t GetEUid();
};

}  // namespace ostrel::platform::posix
