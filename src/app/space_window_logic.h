// The Space window's logic: which folders are scanned, the scan on a worker thread, the usage
// tree it leaves, the selected entry, the size shown (on the drive or apparent), the status line,
// which commands are enabled, and the actions on the selection through the deletion layer. The
// tree's totals follow a deletion in place, without a new scan.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/tool_context.h"
#include "tools/usage_scan.h"
#include "tools/usage_tree.h"

namespace ostrel::app {

class SpaceWindowLogic {
 public:
  explicit SpaceWindowLogic(tools::ToolContext& context);
  // Stops a scan in progress and waits for its worker.
  ~SpaceWindowLogic();
  SpaceWindowLogic(const SpaceWindowLogic&) = delete;
  SpaceWindowLogic& operator=(const SpaceWindowLogic&) = delete;

  // Called on the window's thread whenever the state changed (the scan progressed or ended, a
  // selection or deletion happened).
  void SetListener(std::function<void()> changed) { changed_ = std::move(changed); }

  // The folders to scan, as chosen; by default the home folder.
  const std::vector<std::string>& Folders() const { return folders_; }
  void SetFolders(std::vector<std::string> folders) { folders_ = std::move(folders); }

  void Start();
  void Stop();
  bool Busy() const { return worker_.joinable() && !finished_; }
  // Scans the selected folder again, alone.
  void Rescan();

  const tools::UsageTree& Tree() const { return tree_; }
  tools::SizeKind Kind() const { return kind_; }
  void SetKind(tools::SizeKind kind);
  // The folder that the picture shows and the largest files are taken from.
  tools::UsageIndex Selected() const { return selected_; }
  void Select(tools::UsageIndex entry);
  // The folder the selection lies in (itself for a folder).
  tools::UsageIndex SelectedFolder() const;

  // The texts of one entry's row: its size, its share of its folder (0 to 1), files below,
  // the newest change below.
  std::string SizeText(tools::UsageIndex entry) const;
  double Share(tools::UsageIndex entry) const;
  std::string FilesText(tools::UsageIndex entry) const;
  std::string NewestText(tools::UsageIndex entry) const;
  // The largest files of the selected folder and below.
  std::vector<tools::UsageIndex> LargestFiles(std::size_t count = 50) const;

  const std::string& Status() const { return status_; }
  bool CanStart() const { return !Busy() && !folders_.empty(); }
  bool CanStop() const { return Busy(); }
  // Open, Open containing folder, Move to the Trash, Delete and Rescan: a scanned entry below a
  // scanned folder (the folders themselves are opened and rescanned, never deleted).
  bool CanOpen() const;
  bool CanDispose() const;

  void Open();
  void OpenContainingFolder();
  // The question before a permanent deletion of the selection.
  std::string ConfirmText() const;
  // Deletes the selection for good (after the window asked), or moves it to the Trash.
  void Delete();
  void Trash();

 private:
  void Changed();
  void Finished();
  void ShowTotals();
  std::string Format(lang::SharedText text, std::initializer_list<std::string_view> args) const;
  bool IsRoot(tools::UsageIndex entry) const;

  tools::ToolContext& context_;
  std::function<void()> changed_;
  std::vector<std::string> folders_;
  std::vector<std::string> scanned_;  // the real folders of the last scan
  tools::UsageTree tree_;
  std::unique_ptr<tools::UsageScan> scan_;
  std::thread worker_;
  std::atomic<bool> finished_ = false;
  // Alive while the window is: a post from the worker that comes after it finds it gone.
  std::shared_ptr<SpaceWindowLogic*> self_;
  tools::SizeKind kind_ = tools::SizeKind::kOnDisk;
  tools::UsageIndex selected_ = tools::kNoUsageEntry;
  std::string status_;
};

}  // namespace ostrel::app
