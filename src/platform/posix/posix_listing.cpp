// Folder listing: the folder is read once, the mask is applied to each name before the entry is
// examined, and the result is sorted by name without regard to case as NTFS returns it.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/attributes.h"
#include "platform/listing_mask.h"
#include "platform/path.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/unique_fd.h"

namespace ostrel::platform::posix {
namespace {

FileTime FromTimespec(const struct timespec& time) {
  return FileTime{static_cast<std::int64_t>(time.tv_sec), static_cast<std::uint32_t>(time.tv_nsec)};
}

#ifdef STATX_BTIME
FileTime FromStatxTime(const struct statx_timestamp& time) {
  return FileTime{time.tv_sec, time.tv_nsec};
}

#ifdef STATX_MNT_ID
constexpr unsigned kStatxMountId = STATX_MNT_ID;
#else
constexpr unsigned kStatxMountId = 0;
#endif

// Whether statx says the entry is the root of a mount: by its own attribute, or by a mount id
// other than its folder's (a bind mount has the device numbers of its parent, so only these
// tell it).
template <typename Folder>
bool IsStatxMountRoot(const struct statx& sx, const Folder& folder) {
#ifdef STATX_ATTR_MOUNT_ROOT
  if ((sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
      (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0) {
    return true;
  }
#endif
#ifdef STATX_MNT_ID
  if ((sx.stx_mask & STATX_MNT_ID) != 0 && folder.mountId != 0 && sx.stx_mnt_id != folder.mountId) {
    return true;
  }
#endif
  (void)sx, (void)folder;
  return false;
}
#endif

// What the listing needs of one entry, from statx or from fstatat.
struct EntryStatus {
  mode_t mode = 0;
  dev_t device = 0;
  ino_t inode = 0;
  // The entry is the root of a mount (statx tells it directly, or by a mount id that differs
  // from its folder's); unknown where statx is missing, and the device numbers decide.
  bool mountRoot = false;
  std::int64_t size = 0;
  FileTime created, modified, accessed, changed;
};

std::uint32_t AttributesOf(const char* name, mode_t mode) {
  std::uint32_t attributes = 0;
  if (S_ISDIR(mode)) {
    attributes |= kAttrDirectory;
  } else if (S_ISREG(mode)) {
    attributes |= kAttrArchive;
  } else if (S_ISLNK(mode)) {
    attributes |= kAttrReparsePoint;
  } else {
    attributes |= kAttrSystem | kAttrDevice;  // sockets, FIFOs, device nodes
  }
  if (name[0] == '.') attributes |= kAttrHidden;
  if (!S_ISLNK(mode) && (mode & S_IWUSR) == 0) attributes |= kAttrReadonly;
  return attributes;
}

mode_t ModeOfDirentType(unsigned char type) {
  switch (type) {
    case DT_DIR:
      return S_IFDIR;
    case DT_REG:
      return S_IFREG;
    case DT_LNK:
      return S_IFLNK;
    case DT_FIFO:
      return S_IFIFO;
    case DT_SOCK:
      return S_IFSOCK;
    case DT_CHR:
      return S_IFCHR;
    case DT_BLK:
      return S_IFBLK;
    default:
      return 0;
  }
}

// The last name of the folder path `folder` (which may end with the separator), copied with its
// terminating zero into `name` (no allocation for every folder of a walk); false for a root, a
// path of one name, or a name longer than any folder's.
bool LastNameOf(std::string_view folder, char (&name)[NAME_MAX + 1]) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string_view::npos || slash + 1 >= folder.size()) return false;
  const std::string_view last = folder.substr(slash + 1);
  if (last.size() > NAME_MAX) return false;
  last.copy(name, last.size());
  name[last.size()] = '\0';
  return true;
}

}  // namespace

class PosixFileSystem::KeptFolder final : public FileSystem::OpenFolder {
 public:
  KeptFolder(UniqueFd fd, FolderMount mount) : fd(std::move(fd)), mount(mount) {}
  const UniqueFd fd;
  const FolderMount mount;
};

bool PosixFileSystem::DescribeEntry(int folderFd, const FolderMount& folder, const char* name,
                                    unsigned char type, ListedEntry& entry) {
  EntryStatus status;
  bool known = false;
#ifdef STATX_BTIME
  if (!statxMissing_.load(std::memory_order_relaxed)) {
    struct statx sx {};
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_ATIME |
                          STATX_MTIME | STATX_CTIME | STATX_BTIME | kStatxMountId;
    if (sys_.StatX(folderFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &sx) == 0) {
      status.mode = sx.stx_mode;
      status.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
      status.inode = static_cast<ino_t>(sx.stx_ino);
      status.mountRoot = IsStatxMountRoot(sx, folder);
      status.size = static_cast<std::int64_t>(sx.stx_size);
      status.modified = FromStatxTime(sx.stx_mtime);
      status.accessed = FromStatxTime(sx.stx_atime);
      status.created = FromStatxTime((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime);
      status.changed = FromStatxTime(sx.stx_ctime);
      known = true;
    } else if (errno == ENOSYS || errno == EPERM) {
      // No statx in this kernel, or a sandbox that forbids it: fstatat from now on.
      statxMissing_.store(true, std::memory_order_relaxed);
    } else if (errno == ENOENT) {
      return false;
    }
  }
#endif
  if (!known) {
    struct stat st {};
    if (sys_.FStatAt(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      status.mode = st.st_mode;
      status.device = st.st_dev;
      status.inode = st.st_ino;
      status.size = static_cast<std::int64_t>(st.st_size);
      status.modified = FromTimespec(st.st_mtim);
      status.accessed = FromTimespec(st.st_atim);
      status.created = FromTimespec(st.st_ctim);
      status.changed = status.created;
      known = true;
    } else if (errno == ENOENT) {
      return false;  // removed since the folder was read
    }
  }
  if (!known) {
    // The name is there but cannot be examined (a folder we may read but not search): list it
    // with the kind the folder reports, as a listing without details would.
    status.mode = ModeOfDirentType(type) | S_IWUSR;
    status.device = folder.device;
    if (status.mode == S_IWUSR) return false;
  }

  entry.attributes = AttributesOf(name, status.mode);
  entry.size = S_ISREG(status.mode) ? status.size : 0;
  entry.created = status.created;
  entry.modified = status.modified;
  entry.accessed = status.accessed;
  entry.changed = status.changed;
  entry.id =
      FileId{static_cast<std::uint64_t>(status.device), static_cast<std::uint64_t>(status.inode)};
  entry.noDescend = false;
  if (S_ISLNK(status.mode)) {
    struct stat target {};
    if (sys_.FStatAt(folderFd, name, &target, 0) == 0 && S_ISDIR(target.st_mode)) {
      entry.attributes |= kAttrDirectory;
    }
    entry.noDescend = true;
  } else if (S_ISDIR(status.mode) && (status.mountRoot || status.device != folder.device)) {
    entry.noDescend = true;  // a mount point: another file system, a bind mount, a second mount
  }
  return true;
}

bool PosixFileSystem::FolderMountOf(int folderFd, FolderMount& mount) {
#ifdef STATX_BTIME
  if (!statxMissing_.load(std::memory_order_relaxed)) {
    struct statx sx {};
    if (sys_.StatX(folderFd, "", AT_EMPTY_PATH, STATX_TYPE | kStatxMountId, &sx) == 0) {
      mount.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
#ifdef STATX_MNT_ID
      mount.mountId = (sx.stx_mask & STATX_MNT_ID) != 0 ? sx.stx_mnt_id : 0;
#endif
      return true;
    }
    // No statx in this kernel, or a sandbox that forbids it: fstat from now on. Any other
    // failure: fstat this time.
    if (errno == ENOSYS || errno == EPERM) statxMissing_.store(true, std::memory_order_relaxed);
  }
#endif
  struct stat st {};
  if (sys_.FStat(folderFd, &st) != 0) return false;
  mount = FolderMount{st.st_dev, 0};
  return true;
}

template <typename Keep>
bool PosixFileSystem::ListWith(const std::string& folder, const KeptFolder* parent, Keep keep,
                               DirListing& entries, std::unique_ptr<OpenFolder>* keepOpen,
                               LiveDataSigns* signs) {
  entries.clear();
  if (keepOpen != nullptr) keepOpen->reset();
  if (folder.empty()) return false;
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  UniqueFd fd(sys_);
  FolderMount folderMount;
  char name[NAME_MAX + 1];
  if (parent != nullptr && LastNameOf(folder, name)) {
    // Opened inside its parent, a folder could be reached whose path the system refuses
    // (longer than PATH_MAX), and no other program could then open what the walk reports:
    // such a folder stays unlisted, as when it is opened by its path.
    if (folder.size() - (folder.back() == '/' ? 1 : 0) >= PATH_MAX) return false;
    // A walk enters no mount point: openat2 refuses one, a file system mounted on the folder
    // since the parent's listing too, so the folder lies where its parent does (no status
    // call). Without openat2, such a file system is listed, but every folder in it counts as
    // a mount point and is not entered.
    if (!openat2Missing_.load(std::memory_order_relaxed)) {
      fd.Reset(sys_.OpenAtSameMount(parent->fd.get(), name, kFlags));
      // No openat2 in this kernel, or a sandbox that forbids it: openat from now on.
      if (!fd.valid() && (errno == ENOSYS || errno == EPERM)) {
        openat2Missing_.store(true, std::memory_order_relaxed);
      }
    }
    if (openat2Missing_.load(std::memory_order_relaxed) && !fd.valid()) {
      fd.Reset(sys_.OpenAt(parent->fd.get(), name, kFlags));
    }
    if (!fd.valid()) return false;
    folderMount = parent->mount;
  } else {
    fd.Reset(sys_.Open(WithoutTrailingSeparator(folder).c_str(), kFlags));
    if (!fd.valid() || !FolderMountOf(fd.get(), folderMount)) return false;
  }

  // The folder's records are read straight from the system, a buffer at a time: no DIR stream
  // (which costs an fstat and two fcntl calls per folder), and each entry goes straight into
  // the compact listing.
  alignas(struct dirent64) char buffer[32 * 1024];
  for (;;) {
    const ssize_t filled = sys_.GetDents(fd.get(), buffer, sizeof buffer);
    if (filled <= 0) break;  // the end, or a failure: keep what was read
    for (ssize_t at = 0; at < filled;) {
      const auto* raw = reinterpret_cast<const struct dirent64*>(buffer + at);
      at += raw->d_reclen;
      const char* name = raw->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      if (signs != nullptr) signs->Note(name);
      if (!keep(name, raw->d_type)) continue;
      ListedEntry entry;
      if (!DescribeEntry(fd.get(), folderMount, name, raw->d_type, entry)) continue;
      entry.name = name;
      entries.Add(entry);
    }
  }
  entries.SortByName();
  if (signs != nullptr) {
    // A database that the listing passed over, beside a companion that it kept.
    signs->Apply(entries, [&](const std::string& name) {
      struct stat st {};
      return sys_.FStatAt(fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISREG(st.st_mode);
    });
  }
  if (keepOpen != nullptr) *keepOpen = std::make_unique<KeptFolder>(std::move(fd), folderMount);
  return true;
}

bool PosixFileSystem::List(const std::string& folder, std::string_view mask, DirListing& entries) {
  const bool everyName = IsMatchAllMask(mask);
  return ListWith(
      folder, nullptr,
      [&](const char* name, unsigned char) { return everyName || MatchesListingMask(name, mask); },
      entries);
}

bool PosixFileSystem::ListForWalk(const std::string& folder, const OpenFolder* parent,
                                  const std::function<bool(std::string_view name)>& wanted,
                                  DirListing& entries, std::unique_ptr<OpenFolder>* keepOpen) {
  // A parent of another file system's making (never the case in the program) is no descriptor
  // of ours: the folder is then opened by its path. A folder, or an entry of a kind the folder
  // does not report, is examined; a file, link or special file only when its name is wanted.
  // Every name tells whether the folder is a program's store.
  LiveDataSigns signs(folder);
  return ListWith(
      folder, dynamic_cast<const KeptFolder*>(parent),
      [&](const char* name, unsigned char type) {
        return type == DT_DIR || type == DT_UNKNOWN || !wanted || wanted(name);
      },
      entries, keepOpen, &signs);
}

}  // namespace ostrel::platform::posix
