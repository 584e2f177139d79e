// The file system as the engine and the tools see it. Every call into the operating system's
// file services goes through this interface, so tests can replace it and fail single calls.
//
// POSIX mapping of the attribute bits (the Windows backend reports the listing's own bits):
//   Directory    a folder (also set on a symbolic link that points at a folder);
//   ReparsePoint a symbolic link;
//   Hidden       the name begins with ".";
//   Readonly     the owner's write permission bit is clear;
//   System and Device  sockets, FIFOs and device nodes;
//   Archive      every regular file.
// No other bit is ever set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/attributes.h"
#include "platform/deletion_outcome.h"
#include "platform/dir_entry.h"
#include "platform/dir_listing.h"
#include "platform/live_data.h"
#include "platform/duplicate_files.h"
#include "platform/path.h"
#include "platform/trash_entry.h"

namespace ostrel::platform {

// The most that ReadWholeFile reads. Settings, ignore lists, language files, desktop entries and
// the system's lookup files (user-dirs.dirs, the MIME database) are kilobytes; a larger file is
// none of them and counts as unreadable, so that a huge file or one that grows without end
// never fills the memory.
inline constexpr std::int64_t kMaxSettingsFileBytes = 4 * 1024 * 1024;

// A file opened for reading, read front to back in blocks.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Reads up to `capacity` bytes; returns the count read, 0 at the end, -1 on a failure.
  virtual std::ptrdiff_t Read(char* buffer, std::size_t capacity) = 0;
  // Size of the file when it was opened.
  virtual std::int64_t Size() const = 0;
};

// A file written front to back in pieces (a pass's record), created by
// FileSystem::CreatePrivateFile; closed when destroyed.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Adds `text` at the end; false when the system refuses (a full or read-only disk).
  virtual bool Append(std::string_view text) = 0;
  // Makes what was appended so far last through a crash of the system; false when it cannot.
  virtual bool Sync() = 0;
};

// An advisory lock taken by FileSystem::LockForUpdate; released when destroyed.
class UpdateLock {
 public:
  virtual ~UpdateLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Lists the entries of `folder` (with or without a trailing separator) whose names fit the
  // listing `mask` (listing_mask.h), sorted by name without regard to case, ties by the exact
  // bytes. "." and ".." are never listed, nor on Windows a name that no Windows entry can have
  // (win32_paths.h: it would lead to another entry). Returns false, listing nothing, when the
  // folder cannot be opened (missing, not a folder, access denied, path too long, a symbolic
  // link). A listing that breaks off part-way keeps the entries read so far and returns true.
  // The times are filled in only where `entries` keeps times (DirListing::KeepsTimes).
  virtual bool List(const std::string& folder, std::string_view mask, DirListing& entries) = 0;

  // A folder held open by a walk's listing (ListForWalk), through which its subfolders are
  // opened: on POSIX one descriptor, closed when the object is destroyed.
  class OpenFolder {
   public:
    virtual ~OpenFolder() = default;
  };

  // The listing of a walk that goes on below `folder`, which examines few of its entries:
  // every folder of `folder` (what a walk may enter) and every other entry whose name `wanted`
  // accepts (every entry when `wanted` is empty), described and sorted as List describes and
  // sorts them. The other entries are passed over before they are examined, which on POSIX
  // saves one status call per entry (where the folder does not tell an entry's kind, the entry
  // is examined and listed whatever its name).
  // With `parent`, the open folder that an earlier call gave for the folder holding `folder`,
  // `folder` is opened by its last name inside it: on POSIX without walking the whole path
  // again, never through a folder above it that was swapped for a link since `parent` was
  // opened, and never into a file system mounted on it since (a walk enters no mount point;
  // where the system cannot refuse the folder, no folder in it is entered). With `keepOpen`, it
  // receives `folder` held open for the listings of its own subfolders, or null where it is not
  // kept. Each kept folder holds a descriptor of the process until it is destroyed, so a walk
  // keeps few at a time. The listing tells whether `folder` is a program's store and which of
  // its files are live data (live_data.h), from every name, wanted or not. The default lists
  // every entry by path, drops the unwanted ones and keeps nothing open.
  virtual bool ListForWalk(const std::string& folder, const OpenFolder* parent,
                           const std::function<bool(std::string_view name)>& wanted,
                           DirListing& entries, std::unique_ptr<OpenFolder>* keepOpen) {
    (void)parent;
    if (keepOpen != nullptr) keepOpen->reset();
    if (!List(folder, "*", entries)) return false;
    LiveDataSigns signs(folder);
    for (std::size_t i = 0; i < entries.size(); ++i) signs.Note(entries.NameAt(i));
    signs.Apply(entries, nullptr);
    if (wanted) {
      entries.EraseIf([&](const ListedEntry& entry) {
        return (entry.attributes & kAttrDirectory) == 0 && !wanted(entry.name);
      });
    }
    return true;
  }

