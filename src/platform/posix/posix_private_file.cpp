// Files only their user may read (a pass's record names every file it moved): created
// exclusively with mode 0600 in a folder of mode 0700, and appended to as the pass goes.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <utility>

#include "platform/path.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/unique_fd.h"

namespace ostrel::platform::posix {
namespace {

class PosixFileWriter final : public FileWriter {
 public:
  PosixFileWriter(SysCalls& sys, UniqueFd fd) : sys_(sys), fd_(std::move(fd)) {}

  bool Append(std::string_view text) override {
    while (!text.empty()) {
      const ssize_t written = sys_.Write(fd_.get(), text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }
  bool Sync() override { return sys_.FSync(fd_.get()) == 0; }

 private:
  SysCalls& sys_;
  UniqueFd fd_;
};

}  // namespace

std::unique_ptr<FileWriter> PosixFileSystem::CreatePrivateFile(const std::string& path) {
  const std::string folder = ParentPath(path);
  if (folder.empty() || !CreateFolders(folder)) return nullptr;
  // The folder is made readable by the user alone, and so is one an earlier version made 0755;
  // another user's folder, or a link, is not written in.
  UniqueFd folderFd(sys_,
                    sys_.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!folderFd.valid() || sys_.FStat(folderFd.get(), &st) != 0 || st.st_uid != sys_.GetEUid()) {
    return nullptr;
  }
  if ((st.st_mode & 077) != 0 && sys_.FChmod(folderFd.get(), st.st_mode & 0700) != 0) {
    return nullptr;
  }
  UniqueFd fd(sys_,
              sys_.OpenAt(folderFd.get(), PathName(path).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_APPEND, 0600));
  if (!fd.valid()) return nullptr;
  return std::make_unique<PosixFileWriter>(sys_, std::move(fd));
}

}  // namespace ostrel::platform::posix
