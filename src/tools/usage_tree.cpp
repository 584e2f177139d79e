/*
 * Keeps one fixed record per entry and one more per folder in block arrays, and the names in a
 * slot arena. Entries are only appended: SetEntries gives a folder's entries one contiguous index
 * range, and removal only sets a flag. Totals are built in two ways. SummarizeBelow recomputes
 * them bottom up from each folder's own sizes, and AddToAncestors shifts every ancestor by one
 * entry's contribution after Remove or Resummarize. For files with several names, counted_ maps
 * device and inode to the one entry that counts the file; the other names carry kOtherLink and add
 * no size, and Remove hands the counting to a name that is still there.
 */
#include "tools/usage_tree.h"

#include <algorithm>
#include <cstring>
#include <queue>

#include "platform/path.h"

namespace ostrel::tools {

// The slot holds the length as a varint followed by the name's bytes, with no terminator; Name
// reads it back the same way.
std::uint32_t UsageTree::AddName(std::string_view name) {
  std::uint32_t slot = 0;
  char* out = names_.Allocate(platform::VarintBytes(name.size()) + name.size(), slot);
  out = platform::PutVarint(out, name.size());
  std::memcpy(out, name.data(), name.size());
  return slot;
}

std::string_view UsageTree::Name(UsageIndex entry) const {
  const char* in = names_.At(records_[entry].name);
  const std::size_t length = platform::GetVarint(in);
  return {in, length};
}

// The value kNoUsageEntry is kept for "no entry", so the index that would equal it throws instead.
// A folder also gets a Folder holding its own sizes and time, which each summing restarts from. A
// plain file with more than one link and a known id is counted by its first name seen; any later
// name gets kOtherLink.
UsageIndex UsageTree::Append(std::string_view name, UsageIndex parent,
                             const platform::DirEntry& entry, std::uint16_t flags) {
  const auto index = static_cast<UsageIndex>(records_.size());
  if (index == kNoUsageEntry) throw std::length_error("usage tree full");
  Record record{};
  record.apparent = entry.apparent;
  record.onDisk = entry.allocated;
  record.modified = entry.modified.seconds;
  record.inode = entry.id.index;
  record.name = AddName(name);
  record.parent = parent;
  record.flags = flags;
  if ((flags & kFolder) != 0) {
    record.folder = static_cast<std::uint32_t>(folders_.size());
    Folder folder;
    folder.device = entry.id.device;
    folder.ownApparent = record.apparent;
    folder.ownOnDisk = record.onDisk;
    folder.ownModified = record.modified;
    folders_.push_back(folder);
    // What the listing tells of a mount point is the root of the other file system, which a
    // count that stays on its own drive leaves out, as du -x does.
    if ((flags & kMountPoint) != 0) record.apparent = record.onDisk = 0;
  } else if (entry.links > 1 && (flags & (kSymlink | kSpecial)) == 0 && entry.id.Known()) {
    record.flags |= kHardLinked;
    links_.emplace(index, entry.links);
    const auto [at, first] = counted_.emplace(entry.id, index);
    if (!first) record.flags |= kOtherLink;
  }
  records_.push_back(record);
  summarized_ = false;
  return index;
}

UsageIndex UsageTree::AddRoot(std::string_view path, const platform::DirEntry& own) {
  platform::DirEntry entry = own;
  entry.noDescend = false;
  const UsageIndex index = Append(path, kNoUsageEntry, entry, kFolder);
  roots_.push_back(index);
  return index;
}

// Collects the chain up to the root, whose name is already a full path, and adds a separator only
// where one is missing. E.g. root "/data/", folder "logs" and file "a.txt" give
// "/data/logs/a.txt"; for "logs" itself the result is "/data/logs/".
std::string UsageTree::PathOf(UsageIndex entry) const {
  std::vector<UsageIndex> chain;
  for (UsageIndex at = entry; at != kNoUsageEntry; at = records_[at].parent) chain.push_back(at);
  std::string path(Name(chain.back()));  // a root's name is its full path
  for (std::size_t i = chain.size() - 1; i-- > 0;) {
    if (path.empty() || path.back() != platform::kPathSeparator) {
      path.push_back(platform::kPathSeparator);
    }
    path.append(Name(chain[i]));
  }
  if (IsFolder(entry) && (path.empty() || path.back() != platform::kPathSeparator)) {
    path.push_back(platform::kPathSeparator);
  }
  return path;
}

// A folder's record carries the summed sizes and newest time; its file and folder counts come from
// its Folder. A file reports zero counts.
UsageTree::Totals UsageTree::TotalsOf(UsageIndex entry) const {
  const Record& record = records_[entry];
  Totals totals;
  totals.apparent = record.apparent;
  totals.onDisk = record.onDisk;
  totals.newest = record.modified;
  if ((record.flags & kFolder) != 0) {
    totals.files = folders_[record.folder].files;
    totals.folders = folders_[record.folder].folders;
  }
  return totals;
}

// Adds the entry itself to the counts. E.g. a folder holding 3 files and 1 subfolder contributes 3
// files and 2 folders. A further name of a file still counts as a file but adds no size.
UsageTree::Totals UsageTree::Contribution(UsageIndex entry) const {
  Totals totals = TotalsOf(entry);
  if ((records_[entry].flags & kFolder) != 0) {
    ++totals.folders;
  } else {
    totals.files = 1;
  }
  if ((records_[entry].flags & kOtherLink) != 0) totals.apparent = totals.onDisk = 0;
  return totals;
}

// A file borrows its parent folder's device; a parentless non-folder gets an empty id.
platform::FileId UsageTree::IdOf(UsageIndex entry) const {
  const Record& record = records_[entry];
  if ((record.flags & kFolder) != 0) return {folders_[record.folder].device, record.inode};
  if (record.parent == kNoUsageEntry) return {};
  return {folders_[records_[record.parent].folder].device, record.inode};
}

// Entries absent from links_ have one name.
std::uint32_t UsageTree::LinkCount(UsageIndex entry) const {
  const auto at = links_.find(entry);
  return at == links_.end() ? 1 : at->second;
}

std::vector<UsageIndex> UsageTree::Children(UsageIndex folder) const {
  std::vector<UsageIndex> children;
  if (!IsFolder(folder)) return children;
  const Folder& own = folders_[records_[folder].folder];
  children.reserve(own.count);
  for (UsageIndex i = own.first; i < own.first + own.count; ++i) {
    if (!IsRemoved(i)) children.push_back(i);
  }
  return children;
}

// The sort is stable, so entries of equal size keep the order Children gives.
std::vector<UsageIndex> UsageTree::ChildrenBySize(UsageIndex folder, SizeKind kind) const {
  std::vector<UsageIndex> children = Children(folder);
  std::stable_sort(children.begin(), children.end(), [&](UsageIndex a, UsageIndex b) {
    return TotalsOf(a).Size(kind) > TotalsOf(b).Size(kind);
  });
  return children;
}

// With `larger` as the comparison, the queue's top is the smallest kept file. Folders and further
// names are skipped, so a file with several names appears once. Draining fills the result from the
// back, largest first. E.g. count 2 with sizes 5, 9, 7: the heap holds {5, 9}, then 7 replaces 5,
// and the result is 9, 7.
std::vector<UsageIndex> UsageTree::LargestFiles(UsageIndex entry, std::size_t count,
                                                SizeKind kind) const {
  if (count == 0) return {};
  // A heap of the largest so far with the smallest of them on top.
  const auto larger = [&](UsageIndex a, UsageIndex b) {
    const std::int64_t sa = TotalsOf(a).Size(kind), sb = TotalsOf(b).Size(kind);
    return sa != sb ? sa > sb : a < b;
  };
  std::priority_queue<UsageIndex, std::vector<UsageIndex>, decltype(larger)> heap(larger);
  Walk(entry, [&](UsageIndex at, std::uint32_t) {
    if (IsFolder(at) || (Flags(at) & kOtherLink) != 0) return;
    if (heap.size() < count) {
      heap.push(at);
    } else if (larger(at, heap.top())) {
      heap.pop();
      heap.push(at);
    }
  });
  std::vector<UsageIndex> largest(heap.size());
  for (std::size_t i = largest.size(); i-- > 0;) {
    largest[i] = heap.top();
    heap.pop();
  }
  return largest;
}

// Each folder restarts from its own sizes, or zero for a mount point not entered. Its subfolders
// come earlier in the backward order, so their records already hold their totals.
void UsageTree::SummarizeBelow(UsageIndex top) {
  // Folders in walk order; taken backwards, each comes after every folder below it.
  std::vector<UsageIndex> order;
  Walk(top, [&](UsageIndex at, std::uint32_t) {
    if (IsFolder(at)) order.push_back(at);
  });
  for (std::size_t i = order.size(); i-- > 0;) {
    Record& record = records_[order[i]];
    Folder& folder = folders_[record.folder];
    const bool counted = (record.flags & kMountPoint) == 0;
    record.apparent = counted ? folder.ownApparent : 0;
    record.onDisk = counted ? folder.ownOnDisk : 0;
    record.modified = folder.ownModified;
    folder.files = folder.folders = 0;
    for (UsageIndex child = folder.first; child < folder.first + folder.count; ++child) {
      if (IsRemoved(child)) continue;
      const Totals part = Contribution(child);
      record.apparent += part.apparent;
      record.onDisk += part.onDisk;
      record.modified = std::max(record.modified, part.newest);
      folder.files += part.files;
      folder.folders += part.folders;
    }
  }
}

void UsageTree::Summarize() {
  for (const UsageIndex root : roots_) SummarizeBelow(root);
  summarized_ = true;
}

// The newest time is recomputed from scratch because a maximum cannot be undone by subtraction.
void UsageTree::RefreshNewest(UsageIndex folderEntry) {
  Record& record = records_[folderEntry];
  const Folder& folder = folders_[record.folder];
  record.modified = folder.ownModified;
  for (UsageIndex child = folder.first; child < folder.first + folder.count; ++child) {
    if (!IsRemoved(child)) record.modified = std::max(record.modified, records_[child].modified);
  }
}

// For sign -1 the cast gives 2^64−1, so the unsigned product wraps to a subtraction of the counts.
// Ancestors are handled upward, so each RefreshNewest reads children already updated.
void UsageTree::AddToAncestors(UsageIndex entry, int sign) {
  const Totals part = Contribution(entry);
  for (UsageIndex at = records_[entry].parent; at != kNoUsageEntry; at = records_[at].parent) {
    Record& record = records_[at];
    Folder& folder = folders_[record.folder];
    record.apparent += sign * part.apparent;
    record.onDisk += sign * part.onDisk;
    folder.files += static_cast<std::uint64_t>(sign) * part.files;
    folder.folders += static_cast<std::uint64_t>(sign) * part.folders;
    RefreshNewest(at);
  }
}

// The entry itself is checked too.
bool UsageTree::HasRemovedAncestor(UsageIndex entry) const {
  for (UsageIndex at = entry; at != kNoUsageEntry; at = records_[at].parent) {
    if (IsRemoved(at)) return true;
  }
  return false;
}

// The removed flag does not change what Contribution reads, so the full totals still leave the
// ancestors. For each counting name below, the search takes the first surviving name that links_
// yields. It drops that name's zero contribution, clears kOtherLink and adds it back in full, so
// its ancestors gain the file's size. When no name survives, the file counts nowhere.
void UsageTree::Remove(UsageIndex entry) {
  if (IsRemoved(entry)) return;
  // The files with several names counted below `entry`: another name may have to count them.
  std::vector<platform::FileId> recount;
  Walk(entry, [&](UsageIndex at, std::uint32_t) {
    if ((Flags(at) & (kHardLinked | kOtherLink)) == kHardLinked) recount.push_back(IdOf(at));
  });
  records_[entry].flags |= kRemoved;
  AddToAncestors(entry, -1);
  for (const platform::FileId& id : recount) {
    counted_.erase(id);
    for (const auto& [other, links] : links_) {
      if (IdOf(other) != id || HasRemovedAncestor(other)) continue;
      // Its totals so far left the file out; from now on this name counts it.
      AddToAncestors(other, -1);
      records_[other].flags &= static_cast<std::uint16_t>(~kOtherLink);
      AddToAncestors(other, 1);
      counted_.emplace(id, other);
      break;
    }
  }
}

// Old records stay in place, flagged removed. The emptied range lets the next SetEntries point the
// folder at new records at the end of the arrays.
void UsageTree::ClearEntries(UsageIndex folderEntry) {
  for (const UsageIndex child : Children(folderEntry)) Remove(child);
  records_[folderEntry].flags &= static_cast<std::uint16_t>(~kUnreadable);
  Folder& folder = folders_[records_[folderEntry].folder];
  folder.first = folder.count = 0;
}

// E.g. a folder that counted 10 MB and now lists 4 MB: its ancestors drop 10, the folder is
// recomputed, and they gain 4.
void UsageTree::Resummarize(UsageIndex folderEntry) {
  AddToAncestors(folderEntry, -1);
  SummarizeBelow(folderEntry);
  AddToAncestors(folderEntry, 1);
}

// Counts the blocks held by the arrays and arena, plus a fixed amount per map entry.
std::size_t UsageTree::MemoryBytes() const {
  return records_.MemoryBytes() + folders_.MemoryBytes() +
         names_.BlockCount() * (1u << 20) + links_.size() * 48 + counted_.size() * 48;
}

}  // namespace ostrel::tools
