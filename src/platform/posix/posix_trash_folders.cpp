#include "platform/posix/posix_trash_folders.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/path.h"
#include "platform/posix/xdg_folders.h"

namespace ostrel::platform::posix {
namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// kPrivate: a Trash folder that entries move into, which is made readable by its user alone
// (0700) when it is not, as the Trash rules want it; kChecked: one entries are taken back from,
// which must be so already (a move into it made it so).
enum class Privacy { kAny, kPrivate, kChecked };

// The sub-folder `name` of `parentFd` when it is a real folder (no link) of this user.
UniqueFd ExistingOwnFolder(SysCalls& sys, int parentFd, const char* name, uid_t user,
                           Privacy privacy) {
  UniqueFd folder(sys, sys.OpenAt(parentFd, name, kFolderFlags));
  struct stat st {};
  if (!folder.valid() || sys.FStat(folder.get(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != user) {
    return UniqueFd(sys);
  }
  if (privacy == Privacy::kChecked && (st.st_mode & 077) != 0) return UniqueFd(sys);
  if (privacy == Privacy::kPrivate && (st.st_mode & 077) != 0) {
    // Changed through a descriptor of the very folder checked above.
    UniqueFd writable(sys,
                      sys.OpenAt(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat again {};
    if (!writable.valid() || sys.FStat(writable.get(), &again) != 0 || again.st_ino != st.st_ino ||
        again.st_dev != st.st_dev || sys.FChmod(writable.get(), st.st_mode & 0700) != 0) {
      return UniqueFd(sys);
    }
  }
  return folder;
}

// The same, made 0700 when missing.
UniqueFd OwnFolder(SysCalls& sys, int parentFd, const char* name, uid_t user, Privacy privacy) {
  if (sys.MkDirAt(parentFd, name, 0700) != 0 && errno != EEXIST) return UniqueFd(sys);
  return ExistingOwnFolder(sys, parentFd, name, user, privacy);
}

// The shared ".Trash" at the top of a file system, when it may be used: a real folder (no link)
// of root with the sticky bit, so that no other user can move the user's folder in it away.
UniqueFd SharedTrash(SysCalls& sys, int topFd) {
  UniqueFd shared(sys, sys.OpenAt(topFd, ".Trash", kFolderFlags));
  struct stat st {};
  if (!shared.valid() || sys.FStat(shared.get(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      (st.st_mode & S_ISVTX) == 0 || st.st_uid != 0) {
    return UniqueFd(sys);
  }
  return shared;
}

// Opens the Trash's "files" and "info" folders, made when missing where `make` says so.
bool OpenFilesAndInfo(SysCalls& sys, int trashFd, uid_t user, TrashPlace& place, bool make) {
  const auto open = make ? OwnFolder : ExistingOwnFolder;
  place.files = open(sys, trashFd, "files", user, Privacy::kAny);
  place.info = open(sys, trashFd, "info", user, Privacy::kAny);
  return place.files.valid() && place.info.valid();
}

std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string result(real);
  ::free(real);
  return result;
}

// The real path of the user's data folder, below which the home Trash lies.
std::string RealDataHome() {
  return RealPath(XdgBaseFolder("XDG_DATA_HOME", ".local/share"));
}

// The home Trash; made when missing when `maker` is given. The user's data folder may be
// reached through links (a home below "/home -> /var/home"): its real path is what the record
// keeps, and below it nothing is a link.
std::shared_ptr<TrashPlace> HomeTrash(SysCalls& sys, FileSystem* maker) {
  if (maker != nullptr) maker->CreateFolders(XdgBaseFolder("XDG_DATA_HOME", ".local/share"));
  const std::string real = RealDataHome();
  if (real.empty()) return nullptr;
  UniqueFd data = OpenFolderNoFollow(sys, real);
  if (!data.valid()) return nullptr;
  const uid_t user = sys.GetEUid();
  const bool make = maker != nullptr;
  UniqueFd trash = make ? OwnFolder(sys, data.get(), "Trash", user, Privacy::kPrivate)
                        : ExistingOwnFolder(sys, data.get(), "Trash", user, Privacy::kAny);
  auto place = std::make_shared<TrashPlace>(sys);
  if (!trash.valid() || !OpenFilesAndInfo(sys, trash.get(), user, *place, make)) return nullptr;
  place->folder = JoinPath(real, "Trash");
  return place;
}

}  // namespace

UniqueFd OpenFolderNoFollow(SysCalls& sys, const std::string& path) {
  UniqueFd current(sys, sys.Open("/", kFolderFlags));
  for (const std::string& part : PathParts(path)) {
    if (!current.valid()) break;
    if (part == "." || part == "..") {
      errno = EINVAL;
      return UniqueFd(sys);
    }
    current = UniqueFd(sys, sys.OpenAt(current.get(), part.c_str(), kFolderFlags));
  }
  return current;
}

int RenameNoReplace(SysCalls& sys, int fromFd, const char* from, int toFd, const char* to) {
  if (sys.RenameAtNoReplace(fromFd, from, toFd, to) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  struct stat st {};
  if (sys.FStatAt(toFd, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  return sys.RenameAt(fromFd, from, toFd, to);
}

EntryIdentity IdentityOf(const struct stat& st) {
  EntryIdentity identity;
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  identity.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                        static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  identity.owner = static_cast<std::uint32_t>(st.st_uid);
  identity.mode = static_cast<std::uint32_t>(st.st_mode);
  return identity;
}

std::shared_ptr<TrashPlace> OpenTrashFor(SysCalls& sys, FileSystem& fs, dev_t device,
                                         const std::string& full) {
  const uid_t user = sys.GetEUid();
  const std::string dataHome = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
  // The data folder may not exist yet; the home folder then tells its file system.
  struct stat homeSt {};
  const bool known =
      sys.Stat(dataHome.c_str(), &homeSt) == 0 || sys.Stat(HomeFolder().c_str(), &homeSt) == 0;
  if (known && homeSt.st_dev == device) return HomeTrash(sys, &fs);
  // The top of the entry's file system: the highest folder above it on the same device.
  const std::vector<std::string> parts = PathParts(full);
  std::string top;
  std::string prefix = "/";
  for (std::size_t count = 0; count < parts.size(); ++count) {
    if (count > 0) prefix += parts[count - 1] + "/";
    struct stat st {};
    if (sys.FStatAt(AT_FDCWD, prefix.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_dev == device) {
      top = prefix;
      break;
    }
  }
  if (top.empty()) return nullptr;
  UniqueFd topFd = OpenFolderNoFollow(sys, top);
  if (!topFd.valid()) return nullptr;
  const std::string uid = std::to_string(user);
  auto place = std::make_shared<TrashPlace>(sys);
  place->top = top;
  if (UniqueFd shared = SharedTrash(sys, topFd.get()); shared.valid()) {
    UniqueFd mine = OwnFolder(sys, shared.get(), uid.c_str(), user, Privacy::kPrivate);
    if (mine.valid() && OpenFilesAndInfo(sys, mine.get(), user, *place, true)) {
      place->folder = top + ".Trash/" + uid;
      return place;
    }
  }
  const std::string own = ".Trash-" + uid;
  UniqueFd mine = OwnFolder(sys, topFd.get(), own.c_str(), user, Privacy::kPrivate);
  if (!mine.valid() || !OpenFilesAndInfo(sys, mine.get(), user, *place, true)) return nullptr;
  place->folder = top + own;
  return place;
}

std::shared_ptr<TrashPlace> OpenTrashToRestore(SysCalls& sys, const std::string& folder) {
  // A record of an earlier version may name the Trash through a link above it.
  const std::string real = RealPath(folder);
  if (real.empty()) return nullptr;
  if (const std::string data = RealDataHome(); !data.empty() && real == JoinPath(data, "Trash")) {
    return HomeTrash(sys, nullptr);
  }
  const uid_t user = sys.GetEUid();
  const std::string uid = std::to_string(user);
  const std::string name = PathName(real);
  const std::string parent = ParentPath(real);
  auto place = std::make_shared<TrashPlace>(sys);
  UniqueFd mine(sys);
  if (name == ".Trash-" + uid) {
    place->top = WithTrailingSeparator(parent);
    UniqueFd top = OpenFolderNoFollow(sys, parent);
    if (top.valid()) {
      mine = ExistingOwnFolder(sys, top.get(), name.c_str(), user, Privacy::kChecked);
    }
  } else if (name == uid && PathName(parent) == ".Trash") {
    const std::string topPath = ParentPath(parent);
    place->top = WithTrailingSeparator(topPath);
    UniqueFd top = OpenFolderNoFollow(sys, topPath);
    UniqueFd shared = top.valid() ? SharedTrash(sys, top.get()) : UniqueFd(sys);
    if (shared.valid()) {
      mine = ExistingOwnFolder(sys, shared.get(), uid.c_str(), user, Privacy::kChecked);
    }
  }
  if (!mine.valid() || !OpenFilesAndInfo(sys, mine.get(), user, *place, false)) return nullptr;
  place->folder = real;
  return place;
}

std::vector<std::string> DriveTrashFolders(SysCalls& sys, const std::string& top) {
  std::vector<std::string> found;
  UniqueFd topFd = OpenFolderNoFollow(sys, top);
  if (!topFd.valid()) return found;
  const std::string prefix = WithTrailingSeparator(top);
  const uid_t user = sys.GetEUid();
  const std::string uid = std::to_string(user);
  UniqueFd shared = SharedTrash(sys, topFd.get());
  if (shared.valid() &&
      ExistingOwnFolder(sys, shared.get(), uid.c_str(), user, Privacy::kAny).valid()) {
    found.push_back(prefix + ".Trash/" + uid);
  }
  const std::string own = ".Trash-" + uid;
  if (ExistingOwnFolder(sys, topFd.get(), own.c_str(), user, Privacy::kAny).valid()) {
    found.push_back(prefix + own);
  }
  return found;
}

}  // namespace ostrel::platform::posix
