// The empty-folder window on the offscreen platform, over a scratch tree.
#include "gui/empty_folders_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <cstdlib>
#include <string>

#include "gui_test_support.h"
#include "pp_el_window_context.h"

namespace ostrel::gui {
namespace {

// Each test builds its own services over scratch_, so the fixture holds only the scratch tree and
// the lookup helpers.
class EmptyFoldersWindowTest : public ::testing::Test {
 protected:
  // Closes every top-level window left open, so that no window outlives its test and shows up in
  // the next one.
  ~EmptyFoldersWindowTest() override { gui::test::CloseAllWindows(); }

  template <typename T>
  T* Control(QWidget& window, const char* name) {
    // Looks the child up by objectName; when no child has that name, the check records a non-fatal
    // failure naming it and nullptr comes back.
    T* control = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QString Text(QWidget& window, const char* name) {
    if (auto* button = window.findChild<QPushButton*>(QLatin1String(name))) return button->text();
    if (auto* label = window.findChild<QLabel*>(QLatin1String(name))) return label->text();
    return QStringLiteral("<none>");
  }

  ostrel::test::ScratchFolder scratch_;
};

TEST_F(EmptyFoldersWindowTest, ShowsItsTextsSearchesAndDeletes) {
  // drive/a holds only the empty b, drive/c is empty and drive/d holds a file, so the search lists
  // drive/a/b and drive/c, and neither drive/a nor drive/d.
  scratch_.MakeFolder("drive/a/b");
  scratch_.MakeFolder("drive/c");
  scratch_.MakeFile("drive/d/file.txt", "x");
  // The only drive is scratch/drive, given as a fixed disk.
  gui::test::WindowServices services(scratch_, {{scratch_ / "drive", platform::DriveKind::kFixed}});
  EmptyFoldersWindow window(*services.context, nullptr);
  window.show();
  gui::test::ProcessEvents();

  EXPECT_EQ(window.objectName(), "Form_PP");
  EXPECT_EQ(window.windowTitle(), "Ostrel Disk Cleaner");
  EXPECT_EQ(Text(window, "sLabelFX_Info"), "Search of empty folders");
  EXPECT_EQ(Text(window, "sBitBtn_Start"), "Test");
  EXPECT_EQ(Text(window, "sBitBtn_Stop"), "Stop");
  EXPECT_EQ(Text(window, "sBitBtn_Delete"), "Delete");
  EXPECT_EQ(Text(window, "sBitBtn_Quit"), "Exit");
  QTableView* list = window.List();
  EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Folder");
  EXPECT_FALSE(Control<QPushButton>(window, "sBitBtn_Stop")->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(window, "sBitBtn_Delete")->isEnabled());
  EXPECT_EQ(Control<QAction>(window, "Action_Start")->shortcut(), QKeySequence(Qt::Key_F5));

  // The click only starts the search; the test waits until the logic is back in kIdle before it
  // reads the list.
  Control<QPushButton>(window, "sBitBtn_Start")->click();
  ASSERT_TRUE(gui::test::WaitUntil(
      [&] { return window.Logic().State() == tools::EmptyFoldersState::kIdle; }));
  ASSERT_EQ(list->model()->rowCount(), 2);
  EXPECT_EQ(list->model()->index(0, 0).data().toString().toStdString(), scratch_ / "drive/a/b");
  EXPECT_EQ(list->model()->index(1, 0).data().toString().toStdString(), scratch_ / "drive/c");
  EXPECT_EQ(list->currentIndex().row(), 1);  // the selection followed the newest row
  EXPECT_EQ(Text(window, "sLabel_Statistic"), "2");
  EXPECT_EQ(Text(window, "sLabel_DirFind"), "");
  EXPECT_TRUE(Control<QPushButton>(window, "sBitBtn_Delete")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(window, "sBitBtn_Start")->isEnabled());

  // Emits the view's doubleClicked signal directly for row 0, and the window asks the shell to
  // show that folder's properties.
  list->doubleClicked(list->model()->index(0, 0));
  ASSERT_EQ(services.shell.shown.size(), 1u);
  EXPECT_EQ(services.shell.shown[0], scratch_ / "drive/a/b");

  // While the folders go, only the deletion works on the list: Start, Delete and Quit wait.
  gui::test::AnswerNextDeletionQuestion(true);
  // The confirmation is answered in advance, because the question would otherwise wait for a user;
  // the checks right after the click see the deleting state before any removal has run.
  Control<QPushButton>(window, "sBitBtn_Delete")->click();
  EXPECT_TRUE(Control<QFrame>(window, "sPanel_Delete")->isVisible());
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(Control<QPushButton>(window, "sBitBtn_Quit")->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(window, "sBitBtn_Start")->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(window, "sBitBtn_Delete")->isEnabled());
  // The removal goes on through the event loop, so the test waits until the list is empty.
  ASSERT_TRUE(gui::test::WaitUntil([&] { return list->model()->rowCount() == 0; }));
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "drive/a/b"));
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "drive/c"));
  EXPECT_FALSE(Control<QFrame>(window, "sPanel_Delete")->isVisible());
  EXPECT_TRUE(list->isVisible());
  EXPECT_TRUE(Control<QPushButton>(window, "sBitBtn_Quit")->isEnabled());
  // Delete stays off while the list is empty, and the statistic keeps the count the search found
  // rather than what is left.
  EXPECT_FALSE(Control<QPushButton>(window, "sBitBtn_Delete")->isEnabled());
  EXPECT_EQ(Text(window, "sLabel_Statistic"), "2");

  // Closing stores the placement under "PP".
  Control<QPushButton>(window, "sBitBtn_Quit")->click();
  // Events are processed so that the close finishes before the store is read.
  gui::test::ProcessEvents();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(services.userStore->ReadBool("PP", "Saved", false));
}

