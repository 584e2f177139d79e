// The file system of Windows through the ANSI API. Every system call goes through Win32Calls,
// so tests can fail or bend single calls; the default constructor uses the real calls.
//
// Paths given to it may use "\" or "/"; paths it returns use "\". Entries are listed with the
// attribute bits the system reports; reparse points (junctions, symbolic links, mounted
// volumes) are listed but never entered, and no deletion or removal reaches through one.
//
// Deleting a file: every folder on the way below the drive root must be a plain folder (no
// reparse point), the path and the file's final path must lie outside the protected places and
// strictly inside a root of the deletion pass. The file is then opened for deletion with no
// sharing at all, without following a reparse point: the system refuses the open while any
// other handle that reads, writes or deletes the file is open, which is how Windows tells a
// file in use, and while the handle is held nobody else can open, rename or replace the file.
// The file is checked through that handle (no folder, no reparse point, not read-only, and
// when `expected` is known the same volume serial number and file index) and deleted through
// it (a delete disposition), so the file deleted is exactly the file checked.
//
// File identity: FindFirstFileA tells no file index, and asking every listed file for one
// would open each of them, so listings leave DirEntry::id unknown (zero) and deletion of a
// listed file relies on the checks above. A FileId that a caller got by opening the file
// (volume serial number in `device`, file index in `index`) is compared.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <cstdint>
#include <functional>

#include "platform/file_system.h"
#include "platform/protected_places.h"
#include "platform/win32/win32_calls.h"

namespace ostrel::platform::win32 {

class Win32FileSystem final : public FileSystem {
 public:
  Win32FileSystem();
  // `places` stands in for the current user's protected places (tests); without it they are
  // asked of the system when a deletion needs them.
  explicit Win32FileSystem(Win32Calls& calls, std::optional<ProtectedPlaces> places = std::nullopt);

  bool List(const std::string& folder, std::string_view mask,
            DirListing& entries) override;
  DeletionOutcome RemoveFolder(const std::string& path) override;
  DeletionOutcome TrashListedFile(const std::string& path, const FileId& expected,
                                  const TrashRequest& request, TrashedEntry& moved) override;
  DeletionOutcome TrashFolder(const std::string& path, const TrashRequest& request,
                              TrashedEntry& moved) override;
  std::optional<std::string> RealFolder(const std::string& path) override;
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  std::string FullPath(const std::string& path) override;
  std::unique_ptr<FileReader> OpenRead(const std::string& path) override;
  bool ReplaceFile(const std::string& path, std::string_view contents) override;
  std::unique_ptr<UpdateLock> LockForUpdate(const std::string& path) override;
  bool CreateFolders(const std::string& path) override;
  void BeginDeletionPass(const std::vector<std::string>& roots) override;
  void EndDeletionPass() override;
  // Duplicate files (win32_duplicates.cpp).
  std::unique_ptr<ContentReader> OpenContent(const std::string& path) override;
  DeletionOutcome DisposeOfDuplicate(const ScannedFile& duplicate, const ScannedFile& kept,
                                     DuplicateStep step, const TrashRequest* request,
                                     TrashedEntry* moved) override;
  LinkFit LinkFitOf(const std::string& duplicate, const std::string& kept) override;

 protected:
  DeletionOutcome DeleteListedFile(const std::string& path, const FileId& expected) override;

 private:
  // The attributes of `path` with reparse points followed to what they point at;
  // INVALID_FILE_ATTRIBUTES when it or its target is missing.
  DWORD TargetAttributes(const std::string& path);
  // The full path of an entry to delete or remove, without trailing separators, in `full`;
  // kept when the entry, or any folder on its way below the root, is missing, no plain folder,
  // or a reparse point. `attributes` receives the entry's own attributes.
  DeletionOutcome ReachableEntry(const std::string& path, DWORD& attributes, std::string& full);
  // Every check of DeleteFile; then `step` with the file's full path, what its handle (opened
  // with no sharing) tells, the handle, and how to close it. `extraAccess` adds to the
  // handle's rights (GENERIC_READ for a step that reads the file).
  using FileStep =
      std::function<DeletionOutcome(const std::string& full, const BY_HANDLE_FILE_INFORMATION&,
                                    HANDLE file, const std::function<void()>& closeFile)>;
  DeletionOutcome CheckedFile(const std::string& path, const FileId& expected, const FileStep& step,
                              DWORD extraAccess = 0);
  // Every check of RemoveFolder; then `step` with the folder's full path.
  DeletionOutcome CheckedFolder(const std::string& path,
                                const std::function<DeletionOutcome(const std::string&)>& step);
  // Sends `full` to the Recycle Bin when its drive keeps one.
  DeletionOutcome Recycle(const std::string& full, bool folder, std::int64_t size,
                          TrashedEntry& moved);
  // True when the full path `full` lies strictly inside a root of the deletion pass (always
  // outside a pass, or in a pass that names no roots).
  bool InsidePassRoots(const std::string& full) const;
  // The protected places: the stand-in given at construction, else the current user's (kept
  // for a deletion pass, asked afresh outside one).
  const ProtectedPlaces& Protected();

  std::unique_ptr<Win32Calls> ownedCalls_;
  Win32Calls& calls_;
  int deletionPassDepth_ = 0;
  std::vector<std::string> passRoots_;  // full paths ending with "\", in lower case
  std::optional<ProtectedPlaces> givenPlaces_;
  std::optional<ProtectedPlaces> currentPlaces_;
};

}  // namespace ostrel::platform::win32
