// The result list that the four tools share: the rows a search found, the selection that follows
// the newest find, the statistic and working bar, the deletion of the rows in time slices, and the
// rules for closing. Each tool keeps what is its own (how its search is set up, what its
// statistic says, what deleting one row means) and configures this core with it.
//
// Everything here runs on the window thread. The rows change only through this class, so that
// the window's list model hears of every change in the order Qt's models need.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fsutil/shell_info.h"
#include "lang/control_ref.h"
#include "platform/file_system.h"
#include "platform/shell.h"
#include "tools/deletion_tally.h"
#include "tools/disposal.h"
#include "tools/pass_report.h"
#include "tools/result_list_listener.h"

namespace ostrel::tools {

// The state every result-list window shows; each tool's view adds its own controls to it.
struct ResultListView {
  bool plainList = false;  // "Main" "StyleTable" 1: names only
  std::vector<std::int32_t> columnWidths;
  std::vector<lang::TextAssignment> texts;  // of the last ApplyLanguage of the window
  bool startEnabled = true;                 // the search action (Test, Start, Update)
  bool stopEnabled = false;                 // Action_Stop
  bool deleteEnabled = false;               // Action_Delete
  bool quitEnabled = true;                  // sBitBtn_Quit; off while a deletion runs
  bool listVisible = true;
  bool deletePanelVisible = false;
  int workingBar = 0;          // sProgressBar_Working, 0 to 99
  std::string folderLabel;     // sLabel_DirFind: the folder being searched
  std::string statisticLabel;  // what was found so far
  std::size_t deleteProgressMax = 0;
  std::size_t deleteProgressPosition = 0;
  // The report of the last deletion pass (pass_report.h): what it did, shown on the statistic's
  // line beside the scan's own figures, which stay as the scan left them; the button that opens the
  // list of the entries it kept (shown while keptCount > 0); the Undo of a pass that moved to
  // the Trash.
  std::string passLabel;
  std::size_t keptCount = 0;
  std::string keptCaption;
  bool undoVisible = false;
  std::string undoCaption;
  // The selected row. While it is the last one (or the list is empty and nothing is selected)
  // it follows the newest find, and the window scrolls to it.
  std::optional<std::size_t> selectedRow;
};

// The clock that cuts a deletion into slices; tests replace it.
using SliceClock = std::function<std::chrono::steady_clock::time_point()>;
// A deletion reports its progress (and lets the window's events run) at least this often,
// however slowly the files go.
inline constexpr std::chrono::milliseconds kDeleteSlice{100};

template <typename RowList>
class ResultList {
 public:
  using Row = typename RowList::value_type;
  // What the list's operator[] hands out: a reference to the row, or a view of it for lists
  // that store their rows compactly.
  using RowRef = decltype(std::declval<RowList&>()[0]);

  // What a tool's deletion consists of.
  struct Deletion {
    // Disposes of what `row` stands for through the pass's Disposal() (deleted, or moved to
    // the Trash) and records it in `tally`; true when the row leaves the list.
    std::function<bool(RowRef row, DeletionTally& tally)> deleteRow;
    // The path each row records in the tally. When given, the tally remembers across rows only
    // the paths that more than one row names (DeletionTally::Expect), instead of every path.
    std::function<std::string(const Row& row)> pathOf;
    // After the rows: one more piece of work per call (a sweep of one folder); false when
    // nothing is left. May be empty.
    std::function<bool()> afterRows;
  };

  explicit ResultList(ResultListView& view) : view_(view), report_(view) {}

  void SetListener(ResultListListener* listener) { listener_ = listener; }
  void SetClock(SliceClock clock) { clock_ = std::move(clock); }
  // Whether the selection follows the newest find (on by default).
  void SetFollowNewest(bool follow) { followNewest_ = follow; }

  const RowList& Rows() const { return rows_; }
  bool Deleting() const { return deletion_ != nullptr; }
  const DeletionSummary& Deleted() const { return tally_.Summary(); }
  // What the last pass did, in the words of `texts` (the current language's shared texts, which
  // outlive the list); without them no report is shown.
  void SetReportTexts(const lang::SharedTexts& texts) { report_.SetTexts(&texts); }
  const PassReport& Report() const { return report_; }
  // The Undo button: puts back what the last pass moved to the Trash (PassReport::Undo); not
  // while a deletion runs.
  bool UndoPass(platform::FileSystem& fs) {
    if (Deleting() || !report_.Undo(fs)) return false;
    Changed();
    return true;
  }

