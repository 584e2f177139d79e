// Putting entries back from the Trash. Like a deletion, a restore works only within a deletion
// pass and only below its roots: the folder an entry returns to is opened from "/" one folder
// at a time, never through a link and never onto another mount below the root, and a missing
// folder is made the same way, relative to the folder above it held open. The entry itself is
// taken back only when the Trash (checked as a move into it checks it) still holds the very
// entry the pass moved, and its information file still names the place it returns to.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/path.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_trash_folders.h"
#include "platform/posix/unique_fd.h"
#include "platform/trash_info.h"

namespace ostrel::platform::posix {
namespace {

constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// No information file is larger: it holds one path.
constexpr std::size_t kMaxInfoBytes = 64 * 1024;

DeletionOutcome Kept(KeptReason reason) {
  return DeletionOutcome::Kept(reason);
}

// The information file `name` of the Trash's "info" folder, read without following a link.
std::optional<TrashInfo> ReadInfo(SysCalls& sys, int infoFd, const std::string& name) {
  UniqueFd file(sys, sys.OpenAt(infoFd, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!file.valid() || sys.FStat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::size_t>(st.st_size) > kMaxInfoBytes) {
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = sys.Read(file.get(), text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return std::nullopt;
    done += static_cast<std::size_t>(count);
  }
  return ParseTrashInfo(text);
}

// Whether the entry `st` in the Trash is the one the record names.
bool IsRecordedEntry(const struct stat& st, const TrashedEntry& entry) {
  const EntryIdentity now = IdentityOf(st);
  if (entry.identity.Known()) {
    return now == entry.identity && (!S_ISREG(st.st_mode) || st.st_size == entry.size);
  }
  // An earlier version's record: what it gives must still hold.
  return S_ISDIR(st.st_mode) == entry.folder && (entry.folder || st.st_size == entry.size);
}

// What a refused move back says.
DeletionOutcome KeptAfterRestore(int error) {
  switch (error) {
    case EEXIST:
    case ENOTEMPTY:
      return Kept(KeptReason::kInTheWay);
    case ENOENT:
      return Kept(KeptReason::kGone);
    case EXDEV:
      return Kept(KeptReason::kOtherFileSystem);
    case EACCES:
    case EPERM:
    case EROFS:
      return Kept(KeptReason::kNotWritable);
    default:
      return Kept(KeptReason::kFailed);
  }
}

}  // namespace

DeletionOutcome PosixFileSystem::OpenBelowRoot(const std::string& folder, bool make,
                                               UniqueFd& opened) {
  const std::string full = WithoutTrailingSeparator(folder);
  const std::vector<std::string> parts = PathParts(full);
  if (full.empty() || full.front() != '/') return Kept(KeptReason::kFailed);
  for (const std::string& part : parts) {
    if (part == "." || part == "..") return Kept(KeptReason::kFailed);
  }
  // The root itself is reached as the pass resolved it; below it, nothing is made through a
  // link or onto another mount.
  const std::optional<std::size_t> rootDepth =
      passRoots_.empty() ? std::nullopt : PassRootDepth(full + "/-");
  if (!rootDepth) return Kept(KeptReason::kProtectedPlace);
  UniqueFd current(sys_, sys_.Open("/", kWalkFlags));
  if (!current.valid()) return Kept(KeptReason::kFailed);
  std::optional<MountId> rootMount;
  if (*rootDepth == 0) rootMount = MountOf(current.get());
  std::string reached;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const char* name = parts[i].c_str();
    UniqueFd next(sys_, sys_.OpenAt(current.get(), name, kWalkFlags));
    if (!next.valid() && errno == ENOENT && make && i + 1 > *rootDepth) {
      // Made private at first; the folder's own mode (or the usual one) follows once it is
      // known to be the folder made here.
      if (sys_.MkDirAt(current.get(), name, 0700) != 0 && errno != EEXIST) {
        return KeptAfterRestore(errno);
      }
      next.Reset(sys_.OpenAt(current.get(), name, kWalkFlags));
      struct stat made {};
      if (next.valid() && sys_.FStat(next.get(), &made) == 0 && made.st_uid == sys_.GetEUid()) {
        UniqueFd writable(sys_, sys_.OpenAt(current.get(), name,
                                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat again {};
        if (writable.valid() && sys_.FStat(writable.get(), &again) == 0 &&
            again.st_ino == made.st_ino && again.st_dev == made.st_dev) {
          const mode_t mask = ::umask(0);
          ::umask(mask);
          sys_.FChmod(writable.get(), 0777 & ~mask);
        }
      }
    }
    if (!next.valid()) {
      if (errno == ENOENT) return Kept(KeptReason::kGone);
      if (errno == ELOOP || errno == ENOTDIR) return Kept(KeptReason::kParentChanged);
      return Kept(KeptReason::kFailed);
    }
    if (i + 1 == *rootDepth) {
      rootMount = MountOf(next.get());
    } else if (i + 1 > *rootDepth) {
      const std::optional<MountId> mount = MountOf(next.get());
      if (!rootMount || !mount || *mount != *rootMount) return Kept(KeptReason::kOtherFileSystem);
      if (mount->fromDevice && IsListedMountPoint(reached + "/" + parts[i])) {
        return Kept(KeptReason::kOtherFileSystem);
      }
    }
    reached += "/" + parts[i];
    current = std::move(next);
  }
  opened = std::move(current);
  return DeletionOutcome::Done();
}

DeletionOutcome PosixFileSystem::MakeFoldersToRestore(const std::string& path) {
  UniqueFd folder(sys_);
  return OpenBelowRoot(path, true, folder);
}

DeletionOutcome PosixFileSystem::RestoreFolderState(const std::string& path,
                                                    const FolderState& state) {
  if (!state.Known()) return DeletionOutcome::Done();
  UniqueFd parent(sys_);
  const std::string full = WithoutTrailingSeparator(path);
  if (DeletionOutcome opened = OpenBelowRoot(ParentPath(full), false, parent); !opened) {
    return opened;
  }
  UniqueFd folder(sys_, sys_.OpenAt(parent.get(), PathName(full).c_str(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!folder.valid() || sys_.FStat(folder.get(), &st) != 0) return Kept(KeptReason::kGone);
  const uid_t user = sys_.GetEUid();
  if (st.st_uid != user) return Kept(KeptReason::kOtherUser);
  // Root gives a folder back to the user who had it; anyone else has only their own.
  if (user == 0 && state.owner != 0) sys_.FChown(folder.get(), state.owner, static_cast<gid_t>(-1));
  bool done = sys_.FChmod(folder.get(), state.mode & 07777) == 0;
  const struct timespec times[2] = {
      {.tv_sec = state.accessedNs / 1'000'000'000, .tv_nsec = state.accessedNs % 1'000'000'000},
      {.tv_sec = state.modifiedNs / 1'000'000'000, .tv_nsec = state.modifiedNs % 1'000'000'000}};
  done = sys_.FUtimens(folder.get(), times) == 0 && done;
  return done ? DeletionOutcome::Done() : Kept(KeptReason::kFailed);
}

std::optional<FolderState> PosixFileSystem::FolderStateOf(const std::string& path) {
  struct stat st {};
  if (sys_.FStatAt(AT_FDCWD, WithoutTrailingSeparator(path).c_str(), &st, AT_SYMLINK_NOFOLLOW) !=
          0 ||
      !S_ISDIR(st.st_mode)) {
    return std::nullopt;
  }
  FolderState state;
  state.known = true;
  state.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  state.owner = static_cast<std::uint32_t>(st.st_uid);
  state.accessedNs = static_cast<std::int64_t>(st.st_atim.tv_sec) * 1'000'000'000 +
                     static_cast<std::int64_t>(st.st_atim.tv_nsec);
  state.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                     static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return state;
}

std::shared_ptr<TrashPlace> PosixFileSystem::TrashPlaceToRestore(const std::string& folder) {
  // Checked once per pass: an undo of many entries opens their Trash once.
  if (deletionPassDepth_ == 0) return OpenTrashToRestore(sys_, folder);
  if (!passTrash_) passTrash_ = std::make_unique<TrashCache>();
  auto [found, added] = passTrash_->restorePlaces.try_emplace(folder);
  if (added) found->second = OpenTrashToRestore(sys_, folder);
  return found->second;
}

DeletionOutcome PosixFileSystem::RestoreFromTrash(const TrashedEntry& entry) {
  const std::string trashFolder = ParentPath(ParentPath(entry.trashed));
  const std::string name = PathName(entry.trashed);
  // Only an entry of a Trash's "files" folder is put back, to an absolute path.
  if (PathName(ParentPath(entry.trashed)) != "files" || entry.original.empty() ||
      entry.original.front() != '/' || entry.trashed.front() != '/' || name.empty()) {
    return Kept(KeptReason::kFailed);
  }
  const std::shared_ptr<TrashPlace> place = TrashPlaceToRestore(trashFolder);
  if (!place) return Kept(KeptReason::kChangedInTrash);
  const KeptReason unlike =
      entry.identity.Known() ? KeptReason::kChangedInTrash : KeptReason::kUnverified;
  const std::string infoName = name + ".trashinfo";
  const std::optional<TrashInfo> info = ReadInfo(sys_, place->info.get(), infoName);
  const auto namesOriginal = [&] {
    if (!info) return false;
    const std::string named = info->path.starts_with('/') ? info->path : place->top + info->path;
    return named == entry.original && (entry.pass.empty() || info->passId == entry.pass);
  };
  struct stat st {};
  if (sys_.FStatAt(place->files.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return Kept(KeptReason::kFailed);
    // Never moved (the pass ended between writing the information file and the move): the
    // information file of this pass goes, so no Trash client lists a phantom.
    struct stat original {};
    if (info && namesOriginal() && !entry.pass.empty() && entry.identity.Known() &&
        sys_.FStatAt(AT_FDCWD, entry.original.c_str(), &original, AT_SYMLINK_NOFOLLOW) == 0 &&
        IdentityOf(original) == entry.identity) {
      sys_.UnlinkAt(place->info.get(), infoName.c_str(), 0);
      return DeletionOutcome::Done();
    }
    return Kept(KeptReason::kGone);
  }
  if (!IsRecordedEntry(st, entry) || !namesOriginal()) return Kept(unlike);
  const std::string folder = ParentPath(entry.original);
  std::shared_ptr<UniqueFd> parent;
  if (passTrash_ && passTrash_->restoreFolderFd && passTrash_->restoreFolder == folder) {
    parent = passTrash_->restoreFolderFd;
  } else {
    parent = std::make_shared<UniqueFd>(sys_);
    if (DeletionOutcome opened = OpenBelowRoot(folder, false, *parent); !opened) return opened;
    if (passTrash_) {
      passTrash_->restoreFolder = folder;
      passTrash_->restoreFolderFd = parent;
    }
  }
  if (RenameNoReplace(sys_, place->files.get(), name.c_str(), parent->get(),
                      PathName(entry.original).c_str()) != 0) {
    return KeptAfterRestore(errno);
  }
  sys_.UnlinkAt(place->info.get(), infoName.c_str(), 0);
  return DeletionOutcome::Done();
}

}  // namespace ostrel::platform::posix
