// The usage scan: the search engine's walk below one or more folders (many listings in flight,
// never through a link, never into a mount point unless asked), every entry added to a
// UsageTree with its sizes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "search/folder_source.h"
#include "tools/usage_tree.h"

namespace ostrel::tools {

struct UsageScanOptions {
  // Enter the file systems mounted below the folders too (never through a link, each once).
  bool crossMounts = false;
};

struct UsageProgress {
  std::uint64_t entries = 0;
  std::uint64_t folders = 0;
  std::int64_t onDisk = 0;
  std::string folder;  // the folder listed last
};

class UsageScan {
 public:
  using ProgressHandler = std::function<void(const UsageProgress&)>;

  UsageScan(platform::FileSystem& fs, UsageScanOptions options) : fs_(fs), options_(options) {}
  // Waits for the listing threads that a stopped walk left inside the file system.
  ~UsageScan();
  UsageScan(const UsageScan&) = delete;
  UsageScan& operator=(const UsageScan&) = delete;

  // Scans `roots` (real folders, as ResolveScanRoots gives them) into `tree`, which it then
  // summarizes. `progress`, when given, is called on the scanning thread now and then. After
  // Stop the tree holds what was scanned until then. Returns false when stopped.
  bool Run(const std::vector<std::string>& roots, UsageTree& tree,
           const ProgressHandler& progress = {});
  // Scans `folder` of `tree` again, alone: its old entries count nowhere, the new ones replace
  // them and the totals above it follow.
  bool Rescan(UsageTree& tree, UsageIndex folder, const ProgressHandler& progress = {});

  // Ends the scan at once, from any thread; Run and Rescan return false.
  void Stop();
  bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }

 private:
  // The walk below `folder`, an entry of `tree` at `path` whose entries are not yet listed.
  void ScanBelow(UsageTree& tree, UsageIndex folder, const std::string& path,
                 std::vector<UsageIndex>& mountPoints, const ProgressHandler& progress);
  // Enters the mount points met so far, and those met below them, each file system once.
  void CrossMounts(UsageTree& tree, std::vector<UsageIndex>& mountPoints,
                   const ProgressHandler& progress);

  platform::FileSystem& fs_;
  const UsageScanOptions options_;
  std::atomic<bool> stopped_ = false;
  std::mutex sourceMutex_;
  search::FolderSource* activeSource_ = nullptr;
  std::vector<search::FolderSource::Threads> leftThreads_;  // of stopped walks
  UsageProgress counted_;
};

// The folder `path` itself as its parent's listing describes it (a root's own size and space);
// an empty entry where it has no parent or cannot be listed.
platform::DirEntry DescribeFolder(platform::FileSystem& fs, const std::string& path);

}  // namespace ostrel::tools