  // Deletes one file. Fails, silently, for a folder, a socket, FIFO or device node, a Readonly
  // entry, a file owned by another user, a file that any process has open, mapped or running,
  // a file inside a protected place (protected_places.h), a file that is no longer the one
  // `expected` names (when it is known: the listing's DirEntry::id), and on Windows a path with
  // a ".." component or one that no Windows name can be (win32_paths.h). Never follows a
  // symbolic link on the way: every folder of the path is opened without following links, so a
  // folder swapped for a link after a listing never sends a deletion elsewhere. Within a
  // deletion pass that names its roots, a file outside them, or below a mount point inside them,
  // is refused. The outcome tells why a file was kept.
  DeletionOutcome DeleteFile(const std::string& path, const FileId& expected = {}) {
    return DeleteListedFile(path, expected);
  }

  // Removes one empty folder (never a symbolic link, never a mount point), on the same safe
  // path walk and within the same roots as DeleteFile. Like a file, a Readonly folder and
  // another user's folder are refused, and so are the folders that are kept whatever their
  // content (protected_places.h).
  virtual DeletionOutcome RemoveFolder(const std::string& path) = 0;

  // Moves one file to the Trash (the Recycle Bin on Windows) instead of deleting it, refused
  // exactly where DeleteFile refuses, and kept (kNoTrash) where the file's own file system has
  // no Trash that may be used: never copied to another file system, never deleted instead.
  // `moved` receives where it went. The default has no Trash.
  virtual DeletionOutcome TrashListedFile(const std::string& path, const FileId& expected,
                                          const TrashRequest& request, TrashedEntry& moved) {
    (void)path, (void)expected, (void)request, (void)moved;
    return DeletionOutcome::Kept(KeptReason::kNoTrash);
  }
  // Moves one empty folder to the Trash, refused where RemoveFolder refuses.
  virtual DeletionOutcome TrashFolder(const std::string& path, const TrashRequest& request,
                                      TrashedEntry& moved) {
    (void)path, (void)request, (void)moved;
    return DeletionOutcome::Kept(KeptReason::kNoTrash);
  }
  // Puts an entry that TrashListedFile or TrashFolder moved back where it was, by a move within
  // its file system (times and contents unchanged), and removes its information file. Only
  // within a deletion pass whose roots hold the entry's place, reached as a deletion reaches a
  // file (no link, no other mount below the root). Only the entry the pass moved goes back:
  // its Trash must still be one a move would use, the entry there must have the identity the
  // record gives, and its information file must still name the place (else kChangedInTrash,
  // or kUnverified for an entry of an earlier version's record, which has no identity). Never
  // replaces an entry that has its name now (kInTheWay); the parent folder must exist
  // (MakeFoldersToRestore). The default cannot.
  virtual DeletionOutcome RestoreFromTrash(const TrashedEntry& entry) {
    (void)entry;
    return DeletionOutcome::Kept(KeptReason::kFailed);
  }
  // Makes the folder `path` and the missing folders above it, only below a root of the
  // deletion pass, each inside the one above it as it was opened: never through a link, a
  // "..", or onto another mount. The default makes them with CreateFolders.
  virtual DeletionOutcome MakeFoldersToRestore(const std::string& path) {
    return OutcomeOf(CreateFolders(path));
  }
  // Gives the folder `path` (below a root of the pass, reached as above) the mode, times and,
  // for root, the owner that `state` keeps. The default cannot.
  virtual DeletionOutcome RestoreFolderState(const std::string& path, const FolderState& state) {
    (void)path, (void)state;
    return DeletionOutcome::Kept(KeptReason::kFailed);
  }
  // The mode, owner and times of the folder `path` (not followed when a link); nullopt when it
  // is none or the system does not tell them.
  virtual std::optional<FolderState> FolderStateOf(const std::string& path) {
    (void)path;
    return std::nullopt;
  }
  // The current user's Trash folders at the top of the file system mounted at `top`, as the
  // freedesktop.org Trash rules place them: "$top/.Trash/$uid" when ".Trash" is a real folder
  // (no link) with the sticky bit, and "$top/.Trash-$uid"; each only when it exists and is a
  // real folder of this user. Nothing is made. The default has none (the Recycle Bin of
  // Windows is no folder of this kind).
  virtual std::vector<std::string> TrashFoldersAt(const std::string& top) {
    (void)top;
    return {};
  }

  // The real path of the folder `path`, every symbolic link at it or above it followed, ending
  // with the separator; nullopt when it is missing or no folder. A tool resolves its roots
  // through this once, when its scan starts; below a root nothing follows a link. The default
  // takes FullPath for a folder that exists (for stand-ins that have no links).
  virtual std::optional<std::string> RealFolder(const std::string& path) {
    if (!FolderExists(path)) return std::nullopt;
    return WithTrailingSeparator(FullPath(path));
  }

  // True when `path` names an existing entry that is not a folder (links are followed).
  virtual bool FileExists(const std::string& path) = 0;
  // True when `path` names an existing folder (links are followed).
  virtual bool FolderExists(const std::string& path) = 0;

