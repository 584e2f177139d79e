// Moves to the Trash, as the freedesktop.org Trash rules lay it out, and back. An entry on the
// file system of the user's data folder goes to "$XDG_DATA_HOME/Trash"; one on another file
// system goes to the Trash at the top of that file system: "$top/.Trash/$uid" when ".Trash" is a
// real folder (no link) with the sticky bit, else "$top/.Trash-$uid" (made 0700 when missing,
// never a link). The entry's information file is created exclusively and written before the
// entry moves, so every entry in "files/" has its origin beside it. A move is always a rename
// within one file system: an entry whose file system has no usable Trash is kept, never copied
// elsewhere and never deleted instead.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/path.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/unique_fd.h"
#include "platform/posix/xdg_folders.h"
#include "platform/trash_info.h"

namespace ostrel::platform::posix {
namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

DeletionOutcome NoTrash() {
  return DeletionOutcome::Kept(KeptReason::kNoTrash);
}

std::vector<std::string> PartsOf(const std::string& full) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < full.size()) {
    std::size_t slash = full.find('/', start);
    if (slash == std::string::npos) slash = full.size();
    if (slash > start) parts.push_back(full.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// Opens the folder made of the first `count` parts, from "/" on, never following a link.
UniqueFd OpenWalk(SysCalls& sys, const std::vector<std::string>& parts, std::size_t count) {
  UniqueFd current(sys, sys.Open("/", kFolderFlags));
  for (std::size_t i = 0; i < count && current.valid(); ++i) {
    if (parts[i] == "." || parts[i] == "..") return UniqueFd(sys);
    current = UniqueFd(sys, sys.OpenAt(current.get(), parts[i].c_str(), kFolderFlags));
  }
  return current;
}

// The sub-folder `name` of `parentFd` when it is a real folder (no link) of this user.
UniqueFd ExistingOwnFolder(SysCalls& sys, int parentFd, const char* name, uid_t user) {
  UniqueFd folder(sys, sys.OpenAt(parentFd, name, kFolderFlags));
  struct stat st {};
  if (!folder.valid() || sys.FStat(folder.get(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != user) {
    return UniqueFd(sys);
  }
  return folder;
}

// The same, made 0700 when missing.
UniqueFd OwnFolder(SysCalls& sys, int parentFd, const char* name, uid_t user) {
  if (sys.MkDirAt(parentFd, name, 0700) != 0 && errno != EEXIST) return UniqueFd(sys);
  return ExistingOwnFolder(sys, parentFd, name, user);
}

// The shared ".Trash" at the top of a file system, when the Trash rules let it be used: a real
// folder (no link) with the sticky bit, so that no user can move another's entries.
UniqueFd SharedTrash(SysCalls& sys, int topFd) {
  struct stat shared {};
  if (sys.FStatAt(topFd, ".Trash", &shared, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(shared.st_mode) ||
      (shared.st_mode & S_ISVTX) == 0) {
    return UniqueFd(sys);
  }
  return UniqueFd(sys, sys.OpenAt(topFd, ".Trash", kFolderFlags));
}

// A Trash folder ready for a move.
struct TrashPlace {
  explicit TrashPlace(SysCalls& sys) : files(sys), info(sys) {}
  UniqueFd files;
  UniqueFd info;
  std::string folder;  // the Trash folder's path
  std::string top;     // the top of its file system, ending with "/"; empty for the home Trash
};

bool OpenFilesAndInfo(SysCalls& sys, int trashFd, uid_t user, TrashPlace& place) {
  place.files = OwnFolder(sys, trashFd, "files", user);
  place.info = OwnFolder(sys, trashFd, "info", user);
  return place.files.valid() && place.info.valid();
}

// The Trash of the file system `device` that holds the entry `full`.
bool OpenTrashFor(SysCalls& sys, FileSystem& fs, dev_t device, const std::string& full,
                  TrashPlace& place) {
  const uid_t user = sys.GetEUid();
  const std::string dataHome = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
  // The data folder may not exist yet; the home folder then tells its file system.
  struct stat homeSt {};
  const bool known =
      sys.Stat(dataHome.c_str(), &homeSt) == 0 || sys.Stat(HomeFolder().c_str(), &homeSt) == 0;
  if (known && homeSt.st_dev == device) {
    place.folder = dataHome + "/Trash";
    fs.CreateFolders(dataHome);
    // The user's own data folder may be reached through a link they made; the Trash below it
    // and its two folders are never links.
    UniqueFd data(sys, sys.Open(dataHome.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!data.valid()) return false;
    UniqueFd trash = OwnFolder(sys, data.get(), "Trash", user);
    return trash.valid() && OpenFilesAndInfo(sys, trash.get(), user, place);
  }
  // The top of the entry's file system: the highest folder above it on the same device.
  const std::vector<std::string> parts = PartsOf(full);
  std::size_t topCount = parts.size();
  std::string prefix = "/";
  for (std::size_t count = 0; count < parts.size(); ++count) {
    if (count > 0) prefix += parts[count - 1] + "/";
    struct stat st {};
    if (sys.FStatAt(AT_FDCWD, prefix.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_dev == device) {
      topCount = count;
      break;
    }
  }
  if (topCount >= parts.size()) return false;
  place.top = prefix;
  UniqueFd top = OpenWalk(sys, parts, topCount);
  if (!top.valid()) return false;
  const std::string uid = std::to_string(user);
  {
    UniqueFd sharedFd = SharedTrash(sys, top.get());
    if (sharedFd.valid()) {
      UniqueFd mine = OwnFolder(sys, sharedFd.get(), uid.c_str(), user);
      if (mine.valid() && OpenFilesAndInfo(sys, mine.get(), user, place)) {
        place.folder = prefix + ".Trash/" + uid;
        return true;
      }
    }
  }
  const std::string own = ".Trash-" + uid;
  UniqueFd mine = OwnFolder(sys, top.get(), own.c_str(), user);
  if (!mine.valid() || !OpenFilesAndInfo(sys, mine.get(), user, place)) return false;
  place.folder = prefix + own;
  return true;
}

std::string LocalNow() {
  const time_t now = ::time(nullptr);
  struct tm local {};
  ::localtime_r(&now, &local);
  char text[32];
  ::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

bool WriteAll(SysCalls& sys, int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = sys.Write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return sys.FSync(fd) == 0;
}

// Whether the folder `name` of `parentFd` holds nothing.
bool FolderIsEmpty(SysCalls& sys, int parentFd, const std::string& name) {
  const int fd =
      sys.OpenAt(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = sys.FdOpenDir(fd);
  if (dir == nullptr) {
    sys.Close(fd);
    return false;
  }
  bool empty = true;
  while (const struct dirent* entry = sys.ReadDir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName != "." && entryName != "..") {
      empty = false;
      break;
    }
  }
  sys.CloseDir(dir);
  return empty;
}

// Renames without replacing; where the file system cannot promise that, looks first.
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

}  // namespace

DeletionOutcome PosixFileSystem::MoveToTrash(int parentFd, const std::string& name,
                                             const struct stat& st, const std::string& full,
                                             const TrashRequest& request, TrashedEntry& moved) {
  TrashPlace place(sys_);
  if (!OpenTrashFor(sys_, *this, st.st_dev, full, place)) return NoTrash();
  TrashInfo info;
  info.path = place.top.empty() ? full : full.substr(place.top.size());
  info.deletionDate = LocalNow();
  info.passId = request.passId;
  const std::string text = TrashInfoText(info);
  // A name of its own in the Trash: the entry's name, else the name with ".2", ".3", ...
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    const std::string trashName = attempt == 1 ? name : name + "." + std::to_string(attempt);
    const std::string infoName = trashName + ".trashinfo";
    const int infoFd = sys_.OpenAt(place.info.get(), infoName.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (infoFd < 0) {
      if (errno == EEXIST) continue;
      return errno == ENAMETOOLONG ? DeletionOutcome::Kept(KeptReason::kFailed) : NoTrash();
    }
    UniqueFd infoFile(sys_, infoFd);
    struct stat taken {};
    if (sys_.FStatAt(place.files.get(), trashName.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
      // An entry without its information file holds this name: leave both alone.
      infoFile.Reset();
      sys_.UnlinkAt(place.info.get(), infoName.c_str(), 0);
      continue;
    }
    const bool written = WriteAll(sys_, infoFile.get(), text);
    infoFile.Reset();
    if (!written) {
      sys_.UnlinkAt(place.info.get(), infoName.c_str(), 0);
      return NoTrash();
    }
    moved.original = full;
    moved.trashed = place.folder + "/files/" + trashName;
    moved.info = place.folder + "/info/" + infoName;
    moved.folder = S_ISDIR(st.st_mode);
    moved.size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    if (request.beforeMove) request.beforeMove(moved);
    if (RenameNoReplace(sys_, parentFd, name.c_str(), place.files.get(), trashName.c_str()) == 0) {
      return DeletionOutcome::Done();
    }
    const int error = errno;
    sys_.UnlinkAt(place.info.get(), infoName.c_str(), 0);
    if (error == EEXIST) continue;         // taken between the look and the move
    if (error == EXDEV) return NoTrash();  // another mount of the file system: never a copy
    if (error == ENOENT) return DeletionOutcome::Kept(KeptReason::kGone);
    if (error == EBUSY) return DeletionOutcome::Kept(KeptReason::kProtectedPlace);
    return DeletionOutcome::Kept(KeptReason::kFailed);
  }
  return NoTrash();
}

DeletionOutcome PosixFileSystem::TrashListedFile(const std::string& path, const FileId& expected,
                                                 const TrashRequest& request, TrashedEntry& moved) {
  const std::string full = FullPath(path);
  return DisposeOfFile(path, expected,
                       [&](int parentFd, const std::string& name, const struct stat& st) {
                         return MoveToTrash(parentFd, name, st, full, request, moved);
                       });
}

DeletionOutcome PosixFileSystem::TrashFolder(const std::string& path, const TrashRequest& request,
                                             TrashedEntry& moved) {
  const std::string full = WithoutTrailingSeparator(FullPath(path));
  return DisposeOfFolder(path, [&](int parentFd, const std::string& name, const struct stat& st) {
    // Only what RemoveFolder would remove: an empty folder. (Should something land in it after
    // this look, it goes to the Trash with it, where it can be restored.)
    if (!FolderIsEmpty(sys_, parentFd, name)) return DeletionOutcome::Kept(KeptReason::kFailed);
    return MoveToTrash(parentFd, name, st, full, request, moved);
  });
}

DeletionOutcome PosixFileSystem::RestoreFromTrash(const TrashedEntry& entry) {
  const std::vector<std::string> from = PartsOf(entry.trashed);
  const std::vector<std::string> to = PartsOf(entry.original);
  // Only an entry of a Trash's "files" folder is put back.
  if (from.size() < 2 || from[from.size() - 2] != "files" || to.empty() ||
      entry.trashed.front() != '/' || entry.original.front() != '/') {
    return DeletionOutcome::Kept(KeptReason::kFailed);
  }
  UniqueFd fromFd = OpenWalk(sys_, from, from.size() - 1);
  if (!fromFd.valid()) return DeletionOutcome::Kept(KeptReason::kGone);
  UniqueFd toFd = OpenWalk(sys_, to, to.size() - 1);
  if (!toFd.valid()) return DeletionOutcome::Kept(KeptReason::kFailed);
  if (RenameNoReplace(sys_, fromFd.get(), from.back().c_str(), toFd.get(), to.back().c_str()) !=
      0) {
    switch (errno) {
      case EEXIST:
      case ENOTEMPTY:
        return DeletionOutcome::Kept(KeptReason::kInTheWay);
      case ENOENT:
        return DeletionOutcome::Kept(KeptReason::kGone);
      default:
        return DeletionOutcome::Kept(KeptReason::kFailed);
    }
  }
  if (!entry.info.empty()) {
    const std::vector<std::string> info = PartsOf(entry.info);
    UniqueFd infoFd = OpenWalk(sys_, info, info.size() - 1);
    if (infoFd.valid() && info.back().ends_with(".trashinfo")) {
      sys_.UnlinkAt(infoFd.get(), info.back().c_str(), 0);
    }
  }
  return DeletionOutcome::Done();
}

std::vector<std::string> PosixFileSystem::TrashFoldersAt(const std::string& top) {
  std::vector<std::string> found;
  const std::vector<std::string> parts = PartsOf(FullPath(top));
  UniqueFd topFd = OpenWalk(sys_, parts, parts.size());
  if (!topFd.valid()) return found;
  std::string prefix = "/";
  for (const std::string& part : parts) prefix += part + "/";
  const uid_t user = sys_.GetEUid();
  const std::string uid = std::to_string(user);
  UniqueFd shared = SharedTrash(sys_, topFd.get());
  if (shared.valid() && ExistingOwnFolder(sys_, shared.get(), uid.c_str(), user).valid()) {
    found.push_back(prefix + ".Trash/" + uid);
  }
  const std::string own = ".Trash-" + uid;
  if (ExistingOwnFolder(sys_, topFd.get(), own.c_str(), user).valid())
    found.push_back(prefix + own);
  return found;
}

}  // namespace ostrel::platform::posix