  // Whether the next deletion moves to the Trash, recording the pass in `stateFolder`
  // (trash_record.h), instead of deleting: nullopt deletes.
  void SetTrashState(std::optional<std::string> stateFolder) {
    trashState_ = std::move(stateFolder);
  }
  // How the running deletion disposes of an entry; only while Deleting().
  Disposal& PassDisposal() { return deletion_->disposal; }

  // Tells the window that labels, flags or progress changed.
  void Changed() {
    if (listener_ != nullptr) listener_->StateChanged();
  }
  void SearchFailed(const std::string& message) {
    if (listener_ != nullptr) listener_->SearchFailed(message);
  }

  // A search begins: the list is emptied, the search can be stopped and nothing else started.
  void SearchBegun() {
    report_.Clear();
    ResetRows({});
    view_.selectedRow.reset();
    view_.workingBar = 0;
    view_.folderLabel.clear();
    view_.startEnabled = false;
    view_.stopEnabled = true;
    view_.deleteEnabled = false;
  }
  // The search ended (finished or stopped): what it found can be deleted.
  void SearchEnded() {
    view_.workingBar = 0;
    view_.folderLabel.clear();
    view_.startEnabled = true;
    view_.stopEnabled = false;
    view_.deleteEnabled = !rows_.empty();
  }

  // Appends found rows (moved out of `found`); the selection follows the newest while it is on
  // the last row.
  template <typename Found>
  void Append(Found&& found) {
    if (found.empty()) return;
    const bool follow = followNewest_ && (view_.selectedRow ? *view_.selectedRow + 1 == rows_.size()
                                                            : rows_.empty());
    if (listener_ != nullptr) listener_->BeginAppendRows(rows_.size(), found.size());
    if constexpr (requires { rows_.Append(std::move(found)); }) {
      rows_.Append(std::move(found));
    } else {
      for (auto& row : found) rows_.push_back(std::move(row));
    }
    if (listener_ != nullptr) listener_->EndAppendRows();
    if (follow) view_.selectedRow = rows_.size() - 1;
  }
  void AppendOne(Row row) {
    std::vector<Row> one;
    one.push_back(std::move(row));
    Append(one);
  }

  // The search entered `folders` more folders, the last being `lastFolder`.
  void FoldersEntered(std::uint64_t folders, std::string lastFolder) {
    if (folders == 0) return;
    view_.workingBar = static_cast<int>((view_.workingBar + folders) % 100);
    view_.folderLabel = std::move(lastFolder);
  }

  void SelectRow(std::optional<std::size_t> row) {
    if (row && *row >= rows_.size()) row.reset();
    view_.selectedRow = row;
  }

  // A row's check mark, for rows that have one; the marks stay as they are while a deletion
  // works through them.
  void SetRowChecked(std::size_t row, bool checked) {
    if constexpr (requires { rows_.SetChecked(row, checked); }) {
      if (row < rows_.size() && !Deleting()) rows_.SetChecked(row, checked);
    } else if constexpr (requires(Row r) { r.checked = true; }) {
      if (row < rows_.size() && !Deleting()) rows_[row].checked = checked;
    }
  }

  // Starts a deletion of every row, bounded to `roots` by the deletion layer. False when Delete
  // is disabled. Until it ends, nothing but the deletion works on the list.
  bool BeginDeletion(platform::FileSystem& fs, const std::vector<std::string>& roots,
                     Deletion deletion) {
    if (!view_.deleteEnabled || Deleting()) return false;
    view_.deletePanelVisible = true;
    view_.listVisible = false;
    view_.deleteProgressMax = rows_.size();
    view_.deleteProgressPosition = 0;
    view_.startEnabled = false;
    view_.deleteEnabled = false;
    view_.quitEnabled = false;
    tally_.Clear(trashState_.has_value());
    if (deletion.pathOf) {
      tally_.Expect([&](const auto& add) {
        for (std::size_t i = 0; i < rows_.size(); ++i) add(deletion.pathOf(rows_[i]));
      });
    }
    report_.Clear();
    deletion_ = std::make_unique<Pass>(fs, roots, std::move(deletion), rows_.size(), trashState_);
    Changed();
    return true;
  }

