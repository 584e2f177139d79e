#include "tools/pass_report.h"

#include <initializer_list>
#include <string_view>

#include "fsutil/size_format.h"
#include "lang/catalogue.h"
#include "lang/text_format.h"
#include "tools/result_list.h"
#include "tools/trash_record.h"

namespace ostrel::tools {
namespace {

using lang::SharedText;

// A format of the language file filled with `args`; a translator's format that does not fit its
// texts (or a text not read yet) falls back to the built-in English one, so a report is never
// empty.
std::string Formatted(const lang::SharedTexts& texts, SharedText id,
                      std::initializer_list<std::string_view> args) {
  if (std::optional<std::string> text = lang::FormatWithTexts(texts[id], args)) return *text;
  return lang::FormatWithTexts(lang::SharedTextKey(id).defaultText, args).value_or("");
}

std::string Text(const lang::SharedTexts& texts, SharedText id) {
  const std::string& text = texts[id];
  return text.empty() ? std::string(lang::SharedTextKey(id).defaultText) : text;
}

std::string Size(std::int64_t bytes) {
  return fsutil::FormatFileSize(static_cast<double>(bytes));
}

// "<done>; <kept>", the second part only when something was kept.
std::string Line(const lang::SharedTexts& texts, const DeletionSummary& summary, SharedText done,
                 SharedText left) {
  std::string line =
      Formatted(texts, done, {std::to_string(summary.deleted), Size(summary.bytesDone)});
  if (summary.left > 0) line += "; " + Formatted(texts, left, {std::to_string(summary.left)});
  return line;
}

}  // namespace

std::string KeptReasonCaption(platform::KeptReason reason, const lang::SharedTexts& texts) {
  using platform::KeptReason;
  static constexpr std::pair<KeptReason, SharedText> kReasonTexts[] = {
      {KeptReason::kInUse, SharedText::kReasonInUse},
      {KeptReason::kReadOnly, SharedText::kReasonReadOnly},
      {KeptReason::kOtherUser, SharedText::kReasonOtherUser},
      {KeptReason::kProtectedPlace, SharedText::kReasonProtectedPlace},
      {KeptReason::kChanged, SharedText::kReasonChanged},
      {KeptReason::kGone, SharedText::kReasonGone},
      {KeptReason::kNoTrash, SharedText::kReasonNoTrash},
      {KeptReason::kInTheWay, SharedText::kReasonInTheWay},
      {KeptReason::kUsedByProgram, SharedText::kReasonUsedByProgram},
      // The windows' language files have no words of their own for these yet: the nearest.
      {KeptReason::kParentChanged, SharedText::kReasonChanged},
      {KeptReason::kOtherFileSystem, SharedText::kReasonProtectedPlace},
      {KeptReason::kNotWritable, SharedText::kReasonReadOnly},
      {KeptReason::kChangedInTrash, SharedText::kReasonChanged},
      {KeptReason::kUnverified, SharedText::kReasonChanged},
      {KeptReason::kNoRecord, SharedText::kReasonNoTrash},
  };
  for (const auto& [kept, text] : kReasonTexts) {
    if (kept == reason) return Text(texts, text);
  }
  // kFailed, and kNone, which a kept entry never has: the system refused.
  return Text(texts, SharedText::kReasonFailed);
}

std::string PassStatistic(const DeletionSummary& summary, const lang::SharedTexts& texts) {
  return Line(texts, summary, summary.toTrash ? SharedText::kPassTrashed : SharedText::kPassDeleted,
              SharedText::kPassKept);
}

std::string UndoStatistic(const DeletionSummary& restored, const lang::SharedTexts& texts) {
  return Line(texts, restored, SharedText::kUndoDone, SharedText::kUndoLeft);
}

void PassReport::Clear() {
  summary_ = {};
  undone_ = false;
  undoable_.reset();
  view_.passLabel.clear();
  view_.keptCount = 0;
  view_.keptCaption.clear();
  view_.undoVisible = false;
  view_.undoCaption.clear();
}

void PassReport::PassEnded(const DeletionSummary& summary,
                           std::optional<std::pair<std::string, std::string>> undoable) {
  Clear();
  summary_ = summary;
  undoable_ = std::move(undoable);
  Show();
}

bool PassReport::Undo(platform::FileSystem& fs) {
  if (!undoable_) return false;
  const UndoResult result = UndoTrashPass(fs, undoable_->first, undoable_->second);
  summary_ = result.summary;
  undone_ = true;
  // What stayed in the Trash may come back at a second try (its place freed meanwhile); a pass
  // whose record is gone has nothing left to put back.
  if (!result.found || summary_.left == 0) undoable_.reset();
  Show();
  return true;
}

void PassReport::Show() {
  if (texts_ == nullptr) return;
  view_.passLabel = undone_ ? UndoStatistic(summary_, *texts_) : PassStatistic(summary_, *texts_);
  view_.keptCount = summary_.kept.size();
  view_.keptCaption =
      Formatted(*texts_, SharedText::kKeptButton, {std::to_string(summary_.kept.size())});
  view_.undoVisible = undoable_.has_value();
  view_.undoCaption = Text(*texts_, SharedText::kUndo);
}

std::vector<KeptRow> PassReport::KeptRows() const {
  std::vector<KeptRow> rows;
  static const lang::SharedTexts kNoTexts;
  const lang::SharedTexts& texts = texts_ != nullptr ? *texts_ : kNoTexts;
  for (const KeptEntry& entry : summary_.kept) {
    rows.push_back({entry.path, KeptReasonCaption(entry.reason, texts)});
  }
  return rows;
}

}  // namespace ostrel::tools
