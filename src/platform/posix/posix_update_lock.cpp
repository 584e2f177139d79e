// The lock of a settings file's read-modify-write: flock on "<file>.lock". The lock file is
// never removed: removing it would let a writer that waits on the old one and a newcomer that
// creates a new one both go ahead.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <memory>
#include <utility>

#include "platform/posix/posix_file_system.h"
#include "platform/posix/unique_fd.h"

namespace ostrel::platform::posix {
namespace {

// Closing the descriptor releases the lock.
class PosixUpdateLock final : public UpdateLock {
 public:
  explicit PosixUpdateLock(UniqueFd fd) : fd_(std::move(fd)) {}

 private:
  UniqueFd fd_;
};

}  // namespace

std::unique_ptr<UpdateLock> PosixFileSystem::LockForUpdate(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string lockPath = path + ".lock";
  // A link put in its place never makes us create or lock a file elsewhere; a FIFO or device
  // there is no lock file and is left alone.
  UniqueFd fd(sys_,
              sys_.Open(lockPath.c_str(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0666));
  if (!fd.valid()) return nullptr;
  struct stat st {};
  if (sys_.FStat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  while (sys_.Flock(fd.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return nullptr;
  }
  return std::make_unique<PosixUpdateLock>(std::move(fd));
}

}  // namespace ostrel::platform::posix
