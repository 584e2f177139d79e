#include "search/folder_source.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/attributes.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "search/mask_set.h"

namespace ostrel::search {
namespace {

// How far the read-ahead may run before it waits for the walk: enough folders to keep the
// disk busy, few enough entries to keep memory small whatever the tree.
constexpr std::size_t kMaxReadyFolders = 512;
constexpr std::size_t kMaxReadyEntries = 64 * 1024;
// The read-ahead, once full, is woken only when the queue has drained to half, not for every
// folder the walk takes.
// Helpers list folders that the read-ahead will need soon (among the next few on its stack), so
// that several listings are in flight at once; they stay this far ahead at most.
constexpr std::size_t kHelperWindow = 64;
constexpr std::size_t kMaxListedAhead = 128;

// With a cold cache a listing spends its time waiting for the disk, not on a processor, and a
// disk (above all an SSD or a virtual disk) answers many requests at once faster than one after
// the other: so there are more helpers than processors. With a warm cache the surplus helpers
// find the window full and sleep; they cost a little switching, no memory to speak of.
std::size_t HelperCount() {
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(4 * processors, 8, 16);
}

bool IsBelowOrSame(const std::string& folder, const std::string& ancestor) {
  return folder.size() >= ancestor.size() && folder.compare(0, ancestor.size(), ancestor) == 0;
}

// Lists the folders of `folder` and the entries that fit `masks`. Where the file system offers a
// listing that passes over the other entries before examining them (one status call saved per
// entry on POSIX), that listing serves; otherwise every entry is listed.
template <typename FileSystem>
bool ListForWalk(FileSystem& fs, const std::string& folder, const MaskSet& masks,
                 platform::DirListing& entries) {
  if constexpr (requires(const std::function<bool(std::string_view)>& wanted) {
                  fs.ListFoldersAnd(folder, wanted, entries);
                }) {
    if (!masks.MatchesAll()) {
      return fs.ListFoldersAnd(
          folder, [&](std::string_view name) { return masks.FitsAny(name); }, entries);
    }
  }
  return fs.List(folder, "*", entries);
}

}  // namespace

bool DescendRule::Enters(const platform::ListedEntry& entry) const {
  if ((entry.attributes & platform::kAttrDirectory) == 0) return false;
  if ((entry.attributes & skipMask) != 0 || entry.noDescend) return false;
  return entry.name != "." && entry.name != "..";
}

struct FolderSource::Shared {
  struct Listing {
    std::string folder;
    bool ok = false;
    platform::DirListing entries;
  };
  struct Pruned {
    std::string folder;
    bool withFolder;
  };
  // A folder that the read-ahead has still to hand on, in the walk's order (the top of the
  // stack is the next). A helper may list it before its turn comes.
  struct Pending {
    enum State : std::uint8_t { kWaiting, kListing, kListed };
    std::string folder;
    std::uint16_t level = 0;
    State state = kWaiting;
    Listing listing;
  };

  Shared(platform::FileSystem& fs, const std::string& root, DescendRule rule, const MaskSet& masks,
         bool keepTimes)
      : fs(fs), rule(rule), masks(masks), keepTimes(keepTimes), root(root) {}

  bool ListFolder(const std::string& folder, platform::DirListing& entries) {
    entries.SetKeepTimes(keepTimes);
    return ListForWalk(fs, folder, masks, entries);
  }
  bool IsPruned(const std::string& folder) const {
    return std::any_of(pruned.begin(), pruned.end(), [&](const Pruned& p) {
      return IsBelowOrSame(folder, p.folder) && (p.withFolder || folder.size() > p.folder.size());
    });
  }
  // Lists `folder` with the lock released, counted in `listing` meanwhile, so that a stopped
  // source knows whether a thread is inside the file system.
  bool ListUnlocked(std::unique_lock<std::mutex>& lock, const std::string& folder,
                    platform::DirListing& entries) {
    ++listing;
    lock.unlock();
    bool ok = false;
    try {
      ok = ListFolder(folder, entries);
    } catch (...) {
      lock.lock();
      --listing;
      settled.notify_all();
      throw;
    }
    lock.lock();
    --listing;
    settled.notify_all();
    return ok;
  }
  // The last step of each listing thread.
  void ThreadEnded() {
    std::lock_guard lock(mutex);
    --running;
    settled.notify_all();
  }
  // Wakes every thread that waits, for the end of the walk.
  void WakeAll() {
    readyForWalk.notify_all();
    roomForReadAhead.notify_all();
    workForHelpers.notify_all();
    helperListed.notify_all();
  }

  void ReadAhead();
  void Help();
  // The next folder for a helper, waiting until there is one; nullptr once the read-ahead ends.
  Pending* NextHelperWork(std::unique_lock<std::mutex>& lock);
  Pending* FindHelperWork();

