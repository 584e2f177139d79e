/*
 * Runs Full clear on the window thread. The constructor builds the drive and category lists from
 * settings and wires the search events and the batches. Start turns the checked categories into
 * name masks, resolves the roots and runs the search; each batch reaches DeliverBatch, which grows
 * the list and the running total, and SearchFinish re-enables the controls. BeginDelete gives the
 * list a per-row step that disposes of a checked file and sweeps the folders left empty. state_
 * and search_->Busy() gate Start and BeginDelete, so neither runs unless the tool is idle and no
 * search runs.
 */
#include "tools/full_clear.h"

#include <exception>
#include <utility>

#include "fsutil/shell_info.h"
#include "lang/catalogue.h"
#include "platform/ini_file.h"
#include "platform/path.h"
#include "platform/user_store.h"
#include "settings/column_widths.h"
#include "tools/age_limit.h"
#include "tools/empty_folder_sweep.h"
#include "tools/full_clear_search.h"
#include "tools/sweep_exclusion.h"

namespace ostrel::tools {

FullClear::FullClear(ToolContext& context)
    : ResultListTool(context),
      batches_(context.shell, context.dispatcher,
               [this](ScanBatch& batch) { DeliverBatch(batch); }),
      search_(std::make_unique<search::FindFile>(context.fileSystem, context.dispatcher)) {
  const lang::SharedTexts& shared = context_.language.shared;
  fsutil::DriveTypeWords words;
  words.localDisk = shared[lang::SharedText::kLocalDisk];
  words.removableDisk = shared[lang::SharedText::kRemovableDisk];
  drives_ = fsutil::GetDriveList(context_.drives, true, true, words);
  fsutil::CheckAllItems(drives_);

  const settings::ConfigStore config(context_.configIni, context_.fileSystem);
  categories_ = config.FullClear();
  minAgeDays_ = config.FullClearMinAgeDays();
  view_.plainList = config.StyleTable() == settings::kStyleList;
  // filters_ is kept so that BeginDelete's sweep excludes the same lines as the search.
  filters_ = FullClearFilters(context_.fileSystem, context_.ignoreIni);
  SetUpFullClearSearch(*search_, filters_);
  view_.columnWidths =
      settings::ReadColumnWidths(context_.userStore, settings::ToolWindow::kFullClear);

  batches_.Attach(*search_);
  search_->OnSearchBegin = [this](search::FindFile&) { SearchBegin(); };
  search_->OnSearchFinish = [this](search::FindFile&) { SearchFinish(); };
  search_->OnSearchError = [this](search::FindFile&, const std::string& message) {
    list_.SearchFailed(message);
  };
  // When the deletion ends, the state returns to idle, so Start and BeginDelete are accepted
  // again.
  list_.OnDeletionEnded([this] { state_ = FullClearState::kIdle; });
}

FullClear::~FullClear() = default;

void FullClear::Show() {
  view_.texts = ApplyToolLanguage(context_, lang::kFullClearWindowKey).texts;
  Changed();
}

bool FullClear::Start() {
  // state_ catches a running deletion, and Busy catches a search that is still running.
  if (state_ != FullClearState::kIdle || search_->Busy()) return false;
  const std::vector<std::string> checked = fsutil::CheckedDriveRoots(drives_);
  const std::string masks = BuildNameMasks(categories_);
  // The masks are empty when every category is unchecked; nothing is changed before this return.
  if (checked.empty() || masks.empty()) return false;
  // roots_.folders both bounds the search and is later handed to BeginDeletion.
  roots_ = ResolveScanRoots(context_.fileSystem, checked, RootGuard::kNone);
  search_->Criteria().Files().SetFolders(roots_.folders);
  search_->Criteria().Files().SetFileName(masks);
  ApplyAgeLimit(*search_, minAgeDays_, CurrentFileTime());
  nameMasks_ = masks;
  view_.stopEnabled = true;
  view_.startEnabled = false;
  view_.deleteEnabled = false;
  totalSize_ = 0;
  view_.statisticLabel.clear();
  Changed();
  // The batches are reset before Execute, while no worker runs.
  batches_.Reset();
  search_->Execute();
  return true;
}

void FullClear::Stop() {
  search_->Abort();
}

void FullClear::SearchBegin() {
  // The progress is reset when the search begins, not in Start.
  progress_ = {};
  state_ = FullClearState::kSearching;
  list_.SearchBegun();
  view_.drivesEnabled = false;
  view_.categoriesEnabled = false;
  view_.setDefaultEnabled = false;
  Changed();
}

void FullClear::DeliverBatch(ScanBatch& batch) {
  progress_.Add(batch.folders, batch.lastFolder);
  if (!batch.rows.empty()) {
    // Rows come checked from the scan.
    for (const FileRow row : batch.rows) totalSize_ += row.size;
    list_.Append(batch.rows);
    // For example, 3 rows totalling 2048 bytes give "3", nine spaces, then 2048 formatted by
    // FormatFileSize.
    view_.statisticLabel = FullClearStatistic(Rows().size(), totalSize_);
  }
  // This is called even when a batch has no rows, so the folder progress still moves.
  list_.FoldersEntered(batch.folders, std::move(batch.lastFolder));
  Changed();
}

void FullClear::SearchFinish() {
  // The batches are finished before the list hears that the search ended.
  batches_.Finish();
  list_.SearchEnded();
  view_.drivesEnabled = true;
  view_.categoriesEnabled = true;
  view_.setDefaultEnabled = true;
  state_ = FullClearState::kIdle;
  Changed();
}

void FullClear::SetDriveChecked(std::size_t index, bool checked) {
  if (index >= drives_.size()) return;
  drives_[index].checked = checked;
  Changed();
}

void FullClear::UseDriveRoots(const std::vector<std::string>& roots) {
  drives_.clear();
  for (const std::string& root : roots) {
    fsutil::CheckListItem item;
    // For example, "/home" becomes the root "/home/" while the shown text stays "/home".
    item.root = platform::WithTrailingSeparator(root);
    item.text = root;
    item.checked = true;
    drives_.push_back(std::move(item));
  }
  Changed();
}

void FullClear::SetCategoryChecked(std::size_t index, bool checked) {
  if (index >= categories_.size()) return;
  categories_[index] = checked;
  Changed();
}

void FullClear::SetCategories(const settings::FullClearCategories& categories) {
  categories_ = categories;
  Changed();
}

void FullClear::SetRecommendedCategories() {
  SetCategories(kRecommendedCategories);
}

bool FullClear::BeginDelete() {
  if (state_ != FullClearState::kIdle || search_->Busy()) return false;
  platform::FileSystem& fs = context_.fileSystem;
  // The empty folders below a deleted file's folder go too; the sweep walks a tree again only
  // when something below it changed.
  auto sweep = std::make_shared<EmptyFolderSweep>(fs, SweepExclusion(filters_));
  ResultList<FileRows>::Deletion deletion;
  deletion.pathOf = [](const FileRow& row) { return row.FullPath(); };
  deletion.deleteRow = [this, sweep](const FileRow& row, DeletionTally& tally) {
    // An unchecked row returns false and is left alone. A checked row returns true whether or not
    // its disposal succeeded.
    if (!row.checked) return false;
    const std::string path = row.FullPath();
    const platform::DeletionOutcome outcome = list_.PassDisposal().File(path, row.id);
    tally.Record(path, outcome, row.size);
    const bool deleted = outcome.ok();
    // Only a successful deletion marks the folder as changed; the sweep is asked either way and
    // walks a tree again only when something below it changed.
    if (deleted) sweep->FileDeleted(row.Location());
    sweep->Sweep(row.Location());
    return true;
  };
  // If the pass is refused, no sweep callbacks are set and the state stays idle.
  if (!list_.BeginDeletion(fs, roots_.folders, std::move(deletion))) return false;
  // The folders the sweeps remove are recorded with a pass that uses the Trash, for undo.
  sweep->OnRemoving(
      [this](const std::string& folder) { list_.PassDisposal().FolderRemoving(folder); });
  sweep->OnRemoved(
      [this](const std::string& folder) { list_.PassDisposal().FolderRemoved(folder); });
  state_ = FullClearState::kDeleting;
  return true;
}

ToolCloseResult FullClear::CloseQuery(const std::vector<std::int32_t>& columnWidths) {
  ToolCloseResult result = CloseList(settings::ToolWindow::kFullClear, columnWidths);
  // The widths are stored by CloseList before the search is aborted.
  search_->Abort();
  try {
    settings::ConfigStore config(context_.configIni, context_.fileSystem);
    config.WriteFullClear(categories_);
  } catch (const platform::IniWriteError& error) {
    // A failed ini write replaces any earlier error in the result; the state still becomes closed.
    result.error = error.what();  // the settings' failure is the one reported
  }
  state_ = FullClearState::kClosed;
  return result;
}

}  // namespace ostrel::tools
