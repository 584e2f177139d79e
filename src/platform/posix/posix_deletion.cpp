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
  parts = PathParts(full);
  for (const std::string& part : parts) {
    if (part == "." || part == "..") return false;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why the entry may not go, when this user may not remove it: Windows refuses a read-only entry,
// and even root leaves other users' entries alone.
KeptReason OwnershipRefusal(const struct stat& st, uid_t user) {
  if (st.st_uid != user) return KeptReason::kOtherUser;
  if ((st.st_mode & S_IWUSR) == 0) return KeptReason::kReadOnly;
  return KeptReason::kNone;
}

bool IsExpected(const struct stat& st, const FileId& expected) {
  return !expected.Known() || (static_cast<std::uint64_t>(st.st_dev) == expected.device &&
                               static_cast<std::uint64_t>(st.st_ino) == expected.index);
}

DeletionOutcome Kept(KeptReason reason) {
  return DeletionOutcome::Kept(reason);
}

// What a failed call on the entry itself says about it.
DeletionOutcome KeptAfter(int error) {
  switch (error) {
    case ENOENT:
      return Kept(KeptReason::kGone);
    case ELOOP:  // the entry is a link now
      return Kept(KeptReason::kChanged);
    case ENOTDIR:  // a folder on the way is something else now
      return Kept(KeptReason::kParentChanged);
    case EBUSY:
      return Kept(KeptReason::kProtectedPlace);  // a mount point
    case EACCES:
    case EPERM:
    case EROFS:
      return Kept(KeptReason::kNotWritable);
    default:
      return Kept(KeptReason::kFailed);
  }
}

// What a folder on the way to an entry that cannot be opened says about the entry.
DeletionOutcome KeptOnTheWay(int error) {
  switch (error) {
    case ENOENT:
      return Kept(KeptReason::kGone);
    case ELOOP:    // a link now
    case ENOTDIR:  // something else now
      return Kept(KeptReason::kParentChanged);
    default:
      return Kept(KeptReason::kFailed);
  }
}

}  // namespace

bool PosixFileSystem::KeptAsTrash(const std::string& full) {
  const std::string trash = Protected().TrashHolding(full);
  if (trash.empty()) return false;
  // Only a pass that empties this Trash (its root lies in it) reaches into it.
  for (const std::string& root : passRoots_) {
    if (IsAtOrInside(root, trash) && IsInside(full, root)) return false;
  }
  return true;
}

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

DeletionOutcome PosixFileSystem::OpenParent(const std::string& full, UniqueFd& parent,
                                            std::string& name) {
  std::vector<std::string> parts;
  if (!SplitPath(full, parts) || parts.empty()) return Kept(KeptReason::kFailed);
  const std::optional<std::size_t> rootDepth = PassRootDepth(full);
  if (!rootDepth || *rootDepth >= parts.size()) {
    return Kept(KeptReason::kProtectedPlace);  // outside every root of the pass
  }
  UniqueFd current(sys_, sys_.Open("/", kWalkFlags));
  if (!current.valid()) return KeptAfter(errno);
  std::optional<MountId> rootMount;
  if (*rootDepth == 0) rootMount = MountOf(current.get());
  std::string reached;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    UniqueFd next(sys_, sys_.OpenAt(current.get(), parts[i].c_str(), kWalkFlags));
    if (!next.valid()) return KeptOnTheWay(errno);  // missing, not a folder, or a link
    reached += '/';
    reached += parts[i];
    if (i + 1 == *rootDepth) {
      rootMount = MountOf(next.get());
    } else if (i + 1 > *rootDepth) {
      const std::optional<MountId> mount = MountOf(next.get());
      if (!rootMount || !mount || *mount != *rootMount) {
        return Kept(KeptReason::kOtherFileSystem);  // another mount
      }
      if (mount->fromDevice && IsListedMountPoint(reached)) {
        return Kept(KeptReason::kOtherFileSystem);
      }
    }
    current = std::move(next);
  }
  parent = std::move(current);
  name = parts.back();
  return DeletionOutcome::Done();
}

