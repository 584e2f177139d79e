// The result of a usage scan: every entry below the scanned folders with its apparent size and
// its space on the drive, folders holding the totals of everything below them.
//
// A scan may hold millions of entries, so the tree is a few flat arrays: one fixed record per
// entry (integers only), one more per folder (where its entries lie, counts), the names in one
// arena, and the device and inode only of the files that have several names. Entries are
// numbered in the order they were added; a folder's entries lie side by side, so a folder is a
// range of numbers. Nothing is allocated per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/attributes.h"
#include "platform/dir_entry.h"
#include "platform/slot_arena.h"

namespace ostrel::tools {

// A growing array in blocks of a fixed size that are never moved: unlike a vector it needs no
// second copy while it grows, and wastes at most one block.
template <typename T, std::size_t kBlock = 1 << 15>
class BlockArray {
 public:
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
  const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
  void push_back(const T& value) {
    if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<T[]>(kBlock));
    (*this)[size_++] = value;
  }
  std::size_t MemoryBytes() const { return blocks_.size() * kBlock * sizeof(T); }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};

using UsageIndex = std::uint32_t;
inline constexpr UsageIndex kNoUsageEntry = 0xffffffffu;

// The two ways of counting a size: what the files hold, and what they take on the drive.
enum class SizeKind { kApparent, kOnDisk };

class UsageTree {
 public:
  // What marks an entry.
  enum Flag : std::uint16_t {
    kFolder = 1,
    kUnreadable = 2,   // a folder that could not be listed (in whole or in part)
    kMountPoint = 4,   // a folder where another file system is mounted, not entered
    kSymlink = 8,      // a symbolic link, never followed
    kOtherLink = 16,   // a further name of a file counted under another name (hard link)
    kRemoved = 32,     // deleted or moved away since the scan; counted nowhere
    kSpecial = 64,     // a socket, FIFO or device node
    kHardLinked = 128  // a file with several names (its device and inode are kept)
  };

  struct Totals {
    std::int64_t apparent = 0;
    std::int64_t onDisk = 0;
    std::uint64_t files = 0;    // files, links and special entries, the folder's own not counted
    std::uint64_t folders = 0;  // folders below, the folder's own not counted
    std::int64_t newest = 0;  // the newest modification (seconds since 1970), the folder's own too

    std::int64_t Size(SizeKind kind) const {
      return kind == SizeKind::kApparent ? apparent : onDisk;
    }
  };

  UsageTree() = default;
  UsageTree(UsageTree&&) noexcept = default;
  UsageTree& operator=(UsageTree&&) noexcept = default;

  // A scanned folder at the top of the tree, by its full path (with the trailing separator).
  UsageIndex AddRoot(std::string_view path, const platform::DirEntry& own);
  // The entries of `folder`'s listing, all at once (a folder's entries lie side by side); each
  // folder among them comes back through FolderOf for its own entries. A hard-linked file seen
  // before (same device and inode) is kept as kOtherLink and counts nothing.
  template <typename Listing>
  void SetEntries(UsageIndex folder, const Listing& entries);
  void MarkUnreadable(UsageIndex folder) { records_[folder].flags |= kUnreadable; }
  // A mount point that the scan enters after all (a count across file systems): from now on a
  // folder like any other.
  void EnterMountPoint(UsageIndex folder) {
    records_[folder].flags &= static_cast<std::uint16_t>(~kMountPoint);
  }

  // Adds every entry's totals into its folders: once, when the scan ends (or stops). Until then
  // a folder's totals are its own entry's.
  void Summarize();

  std::size_t size() const { return records_.size(); }
  const std::vector<UsageIndex>& Roots() const { return roots_; }
  std::uint16_t Flags(UsageIndex entry) const { return records_[entry].flags; }
  bool IsFolder(UsageIndex entry) const { return (records_[entry].flags & kFolder) != 0; }
  bool IsRemoved(UsageIndex entry) const { return (records_[entry].flags & kRemoved) != 0; }
  UsageIndex Parent(UsageIndex entry) const { return records_[entry].parent; }
  // The entry's own name; a root's full path.
  std::string_view Name(UsageIndex entry) const;
  // The full path; a folder's ends with the separator.
  std::string PathOf(UsageIndex entry) const;
  // The entry itself, what a file takes or a folder takes with everything below it.
  Totals TotalsOf(UsageIndex entry) const;
  // The entry's own modification time (seconds since 1970).
  std::int64_t OwnModified(UsageIndex entry) const {
    const Record& record = records_[entry];
    return (record.flags & kFolder) != 0 ? folders_[record.folder].ownModified : record.modified;
  }
  // The entry as the scan saw it, for the deletion layer's identity check (device and inode where
  // the file has several names or the platform tells them; otherwise zero: not known).
  platform::FileId IdOf(UsageIndex entry) const;
  std::uint32_t LinkCount(UsageIndex entry) const;

