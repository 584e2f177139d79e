#include "search/folder_source.h"

#include <algorithm>
#include <functional>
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
// Each side wakes the other only when there is a batch of work for it, not for every folder:
// the walk when this many listings wait, the read-ahead when the queue has drained to half.
constexpr std::size_t kWakeWalkAt = 16;
// Helpers list folders that the read-ahead will need soon (among the next few on its stack), so
// the waits for the system spread over the processors; they stay this far ahead at most.
constexpr std::size_t kHelperWindow = 32;
constexpr std::size_t kMaxListedAhead = 64;

std::size_t HelperCount() {
  const unsigned processors = std::thread::hardware_concurrency();
  return processors <= 2 ? 1 : std::min<std::size_t>(processors - 1, 3);
}

bool IsBelowOrSame(const std::string& folder, const std::string& ancestor) {
  return folder.size() >= ancestor.size() && folder.compare(0, ancestor.size(), ancestor) == 0;
}

// Lists the folders of `folder` and the entries that fit `masks`. Where the file system offers a
// listing that passes over the other entries before examining them (one status call saved per
// entry on POSIX), that listing serves; otherwise every entry is listed.
template <typename FileSystem>
bool ListForWalk(FileSystem& fs, const std::string& folder, const MaskSet& masks,
                 std::vector<platform::DirEntry>& entries) {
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

bool DescendRule::Enters(const platform::DirEntry& entry) const {
  if ((entry.attributes & platform::kAttrDirectory) == 0) return false;
  if ((entry.attributes & skipMask) != 0 || entry.noDescend) return false;
  return entry.name != "." && entry.name != "..";
}

FolderSource::FolderSource(platform::FileSystem& fs, const std::string& root, DescendRule rule,
                           const MaskSet& masks, bool readAhead)
    : fs_(fs), rule_(rule), masks_(masks), root_(root) {
  // A walk that never leaves its first folder has nothing to read ahead.
  if (readAhead && rule_.DescendsFrom(1)) {
    thread_ = std::thread([this] { ReadAhead(); });
    try {
      for (std::size_t i = HelperCount(); i > 0; --i) helpers_.emplace_back([this] { Help(); });
    } catch (...) {
      // No helper: the read-ahead lists alone.
    }
  }
}

FolderSource::~FolderSource() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  roomForReadAhead_.notify_all();
  workForHelpers_.notify_all();
  helperListed_.notify_all();
  for (auto& helper : helpers_) helper.join();
  if (thread_.joinable()) thread_.join();
}

bool FolderSource::List(const std::string& folder, std::vector<platform::DirEntry>& entries) {
  entries.clear();
  if (thread_.joinable()) {
    std::unique_lock lock(mutex_);
    for (;;) {
      while (!ready_.empty()) {
        Listing listing = std::move(ready_.front());
        ready_.pop_front();
        readyEntries_ -= listing.entries.size();
        if (readAheadWaiting_ && ready_.size() <= kMaxReadyFolders / 2 &&
            readyEntries_ <= kMaxReadyEntries / 2) {
          roomForReadAhead_.notify_one();
        }
        if (listing.folder != folder) continue;  // a folder the walk left out
        // Every folder pruned so far that is not above this one lies wholly before it in the
        // walk's order, and the read-ahead has gone past it: forget it.
        std::erase_if(pruned_, [&](const Pruned& p) { return !IsBelowOrSame(folder, p.folder); });
        entries = std::move(listing.entries);
        return listing.ok;
      }
      if (done_) break;
      walkWaiting_ = true;
      readyForWalk_.wait(lock);
      walkWaiting_ = false;
    }
  }
  // No read-ahead, or it ended without this folder (it failed): list it here.
  return ListFolder(folder, entries);
}

bool FolderSource::ListFolder(const std::string& folder, std::vector<platform::DirEntry>& entries) {
  return ListForWalk(fs_, folder, masks_, entries);
}

void FolderSource::Prune(const std::string& folder, bool withFolder) {
  if (!thread_.joinable()) return;
  std::lock_guard lock(mutex_);
  pruned_.push_back({folder, withFolder});
}

