// The listings of the folders that the walk of one target enters, in the walk's order. Each
// folder is read once, with every entry. With read-ahead, a thread of its own lists the next
// folders of the walk while the walk tests and reports, so on a tree of many small folders the
// waiting for the disk and the work on the entries overlap. The walk stays the one that
// decides: a folder that it leaves out (an OnFolderChange answer) is dropped from the
// read-ahead, and only the walk's thread raises events.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dir_entry.h"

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

  // Whether the walk goes below a folder of level `level` at all.
  bool DescendsFrom(std::uint16_t level) const {
    return subfolders && (maxLevel == 0 || level < maxLevel);
  }
  // Whether `entry` is a subfolder that the walk enters (symbolic links and other file systems
  // never are).
  bool Enters(const platform::DirEntry& entry) const;
};

class FolderSource {
 public:
  // The walk of the tree below `root` (level 1), which reports the entries that fit `masks`:
  // a listing holds the folders and those entries (it may hold more). With `readAhead`,
  // listings are made ahead on a thread of the source's own. `masks` must outlive the source.
  FolderSource(platform::FileSystem& fs, const std::string& root, DescendRule rule,
               const MaskSet& masks, bool readAhead);
  // Stops the read-ahead and waits for its thread (at most the end of one listing).
  ~FolderSource();
  FolderSource(const FolderSource&) = delete;
  FolderSource& operator=(const FolderSource&) = delete;

  // The entries of `folder`, the next folder of the walk whose listing the walk needs (folders
  // skipped since the last call are dropped). False, with no entries, when it cannot be listed.
  bool List(const std::string& folder, std::vector<platform::DirEntry>& entries);

  // The walk lists nothing below `folder`, and with `withFolder` not `folder` itself either.
  void Prune(const std::string& folder, bool withFolder);

 private:
  struct Listing {
    std::string folder;
    bool ok = false;
    std::vector<platform::DirEntry> entries;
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

  void ReadAhead();
  void Help();
  bool ListFolder(const std::string& folder, std::vector<platform::DirEntry>& entries);
  bool IsPruned(const std::string& folder);

  platform::FileSystem& fs_;
  DescendRule rule_;
  const MaskSet& masks_;

  std::mutex mutex_;
  std::condition_variable readyForWalk_;
  std::condition_variable roomForReadAhead_;
  bool walkWaiting_ = false;
  bool readAheadWaiting_ = false;
  std::deque<Listing> ready_;
  std::size_t readyEntries_ = 0;
  std::vector<Pruned> pruned_;
  // The read-ahead's stack; a deque, so a helper's reference to an element survives the pushes
  // and pops of the others.
  std::deque<Pending> pending_;
  std::size_t listedAhead_ = 0;  // listings made by helpers and not yet handed on
  std::size_t helpersWaiting_ = 0;
  bool waitingForHelper_ = false;
  std::condition_variable workForHelpers_;
  std::condition_variable helperListed_;
  bool stop_ = false;
  bool done_ = false;
  std::thread thread_;
  std::vector<std::thread> helpers_;
  std::string root_;
};

}  // namespace ostrel::search
