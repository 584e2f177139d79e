// Settings files are replaced whole: the new text goes to a temporary file in the same folder,
// reaches the disk, and only then takes the old file's name. Any failure removes the temporary
// file and leaves the old file as it was.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/posix/posix_file_system.h"
#include "platform/posix/unique_fd.h"

namespace ostrel::platform::posix {
namespace {

bool WriteAll(SysCalls& sys, int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = sys.Write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string TemporaryName(const std::string& name, unsigned attempt) {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t seed = static_cast<std::uint64_t>(now.tv_nsec) ^
                             (static_cast<std::uint64_t>(getpid()) << 20) ^ (attempt * 7919u);
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  std::uint64_t value = seed * 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 8; ++i, value /= 36) suffix += kDigits[value % 36];
  return "." + name + ".tmp-" + suffix;
}

// Splits "dir/name" into the folder to open and the name; a bare name lives in ".".
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.rfind('/');
  // Single characters are assigned as such: GCC 12 warns wrongly (-Wrestrict) about copying a
  // one-letter literal into a string here.
  if (slash == std::string::npos) {
    folder.assign(1, '.');
    name = path;
  } else {
    folder = slash == 0 ? std::string(1, '/') : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

// A settings file kept as a link elsewhere (as dotfile managers do) stays a link: the file
// it points at is replaced.
std::string ResolveFinalLink(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result(resolved);
  ::free(resolved);
  return result;
}

}  // namespace

bool PosixFileSystem::ReplaceFile(const std::string& path, std::string_view contents) {
  if (path.empty() || path.back() == '/') return false;
  std::string folder, name;
  SplitPath(ResolveFinalLink(path), folder, name);
  if (name.empty()) return false;
  UniqueFd folderFd(sys_, sys_.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd.valid()) return false;

  // The new file keeps the old one's permissions.
  struct stat old {};
  const bool hadOld = sys_.FStatAt(folderFd.get(), name.c_str(), &old, 0) == 0;
  if (hadOld && !S_ISREG(old.st_mode)) return false;
  // A file that its owner made read-only is refused, as Windows refuses to write it.
  if (hadOld && (old.st_mode & S_IWUSR) == 0) return false;

  std::string temporary;
  UniqueFd file(sys_);
  for (unsigned attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
    temporary = TemporaryName(name, attempt);
    file.Reset(sys_.OpenAt(folderFd.get(), temporary.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.valid() && errno != EEXIST) return false;
  }
  if (!file.valid()) return false;

  bool written = WriteAll(sys_, file.get(), contents) && sys_.FSync(file.get()) == 0;
  if (written && hadOld) written = sys_.FChmod(file.get(), old.st_mode & 07777) == 0;
  const int closed = sys_.Close(file.Release());
  if (!written || closed != 0 ||
      sys_.RenameAt(folderFd.get(), temporary.c_str(), folderFd.get(), name.c_str()) != 0) {
    sys_.UnlinkAt(folderFd.get(), temporary.c_str(), 0);
    return false;
  }
  sys_.FSync(folderFd.get());  // the new name reaches the disk too; not fatal when refused
  return true;
}

}  // namespace ostrel::platform::posix
