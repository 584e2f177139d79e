// Counts what a deletion pass achieved, for the command line's summary: how many files were
// deleted, and how many distinct files are still there because their deletion failed. A file
// listed twice (it fits two masks) and deleted at its first row is counted once, as deleted.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

#include "platform/file_system.h"

namespace ostrel::tools {

struct DeletionSummary {
  std::size_t deleted = 0;
  std::size_t left = 0;
  friend bool operator==(const DeletionSummary&, const DeletionSummary&) = default;
};

class DeletionTally {
 public:
  // The deletion of `path` succeeded (`ok`) or failed.
  void Record(platform::FileSystem& fs, const std::string& path, bool ok) {
    if (ok) {
      ++summary_.deleted;
      return;
    }
    // A failure for a file that is gone (deleted at an earlier row) leaves nothing behind.
    if (!fs.FileExists(path) && !fs.FolderExists(path)) return;
    if (left_.insert(path).second) ++summary_.left;
  }

  const DeletionSummary& Summary() const { return summary_; }
  void Clear() {
    summary_ = {};
    left_.clear();
  }

 private:
  DeletionSummary summary_;
  std::unordered_set<std::string> left_;
};

}  // namespace ostrel::tools
