#include "search/find_file.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/attributes.h"
#include "platform/dispatcher.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "search/folder_source.h"
#include "search/mask_set.h"
#include "search/search_thread.h"

namespace ostrel::search {
namespace {

bool IsDotName(std::string_view name) {
  return name == "." || name == "..";
}

bool TestsEntries(FolderIgnore ignore) {
  return ignore == FolderIgnore::kNone || ignore == FolderIgnore::kJustSubfolders;
}
bool EntersSubfolders(FolderIgnore ignore) {
  return ignore == FolderIgnore::kNone || ignore == FolderIgnore::kJustThis;
}

// Whether a target's walk reaches into another's folder.
bool TargetsOverlap(const TargetPaths& targets) {
  for (const TargetPath& outer : targets) {
    for (const TargetPath& inner : targets) {
      if (&outer == &inner || inner.folder.size() < outer.folder.size()) continue;
      if (inner.folder.compare(0, outer.folder.size(), outer.folder) != 0) continue;
      if (outer.subfolders || inner.folder.size() == outer.folder.size()) return true;
    }
  }
  return false;
}

}  // namespace

FindFile::FindFile(platform::FileSystem& fs, platform::Dispatcher& dispatcher)
    : fs_(fs), dispatcher_(dispatcher), liveness_(std::make_shared<Liveness>()) {
  liveness_->owner = this;
}

FindFile::~FindFile() {
  destroying_ = true;
  Abort();
  // The worker may still be walking: wait for it, and let its posted completion find no owner.
  liveness_->owner = nullptr;
  worker_.reset();
  for (FolderSource::Threads& threads : leftThreads_) threads.Wait();
}

void FindFile::Execute() {
  if (Busy()) return;
  BeginSearch();
  if (!threaded_) {
    try {
      SearchTargets();
    } catch (...) {
      EndSearch();
      throw;
    }
    EndSearch();
    return;
  }
  const std::uint64_t search = searchCount_;
  std::weak_ptr<Liveness> liveness = liveness_;
  platform::Dispatcher& dispatcher = dispatcher_;
  try {
    worker_ = std::make_unique<SearchThread>(*this, [&dispatcher, liveness, search] {
      dispatcher.Post([liveness, search] {
        if (auto alive = liveness.lock(); alive && alive->owner != nullptr) {
          alive->owner->WorkerFinished(search);
        }
      });
    });
    worker_->Start();
  } catch (...) {
    worker_.reset();
    EndSearch();
    throw;
  }
}

void FindFile::Abort() {
  if (!Busy()) return;
  aborted_.store(true, std::memory_order_relaxed);
  // A walk waiting for a listing ends at once instead of after it.
  std::lock_guard lock(sourceMutex_);
  if (activeSource_ != nullptr) activeSource_->Stop();
}

void FindFile::BeginSearch() {
  busy_.store(true, std::memory_order_release);
  aborted_.store(false, std::memory_order_relaxed);
  ++searchCount_;
  activeCriteria_ = std::make_unique<SearchCriteria>(criteria_);
  leavesLiveData_ = activeCriteria_->Files().LeavesLiveData();
  skipFolderMask_ = activeCriteria_->Attributes().UnsetMask() & kSkipFolderAttributes;
  activeReportsTimes_ = reportsTimes_;
  runsOnWorker_ = threaded_;
  if (runsOnWorker_) {
    workerFileMatch_ = OnFileMatch;
    workerFolderChange_ = OnFolderChange;
  }
  try {
    DoSearchBegin();
  } catch (...) {
    // A failing OnSearchBegin must not leave the component busy for ever.
    EndSearch();
    throw;
  }
}

void FindFile::EndSearch() {
  activeTarget_ = nullptr;
  reportedPaths_.clear();
  activeCriteria_.reset();
  workerFileMatch_ = nullptr;
  workerFolderChange_ = nullptr;
  runsOnWorker_ = false;
  busy_.store(false, std::memory_order_release);
  DoSearchFinish();
}

void FindFile::WorkerFinished(std::uint64_t search) {
  if (!worker_ || search != searchCount_) return;
  worker_->WaitFor();
  std::unique_ptr<SearchThread> worker = std::move(worker_);
  if (worker->Failed() && OnSearchError) {
    try {
      OnSearchError(*this, worker->ErrorMessage());
    } catch (...) {
      // The report of an error must not keep the search from finishing.
    }
  }
  worker.reset();
  EndSearch();
}

void FindFile::DoSearchBegin() {
  if (OnSearchBegin) OnSearchBegin(*this);
}

void FindFile::DoSearchFinish() {
  if (OnSearchFinish && !destroying_) OnSearchFinish(*this);
}

FolderIgnore FindFile::DoFolderChange(const std::string& folder) {
  FolderIgnore answer = FolderIgnore::kNone;
  if (Aborted()) return answer;
  const FolderChangeEvent& handler = runsOnWorker_ ? workerFolderChange_ : OnFolderChange;
  if (handler) handler(*this, folder, answer);
  return answer;
}

void FindFile::DoFileMatch(const std::string& folder, const platform::ListedEntry& entry) {
  if (Aborted()) return;
  const FileMatchEvent& handler = runsOnWorker_ ? workerFileMatch_ : OnFileMatch;
  if (!handler) return;
  details_.location = folder;
  details_.name.assign(entry.name);
  details_.attributes = entry.attributes;
  details_.size = entry.size;
  if (activeReportsTimes_) {
    details_.created = platform::FileTimeToLocalDateTime(entry.created);
    details_.modified = platform::FileTimeToLocalDateTime(entry.modified);
    details_.accessed = platform::FileTimeToLocalDateTime(entry.accessed);
    details_.createdUtc = entry.created;
    details_.modifiedUtc = entry.modified;
    details_.accessedUtc = entry.accessed;
  } else {
    details_.created = details_.modified = details_.accessed = platform::LocalDateTime{};
    details_.createdUtc = details_.modifiedUtc = details_.accessedUtc = platform::FileTime{};
  }
  details_.id = entry.id;
  handler(*this, details_);
}

bool FindFile::AcceptFile(const std::string& folder, const platform::ListedEntry& entry) {
  if (Aborted()) return false;
  return activeCriteria_->Matches(fs_, folder, entry);
}

bool FindFile::FirstReport(const std::string& folder, std::string_view name) {
  if (!overlappingTargets_) return true;
  std::string path;
  path.reserve(folder.size() + name.size());
  return reportedPaths_.insert(path.append(folder).append(name)).second;
}

void FindFile::SearchTargets() {
  const TargetPaths& targets = activeCriteria_->Files().Targets(fs_);
  overlappingTargets_ = TargetsOverlap(targets);
  reportedPaths_.clear();
  for (const TargetPath& target : targets) {
    if (Aborted()) break;
    level_.store(0, std::memory_order_relaxed);
    activeTarget_ = &target;
    SearchTarget(target);
  }
}

bool FindFile::EntersSubfolder(const platform::ListedEntry& entry) const {
  return (entry.attributes & platform::kAttrDirectory) != 0 &&
         (entry.attributes & skipFolderMask_) == 0 && !entry.noDescend && !IsDotName(entry.name);
}

void FindFile::ReportEntries(const std::string& folder, const MaskSet& masks,
                             const platform::DirListing& entries) {
  // With several masks each entry's signature is made once and shared by every mask; but not
  // for a huge folder, where the signatures would cost more memory than its whole listing.
  constexpr std::size_t kMaxSharedSignatures = 64 * 1024;
  const bool shared = masks.Count() > 1 && entries.size() <= kMaxSharedSignatures;
  thread_local std::vector<NameSignature> signatures;
  signatures.clear();
  // An entry that fits several masks is reported once, where the first of them puts it.
  thread_local std::vector<bool> reported;
  reported.assign(masks.Count() > 1 ? entries.size() : 0, false);
  if (shared) {
    signatures.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      signatures.push_back(NameSignature::Of(entries.NameAt(i)));
    }
  }
  for (std::size_t m = 0; m < masks.Count(); ++m) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (Aborted()) return;
      const std::string_view name = entries.NameAt(i);
      if (!reported.empty() && reported[i]) continue;
      if (!masks.Fits(m, name, shared ? signatures[i] : NameSignature::Of(name))) continue;
      if (!reported.empty()) reported[i] = true;
      const platform::ListedEntry entry = entries[i];
      if ((entry.attributes & platform::kAttrDirectory) != 0 && IsDotName(entry.name)) continue;
      if (leavesLiveData_ && entry.liveData) continue;
      if (AcceptFile(folder, entry) && FirstReport(folder, entry.name)) DoFileMatch(folder, entry);
    }
  }
}

