// The program-wide texts of the current language that several windows show (column titles,
// button captions, the drive-type words, the main window's hover help, messages). Only a run
// of ApplyLanguage writes them; windows read them. Before the first run that stores a text,
// that text is empty.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel::lang {

enum class SharedText {
  kAccept,
  kCancel,
  kName,
  kLocation,
  kType,
  kSize,
  kDelete,
  kRemoval,
  kTest,
  kStop,
  kExit,
  kLocalDisk,
  kRemovableDisk,
  kFolder,
  kPlaceLink,
  kFinalPlace,
  kUpdateList,
  kHelpQuickClear,
  kHelpFullClear,
  kHelpPP,
  kHelpEL,
  kEditIgnoreNote,
  kTotalsFormat,
  kNoErrors,
  kCheckImpossible,
  // The report of a deletion pass in the four tool windows, its list of kept entries with their
  // reasons (in the order of platform::KeptReason, from kInUse), and its undo.
  kPassDeleted,
  kPassTrashed,
  kPassKept,
  kKeptButton,
  kKeptTitle,
  kKeptEntry,
  kKeptReason,
  kUndo,
  kUndoDone,
  kUndoLeft,
  kReasonInUse,
  kReasonReadOnly,
  kReasonOtherUser,
  kReasonProtectedPlace,
  kReasonChanged,
  kReasonGone,
  kReasonNoTrash,
  kReasonInTheWay,
  kReasonFailed,
  kNothingToClear,
  kReasonUsedByProgram,
  // What a tool window asks before a deletion pass, its Delete button in Trash mode, and the
  // indicators of the age limit and the Trash beside its statistic.
  kAskDeleteFiles,
  kAskTrashFiles,
  kAskDeleteFolders,
  kAskTrashFolders,
  kDoNotAskAgain,
  kMoveToTrash,
  kAgeLimitOn,
  kTrashOn,
};

inline constexpr std::size_t kSharedTextCount = 54;

// The name the program gives the text ("Lang_Accept" ... "Lang_CheckImpossible").
std::string_view SharedTextName(SharedText id);

class SharedTexts {
 public:
  const std::string& operator[](SharedText id) const { return texts_[Index(id)]; }
  std::string& operator[](SharedText id) { return texts_[Index(id)]; }

 private:
  static std::size_t Index(SharedText id) { return static_cast<std::size_t>(id); }
  std::array<std::string, kSharedTextCount> texts_;
};

}  // namespace ostrel::lang
