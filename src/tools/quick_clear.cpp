#include "tools/quick_clear.h"

#include <exception>
#include <utility>

#include "fsutil/shell_info.h"
#include "lang/catalogue.h"
#include "platform/user_store.h"
#include "settings/column_widths.h"
#include "settings/config_store.h"
#include "tools/age_limit.h"
#include "tools/sweep_exclusion.h"

namespace ostrel::tools {

struct QuickClear::Deletion {
  Deletion(platform::FileSystem& fs, const std::vector<std::string>& roots,
           std::vector<std::string> filters)
      : pass(fs, roots), sweep(fs, SweepExclusion(std::move(filters))) {}

  platform::DeletionPass pass;  // bound to the scanned folders
  EmptyFolderSweep sweep;
  std::size_t nextRow = 0;
  std::size_t nextFolder = 0;
};

QuickClear::QuickClear(ToolContext& context)
    : context_(context),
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
    if (listener_ != nullptr) listener_->SearchFailed(message);
  };
}

QuickClear::~QuickClear() = default;

void QuickClear::Show() {
  view_.texts = ApplyToolLanguage(context_, lang::kQuickClearWindowKey).texts;

  platform::FileSystem& fs = context_.fileSystem;
  search_->Criteria().Files().SetFolders({});
  const settings::ConfigStore config(context_.configIni, fs);
  const QuickClearFolders folders = ResolveQuickClearFolders(context_.specialFolders, fs);
  chosen_ = ChosenQuickClearFolders(config.QuickClear(), folders);
  roots_ = {};
  filters_ = QuickClearFilters(RealQuickClearFolders(fs, folders));
  SetUpQuickClearSearch(*search_, filters_);
  ApplyAgeLimit(*search_, minAgeDays_.value_or(config.QuickClearMinAgeDays()), CurrentFileTime());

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
  view_.analysingPanelVisible = true;
  state_ = QuickClearState::kScanning;
  Changed();
  batches_.Reset();
  search_->Execute();
}

void QuickClear::Cancel() {
  search_->Abort();
}

void QuickClear::SearchBegin() {
  view_.listVisible = false;
  Changed();
}

void QuickClear::DeliverBatch(ScanBatch& batch) {
  if (batch.rows.empty()) return;
  const std::size_t first = rows_.size();
  if (listener_ != nullptr) listener_->BeginAppendRows(first, batch.rows.size());
  for (FileRow& row : batch.rows) {
    ++totals_.count;
    totals_.bytes += row.size;
    rows_.push_back(std::move(row));
  }
  if (listener_ != nullptr) listener_->EndAppendRows();
}

void QuickClear::SearchFinish() {
  batches_.Finish();
  view_.listVisible = true;
  view_.deleteButtonVisible = true;
  view_.deleteButtonEnabled = !rows_.empty();
  view_.analysingPanelVisible = false;
  const std::string& format = context_.language.shared[lang::SharedText::kTotalsFormat];
  if (auto line = QuickClearTotalsLine(format, totals_)) view_.totalsLine = std::move(*line);
  if (state_ == QuickClearState::kScanning) state_ = QuickClearState::kReviewed;
  Changed();
}

bool QuickClear::BeginDelete() {
  if (state_ != QuickClearState::kReviewed || search_->Busy() || rows_.empty()) return false;
  view_.deletePanelVisible = true;
  view_.deleteButtonVisible = false;
  view_.listVisible = false;
  view_.deleteProgressMax = rows_.size();
  view_.deleteProgressPosition = 0;
  state_ = QuickClearState::kDeleting;
  tally_.Clear();
  deletion_ = std::make_unique<Deletion>(context_.fileSystem, roots_.folders, filters_);
  Changed();
  return true;
}

bool QuickClear::DeleteStep(std::size_t maxFiles) {
  if (!deletion_) return false;
  Deletion& d = *deletion_;
  platform::FileSystem& fs = context_.fileSystem;
  try {
    if (d.nextRow < rows_.size()) {
      // The files, in list order: each scanned folder's files before those of its sub-folders.
      for (std::size_t n = 0; n < maxFiles && d.nextRow < rows_.size(); ++n, ++d.nextRow) {
        const FileRow& row = rows_[d.nextRow];
        ++view_.deleteProgressPosition;
        const std::string path = row.FullPath();
        const bool deleted = fs.DeleteFile(path, row.id);
        tally_.Record(path, deleted);
        if (deleted) d.sweep.FileDeleted(row.Location());
      }
      Changed();
      return true;
    }
    // Then the folders left empty: one sweep per scanned folder, which itself stays.
    if (d.nextFolder < roots_.folders.size()) {
      d.sweep.Sweep(roots_.folders[d.nextFolder++]);
      return true;
    }
  } catch (const std::exception&) {
    // Deletion failures are silent; whatever broke the pass, the window still ends it.
  }
  EndDeletion();
  return false;
}

void QuickClear::EndDeletion() {
  deletion_.reset();
  if (listener_ != nullptr) listener_->BeginResetRows();
  rows_.clear();
  rows_.shrink_to_fit();
  if (listener_ != nullptr) listener_->EndResetRows();
  view_.deleteProgressPosition = view_.deleteProgressMax;
  view_.closeRequested = true;
  Changed();
}

void QuickClear::DeleteAll() {
  if (!BeginDelete()) return;
  while (DeleteStep(4096)) {
  }
}

void QuickClear::ShowProperties(std::size_t row) {
  if (row < rows_.size()) fsutil::ShowFileProperties(context_.shell, rows_[row].FullPath());
}

ToolCloseResult QuickClear::CloseQuery(const std::vector<std::int32_t>& columnWidths) {
  ToolCloseResult result;
  search_->Abort();
  try {
    settings::WriteColumnWidths(context_.userStore, settings::ToolWindow::kQuickClear,
                                columnWidths);
  } catch (const platform::UserStoreWriteError& error) {
    result.error = error.what();
  }
  result.endProgram = context_.endsProgram;
  state_ = QuickClearState::kClosed;
  return result;
}

void QuickClear::Changed() {
  if (listener_ != nullptr) listener_->StateChanged();
}

}  // namespace ostrel::tools
