// Full clear, apart from its window: searches the checked drives for the junk files of the
// checked categories, lists every find with its folder, type and size and a running count and
// total, and deletes the finds that the user leaves checked.
//
// The window layer creates one FullClear when the window is created (FormCreate), calls Show
// when it is shown, forwards its actions and check marks, and reads Rows() through its list
// model and View() for everything else; a ResultListListener hears of each change. Everything
// here runs on the window thread; the scan's reports reach it in batches (scan_batches.h), so
// the list, the statistic label and the working bar change at a steady rate however fast the
// scan finds files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fsutil/drive_list.h"
#include "lang/control_ref.h"
#include "search/find_file.h"
#include "settings/config_store.h"
#include "tools/deletion_tally.h"
#include "tools/disposal.h"
#include "tools/file_row_list.h"
#include "tools/result_list.h"
#include "tools/result_list_listener.h"
#include "tools/result_list_tool.h"
#include "tools/scan_batches.h"
#include "tools/scan_progress.h"
#include "tools/scan_roots.h"
#include "tools/tool_context.h"

namespace ostrel::tools {

// Idle (with or without results) -> Searching (search begin to search finish) -> Idle;
// Idle -> Deleting -> Idle; any -> Closed.
enum class FullClearState { kIdle, kSearching, kDeleting, kClosed };

// What the window shows besides the rows and the two check-lists.
// The statistic (sLabel_Statistic) is the count and total of the finds.
struct FullClearView : ResultListView {
  bool drivesEnabled = true;      // sCheckListBox_Drives
  bool categoriesEnabled = true;  // sCheckListBox_Ext
  bool setDefaultEnabled = true;  // sBitBtn_SetDefaultExt
};

class FullClear : public ResultListTool<FullClear, FileRows, FullClearView> {
 public:
  // FormCreate: the drive list (every drive checked), the category marks from Config.ini, the
  // list style, the exclusion filters and the column widths.
  explicit FullClear(ToolContext& context);
  ~FullClear();

  // The age limit in days for the next scans, in place of the "FC" "MinAgeDays" setting (see
  // ApplyAgeLimit).
  void SetMinAgeDays(std::int32_t days) { minAgeDays_ = days; }
  std::int32_t MinAgeDays() const { return minAgeDays_; }

  // FormShow: the texts of the window.
  void Show();

  // Action_Start: searches the checked drives for the checked categories. Does nothing (and
  // returns false) when no drive or no category is checked, or while a search or deletion runs.
  // The drives are resolved to their real paths once, here (Roots); one that is missing or no
  // folder is left out.
  bool Start();
  // Action_Stop: the search stops; the rows found so far stay and can be deleted.
  void Stop();

  // The check-lists and the recommended-settings button (marks only; stored at closing).
  const fsutil::CheckList& Drives() const { return drives_; }
  void SetDriveChecked(std::size_t index, bool checked);
  // Replaces the drive list by these roots, all checked (the command line's --drive).
  void UseDriveRoots(const std::vector<std::string>& roots);
  const settings::FullClearCategories& Categories() const { return categories_; }
  void SetCategoryChecked(std::size_t index, bool checked);
  void SetCategories(const settings::FullClearCategories& categories);
  void SetRecommendedCategories();

  // Action_Delete: starts the deletion pass over the checked rows (false when Delete is
  // disabled). The window then calls DeleteStep, letting its events run between calls, until
  // it returns false.
  bool BeginDelete();

  // Close query, with the list's current column widths: stops the search (a running deletion
  // stops at its current row, the rows not yet handled stay), stores the category marks in
  // Config.ini and the widths in the per-user store. The window always closes.
  ToolCloseResult CloseQuery(const std::vector<std::int32_t>& columnWidths);

  FullClearState State() const { return state_; }
  // The sum of the sizes of the rows found since the last start (not reduced by deletion).
  std::int64_t TotalSize() const { return totalSize_; }
  const std::vector<std::string>& Filters() const { return filters_; }
  // The roots and the FileName of the last start: the folders searched (and bounding the
  // deletion), and the checked roots that were left out.
  const ScanRoots& Roots() const { return roots_; }
  const std::string& NameMasks() const { return nameMasks_; }
  // The folders the scan since the last start has entered, and the last of them.
  const ScanProgress& Progress() const { return progress_; }
  bool Busy() const { return search_->Busy(); }
  std::size_t TypeNameLookups() const { return batches_.TypeNameLookups(); }

 private:
  void SearchBegin();
  void SearchFinish();
  void DeliverBatch(ScanBatch& batch);

  ScanProgress progress_;
  std::int32_t minAgeDays_ = 0;
  FullClearState state_ = FullClearState::kIdle;
  fsutil::CheckList drives_;
  settings::FullClearCategories categories_{};
  std::vector<std::string> filters_;
  std::int64_t totalSize_ = 0;
  ScanRoots roots_;
  std::string nameMasks_;

  // Declared last: the search is destroyed first, waiting for its worker, which feeds these.
  ScanBatches batches_;
  std::unique_ptr<search::FindFile> search_;
};

}  // namespace ostrel::tools
