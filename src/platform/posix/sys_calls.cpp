/*
 * Forwards the SysCalls methods to the matching POSIX or Linux calls, returning their results and
 * leaving errno as the system set it. Where the headers the build sees lack openat2's
 * RESOLVE_NO_XDEV or statx, those methods fail with ENOSYS, the same answer a system without them
 * gives.
 */
#include "platform/posix/sys_calls.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

namespace ostrel::platform::posix {

int SysCalls::Open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

int SysCalls::OpenAt(int dirFd, const char* name, int flags, mode_t mode) {
  return ::openat(dirFd, name, flags, mode);
}

int SysCalls::OpenAtSameMount(int dirFd, const char* name, int flags) {
#if defined(SYS_openat2) && defined(RESOLVE_NO_XDEV)
  // Zeroed so mode and any later fields are 0; openat2 fails with EINVAL on a nonzero mode without
  // O_CREAT or O_TMPFILE.
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags);
  how.resolve = RESOLVE_NO_XDEV;
  // Called through syscall() since the C library may offer no openat2 wrapper; the size passed
  // tells the kernel which layout of the struct it got.
  return static_cast<int>(::syscall(SYS_openat2, dirFd, name, &how, sizeof how));
#else
  (void)dirFd, (void)name, (void)flags;
  errno = ENOSYS;
  return -1;
#endif
}

int SysCalls::Close(int fd) {
  return ::close(fd);
}

int SysCalls::Stat(const char* path, struct stat* st) {
  return ::stat(path, st);
}

int SysCalls::FStat(int fd, struct stat* st) {
  return ::fstat(fd, st);
}

int SysCalls::FStatAt(int dirFd, const char* name, struct stat* st, int flags) {
  return ::fstatat(dirFd, name, st, flags);
}

int SysCalls::StatX(int dirFd, const char* name, int flags, unsigned mask, struct statx* st) {
#ifdef STATX_BTIME
  return ::statx(dirFd, name, flags, mask, st);
#else
  (void)dirFd, (void)name, (void)flags, (void)mask, (void)st;
  errno = ENOSYS;
  return -1;
#endif
}

DIR* SysCalls::FdOpenDir(int fd) {
  return ::fdopendir(fd);
}

struct dirent* SysCalls::ReadDir(DIR* dir) {
  return ::readdir(dir);
}

int SysCalls::CloseDir(DIR* dir) {
  return ::closedir(dir);
}

// Records come in the kernel's packed dirent64 layout, which the caller walks by d_reclen.
ssize_t SysCalls::GetDents(int fd, void* buffer, std::size_t size) {
  return ::getdents64(fd, buffer, size);
}

ssize_t SysCalls::Read(int fd, void* buffer, std::size_t count) {
  return ::read(fd, buffer, count);
}

ssize_t SysCalls::Write(int fd, const void* buffer, std::size_t count) {
  return ::write(fd, buffer, count);
}

int SysCalls::FSync(int fd) {
  return ::fsync(fd);
}

int SysCalls::FChmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int SysCalls::FChown(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}

int SysCalls::FUtimens(int fd, const struct timespec times[2]) {
  return ::futimens(fd, times);
}

int SysCalls::SyncFs(int fd) {
  return ::syncfs(fd);
}

int SysCalls::Fcntl(int fd, int command, int argument) {
  return ::fcntl(fd, command, argument);
}

int SysCalls::Flock(int fd, int operation) {
  return ::flock(fd, operation);
}

int SysCalls::UnlinkAt(int dirFd, const char* name, int flags) {
  return ::unlinkat(dirFd, name, flags);
}

int SysCalls::RenameAt(int oldDirFd, const char* oldName, int newDirFd, const char* newName) {
  return ::renameat(oldDirFd, oldName, newDirFd, newName);
}

int SysCalls::RenameAtNoReplace(int oldDirFd, const char* oldName, int newDirFd,
                                const char* newName) {
  // RENAME_NOREPLACE makes the check for an existing target and the rename one atomic step, which
  // a stat before renameat cannot.
  return ::renameat2(oldDirFd, oldName, newDirFd, newName, RENAME_NOREPLACE);
}

int SysCalls::MkDirAt(int dirFd, const char* name, mode_t mode) {
  return ::mkdirat(dirFd, name, mode);
}

int SysCalls::MkDir(const char* path, mode_t mode) {
  return ::mkdir(path, mode);
}

// The effective id, not the real one, since it is the one the system checks for file access and
// gives as owner to new files.
uid_t SysCalls::GetEUid() {
  return ::geteuid();
}

}  // namespace ostrel::platform::posix
