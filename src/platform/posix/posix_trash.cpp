// Moves to the Trash, as the freedesktop.org Trash rules lay it out. An entry on the file
// system of the user's data folder goes to "$XDG_DATA_HOME/Trash"; one on another file system
// goes to the Trash at the top of that file system: "$top/.Trash/$uid" when ".Trash" is a real
// folder (no link) of root with the sticky bit (the owner of a sticky folder could move the
// user's folder away), else "$top/.Trash-$uid"; either only when it is the user's own, 0700
// and no link (made so when missing). The entry's information file is created exclusively and
// written before the entry moves, so every entry in "files/" has its origin beside it. A move is
// always a rename within one file system: an entry whose file system has no usable Trash is
// kept, never copied elsewhere and never deleted instead.
//
// Within a deletion pass the Trash folders found stay open, and each name's next free number is
// remembered, so a pass of many files (or of one name many times) finds its places in constant
// time per file; what the pass wrote is flushed to the disk in batches and when it ends.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/path.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_trash_folders.h"
#include "platform/posix/unique_fd.h"
#include "platform/posix/xdg_folders.h"
#include "platform/trash_info.h"

namespace ostrel::platform::posix {
namespace {

// How many moves into one Trash go between two flushes of its file system.
constexpr std::size_t kMovesPerSync = 1024;

DeletionOutcome NoTrash() {
  return DeletionOutcome::Kept(KeptReason::kNoTrash);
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
  return true;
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

// Writes out the file system of `place`: the information files and the moves since the last time.
void SyncTrash(SysCalls& sys, TrashPlace& place) {
  // syncfs takes no O_PATH descriptor: the folder is opened for reading through it.
  UniqueFd info(sys, sys.OpenAt(place.info.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (info.valid()) sys.SyncFs(info.get());
  place.unsynced = 0;
}

// What a refused move says about the entry.
DeletionOutcome KeptAfterMove(int error) {
  switch (error) {
    case EXDEV:  // another mount of the file system: never a copy
      return DeletionOutcome::Kept(KeptReason::kOtherFileSystem);
    case ENOENT:
      return DeletionOutcome::Kept(KeptReason::kGone);
    case EBUSY:
      return DeletionOutcome::Kept(KeptReason::kProtectedPlace);  // a mount point
    case EACCES:
    case EPERM:
    case EROFS:
      return DeletionOutcome::Kept(KeptReason::kNotWritable);
    default:
      return DeletionOutcome::Kept(KeptReason::kFailed);
  }
}

}  // namespace

PosixFileSystem::~PosixFileSystem() = default;

void PosixFileSystem::EndTrashPass() {
  if (!passTrash_) return;
  for (const auto& [device, place] : passTrash_->places) {
    if (place && place->unsynced > 0) SyncTrash(sys_, *place);
  }
  passTrash_.reset();
}

std::shared_ptr<TrashPlace> PosixFileSystem::TrashPlaceFor(dev_t device, const std::string& full) {
  const bool inPass = deletionPassDepth_ > 0;
  if (inPass) {
    if (!passTrash_) passTrash_ = std::make_unique<TrashCache>();
    if (auto found = passTrash_->places.find(device); found != passTrash_->places.end()) {
      return found->second;
    }
  }
  std::shared_ptr<TrashPlace> place = OpenTrashFor(sys_, *this, device, full);
  if (inPass) passTrash_->places.emplace(device, place);
  return place;
}

DeletionOutcome PosixFileSystem::MoveToTrash(int parentFd, const std::string& name,
                                             const struct stat& st, const std::string& full,
                                             const TrashRequest& request, TrashedEntry& moved) {
  const std::shared_ptr<TrashPlace> place = TrashPlaceFor(st.st_dev, full);
  if (!place) return NoTrash();
  TrashInfo info;
  info.path = place->top.empty() ? full : full.substr(place->top.size());
  info.deletionDate = LocalNow();
  info.passId = request.passId;
  const std::string text = TrashInfoText(info);
  // A name of its own in the Trash: the entry's name, else "name.2", "name.3", … from the
  // number the pass reached for this name.
  std::uint64_t fallback = 1;
  std::uint64_t& number =
      passTrash_ ? passTrash_->nextNumber[place->folder + '/' + name] : fallback;
  if (number == 0) number = 1;
  for (;; ++number) {
    const std::string trashName = TrashNameFor(name, number);
    const std::string infoName = trashName + ".trashinfo";
    const int infoFd = sys_.OpenAt(place->info.get(), infoName.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (infoFd < 0) {
      if (errno == EEXIST) continue;
      if (errno == EACCES || errno == EPERM || errno == EROFS) {
        return DeletionOutcome::Kept(KeptReason::kNotWritable);
      }
      return DeletionOutcome::Kept(KeptReason::kFailed);
    }
    UniqueFd infoFile(sys_, infoFd);
    struct stat taken {};
    if (sys_.FStatAt(place->files.get(), trashName.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
      // An entry without its information file holds this name: leave both alone.
      infoFile.Reset();
      sys_.UnlinkAt(place->info.get(), infoName.c_str(), 0);
      continue;
    }
    const bool written = WriteAll(sys_, infoFile.get(), text);
    infoFile.Reset();
    if (!written) {
      sys_.UnlinkAt(place->info.get(), infoName.c_str(), 0);
      return DeletionOutcome::Kept(KeptReason::kFailed);  // a full disk
    }
    moved.original = full;
    moved.trashed = place->folder + "/files/" + trashName;
    moved.info = place->folder + "/info/" + infoName;
    moved.folder = S_ISDIR(st.st_mode);
    moved.size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    moved.identity = IdentityOf(st);
    moved.pass = request.passId;
    if (request.beforeMove && !request.beforeMove(moved)) {
      // The record could not name the entry: no record, no move.
      sys_.UnlinkAt(place->info.get(), infoName.c_str(), 0);
      return DeletionOutcome::Kept(KeptReason::kFailed);
    }
    if (RenameNoReplace(sys_, parentFd, name.c_str(), place->files.get(), trashName.c_str()) == 0) {
      ++number;
      if (++place->unsynced >= kMovesPerSync) SyncTrash(sys_, *place);
      return DeletionOutcome::Done();
    }
    const int error = errno;
    sys_.UnlinkAt(place->info.get(), infoName.c_str(), 0);
    if (error == EEXIST) continue;  // taken between the look and the move
    return KeptAfterMove(error);
  }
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

std::vector<std::string> PosixFileSystem::TrashFoldersAt(const std::string& top) {
  return DriveTrashFolders(sys_, FullPath(top));
}

}  // namespace ostrel::platform::posix
