// The search component: walks the folder trees that its criteria name, tests every entry and
// reports each accepted one through OnFileMatch. The walk runs inside Execute, or on a worker
// thread of the component's own (Threaded) whose end is handed back to the component's thread
// through the dispatcher; there OnSearchFinish is raised.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dir_entry.h"
#include "search/search_criteria.h"
#include "search/target_paths.h"

namespace ostrel::platform {
class Dispatcher;
class FileSystem;
}  // namespace ostrel::platform

namespace ostrel::search {

class TFindFile;
class TSearchThread;
class MaskSet;
class FolderSource;

// The answer of an OnFolderChange handler: what the walk does with the folder just entered.
enum TFolderIgnore : std::uint8_t {
  fiNone,               // its entries are tested and its subfolders entered
  fiJustThis,           // its entries are not tested; its subfolders are entered
  fiJustSubfolders,     // its entries are tested; its subfolders are not entered
  fiThisAndSubfolders,  // nothing of it, nothing below it
};

enum TThreadPriority : std::uint8_t {
  tpIdle,
  tpLowest,
  tpLower,
  tpNormal,
  tpHigher,
  tpHighest,
  tpTimeCritical,
};

// What OnFileMatch receives for each accepted entry.
struct TFileDetails {
  std::string Location;  // the folder, ending with the separator, as the walk built it
  std::string Name;      // the entry's name as the listing gives it
  std::uint32_t Attributes = 0;
  std::int64_t Size = 0;
  double CreatedTime = 0;  // local date-time values (days since 30 December 1899)
  double ModifiedTime = 0;
  double AccessedTime = 0;
  // The same three times as the listing gives them, in UTC (for output that names the offset).
  platform::FileTime CreatedUtc;
  platform::FileTime ModifiedUtc;
  platform::FileTime AccessedUtc;
  platform::FileId Id;  // which file the listing saw (a deletion checks it is still there)
};

using TFileMatchEvent = std::function<void(TFindFile& sender, const TFileDetails& fileInfo)>;
using TFolderChangeEvent =
    std::function<void(TFindFile& sender, const std::string& folder, TFolderIgnore& ignoreFolder)>;
using TNotifyEvent = std::function<void(TFindFile& sender)>;
using TSearchErrorEvent = std::function<void(TFindFile& sender, const std::string& message)>;

// Attributes that keep the walk out of a subfolder when their status is fsUnset: Hidden, System,
// Device, Temporary, Offline, Encrypted and Virtual.
inline constexpr std::uint32_t kSkipFolderAttributes = 0x15146;

class TFindFile {
 public:
  // `fs` serves every listing and content test; `dispatcher` runs the end of a threaded search
  // on the component's thread (the thread that calls Execute). Both must outlive the component.
  // The walk reads folders ahead on threads of its own, so `fs` must allow List calls from
  // several threads at once.
  TFindFile(platform::FileSystem& fs, platform::Dispatcher& dispatcher);
  // A running search is asked to stop as Abort does; a worker is waited for. Nothing is raised
  // from then on, OnSearchFinish included.
  virtual ~TFindFile();
  TFindFile(const TFindFile&) = delete;
  TFindFile& operator=(const TFindFile&) = delete;

  // What to search for and where. Setting it copies the given criteria; a change during a
  // search reaches the next search only (the walk reads a private copy).
  TSearchCriteria& Criteria() { return criteria_; }
  const TSearchCriteria& Criteria() const { return criteria_; }
  void SetCriteria(const TSearchCriteria& value) { criteria_.Assign(value); }

  // True: the walk runs on a worker and Execute returns at once.
  bool Threaded() const { return threaded_; }
  void SetThreaded(bool value) { threaded_ = value; }
  // Kept for the worker of the next search; the standard library gives threads no priority, so
  // on POSIX every worker runs at the process's own.
  TThreadPriority ThreadPriority() const { return threadPriority_; }
  void SetThreadPriority(TThreadPriority value) { threadPriority_ = value; }

