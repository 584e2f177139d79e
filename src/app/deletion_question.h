// What a tool window asks before a deletion pass, and the indicators beside its statistic. A
// permanent deletion always asks, with Cancel as the default answer; a move to the Trash asks
// too until the user ticks "Do not ask again" (stored per user). Every tool window asks through
// here, so they all ask alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "lang/shared_texts.h"

namespace ostrel::platform {
class UserStore;
}

namespace ostrel::app {

// What the pass would work on.
struct PendingDeletion {
  std::size_t count = 0;
  std::optional<std::int64_t> bytes;  // none for folders
  bool folders = false;               // empty folders rather than files
};

struct DeletionQuestion {
  std::string text;           // "Delete 1,234 files (5.6 Gb) permanently?"
  std::string confirm;        // the button that goes on: "Delete" or "Move to Trash"
  std::string cancel;         // the default button
  std::string doNotAskAgain;  // the check box; empty for a permanent deletion, which always asks
};

// The question to ask before the pass, in the words of `texts`; nullopt when the pass goes
// without asking (a move to the Trash after "Do not ask again").
std::optional<DeletionQuestion> QuestionBeforeDeletion(platform::UserStore& store,
                                                       const lang::SharedTexts& texts,
                                                       const PendingDeletion& pending,
                                                       bool toTrash);

// The user ticked "Do not ask again" and went on: moves to the Trash no longer ask.
void StopAskingBeforeTrash(platform::UserStore& store);

// The caption of the Delete button: "Move to Trash" when passes go to the Trash.
std::string DeleteCaption(const lang::SharedTexts& texts, bool toTrash);

// What the window shows beside its statistic about the rules of the next pass: the age limit
// (`minAgeDays` > 0) and the Trash, each when on; empty when neither is.
std::string PassRulesIndicator(const lang::SharedTexts& texts, std::int32_t minAgeDays,
                               bool toTrash);

// `count` with its digits grouped in threes ("1,234").
std::string GroupedCount(std::size_t count);

}  // namespace ostrel::app
