// The search of the empty-folder window, apart from the window: its settings, the folders it
// never offers for removal, and the worker side that decides which reported folders are empty
// and hands them to the window thread in batches.
//
// Which folders are empty is learned from the listings that the walk makes anyway (see
// empty_folders_listings.h): a reported folder is settled when the walk has entered and listed
// it, so the rows come in the walk's order (each folder before the folders below it, siblings
// by name), and no folder is listed twice. A reported folder that the walk does not enter (a
// mount point or a link, which belong to no walk of this drive) is never listed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dispatcher.h"
#include "platform/file_system.h"
#include "platform/protected_places.h"
#include "search/file_criteria.h"
#include "search/find_file.h"
#include "tools/empty_folders_listings.h"
#include "tools/worker_batches.h"

namespace ostrel::tools {

// Sets up a search as the empty-folder window has it: every name, sub-folders, `filters`,
// Directory at AttributeStatus::kIgnore and the fourteen other attributes at
// AttributeStatus::kUnset (only plain folders are reported; hidden, system, temporary, device,
// offline, encrypted and virtual folders are not entered), on a worker thread.
void SetUpEmptyFolderSearch(search::FindFile& search, const std::vector<std::string>& filters);

// Whether the folder `name` of `folder` (ending with the separator), found by the walk of the
// drive `driveRoot`, stays off the list whether empty or not: a folder the protected places
// keep (the home folder and the folders above it, the user folders, the Trash, the special
// folders, mount points), a program's own folder right inside the configuration, data or state
// folders; on POSIX also a file system's recovery folder (lost+found) and the
// folders of the system's layout at the root of the root file system (/tmp, /mnt, /srv ...),
// which programs expect to exist even when empty. (On Windows the system's own folders carry
// the hidden and system attributes, which keep them out.)
bool IsProtectedFolder(const platform::ProtectedPlaces& places, std::string_view driveRoot,
                       std::string_view folder, std::string_view name);

// One empty folder found by the scan.
struct EmptyFolderRow {
  std::string path;     // full path without a trailing separator
  platform::FileId id;  // the folder the scan's listing saw

  const std::string& FullPath() const { return path; }
};

struct EmptyFolderBatch {
  std::vector<EmptyFolderRow> rows;  // the empty folders, in the walk's order
  std::uint64_t folders = 0;         // folders entered since the previous batch
  std::string lastFolder;            // the last of them

  bool Empty() const { return rows.empty() && folders == 0; }
  std::size_t Size() const { return rows.size(); }
};

class EmptyFolderScan {
 public:
  using Deliver = std::function<void(EmptyFolderBatch& batch)>;

  // The search lists through `fs`; batches reach `deliver` on the thread of `dispatcher`.
  EmptyFolderScan(platform::FileSystem& fs, platform::Dispatcher& dispatcher, Deliver deliver);
  ~EmptyFolderScan();
  EmptyFolderScan(const EmptyFolderScan&) = delete;
  EmptyFolderScan& operator=(const EmptyFolderScan&) = delete;

  // The search component; set its events OnSearchBegin and OnSearchFinish, not the others.
  search::FindFile& Search() { return *search_; }
  const search::FindFile& Search() const { return *search_; }

  // Owner thread, before Execute.
  void Reset();
  // Owner thread, in OnSearchFinish (the worker has ended): settles the last folder entered
  // and delivers what is left.
  void Finish();

  // How many reported folders had to be listed a second time to learn whether they are empty
  // (none, as long as the engine lists every folder it enters in full).
  std::uint64_t SecondListings() const { return secondListings_; }

 private:
  void FileMatched(search::FindFile& search, const search::FileDetails& details);
  void FolderEntered(const std::string& folder);
  // The folder entered last has been listed by now: add its row when it was reported and is
  // empty.
  void SettleLastEntered();

  platform::FileSystem& fs_;
  ListingMemo memo_;
  platform::ProtectedPlaces places_;  // as they were when the scan started

  // Worker side (the owner touches it only when no worker runs).
  search::FileCriteria filters_;  // a copy of the search's filters
  // Reported, not entered yet: the folder (ending with the separator) and its listing's id.
  std::unordered_map<std::string, platform::FileId> matched_;
  std::string lastEntered_;
  bool lastEnteredMatched_ = false;
  platform::FileId lastEnteredId_;
  std::uint64_t secondListings_ = 0;

  WorkerBatches<EmptyFolderBatch> batches_;
  // Declared last: destroyed first, waiting for its worker, which uses everything above.
  std::unique_ptr<search::FindFile> search_;
};

}  // namespace ostrel::tools