// The walk of one target: depth first, each folder before its subfolders, the subfolders in
// listing order. The stack holds one frame per open folder, so memory grows with the depth of
// the tree and never with the call stack.
void FindFile::SearchTarget(const TargetPath& target) {
  // One frame per open folder: its listing and the next entry to look at. The folders' paths
  // share one string, each frame knowing where its own ends.
  struct Frame {
    std::size_t pathLength;
    platform::DirListing entries;
    std::size_t next = 0;
  };
  const MaskSet masks(target.fileMasks);
  DescendRule rule{target.subfolders, target.maxLevel, skipFolderMask_, leavesLiveData_};
  const bool keepTimes = activeReportsTimes_ || !activeCriteria_->TimeStamp().AcceptsAll();
  FolderSource source(fs_, target.folder, rule, masks, keepTimes, /*readAhead=*/true);
  // Abort stops the source while the walk uses it; one that came before finds it stopped.
  struct ActiveSource {
    FindFile& search;
    FolderSource& source;
    ActiveSource(FindFile& search, FolderSource& source) : search(search), source(source) {
      std::lock_guard lock(search.sourceMutex_);
      search.activeSource_ = &source;
      if (search.Aborted()) source.Stop();
    }
    ~ActiveSource() {
      std::lock_guard lock(search.sourceMutex_);
      search.activeSource_ = nullptr;
      if (search.Aborted()) {
        std::erase_if(search.leftThreads_, [](auto& threads) { return threads.Ended(); });
        search.leftThreads_.push_back(source.ListingThreads());
      }
    }
  } active(*this, source);
  std::vector<Frame> stack;
  std::string path = target.folder;

  // Enters the folder `path`: raises OnFolderChange, reports its entries, and pushes a frame
  // when its subfolders are to be walked; otherwise Level is back where it was.
  auto enter = [&] {
    if (Aborted()) return;
    const auto level = static_cast<std::uint16_t>(Level() + 1);
    level_.store(level, std::memory_order_relaxed);
    const FolderIgnore ignore = DoFolderChange(path);
    const bool testEntries = TestsEntries(ignore) && level >= target.minLevel;
    const bool walkSubfolders = EntersSubfolders(ignore) && rule.DescendsFrom(level);
    if (!testEntries && !walkSubfolders) {
      source.Prune(path, /*withFolder=*/true);
      level_.store(level - 1, std::memory_order_relaxed);
      return;
    }
    if (!walkSubfolders && rule.DescendsFrom(level)) source.Prune(path, /*withFolder=*/false);
    Frame frame{path.size(), platform::DirListing(), 0};
    source.List(path, frame.entries);
    // A program's store: nothing of it is junk, nothing below it either.
    const bool store = leavesLiveData_ && frame.entries.Store() != platform::LiveDataStore::kNone;
    if (testEntries && !store) ReportEntries(path, masks, frame.entries);
    if (walkSubfolders && !store && !Aborted()) {
      stack.push_back(std::move(frame));
    } else {
      level_.store(level - 1, std::memory_order_relaxed);
    }
  };

  try {
    enter();
    while (!stack.empty()) {
      Frame& top = stack.back();
      std::string_view child;
      bool found = false;
      while (top.next < top.entries.size() && !Aborted()) {
        const platform::ListedEntry entry = top.entries[top.next++];
        if (EntersSubfolder(entry)) {
          child = entry.name;
          found = true;
          break;
        }
      }
      if (!found) {
        stack.pop_back();
        level_.store(static_cast<std::uint16_t>(Level() - 1), std::memory_order_relaxed);
        continue;
      }
      path.resize(top.pathLength);
      path.append(child).push_back(platform::kPathSeparator);
      enter();
    }
  } catch (...) {
    level_.store(0, std::memory_order_relaxed);
    throw;
  }
}

}  // namespace ostrel::search
