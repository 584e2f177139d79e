// A record of every entry below some folders, taken before a cleaning run and compared after
// it: what went must be exactly what was meant to go, and everything else must be as it was.
// Entries are read without following links (a link is recorded as a link, with its target),
// so a tree that links outside itself is recorded as it lies on disk; the folders a link points
// at are recorded by naming them as roots too.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ostrel::safety {

struct EntryState {
  char type = '?';  // 'd' folder, 'f' file, 'l' link, 'p' FIFO, 's' socket, 'c'/'b' devices
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  std::int64_t size = 0;   // files only
  std::uint64_t hash = 0;  // of the contents, files only
  std::string linkTarget;  // links only

  friend bool operator==(const EntryState&, const EntryState&) = default;
};

// By full path; unordered, as paths of deep trees are long and share most of their length.
using TreeSnapshot = std::unordered_map<std::string, EntryState>;

// Every entry at and below each root (the roots included), by full path. Trees deeper than the
// longest path the system takes are walked too; an entry whose path is longer than 512 bytes
// is named by the path's first and last 200 bytes and its length.
TreeSnapshot TakeSnapshot(const std::vector<std::string>& roots);

// Removes `root` and everything below it, however deep, making read-only folders writable on
// the way (the scratch folder's own removal cannot take paths past the system's limit).
void RemoveTree(const std::string& root);

// What differs between `before` and `after` beyond the removal of exactly `expectedGone`: each
// entry that went but was to stay, that stayed but was to go, that changed, or that appeared.
// Empty when the run did exactly what it should.
std::string DescribeDamage(const TreeSnapshot& before, const TreeSnapshot& after,
                           const std::set<std::string>& expectedGone);

}  // namespace ostrel::safety
