// The result-list core that the four tools share: the deletion in slices of a stand-in clock,
// stopping a deletion by closing, the selection that follows the newest find, and what stays
// locked while a deletion works on the list. The rows' deletion is a stand-in too: these tests
// are about the list, not about what the deletion layer decides.
#include "tools/result_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/shell.h"

namespace ostrel::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Row {
  std::string name;
  bool checked = true;
};
using Rows = std::vector<Row>;

// Hears what the window would: the progress at every report, and the rows' changes.
class Listener : public ResultListListener {
 public:
  explicit Listener(const ResultListView& view) : view_(view) {}
  void StateChanged() override { progress.push_back(view_.deleteProgressPosition); }
  void BeginResetRows() override { ++resets; }
  std::vector<std::size_t> progress;
  int resets = 0;

 private:
  const ResultListView& view_;
};

class CountingShell : public platform::Shell {
 public:
  std::string FileTypeName(const std::string&) override { return {}; }
  void ShowProperties(const std::string& path) override {
    if (path == "broken") throw std::runtime_error("no file manager");
    shown.push_back(path);
  }
  void OpenAddress(const std::string&) override {}
  std::vector<std::string> shown;
};

class ResultListTest : public ::testing::Test {
 protected:
  ResultListTest() {
    // Every look at the clock is 40 ms later than the one before.
    list_.SetClock([this] {
      now_ += std::chrono::milliseconds(40);
      return now_;
    });
    list_.SetListener(&listener_);
  }

  void Fill(std::size_t count) {
    Rows rows;
    for (std::size_t i = 0; i < count; ++i) rows.push_back({"r" + std::to_string(i)});
    list_.SearchBegun();
    list_.Append(rows);
    list_.SearchEnded();
  }

  // A deletion that records the rows it handled; rows named in `stay` stay listed.
  ResultList<Rows>::Deletion Recording(std::vector<std::string> stay = {}) {
    ResultList<Rows>::Deletion deletion;
    deletion.deleteRow = [this, stay](Row& row, DeletionTally& tally) {
      handled_.push_back(row.name);
      tally.Record(row.name, platform::OutcomeOf(true));
      return std::find(stay.begin(), stay.end(), row.name) == stay.end();
    };
    return deletion;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Row& row : list_.Rows()) names.push_back(row.name);
    return names;
  }

  std::unique_ptr<platform::FileSystem> fs_ = platform::CreateNativeFileSystem();
  std::chrono::steady_clock::time_point now_;
  ResultListView view_;
  ResultList<Rows> list_{view_};
  Listener listener_{view_};
  std::vector<std::string> handled_;
};

TEST_F(ResultListTest, DeletionReportsItsProgressAfterEverySliceOfTheClock) {
  Fill(10);
  ASSERT_TRUE(list_.BeginDeletion(*fs_, {}, Recording()));
  listener_.progress.clear();
  // 40 ms per row: the third row ends a 100 ms slice, and the progress is reported.
  EXPECT_TRUE(list_.DeleteStep(SIZE_MAX));
  EXPECT_THAT(listener_.progress, ElementsAre(3u));
  EXPECT_TRUE(list_.DeleteStep(SIZE_MAX));
  EXPECT_TRUE(list_.DeleteStep(SIZE_MAX));
  EXPECT_THAT(listener_.progress, ElementsAre(3u, 6u, 9u));
  EXPECT_FALSE(list_.DeleteStep(SIZE_MAX));  // the last row, then the end
  EXPECT_EQ(view_.deleteProgressPosition, 10u);
  EXPECT_THAT(Names(), IsEmpty());
  EXPECT_TRUE(list_.DeletionCompleted());
  EXPECT_EQ(list_.Deleted().Counts(), std::make_pair(std::size_t{10}, std::size_t{0}));
}

TEST_F(ResultListTest, RowCapEndsASliceBeforeTheClockDoes) {
  Fill(4);
  ASSERT_TRUE(list_.BeginDeletion(*fs_, {}, Recording()));
  EXPECT_TRUE(list_.DeleteStep(1));
  EXPECT_EQ(view_.deleteProgressPosition, 1u);
  EXPECT_THAT(handled_, ElementsAre("r0"));
}

TEST_F(ResultListTest, WorkAfterTheRowsRunsInTheSameSlices) {
  Fill(2);
  int sweeps = 0;
  ResultList<Rows>::Deletion deletion = Recording();
  deletion.afterRows = [&sweeps] { return ++sweeps <= 3; };
  ASSERT_TRUE(list_.BeginDeletion(*fs_, {}, std::move(deletion)));
  EXPECT_TRUE(list_.DeleteStep(SIZE_MAX));  // two rows and one sweep: 120 ms
  EXPECT_EQ(sweeps, 1);
  while (list_.DeleteStep(SIZE_MAX)) {
  }
  EXPECT_EQ(sweeps, 4);  // the fourth call says there is nothing left
  EXPECT_FALSE(list_.Deleting());
}

