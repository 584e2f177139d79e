// Deletion and folder removal. The path is walked from "/" one folder at a time, each opened
// without following a link, and the entry is removed through the last folder's descriptor: a
// folder that was swapped for a link after the scan can never send a deletion elsewhere. Below
// the deletion pass's root every folder on the way must be on the root's own mount, so a bind
// mount or another file system that appears inside the tree is never reached. A file is
// deleted only while this process holds a write lease on it, which the kernel grants only when
// no other process has the file open, mapped or running.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/path.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/unique_fd.h"

namespace ostrel::platform::posix {
namespace {

constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The parts of an absolute path; false when a part is "." or "..".
bool SplitPath(const std::string& full, std::vector<std::string>& parts) {
  std::size_t start = 0;
  while (start < full.size()) {
    std::size_t slash = full.find('/', start);
    if (slash == std::string::npos) slash = full.size();
    if (slash > start) {
      std::string part = full.substr(start, slash - start);
      if (part == "." || part == "..") return false;
      parts.push_back(std::move(part));
    }
    start = slash + 1;
  }
  return true;
}

// The entry may be removed by this user: the owner's write bit is set (Windows refuses a
// read-only entry) and the entry belongs to the user (even root leaves other users' files).
bool OwnedAndWritable(const struct stat& st, uid_t user) {
  return (st.st_mode & S_IWUSR) != 0 && st.st_uid == user;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsExpected(const struct stat& st, const FileId& expected) {
  return !expected.Known() || (static_cast<std::uint64_t>(st.st_dev) == expected.device &&
                               static_cast<std::uint64_t>(st.st_ino) == expected.index);
}

}  // namespace

std::optional<std::size_t> PosixFileSystem::PassRootDepth(const std::string& full) const {
  if (deletionPassDepth_ == 0 || passRoots_.empty()) return 0;  // no roots: from "/" on
  std::optional<std::size_t> depth;
  for (const std::string& root : passRoots_) {
    // The root itself is never deleted nor removed: only what lies inside it.
    if (full.size() <= root.size() || full.compare(0, root.size(), root) != 0) continue;
    std::vector<std::string> parts;
    if (!SplitPath(root, parts)) continue;
    if (!depth || parts.size() > *depth) depth = parts.size();
  }
  return depth;
}

bool PosixFileSystem::OpenParent(const std::string& full, UniqueFd& parent, std::string& name) {
  std::vector<std::string> parts;
  if (!SplitPath(full, parts) || parts.empty()) return false;
  const std::optional<std::size_t> rootDepth = PassRootDepth(full);
  if (!rootDepth || *rootDepth >= parts.size()) return false;  // outside every root of the pass
  UniqueFd current(sys_, sys_.Open("/", kWalkFlags));
  if (!current.valid()) return false;
  std::optional<MountId> rootMount;
  if (*rootDepth == 0) rootMount = MountOf(current.get());
  std::string reached;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    UniqueFd next(sys_, sys_.OpenAt(current.get(), parts[i].c_str(), kWalkFlags));
    if (!next.valid()) return false;  // missing, not a folder, or a link
    reached += '/';
    reached += parts[i];
    if (i + 1 == *rootDepth) {
      rootMount = MountOf(next.get());
    } else if (i + 1 > *rootDepth) {
      const std::optional<MountId> mount = MountOf(next.get());
      if (!rootMount || !mount || *mount != *rootMount) return false;  // another mount
      if (mount->fromDevice && IsListedMountPoint(reached)) return false;
    }
    current = std::move(next);
  }
  parent = std::move(current);
  name = parts.back();
  return true;
}

bool PosixFileSystem::DeleteListedFile(const std::string& path, const FileId& expected) {
  if (path.empty()) return false;
  const std::string full = FullPath(path);
  if (Protected().KeepsFile(full)) return false;
  UniqueFd parent(sys_);
  std::string name;
  if (!OpenParent(full, parent, name)) return false;
  struct stat st {};
  if (sys_.FStatAt(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!IsExpected(st, expected)) return false;  // not the file the scan saw
  const uid_t user = sys_.GetEUid();
  if (S_ISLNK(st.st_mode)) {
    // A link is removed itself, never its target; a link to a folder counts as a folder.
    struct stat target {};
    if (sys_.FStatAt(parent.get(), name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode)) {
      return false;
    }
    if (st.st_uid != user) return false;
    return sys_.UnlinkAt(parent.get(), name.c_str(), 0) == 0;
  }
  if (!S_ISREG(st.st_mode)) return false;  // folders, sockets, FIFOs, device nodes
  if (!OwnedAndWritable(st, user)) return false;
  return UnlinkUnused(parent.get(), name, st);
}

bool PosixFileSystem::UnlinkUnused(int parentFd, const std::string& name, const struct stat& st) {
  const int openFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  UniqueFd file(sys_, sys_.OpenAt(parentFd, name.c_str(), openFlags | O_NOATIME));
  if (!file.valid() && errno == EPERM) file.Reset(sys_.OpenAt(parentFd, name.c_str(), openFlags));
  if (file.valid()) {
    struct stat opened {};
    if (sys_.FStat(file.get(), &opened) != 0 || !SameFile(opened, st)) return false;
    // Should another process open the file while the lease is held, the kernel tells this one
    // by a signal; SIGURG is ignored unless a program asks for it, where SIGIO would end it.
    sys_.Fcntl(file.get(), F_SETSIG, SIGURG);
    if (sys_.Fcntl(file.get(), F_SETLEASE, F_WRLCK) == 0) {
      // Nobody else uses the file now, and nobody can open it before the lease is given back.
      struct stat named {};
      const bool unlinked =
          sys_.FStatAt(parentFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          SameFile(named, opened) && sys_.UnlinkAt(parentFd, name.c_str(), 0) == 0;
      sys_.Fcntl(file.get(), F_SETLEASE, F_UNLCK);
      return unlinked;
    }
    if (errno == EAGAIN || errno == EBUSY) return false;  // open, mapped or running elsewhere
    file.Reset();  // not to be counted among the open files below
  }
  // No lease on this file system (or leases are switched off, or the file cannot be opened):
  // ask /proc, as freshly as the pass allows.
  if (IsInUse(st.st_dev, st.st_ino)) return false;
  return sys_.UnlinkAt(parentFd, name.c_str(), 0) == 0;
}

bool PosixFileSystem::RemoveFolder(const std::string& path) {
  if (path.empty()) return false;
  const std::string full = FullPath(path);
  if (Protected().KeepsFolder(full)) return false;
  UniqueFd parent(sys_);
  std::string name;
  if (!OpenParent(WithoutTrailingSeparator(full), parent, name)) return false;
  struct stat st {};
  if (sys_.FStatAt(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return false;  // never a link, never a file
  if (!OwnedAndWritable(st, sys_.GetEUid())) return false;
  // The system removes only an empty folder, and never a mount point.
  return sys_.UnlinkAt(parent.get(), name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace ostrel::platform::posix
