#include "tools/invalid_shortcuts.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "fsutil/shell_info.h"
#include "lang/catalogue.h"
#include "platform/path.h"
#include "settings/column_widths.h"
#include "settings/config_store.h"
#include "tools/invalid_shortcuts_search.h"
#include "tools/shortcut_target.h"

namespace ostrel::tools {

struct InvalidShortcuts::Deletion {
  Deletion(platform::FileSystem& fs, const std::vector<std::string>& roots, std::size_t rows)
      : pass(fs, roots), removed(rows, false) {}

  platform::DeletionPass pass;  // bound to the searched folders
  std::vector<bool> removed;    // per row: it leaves the list
  std::size_t next = 0;
};

InvalidShortcuts::InvalidShortcuts(ToolContext& context, platform::ShortcutTargets& shortcuts)
    : context_(context),
      shortcuts_(shortcuts),
      search_(std::make_unique<search::FindFile>(context.fileSystem, context.dispatcher)) {
  const settings::ConfigStore config(context_.configIni, context_.fileSystem);
  folders_ = ShortcutFolders(context_.specialFolders, context_.fileSystem, config.Shortcuts());
  view_.plainList = config.StyleTable() == settings::kStyleList;
  view_.infoVisible = false;
  view_.columnWidths =
      settings::ReadColumnWidths(context_.userStore, settings::ToolWindow::kInvalidShortcuts);
  view_.timerEnabled = true;

  SetUpShortcutSearch(*search_);
  search_->OnSearchBegin = [this](search::FindFile&) { SearchBegin(); };
  search_->OnFolderChange = [this](search::FindFile&, const std::string&, search::FolderIgnore&) {
    view_.workingBar = (view_.workingBar + 1) % 100;
  };
  search_->OnFileMatch = [this](search::FindFile&, const search::FileDetails& details) {
    FileMatched(details);
  };
  search_->OnSearchFinish = [this](search::FindFile&) { SearchFinish(); };
}

InvalidShortcuts::~InvalidShortcuts() = default;

void InvalidShortcuts::Show() {
  view_.texts = ApplyToolLanguage(context_, lang::kInvalidShortcutsWindowKey).texts;
  Changed();
}

void InvalidShortcuts::TimerFired(const std::function<void()>& processEvents) {
  if (!view_.timerEnabled) return;
  view_.timerEnabled = false;
  if (!folders_.empty()) {
    Update(processEvents);
    return;
  }
  state_ = InvalidShortcutsState::kNoLocation;
  view_.updateEnabled = false;
  ShowInfo(context_.language.shared[lang::SharedText::kCheckImpossible]);
}

bool InvalidShortcuts::Update(const std::function<void()>& processEvents) {
  if (folders_.empty() || !view_.updateEnabled || search_->Busy()) return false;
  if (state_ != InvalidShortcutsState::kOpening && state_ != InvalidShortcutsState::kIdle) {
    return false;
  }
  roots_ = ResolveScanRoots(context_.fileSystem, folders_, RootGuard::kRefuseToEmpty);
  search_->Criteria().Files().SetFolders(roots_.folders);
  view_.updateEnabled = false;
  view_.deleteEnabled = false;
  view_.infoVisible = false;
  Changed();
  processEvents_ = processEvents;
  try {
    search_->Execute();
  } catch (const std::exception&) {
    // An exception ends an unthreaded search; the finish has run, the window goes on.
  }
  processEvents_ = nullptr;
  return true;
}

void InvalidShortcuts::Quit() {
  search_->Abort();
}

void InvalidShortcuts::SearchBegin() {
  state_ = InvalidShortcutsState::kSearching;
  ResetRows({});
  view_.selectedRow.reset();
  view_.workingBar = 0;
  view_.updateEnabled = false;
  Changed();
}

void InvalidShortcuts::FileMatched(const search::FileDetails& details) {
  if (processEvents_) {
    Changed();
    processEvents_();
    if (search_->Aborted()) return;
  }
  const std::string path = details.location + details.name;
  std::string target = GetShortcutTarget(context_.fileSystem, shortcuts_, path);
  if (!IsTargetMissing(context_.fileSystem, target)) return;
  ShortcutRow row;
  row.caption = ShortcutCaption(details.name);
  row.folder = details.location;
  row.target = std::move(target);
  row.fileName = details.name;
  row.id = details.id;
  row.checked = true;
  if (listener_ != nullptr) listener_->BeginAppendRows(rows_.size(), 1);
  rows_.push_back(std::move(row));
  if (listener_ != nullptr) listener_->EndAppendRows();
  Changed();
}

void InvalidShortcuts::SearchFinish() {
  view_.workingBar = 0;
  view_.updateEnabled = true;
  // A window closed while the search ran (from its pending events) stays closed.
  if (state_ != InvalidShortcutsState::kClosed) state_ = InvalidShortcutsState::kIdle;
  if (!rows_.empty()) {
    view_.deleteEnabled = true;
    Changed();
  } else {
    ShowInfo(context_.language.shared[lang::SharedText::kNoErrors]);
  }
}

void InvalidShortcuts::ShowInfo(std::string text) {
  view_.infoText = std::move(text);
  view_.infoVisible = true;
  Changed();
}

void InvalidShortcuts::SetRowChecked(std::size_t row, bool checked) {
  if (row < rows_.size() && state_ != InvalidShortcutsState::kDeleting) {
    rows_[row].checked = checked;
  }
}

void InvalidShortcuts::SelectRow(std::optional<std::size_t> row) {
  if (row && *row >= rows_.size()) row.reset();
  view_.selectedRow = row;
}

bool InvalidShortcuts::BeginDelete() {
  if (!view_.deleteEnabled || state_ != InvalidShortcutsState::kIdle || search_->Busy()) {
    return false;
  }
  state_ = InvalidShortcutsState::kDeleting;
  view_.deletePanelVisible = true;
  view_.listVisible = false;
  view_.deleteProgressMax = rows_.size();
  view_.deleteProgressPosition = 0;
  // Nothing but the deletion may touch the list until it ends.
  view_.updateEnabled = false;
  view_.quitEnabled = false;
  tally_.Clear();
  deleted_ = {};
  deletion_ = std::make_unique<Deletion>(context_.fileSystem, roots_.folders, rows_.size());
  Changed();
  return true;
}

bool InvalidShortcuts::DeleteStep(std::size_t maxRows) {
  if (!deletion_) return false;
  Deletion& d = *deletion_;
  platform::FileSystem& fs = context_.fileSystem;
  try {
    for (std::size_t n = 0; n < maxRows && d.next < d.removed.size(); ++n, ++d.next) {
      ++view_.deleteProgressPosition;
      const ShortcutRow& row = rows_[d.next];
      if (!row.checked) continue;
      const std::string path = row.FullPath();
      tally_.Record(path, fs.DeleteFile(path, row.id));
      // A start-menu group emptied by the deletion goes too; the searched folders themselves
      // stay even when empty.
      const bool isRoot = std::find(roots_.folders.begin(), roots_.folders.end(), row.folder) !=
                          roots_.folders.end();
      if (!isRoot && fs.RemoveFolder(platform::WithoutTrailingSeparator(row.folder))) {
        ++deleted_.foldersRemoved;
      }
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

void InvalidShortcuts::EndDeletion() {
  std::unique_ptr<Deletion> d = std::move(deletion_);
  ShortcutRows kept;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!d->removed[i]) kept.push_back(std::move(rows_[i]));
  }
  d.reset();
  ResetRows(std::move(kept));
  view_.selectedRow.reset();
  if (rows_.empty()) view_.deleteEnabled = false;
  view_.deletePanelVisible = false;
  view_.listVisible = true;
  view_.updateEnabled = true;
  view_.quitEnabled = true;
  deleted_.shortcuts = tally_.Summary();
  state_ = InvalidShortcutsState::kIdle;
  Changed();
}

void InvalidShortcuts::DeleteAll() {
  if (!BeginDelete()) return;
  while (DeleteStep(4096)) {
  }
}

void InvalidShortcuts::ShowProperties(std::size_t row) {
  if (state_ == InvalidShortcutsState::kDeleting || row >= rows_.size()) return;
  try {
    fsutil::ShowFileProperties(context_.shell, rows_[row].FullPath());
  } catch (...) {
    // The property sheet is a courtesy; nothing about it is reported.
  }
}

ToolCloseResult InvalidShortcuts::CloseQuery(const std::vector<std::int32_t>& columnWidths) {
  ToolCloseResult result;
  search_->Abort();
  try {
    settings::WriteColumnWidths(context_.userStore, settings::ToolWindow::kInvalidShortcuts,
                                columnWidths);
  } catch (const platform::UserStoreWriteError& error) {
    result.error = error.what();
  }
  result.endProgram = context_.endsProgram;
  state_ = InvalidShortcutsState::kClosed;
  return result;
}

void InvalidShortcuts::ResetRows(ShortcutRows rows) {
  if (listener_ != nullptr) listener_->BeginResetRows();
  rows_ = std::move(rows);
  if (listener_ != nullptr) listener_->EndResetRows();
}

void InvalidShortcuts::Changed() {
  if (listener_ != nullptr) listener_->StateChanged();
}

}  // namespace ostrel::tools
