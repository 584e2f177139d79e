// The lock of a settings file's read-modify-write: LockFileEx on "<file>.lock". The lock file
// is never removed: removing it would let a writer that waits on the old one and a newcomer
// that creates a new one both go ahead.
#include <memory>

#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_paths.h"

namespace ostrel::platform::win32 {
namespace {

class Win32UpdateLock final : public UpdateLock {
 public:
  Win32UpdateLock(Win32Calls& calls, HANDLE file) : calls_(calls), file_(file) {}
  ~Win32UpdateLock() override {
    OVERLAPPED whole{};
    calls_.UnlockFileEx(file_, 1, 0, &whole);
    calls_.CloseHandle(file_);
  }
  Win32UpdateLock(const Win32UpdateLock&) = delete;
  Win32UpdateLock& operator=(const Win32UpdateLock&) = delete;

 private:
  Win32Calls& calls_;
  HANDLE file_;
};

}  // namespace

std::unique_ptr<UpdateLock> Win32FileSystem::LockForUpdate(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string lockPath = WithBackslashes(path) + ".lock";
  // Shared in every way: the lock is the byte range below, not the opening.
  const HANDLE file = calls_.CreateFileA(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // The first byte stands for the whole file; locking beyond the end is allowed.
  OVERLAPPED whole{};
  if (!calls_.LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 1, 0, &whole)) {
    calls_.CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<Win32UpdateLock>(calls_, file);
}

}  // namespace ostrel::platform::win32
