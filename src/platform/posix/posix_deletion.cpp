// Deletion and folder removal. The path is walked from "/" one folder at a time, each opened
// without following a link, and the entry is removed through the last folder's descriptor: a
// folder that was swapped for a link after the scan can never send a deletion elsewhere.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix/posix_file_system.h"
#include "platform/posix/unique_fd.h"

namespace ostrel::platform::posix {
namespace {

constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens the folder that holds the last part of the absolute path `full`, never following a
// link, and returns the last part in `name`. False for "/" and when any folder cannot be opened.
bool OpenParent(SysCalls& sys, const std::string& full, UniqueFd& parent, std::string& name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < full.size()) {
    std::size_t slash = full.find('/', start);
    if (slash == std::string::npos) slash = full.size();
    if (slash > start) parts.push_back(full.substr(start, slash - start));
    start = slash + 1;
  }
  if (parts.empty()) return false;
  for (const std::string& part : parts) {
    if (part == "." || part == "..") return false;
  }
  UniqueFd current(sys, sys.Open("/", kWalkFlags));
  if (!current.valid()) return false;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    UniqueFd next(sys, sys.OpenAt(current.get(), parts[i].c_str(), kWalkFlags));
    if (!next.valid()) return false;  // missing, not a folder, or a link
    current = std::move(next);
  }
  parent = std::move(current);
  name = parts.back();
  return true;
}

// The entry may be removed by this user: the owner's write bit is set (Windows refuses a
// read-only entry) and the entry belongs to the user (even root leaves other users' files).
bool OwnedAndWritable(const struct stat& st, uid_t user) {
  return (st.st_mode & S_IWUSR) != 0 && st.st_uid == user;
}

}  // namespace

bool PosixFileSystem::DeleteFile(const std::string& path) {
  if (path.empty()) return false;
  UniqueFd parent(sys_);
  std::string name;
  if (!OpenParent(sys_, FullPath(path), parent, name)) return false;
  struct stat st {};
  if (sys_.FStatAt(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  const uid_t user = sys_.GetEUid();
  if (S_ISLNK(st.st_mode)) {
    // A link is removed itself, never its target; a link to a folder counts as a folder.
    struct stat target {};
    if (sys_.FStatAt(parent.get(), name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode)) {
      return false;
    }
    if (st.st_uid != user) return false;
  } else {
    if (!S_ISREG(st.st_mode)) return false;  // folders, sockets, FIFOs, device nodes
    if (!OwnedAndWritable(st, user)) return false;
    if (IsHeldOpen(st.st_dev, st.st_ino)) return false;
  }
  return sys_.UnlinkAt(parent.get(), name.c_str(), 0) == 0;
}

bool PosixFileSystem::RemoveFolder(const std::string& path) {
  if (path.empty()) return false;
  UniqueFd parent(sys_);
  std::string name;
  if (!OpenParent(sys_, FullPath(path), parent, name)) return false;
  struct stat st {};
  if (sys_.FStatAt(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return false;  // never a link, never a file
  if (!OwnedAndWritable(st, sys_.GetEUid())) return false;
  // The system removes only an empty folder, and never a mount point.
  return sys_.UnlinkAt(parent.get(), name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace ostrel::platform::posix
