/*
 * Checks the column widths and window placements kept in the per-user INI store. The fixture
 * builds that store over a memory file system at kStore. Each test either seeds the file with
 * fs.Add or writes through WriteColumnWidths and SaveWindowPlacement, then reads back or compares
 * the raw file text through WithNativeLineEnds. Reads fall back value by value: damaged widths
 * take the design widths, and a damaged or off-screen frame takes the current size.
 */
#include <gtest/gtest.h>

#include "settings/column_widths.h"
#include "settings/memory_file_system.h"
#include "support/native_line_ends.h"
#include "settings/window_placement.h"
#include "support/native_path.h"

namespace ostrel::settings {
namespace {

constexpr char kStore[] = "/cfg/Ostrel Labs/Ostrel Disk Cleaner.ini";

class WindowLayoutTest : public ::testing::Test {
 protected:
  test::MemoryFileSystem fs;
  std::unique_ptr<platform::UserStore> store =
      platform::CreateIniUserStore(test::NativePath(kStore), fs);
};

TEST_F(WindowLayoutTest, DesignColumnWidthsWithoutAStore) {
  using W = std::vector<std::int32_t>;
  // Each window has its own design widths and column count; kEmptyFolders has none, so its list is
  // empty.
  EXPECT_EQ(ReadColumnWidths(*store, ToolWindow::kQuickClear), (W{180, 310, 180, 84}));
  EXPECT_EQ(ReadColumnWidths(*store, ToolWindow::kFullClear), (W{130, 200, 150, 80}));
  EXPECT_EQ(ReadColumnWidths(*store, ToolWindow::kInvalidShortcuts), (W{200, 270, 284}));
  EXPECT_TRUE(ReadColumnWidths(*store, ToolWindow::kEmptyFolders).empty());
}

TEST_F(WindowLayoutTest, ColumnWidthsRoundTripPerWindow) {
  // Five widths for a four-column window: only four are written and read back.
  WriteColumnWidths(*store, ToolWindow::kFullClear, {10, 20, 30, 40, 50});
  // Two of three widths: the third reads as its design value, 284.
  WriteColumnWidths(*store, ToolWindow::kInvalidShortcuts, {1, 2});
  // A window without columns writes nothing, so no section for it appears in the file.
  WriteColumnWidths(*store, ToolWindow::kEmptyFolders, {99});
  EXPECT_EQ(ReadColumnWidths(*store, ToolWindow::kFullClear),
            (std::vector<std::int32_t>{10, 20, 30, 40}));
  EXPECT_EQ(ReadColumnWidths(*store, ToolWindow::kInvalidShortcuts),
            (std::vector<std::int32_t>{1, 2, 284}));
  EXPECT_EQ(ReadColumnWidths(*store, ToolWindow::kQuickClear),
            (std::vector<std::int32_t>{180, 310, 180, 84}));
  EXPECT_EQ(fs.files[kStore],
            test::WithNativeLineEnds("[FC]\nc1=10\nc2=20\nc3=30\nc4=40\n\n[EL]\nc1=1\nc2=2\n"));
}

TEST_F(WindowLayoutTest, DamagedWidthsFallBackOneByOne) {
  // "$64" reads as 100, so "$" marks hexadecimal. "wide" and the empty value fall back to 310 and
  // 180, and 90 is kept. The lower-case "[qc]" still matches Quick Clear.
  fs.Add(kStore, "[qc]\nc1=$64\nc2=wide\nc3=\nc4=90\n");
  EXPECT_EQ(ReadColumnWidths(*store, ToolWindow::kQuickClear),
            (std::vector<std::int32_t>{100, 310, 180, 90}));
}

TEST_F(WindowLayoutTest, PlacementIsSavedInItsOrder) {
  EXPECT_FALSE(HasSavedPlacement(*store, "FC"));
  // The first flag is maximized and the second is whether the frame is resizable. PP is not
  // resizable, so it stores no Right or Bottom, and the sections are separated by a blank line.
  SaveWindowPlacement(*store, "FC", {{100, 50, 700, 450}, true, true});
  SaveWindowPlacement(*store, "PP", {{5, 6, 7, 8}, false, false});
  EXPECT_EQ(fs.files[kStore],
            test::WithNativeLineEnds(
                "[FC]\nMaximized=1\nLeft=100\nTop=50\nRight=700\nBottom=450\nSaved=1\n\n"
                "[PP]\nMaximized=0\nLeft=5\nTop=6\nSaved=1\n"));
  EXPECT_TRUE(HasSavedPlacement(*store, "FC"));
}

TEST_F(WindowLayoutTest, RestoreUsesTheStoredFrame) {
  SaveWindowPlacement(*store, "QC", {{100, 50, 700, 450}, true, true});
  const FrameRect current{300, 200, 800, 600};
  const auto everywhere = [](std::int32_t, std::int32_t) { return true; };
  EXPECT_EQ(RestoreWindowPlacement(*store, "QC", current, true, everywhere),
            (RestoredPlacement{{100, 50, 700, 450}, true}));
  // A fixed frame keeps its own size at the stored place.
  EXPECT_EQ(RestoreWindowPlacement(*store, "QC", current, false, everywhere),
            (RestoredPlacement{{100, 50, 600, 450}, true}));
}

TEST_F(WindowLayoutTest, RestoreWithoutAStoreKeepsTheCurrentFrame) {
  const FrameRect current{300, 200, 800, 600};
  const auto everywhere = [](std::int32_t, std::int32_t) { return true; };
  // Nothing saved for EL, so the current frame comes back, not maximized.
  EXPECT_EQ(RestoreWindowPlacement(*store, "EL", current, true, everywhere),
            (RestoredPlacement{current, false}));
}

TEST_F(WindowLayoutTest, FrameOnAMissingMonitorMovesToTheOrigin) {
  SaveWindowPlacement(*store, "FC", {{2500, 300, 3100, 700}, false, true});
  const auto firstMonitorOnly = [](std::int32_t x, std::int32_t y) {
    return x >= 0 && x < 1920 && y >= 0 && y < 1080;
  };
  // The stored frame lies off the only monitor, so it moves to 0,0 with its stored 600x400 size
  // and its stored unmaximized state.
  EXPECT_EQ(RestoreWindowPlacement(*store, "FC", {0, 0, 10, 10}, true, firstMonitorOnly),
            (RestoredPlacement{{0, 0, 600, 400}, false}));
}

TEST_F(WindowLayoutTest, DamagedFrameNeverGivesANegativeSize) {
  fs.Add(kStore, "[EL]\nLeft=500\nTop=400\nRight=100\nBottom=400\n[QC]\nLeft=2147483647\n");
  const FrameRect current{0, 0, 640, 480};
  const auto everywhere = [](std::int32_t, std::int32_t) { return true; };
  // Right 100 is left of Left 500 and Bottom equals Top, so the stored size is not used; the
  // current 640x480 is placed at 500,400.
  EXPECT_EQ(RestoreWindowPlacement(*store, "EL", current, true, everywhere).normalFrame,
            (FrameRect{500, 400, 1140, 880}));
  // A Left at the int32 maximum fails the monitor test, and the frame comes back as {0,0,640,480}.
  const FrameRect edge =
      RestoreWindowPlacement(*store, "QC", current, true, [](std::int32_t x, std::int32_t) {
        return x < 10000;
      }).normalFrame;
  EXPECT_EQ(edge, (FrameRect{0, 0, 640, 480}));
}

TEST_F(WindowLayoutTest, RefusedWriteSkipsTheRemainingSteps) {
  // A refused write throws from both functions, and no file is created.
  fs.refuseWrites = true;
  EXPECT_THROW(SaveWindowPlacement(*store, "QC", {{1, 2, 3, 4}, false, true}),
               platform::UserStoreWriteError);
  EXPECT_THROW(WriteColumnWidths(*store, ToolWindow::kQuickClear, {1, 2, 3, 4}),
               platform::UserStoreWriteError);
  EXPECT_TRUE(fs.files.empty());
}

}  // namespace
}  // namespace ostrel::settings