// With "UseTrash" set, Delete moves the folders to the Trash and records the pass for undo.
TEST_F(EmptyFoldersWindowTest, WithUseTrashTheFoldersGoToTheTrash) {
  scratch_.MakeFolder("drive/a");
  // This Config.ini turns UseTrash on.
  scratch_.MakeFile("settings/Config.ini", "[Main]\nUseTrash=1\n");
  gui::test::WindowServices services(scratch_, {{scratch_ / "drive", platform::DriveKind::kFixed}});
  EmptyFoldersWindow window(*services.context, nullptr);
  window.show();
  Control<QPushButton>(window, "sBitBtn_Start")->click();
  ASSERT_TRUE(gui::test::WaitUntil(
      [&] { return window.Logic().State() == tools::EmptyFoldersState::kIdle; }));
  ASSERT_EQ(window.List()->model()->rowCount(), 1);

  gui::test::AnswerNextDeletionQuestion(true);
  Control<QPushButton>(window, "sBitBtn_Delete")->click();
  ASSERT_TRUE(gui::test::WaitUntil([&] { return window.List()->model()->rowCount() == 0; }));
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "drive/a"));
  // Deleted() reports the pass: it went to the Trash, and it moved one folder.
  EXPECT_TRUE(window.Logic().Deleted().toTrash);
  EXPECT_EQ(window.Logic().Deleted().deleted, 1u);
  // The Trash lies under XDG_DATA_HOME, which the test run sets; the folder keeps its name "a"
  // under Trash/files.
  const std::string trashed = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/a";
  EXPECT_TRUE(ostrel::test::Exists(trashed)) << trashed;
}

// The close box during the removal stops it at the current row: the folders it did not reach
// stay, and the window closes at once.
TEST_F(EmptyFoldersWindowTest, ClosingDuringTheRemovalStopsItAndCloses) {
  scratch_.MakeFolder("drive/a");
  scratch_.MakeFolder("drive/b");
  gui::test::WindowServices services(scratch_, {{scratch_ / "drive", platform::DriveKind::kFixed}});
  EmptyFoldersWindow window(*services.context, nullptr);
  window.show();
  gui::test::ProcessEvents();
  Control<QPushButton>(window, "sBitBtn_Start")->click();
  ASSERT_TRUE(gui::test::WaitUntil(
      [&] { return window.Logic().State() == tools::EmptyFoldersState::kIdle; }));
  ASSERT_EQ(window.Logic().Rows().size(), 2u);

  gui::test::AnswerNextDeletionQuestion(true);
  // The deletion is confirmed and started, but the close comes before the event loop runs any of
  // it.
  Control<QPushButton>(window, "sBitBtn_Delete")->click();  // no slice has run yet
  window.close();
  EXPECT_FALSE(window.isVisible());
  // The state is kClosed while both rows are still listed, so the removal stopped before its first
  // folder.
  EXPECT_EQ(window.Logic().State(), tools::EmptyFoldersState::kClosed);
  EXPECT_EQ(window.Logic().Rows().size(), 2u);
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "drive/a"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "drive/b"));
  // Pending events are run after the close, to show that no queued slice of the removal is left to
  // delete anything.
  gui::test::ProcessEvents();
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "drive/a"));  // nothing runs after the close
}

TEST_F(EmptyFoldersWindowTest, PlainListStyleHidesTheHeader) {
  // StyleTable=1 selects the plain list style, which hides the column header.
  scratch_.MakeFile("settings/Config.ini", "[Main]\nStyleTable=1\n");
  // No drive is given, so there is nothing to search.
  gui::test::WindowServices services(scratch_);
  EmptyFoldersWindow window(*services.context, nullptr);
  window.show();
  gui::test::ProcessEvents();
  EXPECT_FALSE(window.List()->horizontalHeader()->isVisible());
  // No drive: Start does nothing.
  Control<QAction>(window, "Action_Start")->trigger();
  // With no drive the action starts nothing: the logic stays in kIdle and Start stays enabled.
  EXPECT_EQ(window.Logic().State(), tools::EmptyFoldersState::kIdle);
  EXPECT_TRUE(Control<QPushButton>(window, "sBitBtn_Start")->isEnabled());
}

}  // namespace
}  // namespace ostrel::gui
