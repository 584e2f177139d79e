#include "platform/posix/open_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace ostrel::platform::posix {
namespace {

bool IsProcessId(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (*name < '0' || *name > '9') return false;
  }
  return true;
}

}  // namespace

OpenFileSet OpenFileSet::Scan(SysCalls& sys, const std::string& procRoot) {
  OpenFileSet set;
  const int procFd = sys.Open(procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (procFd < 0) return set;
  DIR* processes = sys.FdOpenDir(procFd);
  if (processes == nullptr) {
    sys.Close(procFd);
    return set;
  }
  while (const dirent* process = sys.ReadDir(processes)) {
    if (!IsProcessId(process->d_name)) continue;
    const std::string fdFolder = std::string(process->d_name) + "/fd";
    const int fdFolderFd = sys.OpenAt(procFd, fdFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolderFd < 0) continue;  // gone, or another user's process
    DIR* descriptors = sys.FdOpenDir(fdFolderFd);
    if (descriptors == nullptr) {
      sys.Close(fdFolderFd);
      continue;
    }
    while (const dirent* descriptor = sys.ReadDir(descriptors)) {
      if (descriptor->d_name[0] == '.') continue;
      // Each entry is a link to what the descriptor refers to; stat follows it to the file.
      struct stat st {};
      if (sys.FStatAt(fdFolderFd, descriptor->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) {
        set.files_.insert(
            Key{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
      }
    }
    sys.CloseDir(descriptors);
  }
  sys.CloseDir(processes);
  return set;
}

bool OpenFileSet::Contains(dev_t device, ino_t inode) const {
  return files_.count(Key{static_cast<std::uint64_t>(device), static_cast<std::uint64_t>(inode)}) !=
         0;
}

}  // namespace ostrel::platform::posix
