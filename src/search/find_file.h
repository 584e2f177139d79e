// The search component: walks the folder trees that its criteria name, tests every entry and
// reports each accepted one through OnFileMatch. The walk runs inside Execute, or on a worker
// thread of the component's own (Threaded) whose end is handed back to the component's thread
// through the dispatcher; there OnSearchFinish is raised.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/dir_listing.h"
#include "platform/local_date_time.h"
#include "search/folder_source.h"
#include "search/search_criteria.h"
#include "search/target_paths.h"

namespace ostrel::platform {
class Dispatcher;
class FileSystem;
}  // namespace ostrel::platform

namespace ostrel::search {

class FindFile;
class SearchThread;
class MaskSet;

// The answer of an OnFolderChange handler: what the walk does with the folder just entered.
enum class FolderIgnore : std::uint8_t {
  kNone,               // its entries are tested and its subfolders entered
  kJustThis,           // its entries are not tested; its subfolders are entered
  kJustSubfolders,     // its entries are tested; its subfolders are not entered
  kThisAndSubfolders,  // nothing of it, nothing below it
};

// What OnFileMatch receives for each accepted entry.
struct FileDetails {
  std::string location;  // the folder, ending with the separator, as the walk built it
  std::string name;      // the entry's name as the listing gives it
  std::uint32_t attributes = 0;
  std::int64_t size = 0;
  // The times below are left empty unless the search reports times (FindFile::ReportsTimes).
  platform::LocalDateTime created;  // in local time
  platform::LocalDateTime modified;
  platform::LocalDateTime accessed;
  // The same three times as the listing gives them, in UTC (for output that names the offset).
  platform::FileTime createdUtc;
  platform::FileTime modifiedUtc;
  platform::FileTime accessedUtc;
  platform::FileId id;  // which file the listing saw (a deletion checks it is still there)
};

using FileMatchEvent = std::function<void(FindFile& sender, const FileDetails& fileInfo)>;
using FolderChangeEvent =
    std::function<void(FindFile& sender, const std::string& folder, FolderIgnore& ignoreFolder)>;
using SearchEvent = std::function<void(FindFile& sender)>;
using SearchErrorEvent = std::function<void(FindFile& sender, const std::string& message)>;

// Attributes that keep the walk out of a subfolder when their status is AttributeStatus::kUnset:
// Hidden, System, Device, Temporary, Offline, Encrypted and Virtual.
inline constexpr std::uint32_t kSkipFolderAttributes = 0x15146;

class FindFile {
 public:
  // `fs` serves every listing and content test; `dispatcher` runs the end of a threaded search
  // on the component's thread (the thread that calls Execute). Both must outlive the component.
  // The walk reads folders ahead on threads of its own, so `fs` must allow List calls from
  // several threads at once; an aborted search does not wait for a listing in progress, so
  // `fs` must also outlive the List calls that were running when Abort was called.
  FindFile(platform::FileSystem& fs, platform::Dispatcher& dispatcher);
  // A running search is asked to stop as Abort does; a worker is waited for. Nothing is raised
  // from then on, OnSearchFinish included.
  virtual ~FindFile();
  FindFile(const FindFile&) = delete;
  FindFile& operator=(const FindFile&) = delete;

  // What to search for and where. Setting it copies the given criteria; a change during a
  // search reaches the next search only (the walk reads a private copy).
  SearchCriteria& Criteria() { return criteria_; }
  const SearchCriteria& Criteria() const { return criteria_; }
  void SetCriteria(const SearchCriteria& value) { criteria_ = value; }

  // True: the walk runs on a worker and Execute returns at once.
  bool Threaded() const { return threaded_; }
  void SetThreaded(bool value) { threaded_ = value; }
  // Whether OnFileMatch receives the three times of each entry (true by default). A search that
  // shows no times turns it off, and unless its criteria test times its listings then keep
  // none: 36 bytes less per listed entry. Read when a search starts.
  bool ReportsTimes() const { return reportsTimes_; }
  void SetReportsTimes(bool value) { reportsTimes_ = value; }