  // Raised for each accepted entry; on the worker in threaded mode.
  TFileMatchEvent OnFileMatch;
  // Raised on entering each folder; the handler may prune the walk. On the worker in threaded
  // mode. In threaded mode the worker uses the OnFileMatch and OnFolderChange that were set when
  // Execute was called: assigning them during a threaded search touches only the next one.
  TFolderChangeEvent OnFolderChange;
  // Raised once at the start of each search, on the component's thread.
  TNotifyEvent OnSearchBegin;
  // Raised once when a search has ended, after its last OnFileMatch, on the component's thread;
  // Busy is already false, so the handler may start the next search.
  TNotifyEvent OnSearchFinish;
  // An exception that ended a threaded search, on the component's thread just before
  // OnSearchFinish; the program shows it to the user.
  TSearchErrorEvent OnSearchError;

  // Starts a search; does nothing while Busy. Non-threaded, returns after OnSearchFinish; an
  // exception from a handler or a test ends the search (OnSearchFinish is raised) and goes on
  // out of Execute. Threaded, returns as soon as the worker runs.
  void Execute();
  // While Busy, asks the search to stop at its next test; returns at once. Idle: nothing.
  void Abort();

  bool Busy() const { return busy_.load(std::memory_order_acquire); }
  bool Aborted() const { return aborted_.load(std::memory_order_relaxed); }
  // Depth of the folder being walked (1 for a target's own folder).
  std::uint16_t Level() const { return level_.load(std::memory_order_relaxed); }
  // The private copy of the criteria during a search; nullptr when idle.
  const TSearchCriteria* ActiveCriteria() const { return activeCriteria_.get(); }
  // The target being walked; nullptr between searches.
  const TTargetPath* ActiveTarget() const { return activeTarget_; }
  // The attributes that keep the walk out of a subfolder in the current search.
  std::uint32_t SkipFolderMask() const { return skipFolderMask_; }

 protected:
  virtual void DoSearchBegin();
  virtual void DoSearchFinish();
  virtual TFolderIgnore DoFolderChange(const std::string& folder);
  virtual void DoFileMatch(const std::string& folder, const platform::DirEntry& entry);
  // False once Aborted is set, else the active criteria's verdict.
  virtual bool AcceptFile(const std::string& folder, const platform::DirEntry& entry);

 private:
  friend class TSearchThread;

  // Shared with the completions posted by workers, so that one that arrives after the
  // component is gone finds no owner and does nothing.
  struct Liveness {
    TFindFile* owner = nullptr;
  };

  void BeginSearch();
  void EndSearch();
  void SearchTargets();
  void SearchTarget(const TTargetPath& target);
  // The entries of one folder in report order: mask by mask, each in listing order.
  void ReportEntries(const std::string& folder, const MaskSet& masks,
                     const std::vector<platform::DirEntry>& entries);
  bool EntersSubfolder(const platform::DirEntry& entry) const;
  void WorkerFinished(std::uint64_t search);

  platform::FileSystem& fs_;
  platform::Dispatcher& dispatcher_;
  TSearchCriteria criteria_;
  bool threaded_ = false;
  TThreadPriority threadPriority_ = tpNormal;

  std::atomic<bool> busy_{false};
  std::atomic<bool> aborted_{false};
  std::atomic<std::uint16_t> level_{0};
  std::unique_ptr<TSearchCriteria> activeCriteria_;
  const TTargetPath* activeTarget_ = nullptr;
  std::uint32_t skipFolderMask_ = 0;

  // The handlers that a threaded search raises, taken when it starts.
  bool runsOnWorker_ = false;
  TFileMatchEvent workerFileMatch_;
  TFolderChangeEvent workerFolderChange_;
  TFileDetails details_;  // filled anew for every report, so its strings keep their capacity

  std::unique_ptr<TSearchThread> worker_;
  std::uint64_t searchCount_ = 0;
  bool destroying_ = false;
  std::shared_ptr<Liveness> liveness_;
};

}  // namespace ostrel::search