bool FolderSource::IsPruned(const std::string& folder) {
  return std::any_of(pruned_.begin(), pruned_.end(), [&](const Pruned& p) {
    return IsBelowOrSame(folder, p.folder) && (p.withFolder || folder.size() > p.folder.size());
  });
}

void FolderSource::ReadAhead() {
  // The walk's own order: depth first, each folder before its subfolders, subfolders in
  // listing order. An explicit stack keeps deep trees off the thread's call stack.
  try {
    std::unique_lock lock(mutex_);
    Pending root;
    root.folder = root_;
    root.level = 1;
    pending_.push_back(std::move(root));
    while (!stop_ && !pending_.empty()) {
      while (!stop_ && (ready_.size() >= kMaxReadyFolders || readyEntries_ >= kMaxReadyEntries)) {
        // Full: let the walk catch up, and make sure it is not asleep waiting for more.
        readyForWalk_.notify_one();
        readAheadWaiting_ = true;
        roomForReadAhead_.wait(lock);
        readAheadWaiting_ = false;
      }
      if (stop_) break;
      Pending& next = pending_.back();
      if (next.state == Pending::kWaiting && IsPruned(next.folder)) {
        pending_.pop_back();
        continue;
      }
      if (next.state == Pending::kWaiting) {
        next.state = Pending::kListing;
        lock.unlock();
        next.listing.folder = next.folder;
        next.listing.ok = ListFolder(next.folder, next.listing.entries);
        lock.lock();
      } else {
        while (!stop_ && next.state != Pending::kListed) {
          waitingForHelper_ = true;
          helperListed_.wait(lock);
          waitingForHelper_ = false;
        }
        if (stop_) break;
        --listedAhead_;
      }
      Listing listing = std::move(next.listing);
      const std::uint16_t level = next.level;
      pending_.pop_back();
      if (rule_.DescendsFrom(level)) {
        for (auto it = listing.entries.rbegin(); it != listing.entries.rend(); ++it) {
          if (rule_.Enters(*it)) {
            Pending child;
            child.folder.reserve(listing.folder.size() + it->name.size() + 1);
            child.folder.append(listing.folder)
                .append(it->name)
                .push_back(platform::kPathSeparator);
            child.level = static_cast<std::uint16_t>(level + 1);
            pending_.push_back(std::move(child));
          }
        }
      }
      readyEntries_ += listing.entries.size();
      ready_.push_back(std::move(listing));
      // The walk asleep on an empty queue wakes for a batch, or at once while the read-ahead
      // has nothing more to list behind this folder.
      if (walkWaiting_ && (ready_.size() >= kWakeWalkAt || pending_.empty())) {
        readyForWalk_.notify_one();
      }
      if (helpersWaiting_ > 0) workForHelpers_.notify_one();
    }
  } catch (...) {
    // Out of memory or a failing file system: the walk lists the rest itself.
  }
  std::lock_guard lock(mutex_);
  done_ = true;
  stop_ = true;  // the helpers stop too; the walk still takes what is ready
  readyForWalk_.notify_one();
  workForHelpers_.notify_all();
}

void FolderSource::Help() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // The waiting folder nearest the top of the stack, below the one the read-ahead takes next.
    Pending* work = nullptr;
    if (listedAhead_ < kMaxListedAhead && pending_.size() >= 2) {
      const std::size_t last = pending_.size() - 2;
      const std::size_t first = last >= kHelperWindow ? last - kHelperWindow : 0;
      for (std::size_t i = last + 1; i-- > first;) {
        Pending& candidate = pending_[i];
        if (candidate.state == Pending::kWaiting && !IsPruned(candidate.folder)) {
          work = &candidate;
          break;
        }
      }
    }
    if (work == nullptr) {
      ++helpersWaiting_;
      workForHelpers_.wait(lock);
      --helpersWaiting_;
      continue;
    }
    work->state = Pending::kListing;
    lock.unlock();
    Listing listing;
    listing.folder = work->folder;
    try {
      listing.ok = ListFolder(listing.folder, listing.entries);
    } catch (...) {
      listing.ok = false;
    }
    lock.lock();
    work->listing = std::move(listing);
    work->state = Pending::kListed;
    ++listedAhead_;
    if (waitingForHelper_) helperListed_.notify_one();
  }
}

}  // namespace ostrel::search