  platform::FileSystem& fs;
  const DescendRule rule;
  const MaskSet masks;  // a copy: a listing thread may outlive the walk that made it
  const bool keepTimes;  // whether listings keep the entries' times
  const std::string root;

  std::mutex mutex;
  std::condition_variable readyForWalk;
  std::condition_variable roomForReadAhead;
  std::condition_variable workForHelpers;
  std::condition_variable helperListed;
  std::condition_variable settled;  // a listing returned or a thread ended
  std::size_t running = 0;          // listing threads not yet ended
  std::size_t listing = 0;          // of them, those inside a listing of `fs`
  bool walkWaiting = false;
  bool readAheadWaiting = false;
  std::deque<Listing> ready;
  std::size_t readyEntries = 0;
  std::vector<Pruned> pruned;
  // The read-ahead's stack; a deque, so a helper's reference to an element survives the pushes
  // and pops of the others.
  std::deque<Pending> pending;
  std::size_t listedAhead = 0;  // listings made by helpers and not yet handed on
  std::size_t helpersWaiting = 0;
  bool waitingForHelper = false;
  bool stop = false;     // the read-ahead and the helpers end
  bool done = false;     // the read-ahead has ended; the walk still takes what is ready
  bool stopped = false;  // Stop was called: the walk takes nothing more
};

FolderSource::FolderSource(platform::FileSystem& fs, const std::string& root, DescendRule rule,
                           const MaskSet& masks, bool keepTimes, bool readAhead)
    : shared_(std::make_shared<Shared>(fs, root, rule, masks, keepTimes)) {
  // A walk that never leaves its first folder has nothing to read ahead.
  if (!readAhead || !rule.DescendsFrom(1)) return;
  // Each thread holds the shared state, so that one left inside a listing after a stop still
  // finds it when the listing returns.
  // No thread runs before `running` counts them all.
  const auto start = [this](void (Shared::*body)()) {
    {
      std::lock_guard lock(shared_->mutex);
      ++shared_->running;
    }
    try {
      threads_.emplace_back([shared = shared_, body] {
        ((*shared).*body)();
        shared->ThreadEnded();
      });
    } catch (...) {
      std::lock_guard lock(shared_->mutex);
      --shared_->running;
      throw;
    }
  };
  start(&Shared::ReadAhead);
  try {
    for (std::size_t i = HelperCount(); i > 0; --i) start(&Shared::Help);
  } catch (...) {
    // Fewer helpers, or none: the read-ahead lists alone.
  }
}

FolderSource::~FolderSource() {
  Shared& s = *shared_;
  std::unique_lock lock(s.mutex);
  s.stop = true;
  s.WakeAll();
  // A stopped walk does not wait for a listing that may take long to return: once every
  // thread has ended or is inside a listing, those are left to end on their own.
  bool leaveThreads = false;
  if (s.stopped) {
    s.settled.wait(lock, [&] { return s.running == s.listing; });
    leaveThreads = s.listing > 0;
  }
  lock.unlock();
  for (auto& thread : threads_) {
    if (leaveThreads) {
      thread.detach();
    } else {
      thread.join();
    }
  }
}

void FolderSource::Threads::Wait() {
  std::unique_lock lock(shared_->mutex);
  shared_->settled.wait(lock, [this] { return shared_->running == 0; });
}

bool FolderSource::Threads::Ended() {
  std::lock_guard lock(shared_->mutex);
  return shared_->running == 0;
}

void FolderSource::Stop() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    shared_->stopped = true;
  }
  shared_->WakeAll();
}

bool FolderSource::List(const std::string& folder, platform::DirListing& entries) {
  entries.clear();
  Shared& s = *shared_;
  std::unique_lock lock(s.mutex);
  if (!threads_.empty()) {
    for (;;) {
      if (s.stopped) return false;
      while (!s.ready.empty()) {
        Shared::Listing listing = std::move(s.ready.front());
        s.ready.pop_front();
        s.readyEntries -= listing.entries.size();
        if (s.readAheadWaiting && s.ready.size() <= kMaxReadyFolders / 2 &&
            s.readyEntries <= kMaxReadyEntries / 2) {
          s.roomForReadAhead.notify_one();
        }
        if (listing.folder != folder) continue;  // a folder the walk left out
        // Every folder pruned so far that is not above this one lies wholly before it in the
        // walk's order, and the read-ahead has gone past it: forget it.
        std::erase_if(s.pruned,
                      [&](const Shared::Pruned& p) { return !IsBelowOrSame(folder, p.folder); });
        entries = std::move(listing.entries);
        return listing.ok;
      }
      if (s.done) break;
      s.walkWaiting = true;
      s.readyForWalk.wait(lock);
      s.walkWaiting = false;
    }
  }
  if (s.stopped) return false;
  lock.unlock();
  // No read-ahead, or it ended without this folder (it failed): list it here.
  return s.ListFolder(folder, entries);
}

