/*
 * Runs the invalid-shortcut check for one window and keeps its view and state in step. The
 * constructor reads the settings and wires the search's callbacks to SearchBegin, FileMatched and
 * SearchFinish. TimerFired starts the first Update. Update resolves the roots and runs the search
 * to its end on the caller's thread. FileMatched lists each shortcut whose target is missing.
 * BeginDelete hands the checked rows to the list's deletion, which reports back through
 * OnDeletionEnded; state_ gates which of these calls may act.
 */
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

InvalidShortcuts::InvalidShortcuts(ToolContext& context, platform::ShortcutTargets& shortcuts)
    : ResultListTool(context),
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
  search_->OnFolderChange = [this](search::FindFile&, const std::string& folder,
                                   search::FolderIgnore&) {
    // The working bar only cycles through 0 to 99, so 99 wraps to 0.
    view_.workingBar = (view_.workingBar + 1) % 100;
    progress_.Add(1, folder);
    // The hook is optional and runs only when OnFolderEntered has set one.
    if (folderEntered_) folderEntered_();
  };
  search_->OnFileMatch = [this](search::FindFile&, const search::FileDetails& details) {
    FileMatched(details);
  };
  search_->OnSearchFinish = [this](search::FindFile&) { SearchFinish(); };
  list_.OnDeletionEnded([this] {
    // The list's tally of deleted and kept shortcuts goes into deleted_, and the tool is idle
    // again.
    deleted_.shortcuts = list_.Deleted();
    state_ = InvalidShortcutsState::kIdle;
  });
}

InvalidShortcuts::~InvalidShortcuts() = default;

void InvalidShortcuts::Show() {
  view_.texts = ApplyToolLanguage(context_, lang::kInvalidShortcutsWindowKey).texts;
  Changed();
}

void InvalidShortcuts::TimerFired(const std::function<void()>& processEvents) {
  if (!view_.timerEnabled) return;
  // Only the first tick acts, because the timer is switched off at once.
  view_.timerEnabled = false;
  if (!folders_.empty()) {
    Update(processEvents);
    return;
  }
  // With no folder chosen, startEnabled turns false, so every later Update returns false at its
  // first check.
  state_ = InvalidShortcutsState::kNoLocation;
  view_.startEnabled = false;
  ShowInfo(context_.language.shared[lang::SharedText::kCheckImpossible]);
}

bool InvalidShortcuts::Update(const std::function<void()>& processEvents) {
  if (folders_.empty() || !view_.startEnabled || search_->Busy()) return false;
  if (state_ != InvalidShortcutsState::kOpening && state_ != InvalidShortcutsState::kIdle) {
    return false;
  }
  // Roots are resolved again at each update, so a folder that went missing or became unsafe to
  // empty since the last update is left out.
  roots_ = ResolveScanRoots(context_.fileSystem, folders_, RootGuard::kRefuseToEmpty);
  search_->Criteria().Files().SetFolders(roots_.folders);
  view_.startEnabled = false;
  view_.deleteEnabled = false;
  view_.infoVisible = false;
  Changed();
  // FileMatched uses the stored callback only while Execute runs. It is cleared afterwards, so no
  // call reaches a callback that is no longer valid.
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
  progress_ = {};
  state_ = InvalidShortcutsState::kSearching;
  list_.SearchBegun();
  view_.stopEnabled = false;  // the quit button stops this search
  Changed();
}

void InvalidShortcuts::FileMatched(const search::FileDetails& details) {
  if (processEvents_) {
    Changed();
    // Pending events may press quit or close the window, so the abort is checked before any row is
    // built.
    processEvents_();
    if (search_->Aborted()) return;
  }
  const std::string path = details.location + details.name;
  std::string target = GetShortcutTarget(context_.fileSystem, shortcuts_, path);
  // A shortcut whose target still exists produces no row.
  if (!IsTargetMissing(context_.fileSystem, target)) return;
  ShortcutRow row;
  row.caption = ShortcutCaption(details.name);
  row.folder = details.location;
  row.target = std::move(target);
  row.fileName = details.name;
  row.id = details.id;
  row.checked = true;
  list_.AppendOne(std::move(row));
  Changed();
}

void InvalidShortcuts::SearchFinish() {
  list_.SearchEnded();
  view_.stopEnabled = false;
  // A window closed while the search ran (from its pending events) stays closed.
  if (state_ != InvalidShortcutsState::kClosed) state_ = InvalidShortcutsState::kIdle;
  if (!Rows().empty()) {
    Changed();
  } else {
    // An empty result replaces the list with the "no errors" message.
    ShowInfo(context_.language.shared[lang::SharedText::kNoErrors]);
  }
}

void InvalidShortcuts::ShowInfo(std::string text) {
  view_.infoText = std::move(text);
  view_.infoVisible = true;
  Changed();
}

bool InvalidShortcuts::BeginDelete() {
  // Deletion starts only when the tool is idle and no search runs.
  if (state_ != InvalidShortcutsState::kIdle || search_->Busy()) return false;
  platform::FileSystem& fs = context_.fileSystem;
  ResultList<ShortcutRows>::Deletion deletion;
  deletion.deleteRow = [this, &fs](ShortcutRow& row, DeletionTally& tally) {
    // An unchecked row returns false, and nothing is deleted or recorded for it.
    if (!row.checked) return false;
    const std::string path = row.FullPath();
    tally.Record(path, list_.PassDisposal().File(path, row.id));  // a shortcut row has no size
    // A start-menu group emptied by the deletion goes too; the searched folders themselves
    // stay even when empty.
    const bool isRoot =
        std::find(roots_.folders.begin(), roots_.folders.end(), row.folder) != roots_.folders.end();
    if (!isRoot) list_.PassDisposal().FolderRemoving(row.folder);
    // Roots are never removed. A folder is counted only when RemoveFolder succeeds.
    if (!isRoot && fs.RemoveFolder(platform::WithoutTrailingSeparator(row.folder))) {
      list_.PassDisposal().FolderRemoved(row.folder);
      ++deleted_.foldersRemoved;
    }
    return true;
  };
  // The summary is reset before the pass; foldersRemoved grows row by row, and shortcuts is filled
  // when the deletion ends.
  deleted_ = {};
  if (!list_.BeginDeletion(fs, roots_.folders, std::move(deletion))) return false;
  // When BeginDeletion refuses, the state stays Idle.
  state_ = InvalidShortcutsState::kDeleting;
  return true;
}

ToolCloseResult InvalidShortcuts::CloseQuery(const std::vector<std::int32_t>& columnWidths) {
  ToolCloseResult result = CloseList(settings::ToolWindow::kInvalidShortcuts, columnWidths);
  search_->Abort();
  // Closed survives the SearchFinish that the abort may still trigger.
  state_ = InvalidShortcutsState::kClosed;
  return result;
}

}  // namespace ostrel::tools
