// The empty-folder search, apart from its window: walks every fixed and removable drive, lists
// each plain folder that holds nothing at all, and removes every listed folder on request.
//
// The window layer creates one EmptyFolders when the window is created (FormCreate), calls Show
// when it is shown, forwards its actions, and reads Rows() through its list model and View()
// for everything else; a ResultListListener hears of each change. Everything here runs on the
// window thread; the scan's findings reach it in batches, so the list, the statistic label and
// the working bar change at a steady rate however fast the disk is walked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/control_ref.h"
#include "tools/deletion_tally.h"
#include "tools/disposal.h"
#include "tools/empty_folders_search.h"
#include "tools/result_list.h"
#include "tools/result_list_listener.h"
#include "tools/result_list_tool.h"
#include "tools/scan_progress.h"
#include "tools/scan_roots.h"
#include "tools/tool_context.h"

namespace ostrel::tools {

// Idle (with or without results) -> Searching (search begin to search finish) -> Idle;
// Idle -> Deleting -> Idle; any -> Closed.
enum class EmptyFoldersState { kIdle, kSearching, kDeleting, kClosed };

// What the window shows besides the rows: the common result list alone; the statistic
// (sLabel_Statistic) is the row count of the search.
struct EmptyFoldersView : ResultListView {};

class EmptyFolders
    : public ResultListTool<EmptyFolders, std::vector<EmptyFolderRow>, EmptyFoldersView> {
 public:
  // FormCreate: the exclusion filters (the lines of ignore.ini turned into masks as Full clear
  // does, else the built-in ones), the roots of every fixed and removable drive, taken now, and
  // the list style.
  explicit EmptyFolders(ToolContext& context);
  ~EmptyFolders();

  // FormShow: the texts of the window.
  void Show();

  // Action_Start: searches every drive. Does nothing (and returns false) when there is no
  // drive, or while a search or a deletion runs. The drives are resolved to their real paths
  // once, here (Roots); one that is missing or no folder is left out.
  bool Start();
  // Action_Stop: the search stops; the rows found so far stay and can be deleted.
  void Stop();

  // Searches these roots instead of every drive (the command line's --drive).
  void UseDriveRoots(const std::vector<std::string>& roots);

  // Action_Delete: starts the removal of every listed folder (false when Delete is disabled).
  // The window then calls DeleteStep, letting its events run between calls, until it returns
  // false. Each folder is removed only when it is empty at that moment, and only inside the
  // searched roots; every row goes.
  bool BeginDelete();

  // Close query: stops the search; a running deletion stops at its current row, the folders
  // not yet handled stay listed. The placement is the window layer's (form state).
  ToolCloseResult CloseQuery();

  EmptyFoldersState State() const { return state_; }
  // The roots the next Start searches, as named (the drives, or UseDriveRoots).
  const std::vector<std::string>& DriveRoots() const { return driveRoots_; }
  // What they resolved to at the last Start: the folders searched (and bounding the removal),
  // and the roots left out.
  const ScanRoots& Roots() const { return roots_; }
  const std::vector<std::string>& Filters() const { return filters_; }
  // The folders the scan since the last start has entered, and the last of them.
  const ScanProgress& Progress() const { return progress_; }
  bool Busy() const { return scan_.Search().Busy(); }
  std::uint64_t SecondListings() const { return scan_.SecondListings(); }

 private:
  void SearchBegin();
  void SearchFinish();
  void DeliverBatch(EmptyFolderBatch& batch);

  ScanProgress progress_;
  EmptyFoldersState state_ = EmptyFoldersState::kIdle;
  std::vector<std::string> filters_;
  std::vector<std::string> driveRoots_;
  ScanRoots roots_;

  // Declared last: destroyed first, waiting for the worker, which feeds the members above.
  EmptyFolderScan scan_;
};

}  // namespace ostrel::tools
