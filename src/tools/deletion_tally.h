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
#include <string>
#include <unordered_map>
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
  // What became of `path` (of `bytes` bytes).
  void Record(const std::string& path, platform::DeletionOutcome outcome, std::int64_t bytes = 0) {
    const bool ok = outcome.ok();
    const auto [entry, first] = done_.try_emplace(path, ok);
    if (first) {
      if (ok) {
        ++summary_.deleted;
        summary_.bytesDone += bytes;
      } else {
        ++summary_.left;
        summary_.bytesLeft += bytes;
        summary_.kept.push_back({path, outcome.reason()});
      }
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
  }

 private:
  DeletionSummary summary_;
  std::unordered_map<std::string, bool> done_;  // each path recorded, and whether it went
};

}  // namespace ostrel::tools