  // Raised for each accepted entry; on the worker in threaded mode.
  FileMatchEvent OnFileMatch;
  // Raised on entering each folder; the handler may prune the walk. On the worker in threaded
  // mode. In threaded mode the worker uses the OnFileMatch and OnFolderChange that were set when
  // Execute was called: assigning them during a threaded search touches only the next one.
  FolderChangeEvent OnFolderChange;
  // Raised once at the start of each search, on the component's thread.
  SearchEvent OnSearchBegin;
  // Raised once when a search has ended, after its last OnFileMatch, on the component's thread;
  // Busy is already false, so the handler may start the next search.
  SearchEvent OnSearchFinish;
  // An exception that ended a threaded search, on the component's thread just before
  // OnSearchFinish; the program shows it to the user.
  SearchErrorEvent OnSearchError;

  // Starts a search; does nothing while Busy. Non-threaded, returns after OnSearchFinish; an
  // exception from a handler or a test ends the search (OnSearchFinish is raised) and goes on
  // out of Execute. Threaded, returns as soon as the worker runs.
  void Execute();
  // While Busy, asks the search to stop at its next test and wakes a walk that waits for a
  // folder listing; returns at once. Idle: nothing. Any thread.
  void Abort();

  bool Busy() const { return busy_.load(std::memory_order_acquire); }
  bool Aborted() const { return aborted_.load(std::memory_order_relaxed); }
  // Depth of the folder being walked (1 for a target's own folder).
  std::uint16_t Level() const { return level_.load(std::memory_order_relaxed); }
  // The private copy of the criteria during a search; nullptr when idle.
  const SearchCriteria* ActiveCriteria() const { return activeCriteria_.get(); }
  // The target being walked; nullptr between searches.
  const TargetPath* ActiveTarget() const { return activeTarget_; }
  // The attributes that keep the walk out of a subfolder in the current search.
  std::uint32_t SkipFolderMask() const { return skipFolderMask_; }

 protected:
  virtual void DoSearchBegin();
  virtual void DoSearchFinish();
  virtual FolderIgnore DoFolderChange(const std::string& folder);
  virtual void DoFileMatch(const std::string& folder, const platform::ListedEntry& entry);
  // False once Aborted is set, else the active criteria's verdict.
  virtual bool AcceptFile(const std::string& folder, const platform::ListedEntry& entry);

 private:
  friend class SearchThread;

  // Shared with the completions posted by workers, so that one that arrives after the
  // component is gone finds no owner and does nothing.
  struct Liveness {
    FindFile* owner = nullptr;
  };

  void BeginSearch();
  void EndSearch();
  void SearchTargets();
  void SearchTarget(const TargetPath& target);
  // The entries of one folder in report order: mask by mask, each in listing order.
  void ReportEntries(const std::string& folder, const MaskSet& masks,
                     const platform::DirListing& entries);
  bool EntersSubfolder(const platform::ListedEntry& entry) const;
  // False when the entry `name` of `folder` was reported already in this search: targets that
  // lie one inside the other reach the entries they share once each, and report them once.
  bool FirstReport(const std::string& folder, std::string_view name);
  void WorkerFinished(std::uint64_t search);

  platform::FileSystem& fs_;
  platform::Dispatcher& dispatcher_;
  SearchCriteria criteria_;
  bool threaded_ = false;
  bool reportsTimes_ = true;
  bool activeReportsTimes_ = true;  // ReportsTimes as the running search took it

  std::atomic<bool> busy_{false};
  std::atomic<bool> aborted_{false};
  std::atomic<std::uint16_t> level_{0};
  std::unique_ptr<SearchCriteria> activeCriteria_;
  const TargetPath* activeTarget_ = nullptr;
  std::uint32_t skipFolderMask_ = 0;
  bool leavesLiveData_ = false;  // Files().LeavesLiveData() as the running search took it
  // The files reported so far, kept only while targets overlap.
  bool overlappingTargets_ = false;
  std::unordered_set<std::string> reportedPaths_;

  // The handlers that a threaded search raises, taken when it starts.
  bool runsOnWorker_ = false;
  FileMatchEvent workerFileMatch_;
  FolderChangeEvent workerFolderChange_;
  FileDetails details_;  // filled anew for every report, so its strings keep their capacity

  // The listings of the target being walked, which Abort stops; nullptr between targets.
  std::mutex sourceMutex_;
  FolderSource* activeSource_ = nullptr;
  // The listing threads that stopped searches left inside a listing: the component waits for
  // them when it goes, so none is still using the file system after it.
  std::vector<FolderSource::Threads> leftThreads_;

  std::unique_ptr<SearchThread> worker_;
  std::uint64_t searchCount_ = 0;
  bool destroying_ = false;
  std::shared_ptr<Liveness> liveness_;
};

}  // namespace ostrel::search
