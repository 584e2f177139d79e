// The listings of the folders that the walk of one target enters, in the walk's order. Each
// folder is read once, with every entry. With read-ahead, helper threads list the folders the
// walk will need next, several at once (so that with a cold cache the disk has many requests in
// flight), while the walk tests and reports; a folder listed out of turn waits, with its own
// subfolders' listings, until the walk reaches it. Memory stays bounded by the depth of the tree
// and by fixed windows of listings made ahead. The walk stays the one that decides: a folder
// that it leaves out (an OnFolderChange answer) is dropped from the read-ahead, and only the
// walk's thread raises events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dir_listing.h"

namespace ostrel::platform {
class FileSystem;
}

namespace ostrel::search {

class MaskSet;

// Which subfolders a walk enters.
struct DescendRule {
  bool subfolders = true;
  std::uint16_t maxLevel = 0;  // 0: no limit
  std::uint32_t skipMask = 0;  // attributes that keep the walk out
  bool stopsAtStores = false;  // nothing below a program's store is entered (live_data.h)

  // Whether the walk goes below a folder of level `level` at all.
  bool DescendsFrom(std::uint16_t level) const {
    return subfolders && (maxLevel == 0 || level < maxLevel);
  }
  // Whether `entry` is a subfolder that the walk enters (symbolic links and other file systems
  // never are).
  bool Enters(const platform::ListedEntry& entry) const;
  // Whether the walk goes below the folder of level `level` whose listing is `entries`.
  bool DescendsInto(std::uint16_t level, const platform::DirListing& entries) const {
    return DescendsFrom(level) &&
           !(stopsAtStores && entries.Store() != platform::LiveDataStore::kNone);
  }
};

class FolderSource {
 public:
  // The walk of the tree below `root` (level 1), which reports the entries that fit `masks`:
  // a listing holds the folders and those entries (it may hold more), with their times only
  // when `keepTimes`. With `readAhead`, listings are made ahead on threads of the source's own.
  FolderSource(platform::FileSystem& fs, const std::string& root, DescendRule rule,
               const MaskSet& masks, bool keepTimes, bool readAhead);
  // Stops the read-ahead and waits for its threads. After Stop it does not wait for a listing
  // in progress: a thread inside a listing of `fs` finishes it on its own and then ends,
  // touching only the state it shares with the source (so `fs` must outlive that listing).
  ~FolderSource();
  FolderSource(const FolderSource&) = delete;
  FolderSource& operator=(const FolderSource&) = delete;

  // The entries of `folder`, the next folder of the walk whose listing the walk needs (folders
  // skipped since the last call are dropped). False, with no entries, when it cannot be listed
  // or the source was stopped.
  bool List(const std::string& folder, platform::DirListing& entries);

  // The walk lists nothing below `folder`, and with `withFolder` not `folder` itself either.
  void Prune(const std::string& folder, bool withFolder);

  // Ends the walk at once, from any thread: a List waiting for a listing returns, and every
  // later List returns false with no entries.
  void Stop();

  struct Shared;
  // The threads of a source, which may outlive it after Stop.
  class Threads {
   public:
    explicit Threads(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    // Waits until every thread has ended, those left inside a listing included.
    void Wait();
    bool Ended();

   private:
    std::shared_ptr<Shared> shared_;
  };
  Threads ListingThreads() const { return Threads(shared_); }

 private:
  // The state of the walk, shared with the listing threads, which may outlive the source.
  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> threads_;  // the helpers
};

}  // namespace ostrel::search
