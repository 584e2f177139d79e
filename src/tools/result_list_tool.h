// What the four tools' logic classes have in common around their result list: the context they
// run in, the view and the list, and the actions that only pass through to the list (listener,
// clock, selection, check marks, the deletion's slices, the Trash, the pass report, the
// property sheet, closing). Each tool derives from it, naming itself, its rows and its view,
// and adds its search and what deleting one of its rows means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/user_store.h"
#include "settings/column_widths.h"
#include "tools/result_list.h"
#include "tools/result_list_listener.h"
#include "tools/tool_context.h"

namespace ostrel::tools {

// `Tool` is the deriving class; it has a public `bool BeginDelete()`.
template <typename Tool, typename RowList, typename ToolView>
class ResultListTool {
 public:
  ResultListTool(const ResultListTool&) = delete;
  ResultListTool& operator=(const ResultListTool&) = delete;

  void SetListener(ResultListListener* listener) { list_.SetListener(listener); }
  // The clock that cuts the deletion into slices (tests pass a stand-in).
  void SetDeletionClock(SliceClock clock) { list_.SetClock(std::move(clock)); }

  const ToolView& View() const { return view_; }
  const RowList& Rows() const { return list_.Rows(); }

  // The result list: the user's selection and, for rows that have one, a check mark.
  void SelectRow(std::optional<std::size_t> row) { list_.SelectRow(row); }
  void SetRowChecked(std::size_t row, bool checked) { list_.SetRowChecked(row, checked); }

  // One slice of the pass the tool's BeginDelete started (see ResultList::DeleteStep); false
  // when the pass has ended.
  bool DeleteStep(std::size_t maxRows = SIZE_MAX) { return list_.DeleteStep(maxRows); }
  // Stop in the removal panel: the pass ends after the current row; what was done stays done
  // and is reported, the rows not yet handled stay listed.
  void StopDeletion() { list_.StopDeletion(); }
  // The whole pass at once.
  void DeleteAll() {
    if (!static_cast<Tool&>(*this).BeginDelete()) return;
    while (DeleteStep()) {
    }
  }

  // Double-click on a row: the shell's property sheet of what it names, its FullPath() (not
  // while deleting).
  void ShowProperties(std::size_t row) {
    list_.ShowProperties(context_.shell, row,
                         [](const typename RowList::value_type& r) { return r.FullPath(); });
  }

  // Whether the next deletion pass moves to the Trash, recording the pass in `stateFolder`
  // (trash_record.h), instead of deleting: nullopt deletes.
  void SetTrashState(std::optional<std::string> stateFolder) {
    list_.SetTrashState(std::move(stateFolder));
  }
  // What the last pass did (its statistic line, kept entries and Undo), and its Undo.
  const PassReport& Report() const { return list_.Report(); }
  bool Undo() { return list_.UndoPass(context_.fileSystem); }
  const DeletionSummary& Deleted() const { return list_.Deleted(); }

 protected:
  explicit ResultListTool(ToolContext& context) : context_(context) {
    list_.SetReportTexts(context_.language.shared);
  }
  ~ResultListTool() = default;

  void Changed() { list_.Changed(); }

  // The list's part of closing: a running deletion stops at its current row (the rows not yet
  // handled stay listed), and the column widths, when given, are stored in the per-user store.
  ToolCloseResult CloseList() {
    list_.StopDeletion();
    ToolCloseResult result;
    result.endProgram = context_.endsProgram;
    return result;
  }
  ToolCloseResult CloseList(settings::ToolWindow window,
                            const std::vector<std::int32_t>& columnWidths) {
    ToolCloseResult result = CloseList();
    try {
      settings::WriteColumnWidths(context_.userStore, window, columnWidths);
    } catch (const platform::UserStoreWriteError& error) {
      result.error = error.what();
    }
    return result;
  }

  ToolContext& context_;
  ToolView view_;
  ResultList<RowList> list_{view_};
};

}  // namespace ostrel::tools
