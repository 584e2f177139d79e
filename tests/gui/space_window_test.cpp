// The Space window on the offscreen platform, over a scratch tree: the folder tree sorted by
// size, the rings' hit-testing, and the in-place update after a deletion.
#include "gui/space_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <string>

#include "app/usage_rings.h"
#include "file_tool_windows_fixture.h"
#include "gui/confirm_deletion.h"
#include "gui/usage_rings_widget.h"
#include "gui_test_support.h"

namespace ostrel::gui {
namespace {

// The files give "big" 300000 + 100000 = 400000 bytes, middle.bin 150000 and "small" 10, a total
// of 560010, so by size the order is big, middle.bin, small.
class SpaceWindowTest : public ::testing::Test {
 protected:
  SpaceWindowTest() {
    world_.scratch.MakeFile("space/big/a.bin", std::string(300000, 'a'));
    world_.scratch.MakeFile("space/big/b.bin", std::string(100000, 'b'));
    world_.scratch.MakeFile("space/small/c.txt", std::string(10, 'c'));
    world_.scratch.MakeFile("space/middle.bin", std::string(150000, 'm'));
  }
  ~SpaceWindowTest() override { gui::test::CloseAllWindows(); }

  // A window scanning the tree, with the scan over.
  std::unique_ptr<SpaceWindow> Scanned() {
    // The folder is set on the logic before Start is clicked. After the scan stops being busy, the
    // pending events are processed so the tree and the list are filled in before the test reads
    // them.
    auto window = std::make_unique<SpaceWindow>(*world_.context, nullptr, nullptr);
    window->resize(900, 640);
    window->show();
    window->Logic().SetFolders({world_.scratch / "space"});
    window->findChild<QPushButton*>(QStringLiteral("Action_Start"))->click();
    EXPECT_TRUE(gui::test::WaitUntil([&] { return !window->Logic().Busy(); }));
    gui::test::ProcessEvents();
    return window;
  }
  // Gives the first-column texts of the direct children in their shown order.
  static QStringList Names(QTreeWidgetItem* folder) {
    QStringList names;
    for (int i = 0; i < folder->childCount(); ++i) names << folder->child(i)->text(0);
    return names;
  }

  gui::test::ToolWorld world_;
};

TEST_F(SpaceWindowTest, TheTreeListsEachFolderLargestFirstWithTheLargestFiles) {
  std::unique_ptr<SpaceWindow> window = Scanned();
  QTreeWidget* tree = window->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  // The only top-level item is the scanned folder, and its children are sorted by total size.
  EXPECT_EQ(Names(root), (QStringList{"big", "middle.bin", "small"}));
  EXPECT_EQ(tree->headerItem()->text(0).toStdString(), "Name");
  EXPECT_EQ(tree->headerItem()->text(2).toStdString(), "Share");
  EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("Action_Trash"))->text(),
            "Move to the Trash");
  // The scanned folder itself is opened, never deleted.
  EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("Action_Delete"))->isEnabled());
  // This list spans the whole tree by file size: a.bin 300000, middle.bin 150000, b.bin 100000.
  QTreeWidget* largest = window->Largest();
  ASSERT_GE(largest->topLevelItemCount(), 3);
  EXPECT_EQ(largest->topLevelItem(0)->text(0), "a.bin");
  EXPECT_EQ(largest->topLevelItem(1)->text(0), "middle.bin");
  EXPECT_EQ(largest->topLevelItem(2)->text(0), "b.bin");
}

TEST_F(SpaceWindowTest, TheRingsHitTheEntryUnderThePointer) {
  std::unique_ptr<SpaceWindow> window = Scanned();
  UsageRingsWidget* rings = window->Rings();
  const app::UsageRings& layout = rings->Rings();
  ASSERT_GE(layout.segments.size(), 4u);
  const QPoint centre = rings->rect().center();
  const tools::UsageTree& tree = window->Logic().Tree();
  // The centre disc stands for the root itself.
  EXPECT_EQ(rings->EntryAt(centre), tree.Roots().front());
  // The largest entry starts at twelve o'clock and runs clockwise: just right of the top, in
  // the first ring, lies "big"; outside every ring, nothing.
  const double ring = std::min(rings->width(), rings->height()) / 2.0 / (layout.depths + 1);
  const tools::UsageIndex first = rings->EntryAt(centre + QPoint(3, -static_cast<int>(ring * 1.5)));
  ASSERT_NE(first, tools::kNoUsageEntry);
  EXPECT_EQ(tree.Name(first), "big");
  EXPECT_EQ(rings->EntryAt(QPoint(1, 1)), tools::kNoUsageEntry);
  // Each ring's segments of one folder fill its share: "big" takes 400000 of 560010 bytes.
  for (const app::RingSegment& segment : layout.segments) {
    if (segment.entry == first) {
      // 360 × 400000 / 560010 ≈ 257.1 degrees, with 8 degrees allowed for rounding.
      EXPECT_NEAR(segment.spanDegrees, 360.0 * 400000 / 560010, 8.0);
    }
  }
}

TEST_F(SpaceWindowTest, ADeletionUpdatesTheSizesInPlaceAndNeedsAYes) {
  std::unique_ptr<SpaceWindow> window = Scanned();
  // A read-only file inside the chosen folder goes with it.
  ::chmod((world_.scratch / "space/big/b.bin").c_str(), 0444);
  QTreeWidgetItem* root = window->Tree()->topLevelItem(0);
  const QString before = root->text(1);
  window->Tree()->setCurrentItem(root->child(0));  // big
  ASSERT_EQ(window->Tree()->currentItem()->text(0), "big");
  ASSERT_TRUE(window->findChild<QPushButton*>(QStringLiteral("Action_Delete"))->isEnabled());

  QString asked;
  // The first answer is no: the question must name the folder, and nothing may be deleted.
  window->confirm = [&](const QString& question) {
    asked = question;
    return false;
  };
  window->findChild<QPushButton*>(QStringLiteral("Action_Delete"))->click();
  EXPECT_TRUE(asked.contains(QStringLiteral("big")));
  EXPECT_TRUE(ostrel::test::Exists(world_.scratch / "space/big/a.bin"));

  // The second answer is yes. After events are processed, "big" is gone, the root's size text has
  // changed, and the sizes are updated without a new scan.
  window->confirm = [](const QString&) { return true; };
  window->findChild<QPushButton*>(QStringLiteral("Action_Delete"))->click();
  gui::test::ProcessEvents();
  EXPECT_FALSE(ostrel::test::Exists(world_.scratch / "space/big"));
  root = window->Tree()->topLevelItem(0);
  EXPECT_EQ(Names(root), (QStringList{"middle.bin", "small"}));
  EXPECT_NE(root->text(1), before);
  const tools::UsageTree& tree = window->Logic().Tree();
  // Left are 150000 + 10 = 150010 bytes, under 160000.
  EXPECT_LT(tree.TotalsOf(tree.Roots().front()).apparent, 160000);
  EXPECT_EQ(window->Largest()->topLevelItem(0)->text(0), "middle.bin");
}

// The zero timer fires inside the message box's own event loop, checks that Cancel is the default,
// and clicks it. Starting `answered` at true means the false can only come from the call.
TEST_F(SpaceWindowTest, TheConfirmationDefaultsToCancel) {
  bool answered = true;
  QTimer::singleShot(0, [] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        EXPECT_EQ(box->defaultButton()->objectName(), "ConfirmCancel");
        box->defaultButton()->click();
      }
    }
  });
  answered = ConfirmPermanentDeletion(nullptr, "Delete?", "Delete", "Cancel");
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace ostrel::gui
