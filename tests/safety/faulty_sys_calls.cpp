/*
 * Each override asks Strikes whether this is the chosen call. If so, it returns the system's
 * failure value (-1 with errno set to errorNumber) without calling the base SysCalls; otherwise it
 * forwards the call unchanged. Strikes counts only calls of the chosen kind that pass the name
 * filter, records that the fault struck, and ends the process for kCrash. A partial Write leaves
 * state behind that refuses every later write. StatX and GetDents turn a descriptor into its path
 * so the filter can match folders.
 */
#include "safety/faulty_sys_calls.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ostrel::safety {

const char* CallName(Call call) {
  switch (call) {
    case Call::kOpen:
      return "open";
    case Call::kOpenAt:
      return "openat";
    case Call::kClose:
      return "close";
    case Call::kFStatAt:
      return "fstatat";
    case Call::kStatX:
      return "statx";
    case Call::kGetDents:
      return "getdents64";
    case Call::kRead:
      return "read";
    case Call::kWrite:
      return "write";
    case Call::kFSync:
      return "fsync";
    case Call::kFChmod:
      return "fchmod";
    case Call::kUnlinkAt:
      return "unlinkat";
    case Call::kRenameAt:
      return "renameat";
    case Call::kMkDir:
      return "mkdir";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

bool FaultySysCalls::Strikes(Call call, const char* name) {
  // A failAt of -1 disables faults, and calls of other kinds are not even counted.
  if (call != kind || failAt < 0) return false;
  // With a filter set, a call without a name never counts.
  if (!nameFilter.empty() &&
      (name == nullptr || std::strstr(name, nameFilter.c_str()) == nullptr)) {
    return false;
  }
  // Example: with failAt 2, calls 0 and 1 pass, call 2 fails, and calls 3 onward pass unless
  // sticky makes every one of them fail too.
  const int number = seen_++;
  if (number < failAt || (number > failAt && !sticky)) return false;
  struck_ = true;
  // _exit skips destructors and atexit handlers, so the parent sees exit status 42 and no cleanup
  // runs.
  if (effect == Effect::kCrash) ::_exit(42);
  return true;
}

int FaultySysCalls::Open(const char* path, int flags, mode_t mode) {
  // The comma expression sets errno first, then yields -1 as the return value.
  if (Strikes(Call::kOpen, path)) return errno = errorNumber, -1;
  return SysCalls::Open(path, flags, mode);
}

int FaultySysCalls::OpenAt(int dirFd, const char* name, int flags, mode_t mode) {
  if (Strikes(Call::kOpenAt, name)) return errno = errorNumber, -1;
  return SysCalls::OpenAt(dirFd, name, flags, mode);
}

int FaultySysCalls::OpenAtSameMount(int dirFd, const char* name, int flags) {
  // Shares the kOpenAt counter, so OpenAt and OpenAtSameMount calls are numbered together.
  if (Strikes(Call::kOpenAt, name)) return errno = errorNumber, -1;
  return SysCalls::OpenAtSameMount(dirFd, name, flags);
}

int FaultySysCalls::Close(int fd) {
  if (Strikes(Call::kClose)) {
    // The descriptor is gone either way, as after a close that reports a failed write-back.
    SysCalls::Close(fd);
    return errno = errorNumber, -1;
  }
  return SysCalls::Close(fd);
}

int FaultySysCalls::FStatAt(int dirFd, const char* name, struct stat* st, int flags) {
  if (Strikes(Call::kFStatAt, name)) return errno = errorNumber, -1;
  return SysCalls::FStatAt(dirFd, name, st, flags);
}

namespace {

// The path of an open descriptor, as the system tells it.
std::string PathOf(int fd) {
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  // One byte is held back and the length is used directly, because readlink does not add a
  // terminator. A failure gives an empty path, which a non-empty filter never matches.
  const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

int FaultySysCalls::StatX(int dirFd, const char* name, int flags, unsigned mask, struct statx* st) {
  // The status of an open folder itself goes by the folder's path.
  const bool ofFolder = name[0] == '\0' && (flags & AT_EMPTY_PATH) != 0;
  // The descriptor's path is looked up only when a filter needs it.
  const std::string target = ofFolder && !nameFilter.empty() ? PathOf(dirFd) : std::string(name);
  if (Strikes(Call::kStatX, target.c_str())) return errno = errorNumber, -1;
  return SysCalls::StatX(dirFd, name, flags, mask, st);
}

ssize_t FaultySysCalls::GetDents(int fd, void* buffer, std::size_t size) {
  // When GetDents is not the chosen kind, listings run at full buffer size.
  if (kind != Call::kGetDents) return SysCalls::GetDents(fd, buffer, size);
  const std::string folder = nameFilter.empty() ? std::string() : PathOf(fd);
  if (Strikes(Call::kGetDents, nameFilter.empty() ? nullptr : folder.c_str())) {
    return errno = errorNumber, -1;
  }
  constexpr std::size_t kFewNames = 128;
  // A 128-byte buffer holds only a few entries, so a listing takes many calls and a fault can land
  // part-way.
  return SysCalls::GetDents(fd, buffer, std::min(size, kFewNames));
}

ssize_t FaultySysCalls::Read(int fd, void* buffer, std::size_t count) {
  if (Strikes(Call::kRead)) return errno = errorNumber, -1;
  return SysCalls::Read(fd, buffer, count);
}

ssize_t FaultySysCalls::Write(int fd, const void* buffer, std::size_t count) {
  // Set only by a partial write, after which every write fails.
  if (writesRefused_) return errno = errorNumber, -1;
  if (Strikes(Call::kWrite)) {
    // With count 10, five bytes are written; a count below 2 would halve to nothing, so it fails
    // outright.
    if (effect != Effect::kPartial || count < 2) return errno = errorNumber, -1;
    writesRefused_ = true;
    return SysCalls::Write(fd, buffer, count / 2);
  }
  return SysCalls::Write(fd, buffer, count);
}

int FaultySysCalls::FSync(int fd) {
  if (Strikes(Call::kFSync)) return errno = errorNumber, -1;
  return SysCalls::FSync(fd);
}

int FaultySysCalls::FChmod(int fd, mode_t mode) {
  if (Strikes(Call::kFChmod)) return errno = errorNumber, -1;
  return SysCalls::FChmod(fd, mode);
}

int FaultySysCalls::UnlinkAt(int dirFd, const char* name, int flags) {
  const bool folder = (flags & AT_REMOVEDIR) != 0;
  // Under kFolders only AT_REMOVEDIR calls count; under kFiles only calls without it.
  const bool counts = removal == Removal::kAny || (removal == Removal::kFolders) == folder;
  if (counts && Strikes(Call::kUnlinkAt, name)) return errno = errorNumber, -1;
  return SysCalls::UnlinkAt(dirFd, name, flags);
}

int FaultySysCalls::RenameAt(int oldDirFd, const char* oldName, int newDirFd, const char* newName) {
  // The filter is matched against the new name.
  if (Strikes(Call::kRenameAt, newName)) return errno = errorNumber, -1;
  return SysCalls::RenameAt(oldDirFd, oldName, newDirFd, newName);
}

int FaultySysCalls::MkDir(const char* path, mode_t mode) {
  if (Strikes(Call::kMkDir, path)) return errno = errorNumber, -1;
  return SysCalls::MkDir(path, mode);
}

}  // namespace ostrel::safety