void FolderSource::Prune(const std::string& folder, bool withFolder) {
  if (threads_.empty()) return;
  std::lock_guard lock(shared_->mutex);
  shared_->pruned.push_back({folder, withFolder});
}

void FolderSource::Shared::ReadAhead() {
  // The walk's own order: depth first, each folder before its subfolders, subfolders in
  // listing order. An explicit stack keeps deep trees off the thread's call stack.
  try {
    std::unique_lock lock(mutex);
    Pending first;
    first.folder = root;
    first.level = 1;
    pending.push_back(std::move(first));
    while (!stop && !pending.empty()) {
      while (!stop && (ready.size() >= kMaxReadyFolders || readyEntries >= kMaxReadyEntries)) {
        // Full: let the walk catch up, and make sure it is not asleep waiting for more.
        readyForWalk.notify_one();
        readAheadWaiting = true;
        roomForReadAhead.wait(lock);
        readAheadWaiting = false;
      }
      if (stop) break;
      Pending& next = pending.back();
      if (next.state == Pending::kWaiting && IsPruned(next.folder)) {
        pending.pop_back();
        continue;
      }
      if (next.state == Pending::kWaiting) {
        next.state = Pending::kListing;
        next.listing.folder = next.folder;
        next.listing.ok = ListUnlocked(lock, next.folder, next.listing.entries);
      } else {
        while (!stop && next.state != Pending::kListed) {
          waitingForHelper = true;
          helperListed.wait(lock);
          waitingForHelper = false;
        }
        if (stop) break;
        --listedAhead;
      }
      Listing listing = std::move(next.listing);
      const std::uint16_t level = next.level;
      pending.pop_back();
      if (rule.DescendsFrom(level)) {
        for (std::size_t i = listing.entries.size(); i-- > 0;) {
          const platform::ListedEntry entry = listing.entries[i];
          if (rule.Enters(entry)) {
            Pending child;
            child.folder.reserve(listing.folder.size() + entry.name.size() + 1);
            child.folder.append(listing.folder)
                .append(entry.name)
                .push_back(platform::kPathSeparator);
            child.level = static_cast<std::uint16_t>(level + 1);
            pending.push_back(std::move(child));
          }
        }
      }
      readyEntries += listing.entries.size();
      ready.push_back(std::move(listing));
      // The walk asleep on an empty queue waits for this very listing: it wakes at once, so
      // that its rows are not held back behind the next listings (slow ones on a slow disk).
      if (walkWaiting) readyForWalk.notify_one();
      if (helpersWaiting > 0) workForHelpers.notify_one();
    }
  } catch (...) {
    // Out of memory or a failing file system: the walk lists the rest itself.
  }
  std::lock_guard lock(mutex);
  done = true;
  stop = true;  // the helpers stop too; the walk still takes what is ready
  readyForWalk.notify_one();
  workForHelpers.notify_all();
}

// A helper's loop: take the next folder that the read-ahead will soon need, list it without
// the lock, hand the listing back; until the read-ahead ends.
void FolderSource::Shared::Help() {
  std::unique_lock lock(mutex);
  while (Pending* work = NextHelperWork(lock)) {
    work->state = Pending::kListing;
    Listing listing;
    listing.folder = work->folder;
    try {
      listing.ok = ListUnlocked(lock, listing.folder, listing.entries);
    } catch (...) {
      listing.ok = false;
    }
    work->listing = std::move(listing);
    work->state = Pending::kListed;
    ++listedAhead;
    if (waitingForHelper) helperListed.notify_one();
  }
}

FolderSource::Shared::Pending* FolderSource::Shared::NextHelperWork(
    std::unique_lock<std::mutex>& lock) {
  while (!stop) {
    if (Pending* work = FindHelperWork()) return work;
    ++helpersWaiting;
    workForHelpers.wait(lock);
    --helpersWaiting;
  }
  return nullptr;
}

// The waiting folder nearest the top of the stack, below the one the read-ahead takes next,
// while the helpers are not too far ahead.
FolderSource::Shared::Pending* FolderSource::Shared::FindHelperWork() {
  if (listedAhead >= kMaxListedAhead || pending.size() < 2) return nullptr;
  const std::size_t last = pending.size() - 2;
  const std::size_t first = last >= kHelperWindow ? last - kHelperWindow : 0;
  for (std::size_t i = last + 1; i-- > first;) {
    Pending& candidate = pending[i];
    if (candidate.state == Pending::kWaiting && !IsPruned(candidate.folder)) return &candidate;
  }
  return nullptr;
}

}  // namespace ostrel::search
