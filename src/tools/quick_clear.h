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
#include "tools/empty_folder_sweep.h"
#include "tools/file_row.h"
#include "tools/quick_clear_locations.h"
#include "tools/result_list_listener.h"
#include "tools/scan_batches.h"
#include "tools/scan_roots.h"
#include "tools/tool_context.h"

namespace ostrel::tools {

// Created (totals 0) -> Shown (texts, locations, widths; nothing to scan) or Scanning (analysis
// panel, list hidden) -> Reviewed (list, totals, delete button) -> Deleting (delete panel) ->
// Closed. The window may close in any state.
enum class QuickClearState { kCreated, kShown, kScanning, kReviewed, kDeleting, kClosed };

// What the window shows besides the rows.
struct QuickClearView {
  bool plainList = false;  // "Main" "StyleTable" 1: names only
  std::vector<std::int32_t> columnWidths;
  std::vector<lang::TextAssignment> texts;  // of the last ApplyLanguage("QuickClear")
  bool listVisible = true;
  bool deleteButtonVisible = false;
  bool deleteButtonEnabled = false;
  bool analysingPanelVisible = false;
  bool deletePanelVisible = false;
  std::string totalsLine;  // sLabel_FindSize
  std::size_t deleteProgressMax = 0;
  std::size_t deleteProgressPosition = 0;
  bool closeRequested = false;  // the deletion has ended: the window closes itself
};

class QuickClear {
 public:
  // FormCreate: totals 0, the list style from Config.ini.
  explicit QuickClear(ToolContext& context);
  ~QuickClear();
  QuickClear(const QuickClear&) = delete;
  QuickClear& operator=(const QuickClear&) = delete;

  void SetListener(ResultListListener* listener) { listener_ = listener; }
  // The age limit in days for the next Show, in place of the "QC" "MinAgeDays" setting (see
  // ApplyAgeLimit).
  void SetMinAgeDays(std::int32_t days) { minAgeDays_ = days; }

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
  // Deletes up to `maxFiles` files, or sweeps one location once the files are done. False when
  // the pass has ended (the delete bar is full and closeRequested is set).
  bool DeleteStep(std::size_t maxFiles);
  // The whole pass at once.
  void DeleteAll();

  // Double-click on a row: the shell's property sheet of its file.
  void ShowProperties(std::size_t row);

  // FormCloseQuery, with the list's current column widths: stops the scan, stores the widths.
  // The window always closes.
  ToolCloseResult CloseQuery(const std::vector<std::int32_t>& columnWidths);

  QuickClearState State() const { return state_; }
  const QuickClearView& View() const { return view_; }
  const FileRows& Rows() const { return rows_; }
  const QuickClearTotals& Totals() const { return totals_; }
  // The chosen folders of the last Show, as named (ChosenQuickClearFolders).
  const std::vector<std::string>& Folders() const { return chosen_; }
  // What they resolved to: the folders scanned (and bounding the deletion), and those left out.
  const ScanRoots& Roots() const { return roots_; }
  bool Busy() const { return search_->Busy(); }
  // What the last deletion pass did.
  const DeletionSummary& Deleted() const { return tally_.Summary(); }
  std::size_t TypeNameLookups() const { return batches_.TypeNameLookups(); }

 private:
  void SearchBegin();
  void SearchFinish();
  void DeliverBatch(ScanBatch& batch);
  void EndDeletion();
  void Changed();
  bool Excluded(const std::string& folder) const;

  ToolContext& context_;
  std::optional<std::int32_t> minAgeDays_;
  ResultListListener* listener_ = nullptr;
  QuickClearState state_ = QuickClearState::kCreated;
  QuickClearView view_;
  FileRows rows_;
  QuickClearTotals totals_;
  std::vector<std::string> chosen_;
  ScanRoots roots_;
  std::vector<std::string> filters_;

  // The deletion pass.
  struct Deletion;
  std::unique_ptr<Deletion> deletion_;
  DeletionTally tally_;

  // Declared last: the search is destroyed first, waiting for its worker, which feeds these.
  ScanBatches batches_;
  std::unique_ptr<search::FindFile> search_;
};

}  // namespace ostrel::tools
