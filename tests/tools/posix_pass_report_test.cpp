// The report of a deletion pass in the tools' logic, on the real file system with the user's
// Trash: what the pass did on the statistic's line, the kept entries with their reasons, and the
// Undo that puts a Trash pass back, folders its sweeps removed included.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/file_tool_fixture.h"
#include "tools/full_clear.h"
#include "tools/quick_clear.h"
#include "tools/trash_record.h"

namespace ostrel::tools {
namespace {

using ostrel::test::Exists;

class PassReportToolTest : public tests::FileToolFixture {
 protected:
  PassReportToolTest() {
    d1 = scratch.MakeFolder("d1") + "/";
    drives.roots = {{scratch / "d1", platform::DriveKind::kFixed}};
    temp = scratch.MakeFolder("tmp") + "/";
    folders.temp = temp;
    std::filesystem::remove_all(std::string(::getenv("XDG_DATA_HOME")) + "/Trash");
  }

  void Scan(FullClear& tool) {
    ASSERT_TRUE(tool.Start());
    WaitForScan(tool);
  }

  std::string d1, temp;
  const std::string state = scratch.MakeFolder("state");
};

TEST_F(PassReportToolTest, ATrashPassReportsItsKeptEntriesAndIsUndone) {
  const std::string a = scratch.MakeFile("d1/a.tmp", "12345");
  const std::string b = scratch.MakeFile("d1/sub/b.tmp", "1");
  const std::string locked = scratch.MakeFile("d1/c.tmp");
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  FullClear tool(context);
  Scan(tool);
  ASSERT_EQ(tool.Rows().size(), 3u);
  const std::string scanned = tool.View().statisticLabel;
  EXPECT_TRUE(tool.View().passLabel.empty());

  tool.SetTrashState(state);
  tool.DeleteAll();
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));
  // The scan's figures stay, the pass's report follows them.
  EXPECT_EQ(tool.View().statisticLabel, scanned);
  EXPECT_EQ(tool.View().passLabel, "Moved 2 files and folders to the Trash, 6 b; 1 kept");
  EXPECT_EQ(tool.View().keptCount, 1u);
  EXPECT_EQ(tool.View().keptCaption, "Kept: 1...");
  EXPECT_EQ(tool.Report().KeptRows(), (std::vector<KeptRow>{{locked, "Read-only"}}));
  EXPECT_TRUE(tool.View().undoVisible);
  EXPECT_EQ(tool.View().undoCaption, "Undo");

  ASSERT_TRUE(tool.Undo());
  EXPECT_EQ(test::ReadFile(a), "12345");
  EXPECT_EQ(test::ReadFile(b), "1");
  EXPECT_EQ(tool.View().passLabel, "Put back 2 files and folders, 6 b");
  EXPECT_EQ(tool.View().keptCount, 0u);
  EXPECT_TRUE(tool.Report().KeptRows().empty());
  EXPECT_FALSE(tool.View().undoVisible);
  EXPECT_FALSE(tool.Undo());  // nothing left to put back
  EXPECT_TRUE(ListTrashRecords(fs, state).empty());

  // A new scan forgets the report.
  Scan(tool);
  EXPECT_TRUE(tool.View().passLabel.empty());
  EXPECT_EQ(tool.View().keptCount, 0u);
}

// An entry whose place is taken when Undo runs stays in the Trash, listed with its reason, and
// Undo stays offered for it.
TEST_F(PassReportToolTest, AnUndoThatMeetsAnEntryInTheWayKeepsItAndMayBeTriedAgain) {
  const std::string a = scratch.MakeFile("d1/a.tmp", "old");
  FullClear tool(context);
  Scan(tool);
  tool.SetTrashState(state);
  tool.DeleteAll();
  ASSERT_FALSE(Exists(a));
  scratch.MakeFile("d1/a.tmp", "new");
  ASSERT_TRUE(tool.Undo());
  EXPECT_EQ(test::ReadFile(a), "new");
  EXPECT_EQ(tool.View().passLabel, "Put back 0 files and folders, 0 b; 1 left in the Trash");
  EXPECT_EQ(tool.Report().KeptRows(), (std::vector<KeptRow>{{a, "Another entry has its name"}}));
  EXPECT_TRUE(tool.View().undoVisible);
  std::filesystem::remove(a);
  ASSERT_TRUE(tool.Undo());
  EXPECT_EQ(test::ReadFile(a), "old");
  EXPECT_FALSE(tool.View().undoVisible);
}

TEST_F(PassReportToolTest, APassThatDeletesOffersNoUndo) {
  scratch.MakeFile("d1/a.tmp");
  FullClear tool(context);
  Scan(tool);
  tool.DeleteAll();
  EXPECT_EQ(tool.View().passLabel, "Deleted 1 files and folders, 0 b");
  EXPECT_EQ(tool.View().keptCount, 0u);
  EXPECT_FALSE(tool.View().undoVisible);
  EXPECT_FALSE(tool.Undo());
}

// Quick clear closes by itself after a clean pass; after a Trash pass it stays open on the
// report, so that the pass can be undone.
TEST_F(PassReportToolTest, QuickClearStaysOpenAfterATrashPass) {
  WriteConfig("[QC]\nTempDir=1\n");
  const std::string file = scratch.MakeFile("tmp/deep/x.tmp", "abc");
  QuickClear tool(context);
  tool.Show();
  WaitForScan(tool);
  ASSERT_EQ(tool.Rows().size(), 1u);
  tool.SetTrashState(state);
  tool.DeleteAll();
  EXPECT_FALSE(Exists(temp + "deep"));
  EXPECT_FALSE(tool.View().closeRequested);
  EXPECT_EQ(tool.State(), QuickClearState::kReviewed);
  EXPECT_TRUE(tool.View().undoVisible);
  EXPECT_FALSE(tool.BeginDelete());  // nothing is listed any more
  ASSERT_TRUE(tool.Undo());
  EXPECT_EQ(test::ReadFile(file), "abc");  // its folder, which the sweep removed, made again
}

}  // namespace
}  // namespace ostrel::tools
