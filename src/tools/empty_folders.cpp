/*
 * Runs the empty-folder tool on the window thread. The constructor sets the filters, drive roots
 * and list style, and sends the search's begin, finish and error events to the result list. Start
 * resolves the roots and runs the threaded scan, whose findings arrive in batches through
 * DeliverBatch. BeginDelete hands the listed rows to the result list's deletion. The state becomes
 * Searching at search begin, returns to Idle at search finish or when a deletion ends, and becomes
 * Closed at close.
 */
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
    : ResultListTool(context),
      scan_(context.fileSystem, context.dispatcher,
            [this](EmptyFolderBatch& batch) { DeliverBatch(batch); }) {
  // The exclusion list is read as Full clear reads it, so a folder added in the settings
  // window keeps the folders below it out of this search too.
  filters_ = FullClearFilters(context_.fileSystem, context_.ignoreIni);
  // The filters are read first because the search criteria take their copy of them here.
  SetUpEmptyFolderSearch(scan_.Search(), filters_);
  driveRoots_ = fsutil::AllDriveRoots(context_.drives, true, true);
  const settings::ConfigStore config(context_.configIni, context_.fileSystem);
  view_.plainList = config.StyleTable() == settings::kStyleList;

  search::FindFile& search = scan_.Search();
  search.OnSearchBegin = [this](search::FindFile&) { SearchBegin(); };
  search.OnSearchFinish = [this](search::FindFile&) { SearchFinish(); };
  search.OnSearchError = [this](search::FindFile&, const std::string& message) {
    list_.SearchFailed(message);
  };
  list_.OnDeletionEnded([this] { state_ = EmptyFoldersState::kIdle; });
}

EmptyFolders::~EmptyFolders() = default;

void EmptyFolders::Show() {
  view_.texts = ApplyToolLanguage(context_, lang::kEmptyFoldersWindowKey).texts;
  Changed();
}

bool EmptyFolders::Start() {
  // Refuses when not idle, while a search runs, or when there is no root, for example after
  // UseDriveRoots was given only empty strings.
  if (state_ != EmptyFoldersState::kIdle || Busy() || driveRoots_.empty()) return false;
  // Resolved again at each Start; the same folders later bound what BeginDelete may remove.
  roots_ = ResolveScanRoots(context_.fileSystem, driveRoots_, RootGuard::kNone);
  scan_.Search().Criteria().Files().SetFolders(roots_.folders);
  view_.stopEnabled = true;
  view_.startEnabled = false;
  view_.deleteEnabled = false;
  view_.statisticLabel.clear();
  Changed();
  // Clears what the previous run left in the scan (memo, matched folders, batches) before the new
  // walk begins.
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
    // Empty entries are dropped, and a trailing separator is added to each root so that it matches
    // the form of the drive roots.
    if (!root.empty()) driveRoots_.push_back(platform::WithTrailingSeparator(root));
  }
  Changed();
}

void EmptyFolders::SearchBegin() {
  progress_ = {};
  state_ = EmptyFoldersState::kSearching;
  list_.SearchBegun();
  Changed();
}

void EmptyFolders::DeliverBatch(EmptyFolderBatch& batch) {
  // Counts every folder entered, including those in batches without rows; the label changes only
  // when rows arrive and shows the total row count.
  progress_.Add(batch.folders, batch.lastFolder);
  if (!batch.rows.empty()) {
    list_.Append(batch.rows);
    view_.statisticLabel = std::to_string(Rows().size());
  }
  // The last folder is moved only here, after the progress has read it.
  list_.FoldersEntered(batch.folders, std::move(batch.lastFolder));
  Changed();
}

void EmptyFolders::SearchFinish() {
  // Settles the last folder entered, whose emptiness is decided only once the walk has passed it,
  // before the list hears that the search ended.
  scan_.Finish();
  list_.SearchEnded();
  state_ = EmptyFoldersState::kIdle;
  Changed();
}

bool EmptyFolders::BeginDelete() {
  if (state_ != EmptyFoldersState::kIdle || Busy()) return false;
  platform::FileSystem& fs = context_.fileSystem;
  ResultList<std::vector<EmptyFolderRow>>::Deletion deletion;
  // The folder goes only when it is still empty: one that received something since the search
  // stays, and so does everything in it. Every row leaves the list.
  deletion.deleteRow = [this](EmptyFolderRow& row, DeletionTally& tally) {
    // Returns true whatever the removal gave, so every row leaves the list.
    tally.Record(row.path, list_.PassDisposal().Folder(row.path));
    return true;
  };
  if (!list_.BeginDeletion(fs, roots_.folders, std::move(deletion))) return false;
  // The state changes only when the deletion started; the callback set in the constructor returns
  // it to Idle.
  state_ = EmptyFoldersState::kDeleting;
  return true;
}

ToolCloseResult EmptyFolders::CloseQuery() {
  // The list is closed before the search is aborted, and Closed is never left.
  ToolCloseResult result = CloseList();
  scan_.Search().Abort();
  state_ = EmptyFoldersState::kClosed;
  return result;
}

}  // namespace ostrel::tools
