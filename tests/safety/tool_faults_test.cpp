// The four tools when the file system misbehaves: a folder swapped for a link between the scan
// and the deletion, deletions and removals that the system refuses, listings that fail or end
// early. Nothing crashes, failures stay silent (the row goes, the entry stays), and nothing
// outside what the scan found is ever touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/shortcut_target.h"
#include "safety/tool_world.h"
#include "safety/tree_snapshot.h"
#include "support/scratch_folder.h"
#include "tools/empty_folders.h"
#include "tools/full_clear.h"
#include "tools/invalid_shortcuts.h"
#include "tools/quick_clear.h"

namespace ostrel::safety {
namespace {

using test::Exists;

enum class Tool { kQuickClear, kFullClear, kEmptyFolders, kInvalidShortcuts };

const char* ToolName(Tool tool) {
  switch (tool) {
    case Tool::kQuickClear:
      return "qc";
    case Tool::kFullClear:
      return "fc";
    case Tool::kEmptyFolders:
      return "pp";
    case Tool::kInvalidShortcuts:
      return "el";
  }
  return "?";
}

constexpr char kBroken[] = "[Desktop Entry]\nType=Application\nExec=/nonexistent/program\n";

// The folder each tool searches in the world.
std::string RootOf(ToolWorld& world, Tool tool) {
  switch (tool) {
    case Tool::kQuickClear:
      return world.folders.temp;
    case Tool::kInvalidShortcuts:
      return world.folders.userValues["Desktop"];
    case Tool::kFullClear:
    case Tool::kEmptyFolders:
      break;
  }
  return world.scratch.MakeFolder("drive");
}

struct RunResult {
  std::size_t rows = 0;  // found by the scan
  std::size_t deleted = 0;
  std::size_t left = 0;
};

// Scans `root` with the tool, runs `between`, then deletes every row.
RunResult ScanAndDelete(ToolWorld& world, Tool tool, const std::string& root,
                        const std::function<void()>& between = {}) {
  RunResult result;
  switch (tool) {
    case Tool::kQuickClear: {
      tools::QuickClear qc(world.context);
      qc.Show();
      EXPECT_TRUE(world.WaitForScan(qc));
      result.rows = qc.Rows().size();
      if (between) between();
      qc.DeleteAll();
      result.deleted = qc.Deleted().deleted;
      result.left = qc.Deleted().left;
      break;
    }
    case Tool::kFullClear: {
      tools::FullClear fc(world.context);
      fc.Show();
      fc.UseDriveRoots({root});
      EXPECT_TRUE(fc.Start());
      EXPECT_TRUE(world.WaitForScan(fc));
      result.rows = fc.Rows().size();
      if (between) between();
      fc.DeleteAll();
      result.deleted = fc.Deleted().deleted;
      result.left = fc.Deleted().left;
      break;
    }
    case Tool::kEmptyFolders: {
      tools::EmptyFolders pp(world.context);
      pp.Show();
      pp.UseDriveRoots({root});
      EXPECT_TRUE(pp.Start());
      EXPECT_TRUE(world.WaitForScan(pp));
      result.rows = pp.Rows().size();
      if (between) between();
      pp.DeleteAll();
      result.deleted = pp.Deleted().deleted;
      result.left = pp.Deleted().left;
      break;
    }
    case Tool::kInvalidShortcuts: {
      const auto targets = platform::CreateDesktopEntryTargets(world.fs, "/usr/bin:/bin");
      tools::InvalidShortcuts el(world.context, *targets);
      el.Show();
      el.TimerFired();
      result.rows = el.Rows().size();
      if (between) between();
      el.DeleteAll();
      result.deleted = el.Deleted().shortcuts.deleted;
      result.left = el.Deleted().shortcuts.left;
      break;
    }
  }
  return result;
}

// What a tool finds in a folder: a junk file, a shortcut whose program is gone, or (for the
// empty-folder search) an empty folder.
void MakeFind(Tool tool, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (tool == Tool::kEmptyFolders) {
    std::filesystem::create_directories(path);
  } else {
    std::ofstream(path) << (tool == Tool::kInvalidShortcuts ? kBroken : "junk");
  }
}

std::string FindName(Tool tool, int index) {
  const std::string stem = "find" + std::to_string(index);
  if (tool == Tool::kInvalidShortcuts) return stem + ".desktop";
  if (tool == Tool::kEmptyFolders) return stem;
  return stem + ".tmp";
}

const Tool kTools[] = {Tool::kQuickClear, Tool::kFullClear, Tool::kEmptyFolders,
                       Tool::kInvalidShortcuts};

// Between the scan and the deletion a folder of the tree (the finds' own folder, or one above
// it) is moved away and a link to a folder outside the tree takes its name. The deletion must
// follow no link: the folder outside stays as it was, and so do the finds in the moved folder.
TEST(ToolFaultsTest, AFolderSwappedForALinkAfterTheScanSendsNoDeletionElsewhere) {
  for (const Tool tool : kTools) {
    for (const std::string swapped : {"victim", "deep"}) {
      SCOPED_TRACE(std::string(ToolName(tool)) + ", swapped " + swapped);
      ToolWorld world;
      const std::string root = RootOf(world, tool);
      const std::string outside = world.scratch.MakeFolder("outside");
      // The swapped folder and, in the mirror outside, the same names.
      const std::string inside = swapped == "deep" ? "deep/victim" : "victim";
      const std::string below = swapped == "deep" ? "victim/" : "";
      for (int i = 0; i < 3; ++i) {
        MakeFind(tool, root + "/" + inside + "/" + FindName(tool, i));
        MakeFind(tool, root + "/" + inside + "/sub/" + FindName(tool, i));
        MakeFind(tool, outside + "/" + below + FindName(tool, i));
        MakeFind(tool, outside + "/" + below + "sub/" + FindName(tool, i));
      }
      world.scratch.MakeFolder("outside/" + below + "empty");
      const TreeSnapshot outsideBefore = TakeSnapshot({outside});
      const std::string swappedPath = root + "/" + swapped;
      const TreeSnapshot movedBefore = TakeSnapshot({swappedPath});

      const RunResult run = ScanAndDelete(world, tool, root, [&] {
        ASSERT_EQ(rename(swappedPath.c_str(), (swappedPath + ".moved").c_str()), 0);
        ASSERT_EQ(symlink(outside.c_str(), swappedPath.c_str()), 0);
      });
      EXPECT_GE(run.rows, 3u);
      EXPECT_EQ(DescribeDamage(outsideBefore, TakeSnapshot({outside}), {}), "");
      // The moved folder holds what it held.
      TreeSnapshot movedAfter;
      for (const auto& [path, state] : TakeSnapshot({swappedPath + ".moved"})) {
        movedAfter[swappedPath + path.substr(swappedPath.size() + 6)] = state;
      }
      EXPECT_EQ(DescribeDamage(movedBefore, movedAfter, {}), "");
      EXPECT_EQ(TakeSnapshot({swappedPath}).at(swappedPath).type, 'l');
    }
  }
}

// Between the scan and the deletion a listed file is replaced: a new file (another inode, other
// contents) is renamed over its name. The deletion takes the file the scan saw or nothing: the
// new file stays, its neighbour that was not replaced goes.
TEST(ToolFaultsTest, AFileReplacedAfterTheScanIsNotDeleted) {
  for (const Tool tool : {Tool::kQuickClear, Tool::kFullClear, Tool::kInvalidShortcuts}) {
    SCOPED_TRACE(ToolName(tool));
    ToolWorld world;
    const std::string root = RootOf(world, tool);
    const std::string replaced = root + "/" + FindName(tool, 0);
    const std::string neighbour = root + "/" + FindName(tool, 1);
    MakeFind(tool, replaced);
    MakeFind(tool, neighbour);
    // Still a find by name and contents, so only its identity tells it from the scanned one.
    const std::string contents = std::string(kBroken) + "Name=Replacement\n";
    const std::string incoming = world.scratch.MakeFile("incoming/new", contents);

    const RunResult run = ScanAndDelete(
        world, tool, root, [&] { ASSERT_EQ(rename(incoming.c_str(), replaced.c_str()), 0); });
    EXPECT_EQ(run.rows, 2u);
    EXPECT_EQ(test::ReadFile(replaced), contents);
    EXPECT_FALSE(Exists(neighbour));
    EXPECT_EQ(run.deleted, 1u);
    EXPECT_EQ(run.left, 1u);
  }
}

// A deletion or removal that the system refuses: the entry stays, the run goes on with the
// rest, and the refusal is counted as left, never reported as done.
TEST(ToolFaultsTest, ARefusedDeletionLeavesThatEntryAndTheRunGoesOn) {
  for (const Tool tool : kTools) {
    for (const int errorNumber : {EBUSY, EACCES, EIO, EROFS}) {
      SCOPED_TRACE(std::string(ToolName(tool)) + ", errno " + std::to_string(errorNumber));
      ToolWorld world;
      const std::string root = RootOf(world, tool);
      std::vector<std::string> finds;
      for (int i = 0; i < 4; ++i) {
        finds.push_back(root + "/" + (i == 2 ? "sub/" : "") + FindName(tool, i));
        MakeFind(tool, finds.back());
      }
      const std::string victim = root + "/victim-" + FindName(tool, 9);
      MakeFind(tool, victim);
      world.sys.kind = Call::kUnlinkAt;
      world.sys.nameFilter = "victim";
      world.sys.failAt = 0;
      world.sys.sticky = true;
      world.sys.errorNumber = errorNumber;

      const RunResult run = ScanAndDelete(world, tool, root);
      EXPECT_EQ(run.rows, 5u);
      EXPECT_EQ(run.deleted, 4u);
      EXPECT_EQ(run.left, 1u);
      EXPECT_TRUE(Exists(victim));
      EXPECT_TRUE(world.sys.Struck());
      for (const std::string& find : finds) EXPECT_FALSE(Exists(find)) << find;
      EXPECT_TRUE(Exists(root));
    }
  }
}

// The sweep for emptied folders meets a folder that cannot be removed: it stays, the rest go.
TEST(ToolFaultsTest, ARefusedFolderRemovalInTheSweepIsSilent) {
  for (const Tool tool : {Tool::kQuickClear, Tool::kFullClear}) {
    SCOPED_TRACE(ToolName(tool));
    ToolWorld world;
    const std::string root = RootOf(world, tool);
    MakeFind(tool, root + "/" + FindName(tool, 0));
    MakeFind(tool, root + "/stubborn/" + FindName(tool, 1));
    MakeFind(tool, root + "/plain/" + FindName(tool, 2));
    world.sys.kind = Call::kUnlinkAt;
    world.sys.removal = FaultySysCalls::Removal::kFolders;
    world.sys.nameFilter = "stubborn";
    world.sys.failAt = 0;
    world.sys.sticky = true;
    world.sys.errorNumber = EBUSY;
    const RunResult run = ScanAndDelete(world, tool, root);
    EXPECT_EQ(run.deleted, 3u);
    EXPECT_TRUE(Exists(root + "/stubborn"));
    EXPECT_FALSE(Exists(root + "/stubborn/" + FindName(tool, 1)));
    EXPECT_TRUE(Exists(root));
  }
}

// A folder whose listing fails at once, or breaks off part-way: the scan goes on elsewhere, and
// the deletion removes what was found and nothing that was not. The empty-folder search may
// take a folder it could not list for an empty one; its removal then fails, and what the folder
// holds stays.
TEST(ToolFaultsTest, AListingThatFailsOrEndsEarlyLosesNothingItDidNotShow) {
  struct ListingFault {
    Call kind;
    int failAt;
    int errorNumber;
  };
  const ListingFault faults[] = {
      {Call::kOpenAt, 0, EACCES},  // the folder cannot be opened (inside its parent)
      {Call::kStatX, 0, ENOMEM},   // statx refused: fstat stands in
      {Call::kGetDents, 0, EIO},   // the listing yields nothing
      {Call::kGetDents, 4, EIO},   // the listing breaks off after a few names
  };
  for (const Tool tool : kTools) {
    for (const ListingFault& fault : faults) {
      SCOPED_TRACE(std::string(ToolName(tool)) + ", " + CallName(fault.kind) + " #" +
                   std::to_string(fault.failAt));
      ToolWorld world;
      const std::string root = RootOf(world, tool);
      const std::string troubled = root + "/troubled";
      for (int i = 0; i < 8; ++i) MakeFind(tool, troubled + "/" + FindName(tool, i));
      // Not junk for Full clear, no shortcut for the invalid-shortcut search; Quick clear takes
      // every file of its folders.
      std::ofstream(troubled + "/keep.txt") << "not junk";
      MakeFind(tool, troubled + "/sub/" + FindName(tool, 0));
      MakeFind(tool, root + "/fine/" + FindName(tool, 0));
      const TreeSnapshot before = TakeSnapshot({troubled});
      world.sys.kind = fault.kind;
      world.sys.failAt = fault.failAt;
      world.sys.sticky = true;
      world.sys.errorNumber = fault.errorNumber;
      world.sys.nameFilter = "troubled";

      const RunResult run = ScanAndDelete(world, tool, root);
      EXPECT_TRUE(world.sys.Struck());
      EXPECT_FALSE(Exists(root + "/fine/" + FindName(tool, 0)));
      EXPECT_TRUE(Exists(root));
      if (tool != Tool::kQuickClear) {
        EXPECT_TRUE(Exists(troubled + "/keep.txt"));
      }
      // What went from the troubled folder is at most what the scan showed.
      std::size_t lost = 0;
      for (const auto& [path, state] : before) lost += Exists(path) ? 0 : 1;
      EXPECT_LE(lost, run.deleted);
      EXPECT_EQ(run.deleted + run.left, run.rows);
    }
  }
}

}  // namespace
}  // namespace ostrel::safety