  // The absolute form of `path`: a relative path is resolved against the current folder, "."
  // and ".." parts are folded. Links are not resolved. A trailing separator is kept.
  virtual std::string FullPath(const std::string& path) = 0;

  // Opens a file for reading; nullptr when it cannot be opened or is no regular file (so that
  // reading never waits on a FIFO or a device).
  virtual std::unique_ptr<FileReader> OpenRead(const std::string& path) = 0;

  // Reads a whole file into `contents` through OpenRead, so only a regular file and never
  // waiting on it. False, with `contents` empty, when it cannot be opened or read or holds more
  // than kMaxSettingsFileBytes. Every settings and lookup file is read through here.
  virtual bool ReadWholeFile(const std::string& path, std::string& contents);

  // Replaces the file `path` with `contents`: written to a temporary file in the same folder
  // and renamed over the old one only when complete, so a failure or a crash leaves the old
  // file whole. Creates the file when missing. False when the system refuses, and for a
  // Readonly file. A file that is a symbolic link is replaced where the link points.
  virtual bool ReplaceFile(const std::string& path, std::string_view contents) = 0;

  // Takes the lock for reading, editing and replacing the file `path`: an exclusive advisory lock
  // on the file `path` + ".lock" beside it (created when missing, kept afterwards), waiting while
  // another process holds it. Held from the read to the replacement, it keeps concurrent writers
  // of one settings file from undoing each other's edits. nullptr when no lock can be had (a
  // folder that may not be written, a lock file the system refuses): the caller goes on without
  // one, as it did before there were locks. The default takes none.
  virtual std::unique_ptr<UpdateLock> LockForUpdate(const std::string& /*path*/) { return nullptr; }

  // Creates the file `path` for writing, only when it does not exist yet (never through a link
  // at its name), readable and writable by the user alone; its folder is made when missing,
  // and made (or, when it is the user's, turned) readable by the user alone. nullptr when the
  // system refuses. The default keeps what is appended and writes it whole through
  // ReplaceFile at each Sync.
  virtual std::unique_ptr<FileWriter> CreatePrivateFile(const std::string& path);

  // Creates a folder and its missing parents; true when the folder exists afterwards.
  virtual bool CreateFolders(const std::string& path) = 0;

  // A deletion pass: between Begin and End the backend may keep what it learns once per pass
  // instead of asking again for every file, and the pass's `roots` (real folders, as
  // RealFolder gives them) bound every deletion and removal: an entry outside them, or on
  // another mount than the root it lies in, is refused. DeletionPass below is the usual way to
  // call them; passes may nest, and the outermost one's roots apply.
  virtual void BeginDeletionPass(const std::vector<std::string>& roots) { (void)roots; }
  virtual void EndDeletionPass() {}

  // Duplicate files (duplicate_files.h).
  // Opens a regular file for reading at any offset, without following a link at its name;
  // nullptr when it cannot be opened or is no regular file. The default has none.
  virtual std::unique_ptr<ContentReader> OpenContent(const std::string& path) {
    (void)path;
    return nullptr;
  }
  // Disposes of `duplicate` by `step` when, just before, it is still the file the scan saw
  // (identity, size, last write) and its bytes equal those of `kept`, which must be the file
  // the scan saw too; a copy that differs is kept as changed. Refused wherever DeleteFile
  // refuses (and kTrash where TrashListedFile does, `moved` receiving where it went). kHardLink
  // needs LinkFitOf to fit; kClone a file system that shares blocks. The duplicate is never
  // left half-replaced: its name holds the old file or the new one. The default cannot.
  virtual DeletionOutcome DisposeOfDuplicate(const ScannedFile& duplicate, const ScannedFile& kept,
                                             DuplicateStep step, const TrashRequest* request,
                                             TrashedEntry* moved) {
    (void)duplicate, (void)kept, (void)step, (void)request, (void)moved;
    return DeletionOutcome::Kept(KeptReason::kFailed);
  }
  // Whether `duplicate` may be replaced by a hard link to `kept` (duplicate_files.h).
  virtual LinkFit LinkFitOf(const std::string& duplicate, const std::string& kept) {
    (void)duplicate, (void)kept;
    return LinkFit::kUnknown;
  }
  // Whether the file system holding `path` can share the blocks of two files (reflink).
  virtual bool SharesBlocks(const std::string& path) {
    (void)path;
    return false;
  }

 protected:
  // DeleteFile's work, as DeleteFile describes it.
  virtual DeletionOutcome DeleteListedFile(const std::string& path, const FileId& expected) = 0;
};

class DeletionPass {
 public:
  DeletionPass(FileSystem& fs, const std::vector<std::string>& roots) : fs_(fs) {
    fs_.BeginDeletionPass(roots);
  }
  ~DeletionPass() { fs_.EndDeletionPass(); }
  DeletionPass(const DeletionPass&) = delete;
  DeletionPass& operator=(const DeletionPass&) = delete;

 private:
  FileSystem& fs_;
};

}  // namespace ostrel::platform