  // One slice of the deletion: rows until `maxRows` are done or a slice of the clock has passed,
  // then the progress is reported. False when the deletion has ended (or none runs).
  bool DeleteStep(std::size_t maxRows) {
    if (!deletion_) return false;
    Pass& d = *deletion_;
    const auto start = clock_();
    try {
      for (std::size_t n = 0; n < maxRows; ++n) {
        if (d.next < rows_.size()) {
          d.removed[d.next] = d.work.deleteRow(rows_[d.next], tally_);
          ++d.next;
          ++view_.deleteProgressPosition;
        } else if (!d.work.afterRows || !d.work.afterRows()) {
          EndDeletion();
          return false;
        }
        if (clock_() - start >= kDeleteSlice) break;
      }
      Changed();
      return true;
    } catch (const std::exception&) {
      // Deletion failures are silent; the rows handled so far leave the list all the same.
    }
    EndDeletion();
    return false;
  }

  // Stops a running deletion at the current row: the rows not yet handled stay listed.
  void StopDeletion() {
    if (deletion_) EndDeletion();
  }

  // Whether the last deletion handled every row (it was not stopped).
  bool DeletionCompleted() const { return completed_; }
  // Runs when a deletion ends, before the window hears of it (the tool's own state).
  void OnDeletionEnded(std::function<void()> ended) { ended_ = std::move(ended); }

  // Double-click on a row: the shell's property sheet of what `pathOf` names for it; not while
  // a deletion works on the list. The sheet is a courtesy: nothing about it is reported.
  void ShowProperties(platform::Shell& shell, std::size_t row,
                      const std::function<std::string(const Row&)>& pathOf) const {
    if (Deleting() || row >= rows_.size()) return;
    try {
      fsutil::ShowFileProperties(shell, pathOf(rows_[row]));
    } catch (...) {
    }
  }

 private:
  struct Pass {
    Pass(platform::FileSystem& fs, const std::vector<std::string>& roots, Deletion d,
         std::size_t rows, const std::optional<std::string>& trashState)
        : pass(fs, roots),
          disposal(fs, trashState, roots),
          work(std::move(d)),
          removed(rows, false) {}
    platform::DeletionPass pass;
    Disposal disposal;
    Deletion work;
    std::vector<bool> removed;  // per row: it leaves the list
    std::size_t next = 0;
  };

  void EndDeletion() {
    std::unique_ptr<Pass> d = std::move(deletion_);
    d->disposal.Finish();  // the pass's Trash record is completed
    completed_ = d->next >= rows_.size();
    std::optional<std::pair<std::string, std::string>> undoable;
    if (std::optional<std::string> id = d->disposal.UndoablePass()) {
      undoable.emplace(*trashState_, std::move(*id));
    }
    const std::vector<bool> removed = std::move(d->removed);
    d.reset();  // the deletion pass ends before the list changes
    if (listener_ != nullptr) listener_->BeginResetRows();
    // The kept rows close up in place, in their order: no second list of them is built.
    std::size_t index = 0;
    const auto leaves = [&](const auto&) { return removed[index++]; };
    if constexpr (requires { rows_.EraseIf(leaves); }) {
      rows_.EraseIf(leaves);
    } else {
      std::erase_if(rows_, leaves);
    }
    if (listener_ != nullptr) listener_->EndResetRows();
    view_.selectedRow.reset();
    view_.deleteEnabled = !rows_.empty();
    view_.deletePanelVisible = false;
    view_.listVisible = true;
    view_.startEnabled = true;
    view_.quitEnabled = true;
    report_.PassEnded(tally_.Summary(), std::move(undoable));
    if (ended_) ended_();
    Changed();
  }

  void ResetRows(RowList rows) {
    if (listener_ != nullptr) listener_->BeginResetRows();
    rows_ = std::move(rows);
    if (listener_ != nullptr) listener_->EndResetRows();
  }

  ResultListView& view_;
  ResultListListener* listener_ = nullptr;
  SliceClock clock_ = [] { return std::chrono::steady_clock::now(); };
  RowList rows_;
  std::unique_ptr<Pass> deletion_;
  std::optional<std::string> trashState_;
  bool completed_ = false;
  bool followNewest_ = true;
  std::function<void()> ended_;
  DeletionTally tally_;
  PassReport report_;
};

}  // namespace ostrel::tools
