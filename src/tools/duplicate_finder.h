// Finds files of equal content below chosen folders. The folders are walked with the search
// engine (its mount and link rules, its filters); the names of one device and inode count as
// one file (hard links, or the same file reached through two folders). Files are grouped by
// size, then by a hash of their first and last blocks, then by the XXH3-128 hash of their whole
// content, read by a few threads at once in the order of the disk; files of a size of their
// own are never opened and no file is read whole twice.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/duplicate_groups.h"

namespace ostrel::platform {
class FileSystem;
}

namespace ostrel::tools {

struct DuplicateSearch {
  std::vector<std::string> folders;    // real folders to walk (ScanRoots), ending with a separator
  std::vector<std::string> reference;  // real folders whose files are never selected; walked too
  std::int64_t minSize = 1;            // smaller files are passed over (empty files always are
                                       // grouped apart, when listEmpty is set)
  std::string masks;                   // name masks separated by ";"; empty: every name
  std::vector<std::string> filters;    // the exclusion filters (FullClearFilters)
  bool listEmpty = true;               // gather the empty files in a group of their own
  unsigned readers = 0;                // reading threads; 0: chosen by the machine
  bool diskOrder = true;               // read whole files in the order of their blocks on disk
};

// How far a search has come; read from any thread.
struct DuplicateProgress {
  std::atomic<std::uint64_t> files{0};        // files the walk reported
  std::atomic<std::uint64_t> folders{0};      // folders entered
  std::atomic<std::uint64_t> hashed{0};       // files read
  std::atomic<std::uint64_t> bytesHashed{0};  // bytes read
};

// Runs the search on the calling thread (the reads on threads of their own). `stop`, set from
// any thread, ends it soon with what was grouped so far (`stopped` set, no group half-checked:
// groups are only those whose every file was read in full).
DuplicateResult FindDuplicates(platform::FileSystem& fs, const DuplicateSearch& search,
                               const std::atomic<bool>& stop,
                               DuplicateProgress* progress = nullptr);

}  // namespace ostrel::tools