TEST_F(ResultListTest, StoppingADeletionKeepsWhatWasNotYetHandled) {
  Fill(6);
  ASSERT_TRUE(list_.BeginDeletion(*fs_, {}, Recording({"r1"})));
  EXPECT_FALSE(view_.startEnabled);
  EXPECT_FALSE(view_.deleteEnabled);
  EXPECT_FALSE(view_.quitEnabled);
  ASSERT_TRUE(list_.DeleteStep(SIZE_MAX));  // r0, r1 (stays), r2
  list_.StopDeletion();

  EXPECT_FALSE(list_.Deleting());
  EXPECT_FALSE(list_.DeletionCompleted());
  EXPECT_THAT(handled_, ElementsAre("r0", "r1", "r2"));
  EXPECT_THAT(Names(), ElementsAre("r1", "r3", "r4", "r5"));
  EXPECT_TRUE(view_.deleteEnabled);
  EXPECT_TRUE(view_.startEnabled);
  EXPECT_TRUE(view_.quitEnabled);
  EXPECT_TRUE(view_.listVisible);
  EXPECT_FALSE(view_.deletePanelVisible);
  EXPECT_FALSE(list_.DeleteStep(SIZE_MAX));
}

TEST_F(ResultListTest, AFailingRowEndsThePassAndTheHandledRowsLeave) {
  Fill(3);
  ResultList<Rows>::Deletion deletion;
  deletion.deleteRow = [](Row& row, DeletionTally&) {
    if (row.name == "r1") throw std::runtime_error("gone wrong");
    return true;
  };
  ASSERT_TRUE(list_.BeginDeletion(*fs_, {}, std::move(deletion)));
  EXPECT_FALSE(list_.DeleteStep(SIZE_MAX));
  EXPECT_THAT(Names(), ElementsAre("r1", "r2"));
  EXPECT_FALSE(list_.Deleting());
}

TEST_F(ResultListTest, NothingButTheDeletionWorksOnTheListMeanwhile) {
  Fill(2);
  CountingShell shell;
  const auto path = [](const Row& row) { return row.name; };
  ASSERT_TRUE(list_.BeginDeletion(*fs_, {}, Recording()));
  EXPECT_FALSE(list_.BeginDeletion(*fs_, {}, Recording()));
  list_.SetRowChecked(1, false);
  list_.ShowProperties(shell, 0, path);
  EXPECT_TRUE(list_.Rows()[1].checked);
  EXPECT_THAT(shell.shown, IsEmpty());
  list_.StopDeletion();

  list_.ShowProperties(shell, 0, path);
  EXPECT_THAT(shell.shown, ElementsAre("r0"));
  list_.SetRowChecked(0, false);
  EXPECT_FALSE(list_.Rows()[0].checked);
}

TEST_F(ResultListTest, PropertiesThatFailAreNotReported) {
  Fill(1);
  CountingShell shell;
  EXPECT_NO_THROW(list_.ShowProperties(shell, 0, [](const Row&) { return "broken"; }));
  EXPECT_NO_THROW(list_.ShowProperties(shell, 5, [](const Row& row) { return row.name; }));
  EXPECT_THAT(shell.shown, IsEmpty());
}

TEST_F(ResultListTest, SelectionFollowsTheNewestFindWhileOnTheLastRow) {
  list_.SearchBegun();
  Rows batch{{"a"}, {"b"}};
  list_.Append(batch);
  EXPECT_EQ(view_.selectedRow, 1u);
  Rows more{{"c"}};
  list_.Append(more);
  EXPECT_EQ(view_.selectedRow, 2u);
  list_.SelectRow(0);  // the user looks at an earlier row: it stays selected
  Rows last{{"d"}};
  list_.Append(last);
  EXPECT_EQ(view_.selectedRow, 0u);
  list_.SelectRow(9);  // no such row
  EXPECT_FALSE(view_.selectedRow.has_value());
  list_.SearchEnded();
  EXPECT_TRUE(view_.deleteEnabled);
  EXPECT_TRUE(view_.startEnabled);
  EXPECT_FALSE(view_.stopEnabled);
}

TEST_F(ResultListTest, WorkingBarTurnsOverAtAHundredFolders) {
  list_.SearchBegun();
  list_.FoldersEntered(98, "/a/");
  list_.FoldersEntered(5, "/b/");
  EXPECT_EQ(view_.workingBar, 3);
  EXPECT_EQ(view_.folderLabel, "/b/");
  list_.SearchEnded();
  EXPECT_EQ(view_.workingBar, 0);
  EXPECT_FALSE(view_.deleteEnabled);  // nothing found
}

}  // namespace
}  // namespace ostrel::tools
