// The file system of a POSIX system. Every system call goes through SysCalls, so tests can
// fail single calls; the default constructor uses the real calls.
#pragma once

#include <sys/types.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/live_data.h"
#include "platform/posix/open_files.h"
#include "platform/posix/sys_calls.h"
#include "platform/posix/unique_fd.h"
#include "platform/protected_places.h"

namespace ostrel::platform::posix {

struct TrashPlace;
struct TrashCache;

class PosixFileSystem final : public FileSystem {
 public:
  PosixFileSystem();
  ~PosixFileSystem() override;
  // `procRoot` is where the open-file check looks for the running processes. `places` stands
  // in for the current user's protected places (tests); without it they are asked of the
  // system when a deletion needs them.
  explicit PosixFileSystem(SysCalls& sys, std::string procRoot = "/proc",
                           std::optional<ProtectedPlaces> places = std::nullopt);

  bool List(const std::string& folder, std::string_view mask, DirListing& entries) override;
  bool ListForWalk(const std::string& folder, const OpenFolder* parent,
                   const std::function<bool(std::string_view name)>& wanted, DirListing& entries,
                   std::unique_ptr<OpenFolder>* keepOpen) override;
  DeletionOutcome RemoveFolder(const std::string& path) override;
  DeletionOutcome TrashListedFile(const std::string& path, const FileId& expected,
                                  const TrashRequest& request, TrashedEntry& moved) override;
  DeletionOutcome TrashFolder(const std::string& path, const TrashRequest& request,
                              TrashedEntry& moved) override;
  DeletionOutcome RestoreFromTrash(const TrashedEntry& entry) override;
  DeletionOutcome MakeFoldersToRestore(const std::string& path) override;
  DeletionOutcome RestoreFolderState(const std::string& path, const FolderState& state) override;
  std::optional<FolderState> FolderStateOf(const std::string& path) override;
  std::unique_ptr<FileWriter> CreatePrivateFile(const std::string& path) override;
  std::vector<std::string> TrashFoldersAt(const std::string& top) override;
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  std::string FullPath(const std::string& path) override;
  std::optional<std::string> RealFolder(const std::string& path) override;
  std::unique_ptr<FileReader> OpenRead(const std::string& path) override;
  bool ReplaceFile(const std::string& path, std::string_view contents) override;
  std::unique_ptr<UpdateLock> LockForUpdate(const std::string& path) override;
  bool CreateFolders(const std::string& path) override;
  void BeginDeletionPass(const std::vector<std::string>& roots) override;
  void EndDeletionPass() override;
  // Duplicate files (posix_duplicates.cpp).
  std::unique_ptr<ContentReader> OpenContent(const std::string& path) override;
  DeletionOutcome DisposeOfDuplicate(const ScannedFile& duplicate, const ScannedFile& kept,
                                     DuplicateStep step, const TrashRequest* request,
                                     TrashedEntry* moved) override;
  LinkFit LinkFitOf(const std::string& duplicate, const std::string& kept) override;
  bool SharesBlocks(const std::string& path) override;

 protected:
  DeletionOutcome DeleteListedFile(const std::string& path, const FileId& expected) override;

