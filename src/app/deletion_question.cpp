/*
 * Builds the question and buttons shown before a deletion pass, and the line about the next pass's
 * rules. QuestionBeforeDeletion reads the per-user "Confirm" flag only for moves to the Trash.
 * StopAskingBeforeTrash writes that flag false, so later Trash moves get nullopt. Every text comes
 * from SharedTexts, filled in through FormatWithTexts; when filling fails, the raw format text is
 * shown instead.
 */
#include "app/deletion_question.h"

#include "fsutil/size_format.h"
#include "lang/text_format.h"
#include "platform/user_store.h"

namespace ostrel::app {
namespace {

using lang::SharedText;

// The per-user store's place for the answer.
constexpr std::string_view kSubkey = "Confirm";
constexpr std::string_view kAskBeforeTrash = "AskBeforeTrash";

std::string Formatted(const lang::SharedTexts& texts, SharedText text,
                      std::initializer_list<std::string_view> values) {
  const std::string& format = texts[text];
  if (std::optional<std::string> line = lang::FormatWithTexts(format, values)) return *line;
  return format;
}

}  // namespace

std::string GroupedCount(std::size_t count) {
  std::string digits = std::to_string(count);
  // Commas go in from the right end, every three digits, and inserting from the back keeps the
  // earlier positions valid. Example: "1234567" gets a comma at 4, then at 1, giving "1,234,567".
  for (std::size_t at = digits.size(); at > 3;) {
    at -= 3;
    digits.insert(at, 1, ',');
  }
  return digits;
}

std::optional<DeletionQuestion> QuestionBeforeDeletion(platform::UserStore& store,
                                                       const lang::SharedTexts& texts,
                                                       const PendingDeletion& pending,
                                                       bool toTrash) {
  // The stored flag defaults to true, so with nothing stored a Trash move still asks; a permanent
  // deletion never reads the flag.
  if (toTrash && !store.ReadBool(kSubkey, kAskBeforeTrash, true)) return std::nullopt;
  DeletionQuestion question;
  const std::string count = GroupedCount(pending.count);
  if (pending.folders) {
    question.text = Formatted(
        texts, toTrash ? SharedText::kAskTrashFolders : SharedText::kAskDeleteFolders, {count});
  } else {
    // Folders carry no byte count, and a missing count is shown as zero bytes.
    const std::string size = fsutil::FormatFileSize(static_cast<double>(pending.bytes.value_or(0)));
    question.text = Formatted(
        texts, toTrash ? SharedText::kAskTrashFiles : SharedText::kAskDeleteFiles, {count, size});
  }
  question.confirm = DeleteCaption(texts, toTrash);
  question.cancel = texts[SharedText::kCancel];
  if (toTrash) question.doNotAskAgain = texts[SharedText::kDoNotAskAgain];
  return question;
}

void StopAskingBeforeTrash(platform::UserStore& store) {
  try {
    store.WriteBool(kSubkey, kAskBeforeTrash, false);
  } catch (const platform::UserStoreWriteError&) {
    // Not stored: the next pass asks again, which is the safe side.
  }
}

std::string DeleteCaption(const lang::SharedTexts& texts, bool toTrash) {
  return texts[toTrash ? SharedText::kMoveToTrash : SharedText::kDelete];
}

std::string PassRulesIndicator(const lang::SharedTexts& texts, std::int32_t minAgeDays,
                               bool toTrash) {
  std::string line;
  if (minAgeDays > 0) {
    line = Formatted(texts, SharedText::kAgeLimitOn, {std::to_string(minAgeDays)});
  }
  if (toTrash) {
    // The separator goes in only when the age part is already there, so a line with one part has
    // no separator.
    if (!line.empty()) line += " \xC2\xB7 ";  // a middle dot between the two
    line += texts[SharedText::kTrashOn];
  }
  return line;
}

}  // namespace ostrel::app
