// The Quick clear window on the offscreen platform, over scratch folders.
#include "gui/quick_clear_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "app/deletion_question.h"
#include "file_tool_windows_fixture.h"
#include "gui_test_support.h"

namespace ostrel::gui {
namespace {

using ostrel::test::Exists;

// Gives each test a ToolWorld with its own scratch folders for the temporary and cache locations;
// the destructor closes remaining windows through CloseAllWindows so none carries into the next
// test.
class QuickClearWindowTest : public ::testing::Test {
 protected:
  QuickClearWindowTest() {
    // The two temporary folders are given with a trailing slash and the cache folder without one;
    // the list later shows folders with the slash, as in "tmp/sub/".
    world.folders.temp = world.scratch.MakeFolder("tmp") + "/";
    world.folders.systemTemp = world.scratch.MakeFolder("vartmp") + "/";
    world.folders.userValues["Cache"] = world.scratch.MakeFolder("cache");
  }
  ~QuickClearWindowTest() override { test::CloseAllWindows(); }

  template <typename T>
  T* Child(QWidget& window, const char* name) {
    // Searches the whole widget tree by object name; a missing child records a non-fatal failure
    // naming it, and null is still returned.
    T* child = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // Shows the window and waits for its scan.
  void ShowAndWait(QuickClearWindow& window) {
    window.show();
    // Waits for the scan to reach kReviewed, with 20000 as the WaitUntil limit, then processes
    // pending events so the widgets show the result.
    ASSERT_TRUE(test::WaitUntil(
        [&] { return window.Logic().State() == tools::QuickClearState::kReviewed; }, 20000));
    test::ProcessEvents();
  }

  test::ToolWorld world;
};

TEST_F(QuickClearWindowTest, ShowsTheScanAsAListWithTotalsAndEnglishTexts) {
  world.scratch.MakeFile("tmp/a.tmp", "12345");
  world.scratch.MakeFile("tmp/sub/b.log", "1");
  // Three files but only two rows: desktop.ini is left out of the scan result.
  world.scratch.MakeFile("tmp/desktop.ini", "x");
  QuickClearWindow window(*world.context, nullptr);
  EXPECT_EQ(window.objectName(), "Form_QuickClear");
  EXPECT_EQ(window.windowTitle(), "Ostrel Disk Cleaner");
  EXPECT_EQ(window.size(), QSize(792, 567));
  ShowAndWait(window);

  QTableView* list = window.List();
  ASSERT_EQ(list->model()->rowCount(), 2);
  EXPECT_TRUE(list->isVisible());
  // Row 1 is the file in the subfolder, and its folder column ends in a slash.
  EXPECT_EQ(list->model()->index(1, 0).data().toString(), "b.log");
  EXPECT_EQ(list->model()->index(1, 1).data().toString(),
            QString::fromStdString(world.scratch / "tmp/sub/"));
  EXPECT_EQ(list->model()->index(1, 2).data().toString(), "log file");
  EXPECT_EQ(list->model()->index(0, 3).data().toString(), "5 b");
  EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(list->model()->headerData(3, Qt::Horizontal).toString(), "Size");
  EXPECT_EQ(list->columnWidth(1), 310);
  // The totals trace as 5 + 1 = 6 bytes over the two listed files.
  EXPECT_EQ(Child<QLabel>(window, "sLabel_FindSize")->text(), "Total files: 2. Total size: 6 b");
  EXPECT_EQ(Child<QLabel>(window, "sLabelFX_Info")->text(), "Fast clearing");
  auto* deleteButton = Child<QPushButton>(window, "sBitBtn_Delete");
  EXPECT_TRUE(deleteButton->isVisible());
  EXPECT_TRUE(deleteButton->isEnabled());
  EXPECT_EQ(deleteButton->text(), "Delete");
  // The keyboard is on the list, and Delete is no default button that Enter would press.
  EXPECT_FALSE(deleteButton->isDefault());
  EXPECT_EQ(window.focusWidget(), list);
  EXPECT_FALSE(Child<QLabel>(window, "sLabel_PassRules")->isVisible());  // no age limit, no Trash
  EXPECT_FALSE(Child<QWidget>(window, "sPanel_Analizing")->isVisible());
  EXPECT_EQ(Child<QPushButton>(window, "sButton_AnalizingCancel")->text(), "Cancel");
  EXPECT_EQ(Child<QLabel>(window, "sLabelFX_Analizing")->text(), "Analysis");

  // A double click shows the file's properties.
  Q_EMIT list->doubleClicked(list->model()->index(0, 0));
  EXPECT_EQ(world.shell.shown, std::vector<std::string>{world.scratch / "tmp/a.tmp"});
}

// Enter in the list deletes nothing; Delete asks first, with Cancel as the default answer; once
// confirmed, everything listed goes and the window closes itself.
TEST_F(QuickClearWindowTest, EnterDeletesNothingAndDeleteAsksFirst) {
  world.scratch.MakeFile("tmp/a.tmp", "1234");
  world.scratch.MakeFile("tmp/sub/deeper/b.tmp");
  // The question below counts 3 files totalling 4 b, so the two files made without content add
  // nothing to the size.
  world.scratch.MakeFile("cache/c.bin");
  QuickClearWindow window(*world.context, nullptr);
  ShowAndWait(window);
  int result = -1;
  // result stays -1 until the dialog finishes and reports its code.
  QObject::connect(&window, &QDialog::finished, [&](int r) { result = r; });
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(window.List(), &enter);
  // Enter goes both to the list and to the dialog itself, which covers either key handler.
  QCoreApplication::sendEvent(&window, &enter);
  test::ProcessEvents();
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(Exists(world.scratch / "tmp/a.tmp"));

  test::DeletionQuestionSeen seen;
  // Declines the next question and records what it showed in seen.
  test::AnswerNextDeletionQuestion(false, &seen);
  Child<QPushButton>(window, "sBitBtn_Delete")->click();
  test::ProcessEvents();
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.text, "Delete 3 files (4 b) permanently?");
  EXPECT_TRUE(seen.cancelIsDefault);
  EXPECT_FALSE(seen.offersDoNotAsk);  // a permanent deletion always asks
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(Exists(world.scratch / "tmp/a.tmp"));
  // Declining removes nothing: all three files stay listed.
  EXPECT_EQ(window.List()->model()->rowCount(), 3);