 private:
  // Which mount a folder is on: the mount id where statx tells it, else the device number
  // (`fromDevice`; mount points of the same device are then looked up in the mount table).
  struct MountId {
    std::uint64_t value = 0;
    bool fromDevice = false;
    friend bool operator==(const MountId&, const MountId&) = default;
  };
  std::optional<MountId> MountOf(int folderFd);
  // Whether `path` is a mount point in /proc/self/mountinfo (read once per deletion pass); only
  // asked where statx gives no mount ids.
  bool IsListedMountPoint(const std::string& path);
  // Whether `full` lies in one of the user's Trash folders that this pass does not empty.
  bool KeptAsTrash(const std::string& full);
  // The number of path parts of the deepest root of the deletion pass that holds `full` (0 when
  // the pass names no roots: the walk starts at "/"); nullopt when no root holds it.
  std::optional<std::size_t> PassRootDepth(const std::string& full) const;
  // Opens the folder that holds the last part of the absolute path `full`, never following a
  // link and never leaving the mount of the pass's root, and returns the last part in `name`.
  DeletionOutcome OpenParent(const std::string& full, UniqueFd& parent, std::string& name);
  // The last step of a deletion or a move to the Trash: the entry `name` of `parentFd`, found
  // as `st`, has passed every check.
  using FinalStep =
      std::function<DeletionOutcome(int parentFd, const std::string& name, const struct stat& st)>;
  // Every check of DeleteFile, then `step` on the file.
  DeletionOutcome DisposeOfFile(const std::string& path, const FileId& expected,
                                const FinalStep& step);
  // Every check of RemoveFolder, then `step` on the folder.
  DeletionOutcome DisposeOfFolder(const std::string& path, const FinalStep& step);
  // Runs `step` on the regular file `name` of `parentFd`, found as `st`, unless another process
  // uses it: under a write lease, or after asking /proc where no lease can be had.
  DeletionOutcome WhileUnused(int parentFd, const std::string& name, const struct stat& st,
                              const FinalStep& step);
  // Moves the entry `name` of `parentFd` (found as `st`, at the full path `full`) into the
  // Trash of its own file system (posix_trash.cpp).
  DeletionOutcome MoveToTrash(int parentFd, const std::string& name, const struct stat& st,
                              const std::string& full, const TrashRequest& request,
                              TrashedEntry& moved);
  // The Trash that takes entries of the file system `device` (the entry `full` among them): kept
  // open for the rest of a deletion pass; null when there is none.
  std::shared_ptr<TrashPlace> TrashPlaceFor(dev_t device, const std::string& full);
  // The Trash folder `folder` that a record names, checked (OpenTrashToRestore) and kept open
  // for the rest of a deletion pass; null when it may not be used.
  std::shared_ptr<TrashPlace> TrashPlaceToRestore(const std::string& folder);
  // A deletion pass ends: what it moved to the Trash is flushed, the Trash folders are closed.
  void EndTrashPass();
  // Opens the folder `folder` below a root of the deletion pass (the root as the pass resolved
  // it, then one folder at a time, never a link, never another mount), each missing folder
  // below the root made on the way when `make` says so.
  DeletionOutcome OpenBelowRoot(const std::string& folder, bool make, UniqueFd& opened);
  // The last step for a duplicate: `step` on the entry `name` of `parentFd`, its bytes
  // compared with the kept copy's (open as `keptFd`) first (posix_duplicates.cpp).
  DeletionOutcome DuplicateStepAt(int parentFd, const std::string& name, const struct stat& st,
                                  const ScannedFile& duplicate, int keptFd,
                                  const struct stat& keptSt, DuplicateStep step,
                                  const TrashRequest* request, TrashedEntry* moved,
                                  const std::string& full);
  // Whether a running process has the file open, mapped or running, by /proc; within a
  // deletion pass the answer is at most a second old.
  bool IsInUse(dev_t device, ino_t inode);
  // The protected places: the stand-in given at construction, else the current user's (kept
  // for a deletion pass, asked afresh outside one).
  const ProtectedPlaces& Protected();
  // Where a listed folder lies: its device and, where statx tells it, its mount id (else 0).
  struct FolderMount {
    dev_t device = 0;
    std::uint64_t mountId = 0;
  };
  // A folder held open by a walk's listing, and where it lies (posix_listing.cpp).
  class KeptFolder;
  // The listing behind List and ListForWalk: `keep` decides on a name and the
  // kind that the folder reports for it (DT_*) whether the entry is examined and listed. The
  // folder is opened by its last name inside `parent` where one is given, else by its path;
  // with `keepOpen`, it is kept there after a listing. With `signs`, every name read is noted
  // there and the listing learns whether the folder is a program's store (live_data.h).
  template <typename Keep>
  bool ListWith(const std::string& folder, const KeptFolder* parent, Keep keep, DirListing& entries,
                std::unique_ptr<OpenFolder>* keepOpen = nullptr, LiveDataSigns* signs = nullptr);
  // The device and mount of the open folder `folderFd`, from one statx where there is one.
  // False when the system cannot say.
  bool FolderMountOf(int folderFd, FolderMount& mount);
  // Fills `entry` from the entry `name` of the open folder `folderFd` (the name is not set).
  // False when the entry is gone.
  bool DescribeEntry(int folderFd, const FolderMount& folder, const char* name, unsigned char type,
                     ListedEntry& entry);

  std::unique_ptr<SysCalls> ownedSys_;
  SysCalls& sys_;
  std::string procRoot_;
  // Listings run on several threads at once (the search reads ahead), so this is atomic.
  std::atomic<bool> statxMissing_{false};
  std::atomic<bool> openat2Missing_{false};
  // The file under the write lease while a final step runs (WhileUnused), so that the step can
  // read it: opening it again would break the lease. -1 when none is held. Deletions run on one
  // thread at a time, like the pass's other state.
  int leasedFd_ = -1;
  int deletionPassDepth_ = 0;
  std::vector<std::string> passRoots_;  // real folders ending with "/"
  std::optional<OpenFileSet> passOpenFiles_;
  std::chrono::steady_clock::time_point passOpenFilesTime_;
  std::optional<std::vector<std::string>> passMountPoints_;
  std::optional<ProtectedPlaces> givenPlaces_;
  std::optional<ProtectedPlaces> currentPlaces_;
  std::unique_ptr<TrashCache> passTrash_;
};

}  // namespace ostrel::platform::posix
