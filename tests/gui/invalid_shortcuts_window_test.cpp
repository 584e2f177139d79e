// The invalid-shortcut window on the offscreen platform, over desktop entries in a scratch
// folder.
#include "gui/invalid_shortcuts_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "gui_test_support.h"
#include "platform/shortcut_target.h"
#include "pp_el_window_context.h"

namespace ostrel::gui {
namespace {

// A desktop entry whose Exec names a program path the tests expect to be missing. Every broken
// shortcut in these tests uses it.
constexpr char kBroken[] = "[Desktop Entry]\nType=Application\nExec=/nonexistent/ostrel/app\n";

// Reads the targets, and runs `onRead` at every read (on the window's thread, inside the search).
class WatchedTargets : public platform::ShortcutTargets {
 public:
  // Wraps the desktop-entry reader over the same file system and adds a read counter and a hook.
  explicit WatchedTargets(platform::FileSystem& fs)
      : inner_(platform::CreateDesktopEntryTargets(fs, "/nonexistent")) {}
  std::string Target(const std::string& path) override {
    // Counted before the hook runs, so the hook sees reads == 1 at the first read.
    ++reads;
    if (onRead) onRead();
    return inner_->Target(path);
  }
  std::function<void()> onRead;
  int reads = 0;

 private:
  std::unique_ptr<platform::ShortcutTargets> inner_;
};

class InvalidShortcutsWindowTest : public ::testing::Test {
 protected:
  // services_ is built from scratch_, and targets_ from services_.fs. The declaration order
  // scratch_, services_, targets_ makes this order of initialisation valid.
  InvalidShortcutsWindowTest() : services_(scratch_), targets_(services_.fs) {
    // Desktop and Start Menu point into the scratch folder, so the search sees only files that the
    // test made.
    services_.specialFolders.userValues["Desktop"] = scratch_ / "Desktop";
    services_.specialFolders.userValues["Start Menu"] = scratch_ / "menu";
  }
  // Also drops any deletion answer still waiting, so the next test starts without windows or
  // timers.
  ~InvalidShortcutsWindowTest() override { gui::test::CloseAllWindows(); }

  template <typename T>
  T* Control(QWidget& window, const char* name) {
    T* control = window.findChild<T*>(QLatin1String(name));
    // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value. A
    // missing control is reported with its name and comes back as nullptr.
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QString Text(QWidget& window, const char* name) {
    if (auto* button = window.findChild<QPushButton*>(QLatin1String(name))) return button->text();
    if (auto* label = window.findChild<QLabel*>(QLatin1String(name))) return label->text();
    // A sentinel, so a missing control fails the comparison with a readable value instead of
    // crashing.
    return QStringLiteral("<none>");
  }
  // Shows the window and waits for the search that its start timer begins.
  void ShowAndWait(InvalidShortcutsWindow& window) {
    window.show();
    ASSERT_TRUE(gui::test::WaitUntil([&] {
      return window.Logic().State() != tools::InvalidShortcutsState::kOpening &&
             window.Logic().State() != tools::InvalidShortcutsState::kSearching;
    }));
    // The search has ended; this drains the events it posted, such as list updates, before
    // anything is checked.
    gui::test::ProcessEvents();
  }

  ostrel::test::ScratchFolder scratch_;
  gui::test::WindowServices services_;
  WatchedTargets targets_;
};

TEST_F(InvalidShortcutsWindowTest, SearchesWhenShownListsAndDeletesTheCheckedShortcuts) {
  scratch_.MakeFile("Desktop/broken.desktop", kBroken);
  scratch_.MakeFile("Desktop/fine.desktop",
                    "[Desktop Entry]\nType=Link\nURL=file://" + scratch_.path() + "\n");
  scratch_.MakeFile("menu/Group/gone.desktop", kBroken);
  // Built but not yet shown, the window is still in kOpening; the search starts only after show.
  InvalidShortcutsWindow window(*services_.context, targets_, nullptr);
  EXPECT_EQ(window.Logic().State(), tools::InvalidShortcutsState::kOpening);
  ShowAndWait(window);

  EXPECT_EQ(window.objectName(), "Form_EL");
  EXPECT_EQ(window.windowTitle(), "Ostrel Disk Cleaner");
  EXPECT_EQ(Text(window, "sLabelFX_Info"), "Invalid shortcuts");
  EXPECT_EQ(Text(window, "sBitBtn_Start"), "Update list");
  EXPECT_EQ(Text(window, "sBitBtn_Delete"), "Delete");
  EXPECT_EQ(Text(window, "sBitBtn_Quit"), "Exit");
  EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("sBitBtn_Stop")), nullptr);
  EXPECT_EQ(Control<QAction>(window, "Action_Update")->shortcut(), QKeySequence(Qt::Key_F5));
  QAbstractItemModel* model = window.List()->model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Folder");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Place link");
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Final place");
  EXPECT_EQ(window.List()->columnWidth(0), 200);
  EXPECT_EQ(window.List()->columnWidth(2), 284);

