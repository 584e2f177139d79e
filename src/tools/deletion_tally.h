// Counts what a deletion pass achieved, for the command line's summary and the windows: every
// listed path is counted once, as done when one of its rows' deletions (or moves to the Trash)
// succeeded, else as left, with its bytes and, when left, the reason it was kept. A file listed
// twice (it fits two masks) and deleted at its first row is counted once, as deleted. A failure
// is never excused by asking whether the entry is still there: the system may be unable to tell
// (a path longer than it takes), and an entry that could not be removed must not vanish from
// the summary.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/deletion_outcome.h"

namespace ostrel::tools {

struct KeptEntry {
  std::string path;
  platform::KeptReason reason = platform::KeptReason::kFailed;
  friend bool operator==(const KeptEntry&, const KeptEntry&) = default;
};

struct DeletionSummary {
  std::size_t deleted = 0;  // done: deleted, removed or moved to the Trash
  std::size_t left = 0;
  std::int64_t bytesDone = 0;  // freed (or moved to the Trash)
  std::int64_t bytesLeft = 0;
  bool toTrash = false;         // the pass moved to the Trash instead of deleting
  std::vector<KeptEntry> kept;  // what was left and why, in the order first met
  std::pair<std::size_t, std::size_t> Counts() const { return {deleted, left}; }
  friend bool operator==(const DeletionSummary&, const DeletionSummary&) = default;
};

class DeletionTally {
 public:
  // Before a pass over many entries: `forEachPath(add)` calls add(path) with every path the pass
  // may record. A path named once can be counted as it comes; only the paths that may come
  // again (those whose hash is shared) are remembered, not a million paths of a large folder.
  template <typename ForEachPath>
  void Expect(ForEachPath forEachPath) {
    std::vector<std::size_t> hashes;
    forEachPath([&](std::string_view path) { hashes.push_back(Hash(path)); });
    std::sort(hashes.begin(), hashes.end());
    repeated_.clear();
    for (std::size_t i = 1; i < hashes.size(); ++i) {
      if (hashes[i] == hashes[i - 1]) repeated_.insert(hashes[i]);
    }
    expected_ = true;
  }

  // What became of `path` (of `bytes` bytes).
  void Record(const std::string& path, platform::DeletionOutcome outcome, std::int64_t bytes = 0) {
    const bool ok = outcome.ok();
    if (expected_ && !repeated_.contains(Hash(path))) {
      Count(path, outcome, bytes);
      return;
    }
    const auto [entry, first] = done_.try_emplace(path, ok);
    if (first) {
      Count(path, outcome, bytes);
    } else if (ok && !entry->second) {
      // Left at an earlier row, done at this one.
      entry->second = true;
      --summary_.left;
      ++summary_.deleted;
      summary_.bytesLeft -= bytes;
      summary_.bytesDone += bytes;
      std::erase_if(summary_.kept, [&](const KeptEntry& kept) { return kept.path == path; });
    }
  }

  const DeletionSummary& Summary() const { return summary_; }
  // Starts a fresh count; `toTrash` tells whether the pass moves to the Trash.
  void Clear(bool toTrash = false) {
    summary_ = {};
    summary_.toTrash = toTrash;
    done_.clear();
    repeated_.clear();
    expected_ = false;
  }

 private:
  static std::size_t Hash(std::string_view path) { return std::hash<std::string_view>{}(path); }
  // The first record of `path`.
  void Count(const std::string& path, platform::DeletionOutcome outcome, std::int64_t bytes) {
    if (outcome.ok()) {
      ++summary_.deleted;
      summary_.bytesDone += bytes;
    } else {
      ++summary_.left;
      summary_.bytesLeft += bytes;
      summary_.kept.push_back({path, outcome.reason()});
    }
  }

  DeletionSummary summary_;
  bool expected_ = false;                       // Expect was called: only repeats are remembered
  std::unordered_set<std::size_t> repeated_;    // hashes of the paths that may come again
  std::unordered_map<std::string, bool> done_;  // each path recorded, and whether it went
};

}  // namespace ostrel::tools
