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

struct FullClear::Deletion {
  Deletion(platform::FileSystem& fs, const std::vector<std::string>& roots,
           std::vector<std::string> filters, std::size_t rows)
      : pass(fs, roots), sweep(fs, SweepExclusion(std::move(filters))), removed(rows, false) {}

  platform::DeletionPass pass;  // bound to the searched roots
  EmptyFolderSweep sweep;
  std::vector<bool> removed;  // per row: it leaves the list
  std::size_t next = 0;
};

FullClear::FullClear(ToolContext& context)
    : context_(context),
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
  filters_ = FullClearFilters(context_.fileSystem, context_.ignoreIni);
  SetUpFullClearSearch(*search_, filters_);
  view_.columnWidths =
      settings::ReadColumnWidths(context_.userStore, settings::ToolWindow::kFullClear);

  batches_.Attach(*search_);
  search_->OnSearchBegin = [this](search::FindFile&) { SearchBegin(); };
  search_->OnSearchFinish = [this](search::FindFile&) { SearchFinish(); };
  search_->OnSearchError = [this](search::FindFile&, const std::string& message) {
    if (listener_ != nullptr) listener_->SearchFailed(message);
  };
}

FullClear::~FullClear() = default;

void FullClear::Show() {
  view_.texts = ApplyToolLanguage(context_, lang::kFullClearWindowKey).texts;
  Changed();
}

bool FullClear::Start() {
  if (state_ != FullClearState::kIdle || search_->Busy()) return false;
  const std::vector<std::string> checked = fsutil::CheckedDriveRoots(drives_);
  const std::string masks = BuildNameMasks(categories_);
  if (checked.empty() || masks.empty()) return false;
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
  batches_.Reset();
  search_->Execute();
  return true;
}

void FullClear::Stop() {
  search_->Abort();
}

void FullClear::SearchBegin() {
  state_ = FullClearState::kSearching;
  ResetRows({});
  view_.selectedRow.reset();
  view_.workingBar = 0;
  view_.folderLabel.clear();
  view_.startEnabled = false;
  view_.stopEnabled = true;
  view_.drivesEnabled = false;
  view_.categoriesEnabled = false;
  view_.setDefaultEnabled = false;
  Changed();
}

void FullClear::DeliverBatch(ScanBatch& batch) {
  if (!batch.rows.empty()) {
    // The selection follows the newest find while it is on the last row.
    const bool follow = view_.selectedRow ? *view_.selectedRow + 1 == rows_.size() : rows_.empty();
    const std::size_t first = rows_.size();
    if (listener_ != nullptr) listener_->BeginAppendRows(first, batch.rows.size());
    for (FileRow& row : batch.rows) {
      row.checked = true;
      totalSize_ += row.size;
      rows_.push_back(std::move(row));
    }
    if (listener_ != nullptr) listener_->EndAppendRows();
    if (follow) view_.selectedRow = rows_.size() - 1;
    view_.statisticLabel = FullClearStatistic(rows_.size(), totalSize_);
  }
  if (batch.folders > 0) {
    view_.workingBar = static_cast<int>((view_.workingBar + batch.folders) % 100);
    view_.folderLabel = std::move(batch.lastFolder);
  }
  Changed();
}

void FullClear::SearchFinish() {
  batches_.Finish();
  view_.workingBar = 0;
  view_.folderLabel.clear();
  view_.startEnabled = true;
  view_.stopEnabled = false;
  view_.drivesEnabled = true;
  view_.categoriesEnabled = true;
  view_.setDefaultEnabled = true;
  if (!rows_.empty()) view_.deleteEnabled = true;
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

void FullClear::SetRowChecked(std::size_t row, bool checked) {
  if (row < rows_.size()) rows_[row].checked = checked;
}

void FullClear::SelectRow(std::optional<std::size_t> row) {
  if (row && *row >= rows_.size()) row.reset();
  view_.selectedRow = row;
}

bool FullClear::BeginDelete() {
  if (!view_.deleteEnabled || state_ != FullClearState::kIdle || search_->Busy()) return false;
  view_.deletePanelVisible = true;
  view_.listVisible = false;
  view_.deleteProgressMax = rows_.size();
  view_.deleteProgressPosition = 0;
  state_ = FullClearState::kDeleting;
  tally_.Clear();
  deletion_ =
      std::make_unique<Deletion>(context_.fileSystem, roots_.folders, filters_, rows_.size());
  Changed();
  return true;
}

bool FullClear::DeleteStep(std::size_t maxRows) {
  if (!deletion_) return false;
  Deletion& d = *deletion_;
  platform::FileSystem& fs = context_.fileSystem;
  try {
    for (std::size_t n = 0; n < maxRows && d.next < d.removed.size(); ++n, ++d.next) {
      ++view_.deleteProgressPosition;
      const FileRow& row = rows_[d.next];
      if (!row.checked) continue;
      const std::string path = row.FullPath();
      const bool deleted = fs.DeleteFile(path, row.id);
      tally_.Record(path, deleted);
      if (deleted) d.sweep.FileDeleted(row.Location());
      // The empty folders below the file's folder go too; the sweep walks a tree again only
      // when something below it changed.
      d.sweep.Sweep(row.Location());
      d.removed[d.next] = true;
    }
    if (d.next < d.removed.size()) {
      Changed();
      return true;
    }
  } catch (const std::exception&) {
    // Deletion failures are silent; the rows handled so far leave the list all the same.
  }
  EndDeletion();
  return false;
}

void FullClear::EndDeletion() {
  std::unique_ptr<Deletion> d = std::move(deletion_);
  FileRows kept;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!d->removed[i]) kept.push_back(std::move(rows_[i]));
  }
  d.reset();
  ResetRows(std::move(kept));
  view_.selectedRow.reset();
  if (rows_.empty()) view_.deleteEnabled = false;
  view_.deletePanelVisible = false;
  view_.listVisible = true;
  state_ = FullClearState::kIdle;
  Changed();
}

void FullClear::DeleteAll() {
  if (!BeginDelete()) return;
  while (DeleteStep(4096)) {
  }
}

void FullClear::ShowProperties(std::size_t row) {
  if (row < rows_.size()) fsutil::ShowFileProperties(context_.shell, rows_[row].FullPath());
}

ToolCloseResult FullClear::CloseQuery(const std::vector<std::int32_t>& columnWidths) {
  ToolCloseResult result;
  search_->Abort();
  try {
    settings::ConfigStore config(context_.configIni, context_.fileSystem);
    config.WriteFullClear(categories_);
  } catch (const platform::IniWriteError& error) {
    result.error = error.what();
  }
  try {
    settings::WriteColumnWidths(context_.userStore, settings::ToolWindow::kFullClear, columnWidths);
  } catch (const platform::UserStoreWriteError& error) {
    if (result.error.empty()) result.error = error.what();
  }
  result.endProgram = context_.endsProgram;
  state_ = FullClearState::kClosed;
  return result;
}

void FullClear::ResetRows(FileRows rows) {
  if (listener_ != nullptr) listener_->BeginResetRows();
  rows_ = std::move(rows);
  if (listener_ != nullptr) listener_->EndResetRows();
}

void FullClear::Changed() {
  if (listener_ != nullptr) listener_->StateChanged();
}

}  // namespace ostrel::tools