DeletionOutcome PosixFileSystem::DisposeOfFile(const std::string& path, const FileId& expected,
                                               const FinalStep& step) {
  if (path.empty()) return Kept(KeptReason::kFailed);
  const std::string full = FullPath(path);
  if (Protected().KeepsFile(full) || KeptAsTrash(full)) return Kept(KeptReason::kProtectedPlace);
  UniqueFd parent(sys_);
  std::string name;
  if (DeletionOutcome opened = OpenParent(full, parent, name); !opened) return opened;
  struct stat st {};
  if (sys_.FStatAt(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return KeptAfter(errno);
  }
  if (!IsExpected(st, expected)) return Kept(KeptReason::kChanged);  // not the file the scan saw
  const uid_t user = sys_.GetEUid();
  if (S_ISLNK(st.st_mode)) {
    // A link goes itself, never its target; a link to a folder counts as a folder.
    struct stat target {};
    if (sys_.FStatAt(parent.get(), name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode)) {
      return Kept(KeptReason::kFailed);
    }
    if (st.st_uid != user) return Kept(KeptReason::kOtherUser);
    return step(parent.get(), name, st);
  }
  if (!S_ISREG(st.st_mode)) return Kept(KeptReason::kFailed);  // folders, sockets, FIFOs, devices
  if (const KeptReason refusal = OwnershipRefusal(st, user); refusal != KeptReason::kNone) {
    return Kept(refusal);
  }
  return WhileUnused(parent.get(), name, st, step);
}

DeletionOutcome PosixFileSystem::DeleteListedFile(const std::string& path, const FileId& expected) {
  return DisposeOfFile(path, expected, [&](int parentFd, const std::string& name, const auto&) {
    return sys_.UnlinkAt(parentFd, name.c_str(), 0) == 0 ? DeletionOutcome::Done()
                                                         : KeptAfter(errno);
  });
}

DeletionOutcome PosixFileSystem::WhileUnused(int parentFd, const std::string& name,
                                             const struct stat& st, const FinalStep& step) {
  const int openFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  UniqueFd file(sys_, sys_.OpenAt(parentFd, name.c_str(), openFlags | O_NOATIME));
  if (!file.valid() && errno == EPERM) file.Reset(sys_.OpenAt(parentFd, name.c_str(), openFlags));
  if (file.valid()) {
    struct stat opened {};
    if (sys_.FStat(file.get(), &opened) != 0) return Kept(KeptReason::kFailed);
    if (!SameFile(opened, st)) return Kept(KeptReason::kChanged);
    // Should another process open the file while the lease is held, the kernel tells this one
    // by a signal; SIGURG is ignored unless a program asks for it, where SIGIO would end it.
    sys_.Fcntl(file.get(), F_SETSIG, SIGURG);
    if (sys_.Fcntl(file.get(), F_SETLEASE, F_WRLCK) == 0) {
      // Nobody else uses the file now, and nobody can open it before the lease is given back.
      struct stat named {};
      DeletionOutcome outcome = Kept(KeptReason::kChanged);
      if (sys_.FStatAt(parentFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        outcome = KeptAfter(errno);
      } else if (SameFile(named, opened)) {
        leasedFd_ = file.get();
        outcome = step(parentFd, name, st);
        leasedFd_ = -1;
      }
      sys_.Fcntl(file.get(), F_SETLEASE, F_UNLCK);
      return outcome;
    }
    if (errno == EAGAIN || errno == EBUSY) {
      return Kept(KeptReason::kInUse);  // open, mapped or running elsewhere
    }
    file.Reset();  // not to be counted among the open files below
  }
  // No lease on this file system (or leases are switched off, or the file cannot be opened):
  // ask /proc, as freshly as the pass allows.
  if (IsInUse(st.st_dev, st.st_ino)) return Kept(KeptReason::kInUse);
  return step(parentFd, name, st);
}

DeletionOutcome PosixFileSystem::DisposeOfFolder(const std::string& path, const FinalStep& step) {
  if (path.empty()) return Kept(KeptReason::kFailed);
  const std::string full = FullPath(path);
  if (Protected().KeepsFolder(full) || KeptAsTrash(WithoutTrailingSeparator(full))) {
    return Kept(KeptReason::kProtectedPlace);
  }
  UniqueFd parent(sys_);
  std::string name;
  if (DeletionOutcome opened = OpenParent(WithoutTrailingSeparator(full), parent, name); !opened) {
    return opened;
  }
  struct stat st {};
  if (sys_.FStatAt(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return KeptAfter(errno);
  }
  if (S_ISLNK(st.st_mode)) return Kept(KeptReason::kChanged);  // never a link
  if (!S_ISDIR(st.st_mode)) return Kept(KeptReason::kFailed);  // never a file
  if (const KeptReason refusal = OwnershipRefusal(st, sys_.GetEUid());
      refusal != KeptReason::kNone) {
    return Kept(refusal);
  }
  return step(parent.get(), name, st);
}

DeletionOutcome PosixFileSystem::RemoveFolder(const std::string& path) {
  return DisposeOfFolder(path, [&](int parentFd, const std::string& name, const auto&) {
    // The system removes only an empty folder, and never a mount point.
    return sys_.UnlinkAt(parentFd, name.c_str(), AT_REMOVEDIR) == 0 ? DeletionOutcome::Done()
                                                                    : KeptAfter(errno);
  });
}

}  // namespace ostrel::platform::posix