  // fine.desktop is a Link to the scratch folder, which exists, so it is not listed. The menu
  // entry comes before the desktop one.
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->index(0, 0).data().toString(), "gone");
  // The place column holds the folder that contains the entry, with a trailing slash.
  EXPECT_EQ(model->index(0, 1).data().toString().toStdString(), scratch_ / "menu/Group/");
  EXPECT_EQ(model->index(0, 2).data().toString(), "/nonexistent/ostrel/app");
  EXPECT_EQ(model->index(1, 0).data().toString(), "broken");
  // Found rows start checked.
  EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
  EXPECT_FALSE(Control<QFrame>(window, "sPanel_Info")->isVisible());
  EXPECT_TRUE(Control<QPushButton>(window, "sBitBtn_Delete")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(window, "sBitBtn_Start")->isEnabled());

  // The user keeps the desktop's shortcut: unchecked, it stays.
  model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
  // Unchecking through the model reaches the logic's own row.
  EXPECT_FALSE(window.Logic().Rows()[1].checked);
  // Must be armed before the click, because the click blocks inside the question's modal loop.
  test::AnswerNextDeletionQuestion(true);
  Control<QPushButton>(window, "sBitBtn_Delete")->click();
  ASSERT_TRUE(gui::test::WaitUntil(
      [&] { return window.Logic().State() == tools::InvalidShortcutsState::kIdle; }));
  gui::test::ProcessEvents();
  // The whole Group folder is gone, not just gone.desktop: the folder left empty by the deletion
  // goes as well.
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "menu/Group"));
  EXPECT_TRUE(ostrel::test::Exists(scratch_ / "Desktop/broken.desktop"));
  ASSERT_EQ(model->rowCount(), 1);
  EXPECT_EQ(model->index(0, 0).data().toString(), "broken");
  EXPECT_TRUE(Control<QPushButton>(window, "sBitBtn_Delete")->isEnabled());

  // Update rebuilds the list; closing stores the column widths under "EL".
  Control<QAction>(window, "Action_Update")->trigger();
  // Still one row: only the unchecked desktop entry remains broken.
  EXPECT_EQ(model->rowCount(), 1);
  window.List()->setColumnWidth(1, 321);
  Control<QPushButton>(window, "sBitBtn_Quit")->click();
  gui::test::ProcessEvents();
  EXPECT_FALSE(window.isVisible());
  // Column 1 is stored as c2, so keys count from c1 for column 0; the next test reads column 0's
  // 200 under c1.
  EXPECT_EQ(services_.userStore->ReadInteger("EL", "c2", 0), 321);
  EXPECT_TRUE(services_.userStore->ReadBool("EL", "Saved", false));
}

TEST_F(InvalidShortcutsWindowTest, InformationPanelTellsWhyNothingIsListed) {
  {
    // Scoped so the first window is destroyed before the second is built over the changed
    // settings.
    InvalidShortcutsWindow window(*services_.context, targets_, nullptr);
    ShowAndWait(window);
    EXPECT_TRUE(Control<QFrame>(window, "sPanel_Info")->isVisible());
    EXPECT_EQ(Text(window, "sLabel_Info"), "No errors were detected");
    EXPECT_TRUE(Control<QPushButton>(window, "sBitBtn_Start")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(window, "sBitBtn_Delete")->isEnabled());
    window.done(QDialog::Rejected);
  }
  // All four sources of the search are switched off, so there is nothing to check and Start is
  // disabled.
  scratch_.MakeFile("settings/Config.ini",
                    "[Main]\nStyleTable=1\n[EL]\nProgramsCurrentUser=0\nDesktopCurrentUser=0\n"
                    "ProgramsAllUsers=0\nDesktopAllUsers=0\n");
  InvalidShortcutsWindow window(*services_.context, targets_, nullptr);
  ShowAndWait(window);
  EXPECT_TRUE(Control<QFrame>(window, "sPanel_Info")->isVisible());
  EXPECT_EQ(Text(window, "sLabel_Info"), "Verification is impossible. Check your utilities.");
  EXPECT_FALSE(Control<QPushButton>(window, "sBitBtn_Start")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(window, "sBitBtn_Quit")->isEnabled());
  EXPECT_FALSE(window.List()->horizontalHeader()->isVisible());
  EXPECT_TRUE(window.List()->isColumnHidden(2));
}

TEST_F(InvalidShortcutsWindowTest, QuitDuringTheSearchStopsItAndClosesWhenItHasReturned) {
  // Six entries give the search more to read after the first, so stopping early shows in the read
  // count.
  for (int i = 0; i < 6; ++i) {
    scratch_.MakeFile("Desktop/broken" + std::to_string(i) + ".desktop", kBroken);
  }
  InvalidShortcutsWindow window(*services_.context, targets_, nullptr);
  QPushButton* quit = Control<QPushButton>(window, "sBitBtn_Quit");
  // At the first shortcut read the quit button is clicked; the search lets the click through
  // at the next shortcut it finds.
  targets_.onRead = [&] {
    // Queued, so the click runs from the event loop that the search lets through, not inside
    // Target.
    if (targets_.reads == 1)
      QMetaObject::invokeMethod(quit, &QPushButton::click, Qt::QueuedConnection);
  };
  window.show();
  ASSERT_TRUE(gui::test::WaitUntil([&] { return !window.isVisible(); }));
  EXPECT_FALSE(window.Logic().Busy());
  // A count of 1 means the search stopped before reading the second entry.
  EXPECT_EQ(targets_.reads, 1);  // the search stopped right there
  EXPECT_EQ(window.Logic().State(), tools::InvalidShortcutsState::kClosed);
  // Closing in the middle of a search still stores the widths; column 0 keeps its 200.
  EXPECT_EQ(services_.userStore->ReadInteger("EL", "c1", 0), 200);
}

}  // namespace
}  // namespace ostrel::gui
