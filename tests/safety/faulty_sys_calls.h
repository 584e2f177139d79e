// System calls that fail on demand: the n-th call of one kind fails the way the system fails
// it (errno set, the failure value returned). A write can first go through part-way, as on a
// disk that fills up while the file is written. A call may also end the process on the spot,
// standing in for a crash or a power cut at that moment.
#pragma once

#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/posix/sys_calls.h"

namespace ostrel::safety {

enum class Call {
  kOpen,
  kOpenAt,
  kClose,
  kFStatAt,
  kStatX,
  kGetDents,
  kRead,
  kWrite,
  kFSync,
  kFChmod,
  kUnlinkAt,
  kRenameAt,
  kMkDir,
};

const char* CallName(Call call);

class FaultySysCalls : public platform::posix::SysCalls {
 public:
  // What happens at the chosen call.
  enum class Effect {
    kFail,     // fails with `errorNumber`
    kPartial,  // (Write only) writes half, then every later write fails with `errorNumber`
    kCrash,    // the process ends at once, without unwinding (a child process only)
  };

  Call kind = Call::kWrite;
  int failAt = -1;  // the number (from 0) of the call of `kind` that fails; -1: none
  Effect effect = Effect::kFail;
  int errorNumber = EIO;
  // Fail every call of `kind` from `failAt` on, not only that one.
  bool sticky = false;
  // Only calls whose name argument contains this text count (OpenAt, FStatAt, StatX, UnlinkAt,
  // RenameAt, Open, MkDir; for GetDents, and StatX of an open folder itself, the path of the
  // folder); empty: every call.
  std::string nameFilter;
  // (UnlinkAt) only the removal of folders counts, or only that of files.
  enum class Removal { kAny, kFolders, kFiles } removal = Removal::kAny;

  // How many calls of `kind` were seen (matching the filter).
  int Seen() const { return seen_; }
  // Whether the fault was applied.
  bool Struck() const { return struck_; }

  int Open(const char* path, int flags, mode_t mode) override;
  int OpenAt(int dirFd, const char* name, int flags, mode_t mode) override;
  // Counts as OpenAt.
  int OpenAtSameMount(int dirFd, const char* name, int flags) override;
  int Close(int fd) override;
  int FStatAt(int dirFd, const char* name, struct stat* st, int flags) override;
  int StatX(int dirFd, const char* name, int flags, unsigned mask, struct statx* st) override;
  // While GetDents faults are asked for, a call returns a few names at most, so that a failure
  // can break a listing off part-way.
  ssize_t GetDents(int fd, void* buffer, std::size_t size) override;
  ssize_t Read(int fd, void* buffer, std::size_t count) override;
  ssize_t Write(int fd, const void* buffer, std::size_t count) override;
  int FSync(int fd) override;
  int FChmod(int fd, mode_t mode) override;
  int UnlinkAt(int dirFd, const char* name, int flags) override;
  int RenameAt(int oldDirFd, const char* oldName, int newDirFd, const char* newName) override;
  int MkDir(const char* path, mode_t mode) override;

 private:
  // Whether this call of `call` (with `name`) is the one to fail; ends the process for kCrash.
  bool Strikes(Call call, const char* name = nullptr);

  std::atomic<int> seen_{0};
  std::atomic<bool> struck_{false};
  bool writesRefused_ = false;
};

}  // namespace ostrel::safety
