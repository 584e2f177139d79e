#include "tools/empty_folders_search.h"

#include <algorithm>
#include <array>
#include <utility>

#include "fsutil/folder_tree.h"
#include "platform/attributes.h"
#include "platform/path.h"

namespace ostrel::tools {
namespace {

#ifndef _WIN32
// The top-level folders of a POSIX system: programs and the system's tools expect them to be
// there, empty or not (an empty /mnt, /srv or /opt is the normal case).
constexpr std::array<std::string_view, 24> kSystemLayoutFolders = {
    "bin",   "boot",   "cdrom", "dev", "etc", "home", "lib",  "lib32",
    "lib64", "libx32", "media", "mnt", "opt", "proc", "root", "run",
    "sbin",  "snap",   "srv",   "sys", "tmp", "usr",  "var",  "lost+found"};
#endif

}  // namespace

void SetUpEmptyFolderSearch(search::FindFile& search, const std::vector<std::string>& filters) {
  search::FileCriteria& files = search.Criteria().Files();
  files.SetFileName("");
  files.SetSubfolders(true);
  files.SetFilters(filters);
  files.SetLeavesLiveData(true);  // programs' stores are never junk
  search::AttributesCriteria& attributes = search.Criteria().Attributes();
  attributes.Clear();
  for (const auto& property : search::kAttributeProperties) {
    attributes.SetStatus(property.index, search::AttributeStatus::kUnset);
  }
  attributes.SetDirectory(search::AttributeStatus::kIgnore);
  search.SetThreaded(true);
  search.SetReportsTimes(false);  // the rows show no times
}

bool IsProtectedFolder(const platform::ProtectedPlaces& places, std::string_view driveRoot,
                       std::string_view folder, std::string_view name) {
  const std::string path = std::string(folder).append(name);
  if (places.KeepsFolder(path) || !places.TrashHolding(path).empty()) return true;
  // A program's own folder in the configuration, data or state folders: the program expects it.
  if (places.HoldsProgramFolders(folder)) return true;
#ifdef _WIN32
  // The system's own folders at a drive's root carry the hidden and system attributes there.
  (void)driveRoot;
  return false;
#else
  // A file system's recovery folder, wherever that file system is mounted.
  if (name == "lost+found") return true;
  if (folder != driveRoot || folder != "/") return false;
  return std::find(kSystemLayoutFolders.begin(), kSystemLayoutFolders.end(), name) !=
         kSystemLayoutFolders.end();
#endif
}

EmptyFolderScan::EmptyFolderScan(platform::FileSystem& fs, platform::Dispatcher& dispatcher,
                                 Deliver deliver)
    : fs_(fs),
      // The search reports folders only: the files need not be examined, just noticed.
      memo_(fs, /*foldersOnly=*/true),
      batches_(dispatcher, std::move(deliver)),
      search_(std::make_unique<search::FindFile>(memo_, dispatcher)) {
  search_->OnFileMatch = [this](search::FindFile& search, const search::FileDetails& details) {
    FileMatched(search, details);
  };
  search_->OnFolderChange = [this](search::FindFile&, const std::string& folder,
                                   search::FolderIgnore&) { FolderEntered(folder); };
}

EmptyFolderScan::~EmptyFolderScan() {
  // The worker uses the members below the search; it must be gone before they are.
  search_.reset();
}

void EmptyFolderScan::Reset() {
  places_ = platform::CurrentProtectedPlaces();
  batches_.Reset();
  memo_.Clear();
  filters_.SetFilters(search_->Criteria().Files().Filters());
  matched_.clear();
  lastEntered_.clear();
  lastEnteredMatched_ = false;
  secondListings_ = 0;
}

void EmptyFolderScan::Finish() {
  SettleLastEntered();
  batches_.Finish();
  matched_.clear();
  memo_.Clear();
}

void EmptyFolderScan::FileMatched(search::FindFile& search, const search::FileDetails& details) {
  if ((details.attributes & platform::kAttrDirectory) == 0) return;
  // A folder whose contents the filters keep out belongs to the excluded tree itself: "/opt/*"
  // keeps /opt, and a folder of ignore.ini stays with everything below it.
  std::string path;
  path.reserve(details.location.size() + details.name.size() + 1);
  path.append(details.location).append(details.name).push_back(platform::kPathSeparator);
  if (!filters_.Matches(path, ".")) return;
  const search::TargetPath* target = search.ActiveTarget();
  if (target != nullptr &&
      IsProtectedFolder(places_, target->folder, details.location, details.name)) {
    return;
  }
  matched_.insert_or_assign(std::move(path), details.id);
}

void EmptyFolderScan::FolderEntered(const std::string& folder) {
  SettleLastEntered();
  lastEntered_ = folder;
  lastEnteredMatched_ = false;
  if (auto found = matched_.find(folder); found != matched_.end()) {
    lastEnteredMatched_ = true;
    lastEnteredId_ = found->second;
    matched_.erase(found);
  }
  EmptyFolderBatch& batch = batches_.Current();
  ++batch.folders;
  batch.lastFolder = folder;
  batches_.Poll();
}

void EmptyFolderScan::SettleLastEntered() {
  if (lastEntered_.empty()) return;
  const std::optional<bool> listed = memo_.Take(lastEntered_);
  if (lastEnteredMatched_) {
    bool empty = false;
    if (listed) {
      empty = *listed;
    } else {
      ++secondListings_;
      empty = fsutil::IsFolderEmpty(fs_, lastEntered_);
    }
    if (empty) {
      batches_.Current().rows.push_back(
          EmptyFolderRow{platform::WithoutTrailingSeparator(lastEntered_), lastEnteredId_});
    }
  }
  lastEntered_.clear();
  lastEnteredMatched_ = false;
  lastEnteredId_ = {};
}

}  // namespace ostrel::tools
