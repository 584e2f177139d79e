// Quick clear, apart from its window: as soon as the window is shown it scans the chosen
// temporary, cache and recent-documents folders on the search's worker, lists every file with
// its folder, type and size, totals them, and on Delete removes every listed file and then the
// empty folders left behind; then the window closes by itself.
//
// The window layer creates one QuickClear when the window is created (FormCreate), calls Show
// once the placement is restored, forwards the buttons, and reads Rows() through its list model
// and View() for everything else; a ResultListListener hears of each change. Everything here
// runs on the window thread; the scan's reports reach it in batches (scan_batches.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/control_ref.h"
#include "search/find_file.h"
#include "tools/deletion_tally.h"
#include "tools/disposal.h"
#include "tools/empty_folder_sweep.h"
#include "tools/file_row_list.h"
#include "tools/quick_clear_locations.h"
#include "tools/result_list.h"
#include "tools/result_list_listener.h"
#include "tools/result_list_tool.h"
#include "tools/scan_batches.h"
#include "tools/scan_progress.h"
#include "tools/scan_roots.h"
#include "tools/tool_context.h"

namespace ostrel::tools {

// Created (totals 0) -> Shown (texts, locations, widths; nothing to scan) or Scanning (analysis
// panel, list hidden) -> Reviewed (list, totals, delete button) -> Deleting (delete panel) ->
// Closed, or Reviewed again, on the pass's report, when the pass kept entries or used the Trash.
// The window may close in any state.
enum class QuickClearState { kCreated, kShown, kScanning, kReviewed, kDeleting, kClosed };

// What the window shows besides the rows.
// The statistic (sLabel_FindSize) is the totals line; there is no start or stop action: the
// scan runs when the window is shown, and its Cancel is on the analysis panel.
struct QuickClearView : ResultListView {
  bool deleteButtonVisible = false;
  bool analysingPanelVisible = false;
  bool closeRequested = false;  // the deletion has ended: the window closes itself
};

class QuickClear : public ResultListTool<QuickClear, FileRows, QuickClearView> {
 public:
  // FormCreate: totals 0, the list style from Config.ini.
  explicit QuickClear(ToolContext& context);
  ~QuickClear();

  // The age limit in days for the next Show, in place of the "QC" "MinAgeDays" setting (see
  // ApplyAgeLimit).
  void SetMinAgeDays(std::int32_t days) { minAgeDays_ = days; }
  // Whether the next scans take in the cache folder's large download stores (kDownloadStores),
  // which are left out unless the user chose them.
  void SetWithDownloadStores(bool with) { withDownloadStores_ = with; }
  // The age limit of the last Show (0: none).
  std::int32_t MinAgeDays() const { return appliedMinAgeDays_; }

  // FormShow: the texts, the folders chosen in the "QC" settings, the column widths, and the
  // scan when a folder is chosen. The chosen folders are resolved to their real paths once,
  // here (ScanRoots); one that is missing, or that must not be emptied (the root, the home
  // folder or a folder above it, a system folder), is left out.
  void Show();
  // The analysis panel's Cancel: the scan stops and finishes as usual with what it found.
  void Cancel();

  // Delete: starts the deletion pass (false when there is nothing to delete). The window then
  // calls DeleteStep, letting its events run between calls, until it returns false.
  bool BeginDelete();
  // Its slices (DeleteStep) are the files, then one sweep per scanned location once the files
  // are done; when the pass has ended the delete bar is full and closeRequested is set.

  // FormCloseQuery, with the list's current column widths: stops the scan (a running deletion
  // stops at its current row, the files not yet handled stay), stores the widths. The window
  // always closes.
  ToolCloseResult CloseQuery(const std::vector<std::int32_t>& columnWidths);

  QuickClearState State() const { return state_; }
  const QuickClearTotals& Totals() const { return totals_; }
  // The chosen folders of the last Show, as named (ChosenQuickClearFolders).
  const std::vector<std::string>& Folders() const { return chosen_; }
  // What they resolved to: the folders scanned (and bounding the deletion), and those left out.
  const ScanRoots& Roots() const { return roots_; }
  // The folders the scan since the last start has entered, and the last of them.
  const ScanProgress& Progress() const { return progress_; }
  bool Busy() const { return search_->Busy(); }
  std::size_t TypeNameLookups() const { return batches_.TypeNameLookups(); }

 private:
  void SearchBegin();
  void SearchFinish();
  void DeliverBatch(ScanBatch& batch);
  void DeletionEnded();
  // Adds the single files to the scan, each as a target of its folder alone.
  void AddChosenFiles(const std::vector<std::string>& files);

  ScanProgress progress_;
  std::optional<std::int32_t> minAgeDays_;
  bool withDownloadStores_ = false;
  std::int32_t appliedMinAgeDays_ = 0;
  QuickClearState state_ = QuickClearState::kCreated;
  QuickClearTotals totals_;
  std::vector<std::string> chosen_;
  ScanRoots roots_;
  // The real folders of the single files scanned besides the roots (the list of recent files):
  // they bound the deletion too, but are never swept.
  std::vector<std::string> fileFolders_;
  std::vector<std::string> filters_;

  // Declared last: the search is destroyed first, waiting for its worker, which feeds these.
  ScanBatches batches_;
  std::unique_ptr<search::FindFile> search_;
};

}  // namespace ostrel::tools
