#include "tools/quick_clear.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "fsutil/shell_info.h"
#include "lang/catalogue.h"
#include "platform/path.h"
#include "platform/programs_in_use.h"
#include "platform/protected_places.h"
#include "platform/user_store.h"
#include "settings/column_widths.h"
#include "settings/config_store.h"
#include "tools/age_limit.h"
#include "tools/sweep_exclusion.h"
#include "tools/trash_emptying.h"

namespace ostrel::tools {

QuickClear::QuickClear(ToolContext& context)
    : ResultListTool(context),
      batches_(context.shell, context.dispatcher,
               [this](ScanBatch& batch) { DeliverBatch(batch); }),
      search_(std::make_unique<search::FindFile>(context.fileSystem, context.dispatcher)) {
  totals_ = {};
  const settings::ConfigStore config(context_.configIni, context_.fileSystem);
  view_.plainList = config.StyleTable() == settings::kStyleList;
  batches_.Attach(*search_);
  search_->OnSearchBegin = [this](search::FindFile&) { SearchBegin(); };
  search_->OnSearchFinish = [this](search::FindFile&) { SearchFinish(); };
  search_->OnSearchError = [this](search::FindFile&, const std::string& message) {
    list_.SearchFailed(message);
  };
  list_.OnDeletionEnded([this] { DeletionEnded(); });
  view_.startEnabled = false;
  // The list is hidden while the scan runs; it is reviewed from its top.
  list_.SetFollowNewest(false);
}

QuickClear::~QuickClear() = default;

void QuickClear::Show() {
  view_.texts = ApplyToolLanguage(context_, lang::kQuickClearWindowKey).texts;

  platform::FileSystem& fs = context_.fileSystem;
  search_->Criteria().Files().SetFolders({});
  const settings::ConfigStore config(context_.configIni, fs);
  const QuickClearFolders folders =
      ResolveQuickClearFolders(context_.specialFolders, fs, &context_.drives);
  chosen_ = ChosenQuickClearFolders(config.QuickClear(), folders);
  roots_ = {};
  fileFolders_.clear();
  search_->Criteria().Files().ClearPaths();
  const QuickClearFolders real = RealQuickClearFolders(fs, folders);
  filters_ = QuickClearFilters(real);
  if (!withDownloadStores_) {
    for (std::string& filter : DownloadStoreFilters(real.cache))
      filters_.push_back(std::move(filter));
  }
  SetUpQuickClearSearch(*search_, filters_);
  appliedMinAgeDays_ = std::max(0, minAgeDays_.value_or(config.QuickClearMinAgeDays()));
  ApplyAgeLimit(*search_, appliedMinAgeDays_, CurrentFileTime());

  view_.columnWidths =
      settings::ReadColumnWidths(context_.userStore, settings::ToolWindow::kQuickClear);
  state_ = QuickClearState::kShown;

  if (chosen_.empty()) {
    Changed();
    return;
  }
  // The scan walks the real folders, each once; the sweep after the deletion walks them again.
  roots_ = ResolveScanRoots(fs, chosen_, RootGuard::kRefuseToEmpty);
  search_->Criteria().Files().SetFolders(roots_.folders);
  AddChosenFiles(ChosenQuickClearFiles(config.QuickClear(), folders));
  view_.analysingPanelVisible = true;
  state_ = QuickClearState::kScanning;
  Changed();
  batches_.Reset();
  search_->Execute();
}

void QuickClear::AddChosenFiles(const std::vector<std::string>& files) {
  platform::FileSystem& fs = context_.fileSystem;
  for (const std::string& file : files) {
    const std::size_t cut = file.find_last_of(platform::kPathSeparator);
    if (cut == std::string::npos) continue;
    const std::optional<std::string> folder = fs.RealFolder(file.substr(0, cut + 1));
    const std::string name = file.substr(cut + 1);
    // A Paths line reads a depth prefix and masks: a folder with '<' or '>' or a name with a
    // wildcard would name something else, and is passed over.
    if (!folder || folder->find_first_of("<>") != std::string::npos ||
        name.find_first_of("*?;") != std::string::npos) {
      continue;
    }
    // "<": this folder only, never the folders below it.
    search_->Criteria().Files().AddPathLine("<" + *folder + name);
    fileFolders_.push_back(*folder);
  }
}

void QuickClear::Cancel() {
  search_->Abort();
}

void QuickClear::SearchBegin() {
  progress_ = {};
  view_.listVisible = false;
  Changed();
}

void QuickClear::DeliverBatch(ScanBatch& batch) {
  progress_.Add(batch.folders, batch.lastFolder);
  for (const FileRow& row : batch.rows) {
    ++totals_.count;
    totals_.bytes += row.size;
  }
  list_.Append(batch.rows);
}

void QuickClear::SearchFinish() {
  batches_.Finish();
  view_.listVisible = true;
  view_.deleteButtonVisible = true;
  view_.deleteEnabled = !Rows().empty();
  view_.analysingPanelVisible = false;
  const std::string& format = context_.language.shared[lang::SharedText::kTotalsFormat];
  if (auto line = QuickClearTotalsLine(format, totals_)) view_.statisticLabel = std::move(*line);
  if (state_ == QuickClearState::kScanning) state_ = QuickClearState::kReviewed;
  Changed();
}

bool QuickClear::BeginDelete() {
  if (state_ != QuickClearState::kReviewed || search_->Busy()) return false;
  platform::FileSystem& fs = context_.fileSystem;
  auto sweep = std::make_shared<EmptyFolderSweep>(fs, SweepExclusion(filters_));
  auto nextFolder = std::make_shared<std::size_t>(0);
  // What running programs use now, read once for the pass: their sockets' folders and their
  // locked files stay, or the program breaks (a second browser opens the same profile).
  auto inUse = std::make_shared<const platform::ProgramsInUse>(platform::ProgramsInUse::Now());
  // What lies in a Trash is deleted, never moved to the Trash again.
  auto trash = std::make_shared<TrashEmptying>(platform::CurrentTrashFolders());
  ResultList<FileRows>::Deletion deletion;
  deletion.pathOf = [](const FileRow& row) { return row.FullPath(); };
  // The files, in list order: each scanned folder's files before those of its sub-folders.
  deletion.deleteRow = [this, sweep, inUse, trash, &fs](const FileRow& row, DeletionTally& tally) {
    const std::string path = row.FullPath();
    const platform::DeletionOutcome outcome =
        inUse->Uses(path, row.id)
            ? platform::DeletionOutcome::Kept(platform::KeptReason::kUsedByProgram)
        : trash->Holds(path) ? trash->Delete(fs, *sweep, path, row.id)
                             : list_.PassDisposal().File(path, row.id);
    tally.Record(path, outcome, row.size);
    if (outcome) sweep->FileDeleted(row.Location());
    return true;
  };
  // Then the folders left empty: one sweep per scanned folder, which itself stays.
  deletion.afterRows = [this, sweep, nextFolder, trash, &fs] {
    if (*nextFolder >= roots_.folders.size()) {
      trash->UpdateDirectorySizes(fs);
      return false;
    }
    sweep->Sweep(roots_.folders[(*nextFolder)++]);
    return true;
  };
  // The single files' folders bound the deletion too, but are never swept.
  std::vector<std::string> bounds = roots_.folders;
  bounds.insert(bounds.end(), fileFolders_.begin(), fileFolders_.end());
  if (!list_.BeginDeletion(fs, bounds, std::move(deletion))) return false;
  // The folders the sweeps remove are recorded with a pass that uses the Trash, for undo.
  sweep->OnRemoving(
      [this](const std::string& folder) { list_.PassDisposal().FolderRemoving(folder); });
  sweep->OnRemoved(
      [this](const std::string& folder) { list_.PassDisposal().FolderRemoved(folder); });
  view_.deleteButtonVisible = false;
  state_ = QuickClearState::kDeleting;
  Changed();
  return true;
}

void QuickClear::DeletionEnded() {
  if (!list_.DeletionCompleted()) {
    // Stopped by closing the window: the files not yet handled stay listed.
    state_ = QuickClearState::kReviewed;
    return;
  }
  view_.deleteProgressPosition = view_.deleteProgressMax;
  // A pass that kept something or used the Trash leaves the window open on its report, so the
  // user can see what was kept and why, or undo it; a plain clean pass closes it as before.
  const DeletionSummary& summary = list_.Deleted();
  if (summary.left > 0 || summary.toTrash) {
    state_ = QuickClearState::kReviewed;
    return;
  }
  view_.closeRequested = true;
}

ToolCloseResult QuickClear::CloseQuery(const std::vector<std::int32_t>& columnWidths) {
  ToolCloseResult result = CloseList(settings::ToolWindow::kQuickClear, columnWidths);
  search_->Abort();
  state_ = QuickClearState::kClosed;
  return result;
}

}  // namespace ostrel::tools
