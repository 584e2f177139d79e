#include "tools/empty_folders.h"

#include <exception>
#include <utility>

#include "fsutil/drive_list.h"
#include "fsutil/shell_info.h"
#include "lang/catalogue.h"
#include "platform/path.h"
#include "settings/config_store.h"
#include "tools/full_clear_search.h"

namespace ostrel::tools {

EmptyFolders::EmptyFolders(ToolContext& context)
    : context_(context),
      scan_(context.fileSystem, context.dispatcher,
            [this](EmptyFolderBatch& batch) { DeliverBatch(batch); }) {
  // The exclusion list is read as Full clear reads it, so a folder added in the settings
  // window keeps the folders below it out of this search too.
  filters_ = FullClearFilters(context_.fileSystem, context_.ignoreIni);
  SetUpEmptyFolderSearch(scan_.Search(), filters_);
  driveRoots_ = fsutil::AllDriveRoots(context_.drives, true, true);
  const settings::ConfigStore config(context_.configIni, context_.fileSystem);
  view_.plainList = config.StyleTable() == settings::kStyleList;

  search::FindFile& search = scan_.Search();
  search.OnSearchBegin = [this](search::FindFile&) { SearchBegin(); };
  search.OnSearchFinish = [this](search::FindFile&) { SearchFinish(); };
  search.OnSearchError = [this](search::FindFile&, const std::string& message) {
    if (listener_ != nullptr) listener_->SearchFailed(message);
  };
}

EmptyFolders::~EmptyFolders() = default;

void EmptyFolders::Show() {
  view_.texts = ApplyToolLanguage(context_, lang::kEmptyFoldersWindowKey).texts;
  Changed();
}

bool EmptyFolders::Start() {
  if (state_ != EmptyFoldersState::kIdle || Busy() || driveRoots_.empty()) return false;
  roots_ = ResolveScanRoots(context_.fileSystem, driveRoots_, RootGuard::kNone);
  scan_.Search().Criteria().Files().SetFolders(roots_.folders);
  view_.stopEnabled = true;
  view_.startEnabled = false;
  view_.deleteEnabled = false;
  view_.statisticLabel.clear();
  Changed();
  scan_.Reset();
  scan_.Search().Execute();
  return true;
}

void EmptyFolders::Stop() {
  scan_.Search().Abort();
}

void EmptyFolders::UseDriveRoots(const std::vector<std::string>& roots) {
  driveRoots_.clear();
  for (const std::string& root : roots) {
    if (!root.empty()) driveRoots_.push_back(platform::WithTrailingSeparator(root));
  }
  Changed();
}

void EmptyFolders::SearchBegin() {
  state_ = EmptyFoldersState::kSearching;
  ResetRows({});
  view_.selectedRow.reset();
  view_.workingBar = 0;
  view_.folderLabel.clear();
  view_.startEnabled = false;
  view_.stopEnabled = true;
  Changed();
}

void EmptyFolders::DeliverBatch(EmptyFolderBatch& batch) {
  if (!batch.rows.empty()) {
    // The selection follows the newest find while it is on the last row.
    const bool follow = view_.selectedRow ? *view_.selectedRow + 1 == rows_.size() : rows_.empty();
    const std::size_t first = rows_.size();
    if (listener_ != nullptr) listener_->BeginAppendRows(first, batch.rows.size());
    for (EmptyFolderRow& row : batch.rows) rows_.push_back(std::move(row));
    if (listener_ != nullptr) listener_->EndAppendRows();
    if (follow) view_.selectedRow = rows_.size() - 1;
    view_.statisticLabel = std::to_string(rows_.size());
  }
  if (batch.folders > 0) {
    view_.workingBar = static_cast<int>((view_.workingBar + batch.folders) % 100);
    view_.folderLabel = std::move(batch.lastFolder);
  }
  Changed();
}

void EmptyFolders::SearchFinish() {
  scan_.Finish();
  view_.workingBar = 0;
  view_.folderLabel.clear();
  view_.startEnabled = true;
  view_.stopEnabled = false;
  if (!rows_.empty()) view_.deleteEnabled = true;
  state_ = EmptyFoldersState::kIdle;
  Changed();
}

void EmptyFolders::SelectRow(std::optional<std::size_t> row) {
  if (row && *row >= rows_.size()) row.reset();
  view_.selectedRow = row;
}

bool EmptyFolders::BeginDelete() {
  if (!view_.deleteEnabled || state_ != EmptyFoldersState::kIdle || Busy()) return false;
  state_ = EmptyFoldersState::kDeleting;
  view_.deletePanelVisible = true;
  view_.listVisible = false;
  view_.deleteProgressMax = rows_.size();
  view_.deleteProgressPosition = 0;
  // Nothing but the deletion may touch the list until it ends.
  view_.startEnabled = false;
  view_.quitEnabled = false;
  tally_.Clear();
  nextToDelete_ = 0;
  deletionPass_ = std::make_unique<platform::DeletionPass>(context_.fileSystem, roots_.folders);
  Changed();
  return true;
}

bool EmptyFolders::DeleteStep(std::size_t maxRows) {
  if (state_ != EmptyFoldersState::kDeleting) return false;
  platform::FileSystem& fs = context_.fileSystem;
  try {
    for (std::size_t n = 0; n < maxRows && nextToDelete_ < rows_.size(); ++n, ++nextToDelete_) {
      ++view_.deleteProgressPosition;
      // The folder goes only when it is still empty: one that received something since the
      // search stays, and so does everything in it.
      const std::string& path = rows_[nextToDelete_].path;
      tally_.Record(path, fs.RemoveFolder(path));
    }
    if (nextToDelete_ < rows_.size()) {
      Changed();
      return true;
    }
  } catch (const std::exception&) {
    // Removal failures are silent; every row leaves the list all the same.
  }
  EndDeletion();
  return false;
}

void EmptyFolders::EndDeletion() {
  deletionPass_.reset();
  ResetRows({});
  view_.selectedRow.reset();
  view_.deleteEnabled = false;
  view_.deletePanelVisible = false;
  view_.listVisible = true;
  view_.startEnabled = true;
  view_.quitEnabled = true;
  state_ = EmptyFoldersState::kIdle;
  Changed();
}

void EmptyFolders::DeleteAll() {
  if (!BeginDelete()) return;
  while (DeleteStep(4096)) {
  }
}

void EmptyFolders::ShowProperties(std::size_t row) {
  if (state_ == EmptyFoldersState::kDeleting || row >= rows_.size()) return;
  fsutil::ShowFileProperties(context_.shell, rows_[row].path);
}

ToolCloseResult EmptyFolders::CloseQuery() {
  scan_.Search().Abort();
  ToolCloseResult result;
  result.endProgram = context_.endsProgram;
  state_ = EmptyFoldersState::kClosed;
  return result;
}

void EmptyFolders::ResetRows(std::vector<EmptyFolderRow> rows) {
  if (listener_ != nullptr) listener_->BeginResetRows();
  rows_ = std::move(rows);
  if (listener_ != nullptr) listener_->EndResetRows();
}

void EmptyFolders::Changed() {
  if (listener_ != nullptr) listener_->StateChanged();
}

}  // namespace ostrel::tools