  test::AnswerNextDeletionQuestion(true);
  Child<QPushButton>(window, "sBitBtn_Delete")->click();
  ASSERT_TRUE(test::WaitUntil([&] { return result != -1; }, 20000));
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_FALSE(Exists(world.scratch / "tmp/a.tmp"));
  // Emptied subfolders go with their files, down through deeper, while the scanned tmp folder
  // itself stays.
  EXPECT_FALSE(Exists(world.scratch / "tmp/sub"));
  EXPECT_FALSE(Exists(world.scratch / "cache/c.bin"));
  EXPECT_TRUE(Exists(world.scratch / "tmp"));
  auto* bar = Child<QProgressBar>(window, "sProgressBar_Delete");
  EXPECT_EQ(bar->value(), bar->maximum());
  // The bar counts files, so its maximum is the 3 deleted and it ends full.
  EXPECT_EQ(bar->maximum(), 3);
}

// With the Trash on, the button says so, the window shows it beside the statistic with the age
// limit, and the question can be turned off for good (per user).
TEST_F(QuickClearWindowTest, TrashModeAndAgeLimitShowAndTheTrashQuestionCanBeTurnedOff) {
  // Only settings change here and no files are made, so the checks cover texts and the question,
  // not a deletion.
  world.scratch.MakeFile("settings/Config.ini", "[Main]\nUseTrash=1\n[QC]\nMinAgeDays=10\n");
  QuickClearWindow window(*world.context, nullptr);
  ShowAndWait(window);
  EXPECT_EQ(Child<QPushButton>(window, "sBitBtn_Delete")->text(), "Move to Trash");
  auto* rules = Child<QLabel>(window, "sLabel_PassRules");
  EXPECT_TRUE(rules->isVisible());
  EXPECT_EQ(rules->text().toStdString(), "Only files older than 10 days \xC2\xB7 Trash on");

  // Asked directly for 2 files of 2048 bytes in Trash mode (last argument true); 2048 bytes shows
  // as 2 Kb.
  std::optional<app::DeletionQuestion> question = app::QuestionBeforeDeletion(
      world.context->userStore, world.context->language.shared, {2, 2048, false}, true);
  ASSERT_TRUE(question.has_value());
  EXPECT_EQ(question->text, "Move 2 files (2 Kb) to the Trash?");
  EXPECT_EQ(question->confirm, "Move to Trash");
  EXPECT_FALSE(question->doNotAskAgain.empty());
  // Stores the choice in the user store, after which the Trash question is no longer produced.
  app::StopAskingBeforeTrash(world.context->userStore);
  EXPECT_FALSE(app::QuestionBeforeDeletion(world.context->userStore, world.context->language.shared,
                                           {2, 2048, false}, true)
                   .has_value());
  // A permanent deletion asks all the same.
  EXPECT_TRUE(app::QuestionBeforeDeletion(world.context->userStore, world.context->language.shared,
                                          {1234, 0, false}, false)
                  .has_value());
}

// Stop in the removal panel ends the pass: what was done stays done, the rest stays listed and
// the window stays open.
TEST_F(QuickClearWindowTest, StopDuringThePassKeepsTheRestListed) {
  // Five files without content, f0.tmp to f4.tmp.
  for (int i = 0; i < 5; ++i) world.scratch.MakeFile("tmp/f" + std::to_string(i) + ".tmp");
  QuickClearWindow window(*world.context, nullptr);
  ShowAndWait(window);
  test::AnswerNextDeletionQuestion(true);
  Child<QPushButton>(window, "sBitBtn_Delete")->click();  // no slice has run yet
  auto* stop = Child<QPushButton>(window, "sButton_DeleteStop");
  EXPECT_TRUE(stop->isVisible());
  EXPECT_EQ(stop->text(), "Stop");
  // Stopping returns the logic to kReviewed with the list and the files untouched, and hides the
  // removal panel.
  stop->click();
  test::ProcessEvents();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(Child<QWidget>(window, "sPanel_Delete")->isVisible());
  EXPECT_EQ(window.List()->model()->rowCount(), 5);
  EXPECT_TRUE(Exists(world.scratch / "tmp/f0.tmp"));
  EXPECT_EQ(window.Logic().State(), tools::QuickClearState::kReviewed);
}

TEST_F(QuickClearWindowTest, NothingChosenLeavesTheListEmptyAndTheButtonHidden) {
  world.scratch.MakeFile(
      "settings/Config.ini",
      "[QC]\nTempDir=0\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\nRecent=0\n");
  QuickClearWindow window(*world.context, nullptr);
  window.show();
  // Events are only processed here, without ShowAndWait, since this test does not wait for a
  // reviewed state.
  test::ProcessEvents();
  EXPECT_EQ(window.List()->model()->rowCount(), 0);
  EXPECT_FALSE(Child<QPushButton>(window, "sBitBtn_Delete")->isVisible());
  EXPECT_FALSE(Child<QWidget>(window, "sPanel_Analizing")->isVisible());
  EXPECT_EQ(Child<QLabel>(window, "sLabel_FindSize")->text(), "");
  // Escape does not close the window while no analysis runs.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &escape);
  test::ProcessEvents();
  EXPECT_TRUE(window.isVisible());
}

TEST_F(QuickClearWindowTest, ThePlainListStyleShowsOnlyTheNames) {
  world.scratch.MakeFile("settings/Config.ini", "[Main]\nStyleTable=1\n");
  world.scratch.MakeFile("tmp/a.tmp");
  QuickClearWindow window(*world.context, nullptr);
  ShowAndWait(window);
  EXPECT_FALSE(window.List()->horizontalHeader()->isVisible());
  // Columns 1 to 3 are hidden, and the header with them; only the name column stays.
  for (int column = 1; column < 4; ++column) EXPECT_TRUE(window.List()->isColumnHidden(column));
  EXPECT_FALSE(window.List()->isColumnHidden(0));
}

TEST_F(QuickClearWindowTest, ClosingStoresTheWidthsAndThePlacement) {
  {
    // Scoped so the window, closed with Rejected, is destroyed before the store is read.
    QuickClearWindow window(*world.context, nullptr);
    ShowAndWait(window);
    window.List()->setColumnWidth(2, 123);
    window.setGeometry(40, 50, 700, 500);
    window.done(QDialog::Rejected);
    test::ProcessEvents();
  }
  // Keys count columns from 1, so column index 2 is stored as c3 and holds the 123 set above.
  EXPECT_EQ(world.store->ReadInteger("QC", "c3", 0), 123);
  EXPECT_TRUE(world.store->ReadBool("QC", "Saved", false));
  // The stored placement spans the width that was set: Right minus Left gives 700 from
  // setGeometry(40, 50, 700, 500).
  EXPECT_EQ(world.store->ReadInteger("QC", "Right", 0) - world.store->ReadInteger("QC", "Left", 0),
            700);
  QuickClearWindow again(*world.context, nullptr);
  ShowAndWait(again);
  EXPECT_EQ(again.List()->columnWidth(2), 123);
  EXPECT_EQ(again.width(), 700);
}

// A placement stored on another desktop (a screen since removed, another resolution) still
// opens the window wholly on the screen.
TEST_F(QuickClearWindowTest, AStoredPlacementOffTheScreenIsMovedOntoIt) {
  // availableGeometry leaves out the parts of the primary screen reserved by the desktop, such as
  // panels.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    int left, top, right, bottom;
  } kPlacements[] = {
      {area.left() - 300, area.top() + 10, area.left() + 400, area.top() + 510},
      {area.right() - 100, area.bottom() - 50, area.right() + 600, area.bottom() + 450},
      {area.left() - 50, area.top() - 40, area.right() + 50, area.bottom() + 40},
  };
  for (const auto& p : kPlacements) {
    world.store->WriteInteger("QC", "Left", p.left);
    world.store->WriteInteger("QC", "Top", p.top);
    world.store->WriteInteger("QC", "Right", p.right);
    world.store->WriteInteger("QC", "Bottom", p.bottom);
    world.store->WriteBool("QC", "Saved", true);
    // This way each pass starts from the values written above, not from what the previous window
    // stored.
    world.context->endsProgram = true;  // nothing is stored at the close
    QuickClearWindow window(*world.context, nullptr);
    ShowAndWait(window);
    // frameGeometry includes the window frame, so the whole window must fit, not only its
    // contents.
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << p.left << "," << p.top << " shown at " << window.frameGeometry().x() << ","
        << window.frameGeometry().y() << " " << window.frameGeometry().width() << "x"
        << window.frameGeometry().height();
    window.done(QDialog::Rejected);
    test::ProcessEvents();
  }
}

TEST_F(QuickClearWindowTest, StartedWithItsSwitchTheWindowKeepsNoPlacement) {
  // With endsProgram set, closing skips the placement but still writes the column widths.
  world.context->endsProgram = true;
  QuickClearWindow window(*world.context, nullptr);
  ShowAndWait(window);
  window.done(QDialog::Rejected);
  test::ProcessEvents();
  EXPECT_FALSE(world.store->ReadBool("QC", "Saved", false));
  // c1 is the first column, stored at its starting width of 180.
  EXPECT_EQ(world.store->ReadInteger("QC", "c1", 0), 180);  // the widths are stored still
}

TEST_F(QuickClearWindowTest, ResizingKeepsTheControlsOnTheirEdges) {
  QuickClearWindow window(*world.context, nullptr);
  ShowAndWait(window);
  // The new size is 200 pixels wider and 100 taller than the starting 792 × 567.
  window.resize(992, 667);
  test::ProcessEvents();
  // The list takes what the window grew by; the Delete button stays at the bottom left, the
  // totals fill the rest of the bottom line, the removal panel stays over the list's middle.
  const QRect list = window.List()->geometry();
  const QRect button = Child<QPushButton>(window, "sBitBtn_Delete")->geometry();
  const QRect totals = Child<QLabel>(window, "sLabel_FindSize")->geometry();
  const QRect panel = Child<QWidget>(window, "sPanel_Delete")->geometry();
  EXPECT_EQ(list.left(), 8);
  // QRect::right() is left + width - 1, so 983 means an 8-pixel margin on the right, matching the
  // left.
  EXPECT_EQ(list.right(), 992 - 8 - 1);
  EXPECT_GE(list.height(), 557);
  // The button keeps its fixed 290 × 33 size and sits 8 pixels above the bottom, so its bottom()
  // is 658.
  EXPECT_EQ(button.size(), QSize(290, 33));
  EXPECT_EQ(button.left(), 8);
  EXPECT_EQ(button.bottom(), 667 - 8 - 1);
  EXPECT_GT(button.top(), list.bottom());
  EXPECT_EQ(totals.right(), 992 - 8 - 1);
  EXPECT_GT(totals.left(), button.right());
  // The panel keeps 489 × 60, and its centre may differ from the list's by at most 2 pixels in x
  // plus y.
  EXPECT_EQ(panel.size(), QSize(489, 60));
  EXPECT_LE((panel.center() - list.center()).manhattanLength(), 2);
}

}  // namespace
}  // namespace ostrel::gui
