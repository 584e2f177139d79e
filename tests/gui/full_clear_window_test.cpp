// The Full clear window on the offscreen platform, over scratch folders and over a made-up tree
// of many files.
#include "gui/full_clear_window.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <cstdlib>

#include "file_tool_windows_fixture.h"
#include "fsutil/size_format.h"
#include "gui_test_support.h"
#include "platform/ini_document.h"

namespace ostrel::gui {
namespace {

using ostrel::test::Exists;

// Every test gets a fresh ToolWorld with two drive roots under the scratch folder: d1 as a fixed
// disk and d2 as a removable one.
class FullClearWindowTest : public ::testing::Test {
 protected:
  FullClearWindowTest() {
    world.drives.roots = {{world.scratch.MakeFolder("d1"), platform::DriveKind::kFixed},
                          {world.scratch.MakeFolder("d2"), platform::DriveKind::kRemovable}};
  }
  // Closes the windows still open, so that a window from one test never reaches the next.
  ~FullClearWindowTest() override { test::CloseAllWindows(); }

  template <typename T>
  T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  test::ToolWorld world;
};

TEST_F(FullClearWindowTest, IsBuiltWithTheDrivesCategoriesAndTexts) {
  // tmp=0 and arh=1 set two category marks; the checks below show that tmp drives item 0 and arh
  // drives item 7, and the stored values show that idx drives item 5.
  world.scratch.MakeFile("settings/Config.ini", "[FC]\ntmp=0\narh=1\n");
  FullClearWindow window(*world.context, nullptr);
  window.show();
  test::ProcessEvents();
  EXPECT_EQ(window.objectName(), "Form_FullClear");
  auto* drives = Child<QListWidget>(window, "sCheckListBox_Drives");
  ASSERT_EQ(drives->count(), 2);
  // A fixed drive is listed as its root followed by " - Local disk".
  EXPECT_EQ(drives->item(0)->text(),
            QString::fromStdString(world.scratch / "d1") + " - Local disk");
  EXPECT_EQ(drives->item(1)->checkState(), Qt::Checked);
  auto* categories = Child<QListWidget>(window, "sCheckListBox_Ext");
  ASSERT_EQ(categories->count(), 8);
  EXPECT_EQ(categories->item(0)->text(), "Temporary files");
  EXPECT_EQ(categories->item(7)->text(), "Backup files");
  // Item 0 is off because of tmp=0 and item 7 is on because of arh=1, while item 1, which has no
  // key in the file, is on.
  EXPECT_EQ(categories->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(categories->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(categories->item(7)->checkState(), Qt::Checked);
  EXPECT_EQ(Child<QPushButton>(window, "sBitBtn_Start")->text(), "Test");
  EXPECT_EQ(Child<QPushButton>(window, "sBitBtn_Stop")->text(), "Stop");
  EXPECT_EQ(Child<QPushButton>(window, "sBitBtn_Quit")->text(), "Exit");
  // A caption too wide for the button is shown on two lines.
  EXPECT_EQ(Child<QPushButton>(window, "sBitBtn_SetDefaultExt")->text().replace('\n', ' '),
            "Install the recommended settings");
  EXPECT_EQ(Child<QLabel>(window, "sLabelFX_Info")->text(), "Full clearing of a hard disk");
  EXPECT_TRUE(Child<QPushButton>(window, "sBitBtn_Start")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(window, "sBitBtn_Stop")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(window, "sBitBtn_Delete")->isEnabled());
  EXPECT_EQ(window.List()->model()->headerData(1, Qt::Horizontal).toString(), "Location");
  EXPECT_EQ(window.List()->columnWidth(0), 130);

  // The recommended settings change the marks only.
  Child<QPushButton>(window, "sBitBtn_SetDefaultExt")->click();
  // The recommended marks turn item 0 on and item 7 off, overriding what Config.ini said.
  EXPECT_EQ(categories->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(categories->item(7)->checkState(), Qt::Unchecked);
  categories->item(5)->setCheckState(Qt::Checked);
  // A mark set in the list reaches the logic at once: categories by their index, drives through
  // their checked flag.
  EXPECT_TRUE(window.Logic().Categories()[5]);
  drives->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(window.Logic().Drives()[1].checked);
  // Closing with Rejected still writes the marks back to Config.ini, which is read from disk once
  // the events have run.
  window.done(QDialog::Rejected);
  test::ProcessEvents();
  const platform::IniDocument config(ostrel::test::ReadFile(world.scratch / "settings/Config.ini"));
  // tmp, idx and arh now hold the marks of items 0, 5 and 7, as "1" or "0".
  EXPECT_EQ(config.ReadString("FC", "tmp", ""), "1");
  EXPECT_EQ(config.ReadString("FC", "idx", ""), "1");
  EXPECT_EQ(config.ReadString("FC", "arh", ""), "0");
}

TEST_F(FullClearWindowTest, F5SearchesThenTheCheckedRowsAreDeleted) {
  // The sizes are a.tmp 2 bytes, keep.bak 1, sub/b.log 3 and c.chk 1; keep.bak is not listed and
  // the empty folder is no row, so the three rows total 2 + 3 + 1 = 6 bytes.
  world.scratch.MakeFile("d1/a.tmp", "12");
  world.scratch.MakeFile("d1/keep.bak", "1");
  world.scratch.MakeFile("d1/sub/b.log", "123");
  world.scratch.MakeFile("d2/c.chk", "1");
  world.scratch.MakeFolder("d1/sub/empty");
  FullClearWindow window(*world.context, nullptr);
  window.show();
  test::ProcessEvents();
  // F5 pressed in the list starts the search.
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QCoreApplication::sendEvent(window.List(), &f5);
  // Waits up to 20 s for rows to appear and for the worker to stop; events are then processed so
  // that the last batch and the labels are in place.
  ASSERT_TRUE(test::WaitUntil(
      [&] { return window.List()->model()->rowCount() > 0 && !window.Logic().Busy(); }, 20000));
  test::ProcessEvents();

  QAbstractItemModel* model = window.List()->model();
  ASSERT_EQ(model->rowCount(), 3);  // b.log fits "*.log" and "*.log?": one row
  EXPECT_EQ(model->index(0, 0).data().toString(), "a.tmp");
  EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(model->index(2, 0).data().toString(), "c.chk");
  // The statistic is the row count, then nine spaces, then FormatFileSize of the total bytes.
  EXPECT_EQ(Child<QLabel>(window, "sLabel_Statistic")->text(), "3         6 b");
  EXPECT_EQ(Child<QLabel>(window, "sLabel_DirFind")->text(), "");
  EXPECT_EQ(Child<QProgressBar>(window, "sProgressBar_Working")->value(), 0);
  EXPECT_TRUE(Child<QPushButton>(window, "sBitBtn_Delete")->isEnabled());
  EXPECT_EQ(window.List()->currentIndex().row(), 2);  // the selection followed the finds

  // The user keeps c.chk.
  EXPECT_TRUE(model->setData(model->index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_FALSE(window.Logic().Rows()[2].checked);
  test::AnswerNextDeletionQuestion(true);
  Child<QPushButton>(window, "sBitBtn_Delete")->click();
  // The deletion runs after the answered question; the test waits until the logic is back in
  // kIdle.
  ASSERT_TRUE(test::WaitUntil(
      [&] { return window.Logic().State() == tools::FullClearState::kIdle; }, 20000));
  test::ProcessEvents();
  EXPECT_EQ(model->rowCount(), 1);
  EXPECT_EQ(model->index(0, 0).data().toString(), "c.chk");
  EXPECT_TRUE(window.List()->isVisible());
  EXPECT_FALSE(Child<QWidget>(window, "sPanel_Delete")->isVisible());
  EXPECT_FALSE(Exists(world.scratch / "d1/a.tmp"));
  EXPECT_FALSE(Exists(world.scratch / "d1/sub/b.log"));
  // The empty folder under d1/sub goes with the deletion even though it was never a row.
  EXPECT_FALSE(Exists(world.scratch / "d1/sub/empty"));
  EXPECT_TRUE(Exists(world.scratch / "d1/keep.bak"));
  EXPECT_TRUE(Exists(world.scratch / "d2/c.chk"));
  EXPECT_EQ(Child<QLabel>(window, "sLabel_Statistic")->text(), "3         6 b");
}

// With "move to the Trash" set, the pass's report shows beside the statistic: what went, the
// kept entries behind a button that lists them with their reasons, and Undo, which puts the
// pass back and then goes.
TEST_F(FullClearWindowTest, ATrashPassIsReportedItsKeptListShownAndItIsUndone) {
  // UseTrash=1 makes Delete move the checked rows to the Trash and record the pass so it can be
  // undone.
  world.scratch.MakeFile("settings/Config.ini", "[Main]\nUseTrash=1\n");
  const std::string moved = world.scratch.MakeFile("d1/a.tmp", "12");
  const std::string locked = world.scratch.MakeFile("d1/c.tmp", "1");
  // The read-only mode makes the pass keep c.tmp, which is listed with the reason Read-only.
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  FullClearWindow window(*world.context, nullptr);
  window.show();
  test::ProcessEvents();
  auto* report = Child<QLabel>(window, "sLabel_Pass");
  auto* kept = Child<QPushButton>(window, "sButton_Kept");
  auto* undo = Child<QPushButton>(window, "sButton_Undo");
  // The report, the kept button and Undo stay hidden until a trash pass has run.
  EXPECT_FALSE(report->isVisible());
  EXPECT_FALSE(kept->isVisible());
  EXPECT_FALSE(undo->isVisible());
  window.findChild<QAction*>("Action_Start")->trigger();
  ASSERT_TRUE(test::WaitUntil(
      [&] { return window.List()->model()->rowCount() == 2 && !window.Logic().Busy(); }, 20000));
  test::AnswerNextDeletionQuestion(true);
  Child<QPushButton>(window, "sBitBtn_Delete")->click();
  ASSERT_TRUE(test::WaitUntil(
      [&] { return window.Logic().State() == tools::FullClearState::kIdle; }, 20000));
  test::ProcessEvents();
  EXPECT_FALSE(Exists(moved));
  // The statistic counts both rows found, 2 + 1 = 3 bytes; the report counts only the moved a.tmp,
  // with its 2 bytes, plus the one entry kept.
  EXPECT_EQ(Child<QLabel>(window, "sLabel_Statistic")->text(), "2         3 b");
  EXPECT_TRUE(report->isVisible());
  EXPECT_EQ(report->text(), "Moved 1 files and folders to the Trash, 2 b; 1 kept");
  EXPECT_TRUE(kept->isVisible());
  EXPECT_EQ(kept->text(), "Kept: 1...");
  EXPECT_TRUE(undo->isVisible());
  EXPECT_EQ(undo->text(), "Undo");

  QStringList listed;
  QString title;
  // The kept list is modal and the click does not return while it is open, so a zero-delay timer
  // queued first runs inside the list's event loop, reads the table and presses Close.
  QTimer::singleShot(0, [&] {
    QWidget* list = test::VisibleWindow("Form_Kept");
    if (list == nullptr) return;
    title = list->windowTitle();
    auto* table = list->findChild<QTableWidget*>("sListView_Kept");
    for (int row = 0; table != nullptr && row < table->rowCount(); ++row) {
      listed << table->item(row, 0)->text() + " | " + table->item(row, 1)->text();
    }
    list->findChild<QPushButton*>("sButton_Close")->click();
  });
  kept->click();  // returns when the list is closed
  EXPECT_EQ(title, "What was kept, and why");
  EXPECT_EQ(listed, QStringList{QString::fromStdString(locked) + " | Read-only"});

  // Undo moves a.tmp back from the Trash with its content, rewrites the report and hides both
  // buttons.
  undo->click();
  test::ProcessEvents();
  EXPECT_EQ(ostrel::test::ReadFile(moved), "12");
  EXPECT_EQ(report->text(), "Put back 1 files and folders, 2 b");
  EXPECT_FALSE(kept->isVisible());
  EXPECT_FALSE(undo->isVisible());
}

TEST_F(FullClearWindowTest, QuitClosesAndTheWidthsAndPlacementAreStored) {
  {
    FullClearWindow window(*world.context, nullptr);
    window.show();
    test::ProcessEvents();
    // Column index 3 is stored under the key "c4", one more than the index.
    window.List()->setColumnWidth(3, 99);
    Child<QPushButton>(window, "sBitBtn_Quit")->click();
    test::ProcessEvents();
    EXPECT_FALSE(window.isVisible());
  }
  EXPECT_EQ(world.store->ReadInteger("FC", "c4", 0), 99);
  EXPECT_TRUE(world.store->ReadBool("FC", "Saved", false));
}

// A scan that reports many files: the rows reach the list in batches (not one insertion per
// row) and the window's events keep running while the worker scans and while the rows are
// deleted. OSTREL_BIG_LIST_FOLDERS raises the size for a run by hand (1000 folders of 1000
// files: a list of a million rows); the figures are printed, not judged.
TEST_F(FullClearWindowTest, AHugeListArrivesInBatchesAndTheWindowKeepsResponding) {
  // By default, 40 folders of 1000 files make 40000 rows; the variable, read with atoi, replaces
  // the folder count.
  int folders = 40;
  if (const char* big = std::getenv("OSTREL_BIG_LIST_FOLDERS")) folders = std::atoi(big);
  const std::string root = world.scratch / "synthetic";
  test::SyntheticFileSystem fs(root, folders, 1000);
  // The context is rebuilt over the made-up tree before the window is made; the settings files
  // stay on the real disk.
  world.UseFileSystem(fs);
  world.drives.roots = {{root, platform::DriveKind::kFixed}};
  FullClearWindow window(*world.context, nullptr);
  window.show();
  test::ProcessEvents();

  // rowsInserted fires once per insertion, so its count tells batches apart from row-by-row
  // insertion.
  int insertions = 0;
  QObject::connect(window.List()->model(), &QAbstractItemModel::rowsInserted,
                   [&] { ++insertions; });
  // A timer of 10 ms measures how long the window's events were kept waiting.
  QElapsedTimer sinceTick;
  qint64 longestGap = 0;
  QTimer ticker;
  // Each tick records the time since the previous one; a gap far above 10 ms means the window's
  // events waited that long.
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout,
                   [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
  sinceTick.start();
  ticker.start();

  QElapsedTimer clock;
  clock.start();
  window.findChild<QAction*>("Action_Start")->trigger();
  // The wait can last up to ten minutes, so a run by hand with a million rows can finish.
  ASSERT_TRUE(test::WaitUntil([&] { return !window.Logic().Busy(); }, 600000));
  test::ProcessEvents();
  const qint64 scanTime = clock.restart();
  const qint64 scanGap = longestGap;
  const std::size_t rows = static_cast<std::size_t>(folders) * 1000;
  ASSERT_EQ(window.List()->model()->rowCount(), static_cast<int>(rows));
  // Fewer than rows / 100 insertions, which is 400 for 40000 rows, means the batches average more
  // than 100 rows.
  EXPECT_LT(insertions, static_cast<int>(rows / 100));
  // 40000 rows of 1000 bytes make 40000000 bytes, which is over 1000 Kb, so FormatFileSize gives
  // 38.15 Mb.
  EXPECT_EQ(Child<QLabel>(window, "sLabel_Statistic")->text(),
            QString::number(rows) + "         " +
                QString::fromStdString(fsutil::FormatFileSize(1000.0 * rows)));

  // Scroll from top to bottom a page at a time.
  longestGap = 0;
  sinceTick.restart();
  QScrollBar* bar = window.List()->verticalScrollBar();
  // The step is a fiftieth of the range, at least 1, so the bar crosses the whole list in about 51
  // moves, with events run after each one.
  for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->maximum() / 50)) {
    bar->setValue(value);
    QCoreApplication::processEvents();
  }
  const qint64 scrollTime = clock.restart();
  const qint64 scrollGap = longestGap;

  // The gap is reset so that the deletion's longest wait is measured on its own.
  longestGap = 0;
  sinceTick.restart();
  test::AnswerNextDeletionQuestion(true);
  window.findChild<QAction*>("Action_Delete")->trigger();
  ASSERT_TRUE(test::WaitUntil(
      [&] { return window.Logic().State() == tools::FullClearState::kIdle; }, 600000));
  const qint64 deleteTime = clock.restart();
  // Every DeleteListedFile of the made-up tree succeeds and is counted, so the count must equal
  // the row count.
  EXPECT_EQ(fs.deleted, rows);
  EXPECT_EQ(window.List()->model()->rowCount(), 0);
  std::printf(
      "[ figures  ] %zu rows in %d insertions; scan %lld ms (longest wait of the window %lld "
      "ms), scroll %lld ms (%lld ms), delete %lld ms (%lld ms)\n",
      rows, insertions, static_cast<long long>(scanTime), static_cast<long long>(scanGap),
      static_cast<long long>(scrollTime), static_cast<long long>(scrollGap),
      static_cast<long long>(deleteTime), static_cast<long long>(longestGap));
}

}  // namespace
}  // namespace ostrel::gui