  // The entries of a folder that are still there (not removed), in listing order.
  std::vector<UsageIndex> Children(UsageIndex folder) const;
  // The same, the largest first by `kind` (ties by name).
  std::vector<UsageIndex> ChildrenBySize(UsageIndex folder, SizeKind kind) const;
  // The `count` largest files at `entry` and below, the largest first.
  std::vector<UsageIndex> LargestFiles(UsageIndex entry, std::size_t count, SizeKind kind) const;
  // Calls `visit(entry, depth)` for `entry` and everything below it still there, depth first,
  // a folder before its entries (listing order).
  template <typename Visit>
  void Walk(UsageIndex entry, Visit visit) const;

  // `entry` is gone (deleted, or moved away): it and everything below it count nowhere, and the
  // totals of its folders drop by what it took. Where a file with several names loses the name
  // it was counted under, another of its names that the tree holds counts it from now on.
  void Remove(UsageIndex entry);
  // `folder`'s entries are replaced by a new listing (a rescan of that folder alone): the old
  // ones count nowhere; the new ones are added with SetEntries, then Resummarize(folder).
  void ClearEntries(UsageIndex folder);
  void Resummarize(UsageIndex folder);

  // Approximate memory held, for the benchmark's report.
  std::size_t MemoryBytes() const;

 private:
  struct Record {
    std::int64_t apparent;  // a folder's: its own, plus everything below after Summarize
    std::int64_t onDisk;
    std::int64_t modified;  // a folder's: the newest below after Summarize
    std::uint64_t inode;    // the file index; its device is its folder's
    std::uint32_t name;     // slot in `names_`
    UsageIndex parent;
    std::uint32_t folder;  // a folder's number in `folders_`; for others unused
    std::uint16_t flags;
  };
  struct Folder {
    UsageIndex first = 0;  // its entries: first .. first + count
    UsageIndex count = 0;
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    std::uint64_t device = 0;  // of the folder itself and of its entries (not of mount points)
    std::int64_t ownApparent = 0;
    std::int64_t ownOnDisk = 0;
    std::int64_t ownModified = 0;
  };

  UsageIndex Append(std::string_view name, UsageIndex parent, const platform::DirEntry& entry,
                    std::uint16_t flags);
  bool HasRemovedAncestor(UsageIndex entry) const;
  void RefreshNewest(UsageIndex folder);
  std::uint32_t AddName(std::string_view name);
  // Adds (sign 1) or takes away (sign -1) what `entry` counts to every folder above it.
  void AddToAncestors(UsageIndex entry, int sign);
  // `entry`'s own contribution (itself and below): zero for a further name of a file.
  Totals Contribution(UsageIndex entry) const;
  void SummarizeBelow(UsageIndex folder);

  BlockArray<Record> records_;
  BlockArray<Folder, 4096> folders_;
  std::vector<UsageIndex> roots_;
  platform::SlotArena names_;
  // Files with several names: how many names each has, by entry.
  std::unordered_map<UsageIndex, std::uint32_t> links_;
  // Which entry counts a file with several names, by device and inode.
  struct IdHash {
    std::size_t operator()(const platform::FileId& id) const {
      return std::hash<std::uint64_t>()(id.index * 0x9e3779b97f4a7c15ull ^ id.device);
    }
  };
  std::unordered_map<platform::FileId, UsageIndex, IdHash> counted_;
  bool summarized_ = false;
};

template <typename Listing>
void UsageTree::SetEntries(UsageIndex folder, const Listing& entries) {
  const UsageIndex first = static_cast<UsageIndex>(records_.size());
  for (const auto& listed : entries) {
    platform::DirEntry entry;
    entry.attributes = listed.attributes;
    entry.size = listed.size;
    entry.apparent = listed.apparent;
    entry.allocated = listed.allocated;
    entry.modified = listed.modified;
    entry.id = listed.id;
    entry.links = listed.links;
    entry.noDescend = listed.noDescend;
    std::uint16_t flags = 0;
    const bool isFolder = (entry.attributes & platform::kAttrDirectory) != 0;
    if ((entry.attributes & platform::kAttrReparsePoint) != 0) {
      flags |= kSymlink;
    } else if (isFolder) {
      flags |= kFolder;
      if (entry.noDescend) flags |= kMountPoint;
    } else if ((entry.attributes & platform::kAttrDevice) != 0) {
      flags |= kSpecial;
    }
    Append(listed.name, folder, entry, flags);
  }
  Folder& own = folders_[records_[folder].folder];
  own.first = first;
  own.count = static_cast<UsageIndex>(records_.size() - first);
}

template <typename Visit>
void UsageTree::Walk(UsageIndex entry, Visit visit) const {
  struct Step {
    UsageIndex entry;
    std::uint32_t depth;
  };
  std::vector<Step> stack{{entry, 0}};
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    if (IsRemoved(step.entry)) continue;
    visit(step.entry, step.depth);
    if (!IsFolder(step.entry)) continue;
    const Folder& folder = folders_[records_[step.entry].folder];
    for (UsageIndex i = folder.first + folder.count; i-- > folder.first;) {
      stack.push_back({i, step.depth + 1});
    }
  }
}

}  // namespace ostrel::tools
