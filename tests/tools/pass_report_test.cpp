// The words of a deletion pass's report: each reason a user reads for a kept entry, the line of a
// pass and of its undo, and the fallback to the built-in English when a translation is missing
// or its format does not fit.
#include "tools/pass_report.h"

#include <gtest/gtest.h>

#include <string>

#include "lang/catalogue.h"

namespace ostrel::tools {
namespace {

using lang::SharedText;
using platform::KeptReason;

TEST(PassReportTest, EachReasonReadsItsOwnTextAndFallsBackToEnglish) {
  struct Case {
    KeptReason reason;
    SharedText text;
    std::string_view english;
  };
  const Case cases[] = {
      {KeptReason::kInUse, SharedText::kReasonInUse, "In use"},
      {KeptReason::kReadOnly, SharedText::kReasonReadOnly, "Read-only"},
      {KeptReason::kOtherUser, SharedText::kReasonOtherUser, "Another user's"},
      {KeptReason::kProtectedPlace, SharedText::kReasonProtectedPlace, "Protected place"},
      {KeptReason::kChanged, SharedText::kReasonChanged, "Changed since the scan"},
      {KeptReason::kGone, SharedText::kReasonGone, "No longer there"},
      {KeptReason::kNoTrash, SharedText::kReasonNoTrash, "No Trash on its drive"},
      {KeptReason::kInTheWay, SharedText::kReasonInTheWay, "Another entry has its name"},
      {KeptReason::kFailed, SharedText::kReasonFailed, "Refused by the system"},
      {KeptReason::kNone, SharedText::kReasonFailed, "Refused by the system"},
  };
  lang::SharedTexts translated;
  for (const Case& c : cases) translated[c.text] = "T:" + std::string(lang::SharedTextName(c.text));
  const lang::SharedTexts unread;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(lang::SharedTextName(c.text)));
    EXPECT_EQ(KeptReasonCaption(c.reason, translated), translated[c.text]);
    EXPECT_EQ(KeptReasonCaption(c.reason, unread), c.english);
  }
}

DeletionSummary Summary(std::size_t done, std::int64_t bytes, std::size_t left, bool toTrash) {
  DeletionSummary summary;
  summary.deleted = done;
  summary.bytesDone = bytes;
  summary.left = left;
  summary.toTrash = toTrash;
  return summary;
}

TEST(PassReportTest, TheLinesOfAPassAndOfItsUndo) {
  lang::SharedTexts texts;
  texts[SharedText::kPassDeleted] = "deleted %s (%s)";
  texts[SharedText::kPassTrashed] = "trashed %s (%s)";
  texts[SharedText::kPassKept] = "kept %s";
  texts[SharedText::kUndoDone] = "back %s (%s)";
  texts[SharedText::kUndoLeft] = "%s stayed";
  EXPECT_EQ(PassStatistic(Summary(3, 2048, 0, false), texts), "deleted 3 (2 Kb)");
  EXPECT_EQ(PassStatistic(Summary(3, 2048, 2, false), texts), "deleted 3 (2 Kb); kept 2");
  EXPECT_EQ(PassStatistic(Summary(0, 0, 1, true), texts), "trashed 0 (0 b); kept 1");
  EXPECT_EQ(UndoStatistic(Summary(4, 10, 0, false), texts), "back 4 (10 b)");
  EXPECT_EQ(UndoStatistic(Summary(4, 10, 1, false), texts), "back 4 (10 b); 1 stayed");
}

// A translator's format that asks for more texts than there are, or for a conversion the
// program does not know, gives the built-in English line rather than an empty or wrong one.
TEST(PassReportTest, AFormatThatDoesNotFitFallsBackToTheBuiltInOne) {
  lang::SharedTexts texts;
  texts[SharedText::kPassDeleted] = "%s %s %s";
  texts[SharedText::kPassKept] = "%d kept";
  EXPECT_EQ(PassStatistic(Summary(1, 5, 2, false), texts),
            "Deleted 1 files and folders, 5 b; 2 kept");
}

}  // namespace
}  // namespace ostrel::tools
