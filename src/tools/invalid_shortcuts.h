// The invalid-shortcut search, apart from its window: examines the shortcut files on the
// desktop and in the start menu (the current user's and all users', as the settings choose),
// lists every shortcut whose target names neither an existing file nor an existing folder, and
// deletes the checked ones.
//
// The window layer creates one InvalidShortcuts when the window is created (FormCreate), calls
// Show when it is shown and TimerFired at the first tick of its start timer, forwards its
// actions, and reads Rows() through its list model and View() for everything else; a
// ResultListListener hears of each change.
//
// The search runs on the window thread, inside Update; it lets the window's pending events run
// (the `processEvents` the window passes) once per shortcut found, so the window repaints and
// its quit button works meanwhile. A window closed during a search must wait for Update to
// return (Busy) before it destroys this object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lang/control_ref.h"
#include "platform/shortcut_target.h"
#include "search/find_file.h"
#include "tools/deletion_tally.h"
#include "tools/result_list.h"
#include "tools/result_list_listener.h"
#include "tools/result_list_tool.h"
#include "tools/scan_progress.h"
#include "tools/scan_roots.h"
#include "tools/tool_context.h"

namespace ostrel::tools {

// Opening (until the first tick of the start timer) -> Searching -> Idle; Opening -> NoLocation
// (nothing chosen: only quitting is left); Idle -> Searching (update) or Deleting -> Idle;
// any -> Closed.
enum class InvalidShortcutsState { kOpening, kNoLocation, kSearching, kIdle, kDeleting, kClosed };

struct ShortcutRow {
  std::string caption;   // the file name without the shortcut extension
  std::string folder;    // the folder that holds the shortcut, ending with the separator
  std::string target;    // the target it names
  std::string fileName;  // the shortcut file's own name, as the listing gave it
  platform::FileId id;   // the shortcut file the listing saw
  bool checked = true;

  // The shortcut file: the folder followed by the file's name.
  std::string FullPath() const { return folder + fileName; }
};

using ShortcutRows = std::vector<ShortcutRow>;

// What the window shows besides the rows; the search action (startEnabled) is Action_Update
// (F5), and there is no statistic.
struct InvalidShortcutsView : ResultListView {
  bool timerEnabled = true;  // Timer_FR, until its first tick
  bool infoVisible = false;  // sPanel_Info
  std::string infoText;      // sLabel_Info
};

// What a deletion achieved: shortcut files deleted and left, emptied folders removed.
struct ShortcutDeletionSummary {
  DeletionSummary shortcuts;
  std::size_t foldersRemoved = 0;
  friend bool operator==(const ShortcutDeletionSummary&, const ShortcutDeletionSummary&) = default;
};

class InvalidShortcuts
    : public ResultListTool<InvalidShortcuts, ShortcutRows, InvalidShortcutsView> {
 public:
  // FormCreate: the folders chosen by the "EL" keys of Config.ini, the list style, the
  // information panel hidden, the column widths; the start timer is on. `shortcuts` reads the
  // targets.
  InvalidShortcuts(ToolContext& context, platform::ShortcutTargets& shortcuts);
  ~InvalidShortcuts();

  // FormShow: the texts of the window (and the two messages of the information panel).
  void Show();

  // The start timer's first tick: the first update, or, with no location chosen, the message
  // "Verification is impossible" and Update disabled for good.
  void TimerFired(const std::function<void()>& processEvents = {});

  // Action_Update: rebuilds the list from scratch; returns when the search has ended. False
  // (nothing done) with no location, while disabled or while a search or deletion runs. The
  // folders are resolved to their real paths at each update (Roots); one that is missing, or
  // that must not be emptied (the root, the home folder or a folder above it, a system folder
  // such as /usr/share/applications), is left out.
  bool Update(const std::function<void()>& processEvents = {});

  // The quit button: stops a running search (it ends at its next check and Update returns).
  void Quit();
  // Called, on the search's (the caller's) thread, after the search enters each folder: the
  // command line shows its progress and hears Ctrl-C there even in a tree without shortcuts.
  void OnFolderEntered(std::function<void()> entered) { folderEntered_ = std::move(entered); }

  // Action_Delete: starts the deletion of the checked shortcuts (false when Delete is
  // disabled). The window then calls DeleteStep, letting its events run between calls, until
  // it returns false. Each deleted shortcut's folder is removed when that leaves it empty,
  // unless it is one of the searched folders themselves.
  bool BeginDelete();

  // Close query, with the list's current column widths: stops the search (a running deletion
  // stops at its current row, the shortcuts not yet handled stay listed) and stores the widths
  // in the per-user store.
  ToolCloseResult CloseQuery(const std::vector<std::int32_t>& columnWidths);

  InvalidShortcutsState State() const { return state_; }
  // The chosen folders, as named (ShortcutFolders).
  const std::vector<std::string>& Folders() const { return folders_; }
  // What they resolved to at the last update: the folders searched (the roots that a deletion
  // never removes and never leaves), and those left out.
  const ScanRoots& Roots() const { return roots_; }
  bool Busy() const { return search_->Busy(); }
  // The folders the search since the last update has entered, and the last of them.
  const ScanProgress& Progress() const { return progress_; }
  // What the last pass did, with the folders it emptied and removed.
  const ShortcutDeletionSummary& Deleted() const { return deleted_; }

 private:
  void SearchBegin();
  void FileMatched(const search::FileDetails& details);
  void SearchFinish();
  void ShowInfo(std::string text);

  platform::ShortcutTargets& shortcuts_;
  InvalidShortcutsState state_ = InvalidShortcutsState::kOpening;
  std::vector<std::string> folders_;
  ScanRoots roots_;
  std::function<void()> processEvents_;  // during Update
  ShortcutDeletionSummary deleted_;
  ScanProgress progress_;
  std::function<void()> folderEntered_;

  std::unique_ptr<search::FindFile> search_;
};

}  // namespace ostrel::tools
