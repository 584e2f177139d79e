// Counts what a deletion pass achieved, for the command line's summary: every listed path is
// counted once, as deleted when one of its rows' deletions succeeded, else as left. A file
// listed twice (it fits two masks) and deleted at its first row is counted once, as deleted.
// A failure is never excused by asking whether the entry is still there: the system may be
// unable to tell (a path longer than it takes), and an entry that could not be removed must
// not vanish from the summary.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace ostrel::tools {

struct DeletionSummary {
  std::size_t deleted = 0;
  std::size_t left = 0;
  friend bool operator==(const DeletionSummary&, const DeletionSummary&) = default;
};

class DeletionTally {
 public:
  // The deletion of `path` succeeded (`ok`) or failed.
  void Record(const std::string& path, bool ok) {
    const auto [entry, first] = deleted_.try_emplace(path, ok);
    if (first) {
      ++(ok ? summary_.deleted : summary_.left);
    } else if (ok && !entry->second) {
      // Left at an earlier row, deleted at this one.
      entry->second = true;
      --summary_.left;
      ++summary_.deleted;
    }
  }

  const DeletionSummary& Summary() const { return summary_; }
  void Clear() {
    summary_ = {};
    deleted_.clear();
  }

 private:
  DeletionSummary summary_;
  std::unordered_map<std::string, bool> deleted_;  // each path recorded, and whether it went
};

}  // namespace ostrel::tools
