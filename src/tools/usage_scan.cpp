/*
 * Walks the chosen folders and adds every entry to a UsageTree, then sums the totals. Run gives
 * each root its own entry, described through its parent's listing. ScanBelow then walks depth
 * first with an explicit stack of frames, listing through one FolderSource per walk. Mount points
 * are set aside rather than entered, and CrossMounts scans them afterwards when asked, each file
 * system once. Stop may come from any thread: it sets a flag and stops the registered source under
 * sourceMutex_. A stopped source's listing threads are kept in leftThreads_ for the destructor,
 * and the progress counts in counted_ add up across every walk of one scan object.
 */
#include "tools/usage_scan.h"

#include <set>
#include <utility>

#include "platform/attributes.h"
#include "platform/path.h"
#include "search/mask_set.h"

namespace ostrel::tools {
namespace {

// How often the progress handler hears of the walk: every so many folders.
constexpr std::uint64_t kProgressEvery = 256;

}  // namespace

// Lists the parent with the name as mask and returns the matching entry; e.g. "/home/user/" lists
// "/home/" for "user". A path with no separator, or none before a last character, keeps only the
// directory attribute.
platform::DirEntry DescribeFolder(platform::FileSystem& fs, const std::string& path) {
  const std::string folder = platform::WithoutTrailingSeparator(path);
  const std::size_t slash = folder.find_last_of(platform::kPathSeparator);
  platform::DirEntry own;
  own.attributes = platform::kAttrDirectory;
  if (slash == std::string::npos || slash + 1 >= folder.size()) return own;
  const std::string name = folder.substr(slash + 1);
  platform::DirListing listing;
  // The name is the listing's mask: a name with wildcards lists its look-alikes too, so the
  // exact name decides.
  if (!fs.List(folder.substr(0, slash + 1), name, listing)) return own;
  for (const platform::ListedEntry entry : listing) {
    if (entry.name == name) return entry.ToDirEntry();
  }
  return own;
}

// Blocks until every listing thread left behind by a stopped walk has ended, so none outlives the
// scan object.
UsageScan::~UsageScan() {
  for (search::FolderSource::Threads& threads : leftThreads_) threads.Wait();
}

// The flag comes first; the mutex pairs with ScanBelow's registering and clearing of
// activeSource_, so Stop only reaches a source that still exists.
void UsageScan::Stop() {
  stopped_.store(true, std::memory_order_relaxed);
  std::lock_guard lock(sourceMutex_);
  if (activeSource_ != nullptr) activeSource_->Stop();
}

// Roots get a trailing separator because a root's name is its full folder path. The tree is
// summarized even after a stop, so a partial scan still has totals. Mount points from all roots
// are crossed together, so one file system reached from two roots is entered once.
bool UsageScan::Run(const std::vector<std::string>& roots, UsageTree& tree,
                    const ProgressHandler& progress) {
  std::vector<UsageIndex> mountPoints;
  for (const std::string& root : roots) {
    if (Stopped()) break;
    const std::string path = platform::WithTrailingSeparator(root);
    const UsageIndex top = tree.AddRoot(path, DescribeFolder(fs_, path));
    ScanBelow(tree, top, path, mountPoints, progress);
  }
  if (options_.crossMounts) CrossMounts(tree, mountPoints, progress);
  tree.Summarize();
  return !Stopped();
}

// Removed or non-folder entries are refused. The old entries leave the totals, new ones are
// appended at the end of the arrays, and Resummarize swaps the folder's old contribution for the
// new one.
bool UsageScan::Rescan(UsageTree& tree, UsageIndex folder, const ProgressHandler& progress) {
  if (!tree.IsFolder(folder) || tree.IsRemoved(folder)) return false;
  tree.ClearEntries(folder);
  std::vector<UsageIndex> mountPoints;
  ScanBelow(tree, folder, tree.PathOf(folder), mountPoints, progress);
  if (options_.crossMounts) CrossMounts(tree, mountPoints, progress);
  tree.Resummarize(folder);
  return !Stopped();
}

void UsageScan::ScanBelow(UsageTree& tree, UsageIndex top, const std::string& topPath,
                          std::vector<UsageIndex>& mountPoints, const ProgressHandler& progress) {
  // Every entry is wanted, with its times (the newest change below each folder).
  const search::MaskSet everything(std::vector<std::string>{"*"});
  search::FolderSource source(fs_, topPath, search::DescendRule{}, everything,
                              /*keepTimes=*/true, /*readAhead=*/true);
  {
    // Checking the flag after registering covers a Stop that ran earlier and found no source to
    // stop.
    std::lock_guard lock(sourceMutex_);
    activeSource_ = &source;
    if (Stopped()) source.Stop();
  }
  // pathLength is the length of `path` for this folder, so the path can be cut back to it before
  // each subfolder's name is appended.
  struct Frame {
    UsageIndex folder;
    std::size_t pathLength;
    std::vector<UsageIndex> subfolders;  // still to enter, the next one last
  };
  std::vector<Frame> stack;
  std::string path = topPath;
  platform::DirListing listing;

  // A failed listing marks the folder unreadable unless the failure came from a stop. Children are
  // taken backwards so the last subfolder pushed is the first listed, and the walk follows listing
  // order.
  const auto enter = [&](UsageIndex folder) {
    if (!source.List(path, listing)) {
      if (!Stopped()) tree.MarkUnreadable(folder);
      return;
    }
    tree.SetEntries(folder, listing);
    Frame frame{folder, path.size(), {}};
    const std::vector<UsageIndex> children = tree.Children(folder);
    for (std::size_t i = children.size(); i-- > 0;) {
      const UsageIndex child = children[i];
      const std::uint16_t flags = tree.Flags(child);
      if ((flags & UsageTree::kMountPoint) != 0) {
        mountPoints.push_back(child);
      } else if ((flags & UsageTree::kFolder) != 0) {
        frame.subfolders.push_back(child);
      }
    }
    counted_.entries += listing.size();
    ++counted_.folders;
    for (const platform::ListedEntry entry : listing) counted_.onDisk += entry.allocated;
    // Reports once per 256 folders listed, at counts 256, 512 and so on, with the folder just
    // listed.
    if (progress && counted_.folders % kProgressEvery == 0) {
      counted_.folder = path;
      progress(counted_);
    }
    // Only a folder with subfolders gets a frame; one without them is finished here.
    if (!frame.subfolders.empty()) stack.push_back(std::move(frame));
  };

  try {
    enter(top);
    // On a stop the loop ends, and folders still on the stack keep only their own entry.
    while (!stack.empty() && !Stopped()) {
      Frame& frame = stack.back();
      if (frame.subfolders.empty()) {
        stack.pop_back();
        continue;
      }
      const UsageIndex next = frame.subfolders.back();
      frame.subfolders.pop_back();
      // E.g. frame path "/data/" with next "logs" gives "/data/logs/".
      path.resize(frame.pathLength);
      path.append(tree.Name(next)).push_back(platform::kPathSeparator);
      enter(next);
    }
  } catch (...) {
    std::lock_guard lock(sourceMutex_);
    activeSource_ = nullptr;
    throw;
  }
  std::lock_guard lock(sourceMutex_);
  activeSource_ = nullptr;
  // A stopped source may still have listings in flight; handles that have ended are dropped and
  // this one is kept for the destructor.
  if (Stopped()) {
    std::erase_if(leftThreads_,
                  [](search::FolderSource::Threads& threads) { return threads.Ended(); });
    leftThreads_.push_back(source.ListingThreads());
  }
}

void UsageScan::CrossMounts(UsageTree& tree, std::vector<UsageIndex>& mountPoints,
                            const ProgressHandler& progress) {
  // The list works as a stack, and ScanBelow appends mount points found below an entered one, so
  // those are crossed in the same loop. A mount is skipped when its device and inode were entered
  // already, or when they equal an ancestor's.
  std::set<std::pair<std::uint64_t, std::uint64_t>> entered;
  while (!mountPoints.empty() && !Stopped()) {
    const UsageIndex mount = mountPoints.back();
    mountPoints.pop_back();
    const platform::FileId id = tree.IdOf(mount);
    // A file system is counted once, however often it is mounted (a bind mount of a folder
    // above would otherwise be walked without end).
    bool seen = !entered.insert({id.device, id.index}).second;
    for (UsageIndex at = tree.Parent(mount); at != kNoUsageEntry && !seen; at = tree.Parent(at)) {
      seen = tree.IdOf(at) == id;
    }
    if (seen) continue;
    // Clearing the mark lets SummarizeBelow count the mount's own sizes, which Append left out.
    tree.EnterMountPoint(mount);
    ScanBelow(tree, mount, tree.PathOf(mount), mountPoints, progress);
  }
}

}  // namespace ostrel::tools
