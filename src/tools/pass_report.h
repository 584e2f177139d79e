// What the last deletion pass of a tool window did, in the words of the current language: the
// report shown on the statistic's line, after the scan's figures, when the pass ends, the list of
// the entries it kept with each one's reason, and the Undo of a pass that moved to the Trash. The
// four tools share it through their result list (result_list.h); it writes its part of the window's
// state into the list's view.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lang/shared_texts.h"
#include "platform/deletion_outcome.h"
#include "platform/file_system.h"
#include "tools/deletion_tally.h"

namespace ostrel::tools {

struct ResultListView;

// A kept entry as the kept list shows it.
struct KeptRow {
  std::string path;
  std::string reason;
  friend bool operator==(const KeptRow&, const KeptRow&) = default;
};

// The words of the current language for why an entry was kept.
std::string KeptReasonCaption(platform::KeptReason reason, const lang::SharedTexts& texts);
// "Deleted 12 files and folders, 3.4 Mb" (or moved to the Trash), then "; 2 kept" when the pass
// kept some.
std::string PassStatistic(const DeletionSummary& summary, const lang::SharedTexts& texts);
// "Put back 12 files and folders, 3.4 Mb", then "; 2 left in the Trash" when some stayed there.
std::string UndoStatistic(const DeletionSummary& restored, const lang::SharedTexts& texts);

class PassReport {
 public:
  explicit PassReport(ResultListView& view) : view_(view) {}

  // The texts of the current language; without them nothing is reported.
  void SetTexts(const lang::SharedTexts* texts) { texts_ = texts; }

  // A new scan or pass begins: nothing to report, no Undo.
  void Clear();
  // A pass ended with `summary`. `undoable`: the folder of the pass records and the id of the
  // pass's record, when the pass moved to the Trash something that undo can put back.
  void PassEnded(const DeletionSummary& summary,
                 std::optional<std::pair<std::string, std::string>> undoable);

  // Whether the window offers Undo (ResultListView::undoVisible says the same).
  bool CanUndo() const { return undoable_.has_value(); }
  // Puts back what the pass moved to the Trash, through the same code as `ostrel-clean undo
  // ID`, and reports it: the report's line and the kept list then tell what came back and
  // what stayed in the Trash. Undo stays offered while something stayed there. False when no
  // Undo is offered.
  bool Undo(platform::FileSystem& fs);

  // The entries the last pass (or its undo) kept, with their reasons in the current language.
  std::vector<KeptRow> KeptRows() const;
  // What the kept list is about: the pass's summary, or its undo's after Undo.
  const DeletionSummary& Summary() const { return summary_; }

 private:
  void Show();

  ResultListView& view_;
  const lang::SharedTexts* texts_ = nullptr;
  DeletionSummary summary_;
  bool undone_ = false;  // summary_ is an undo's
  std::optional<std::pair<std::string, std::string>> undoable_;
};

}  // namespace ostrel::tools
