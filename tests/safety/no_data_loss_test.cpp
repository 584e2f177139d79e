// What each tool's deletion must leave alone, checked on the built program: `ostrel-clean qc|fc|
// pp|el --delete` runs as a child process on a generated tree seeded with everything that must
// survive (files held open by running processes, read-only files, files of another user, FIFOs
// and sockets, links to folders outside the tree, the exclusion list's folders, hidden folders
// where the tool must not enter, the roots themselves). Every entry is recorded before the run;
// afterwards exactly the expected entries are gone and every other one, inside the tree and
// where its links point, is as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "safety/clean_process.h"
#include "safety/tree_snapshot.h"
#include "support/scratch_folder.h"

namespace ostrel::safety {
namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

class NoDataLossTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch;
  CleanWorld world{scratch.path()};
  std::set<std::string> gone;  // what the run is to remove
  std::vector<std::unique_ptr<HeldOpenByChild>> holders;
  std::ifstream heldHere;  // a file this test process holds open
  bool otherUserCases = geteuid() == 0;

  std::string File(const std::string& path, const std::string& contents = "data") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  std::string Folder(const std::string& path) {
    std::filesystem::create_directories(path);
    return path;
  }
  std::string Goes(const std::string& path) {
    gone.insert(path);
    return path;
  }
  void ReadOnly(const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0555), 0); }
  // Gives the entry to another user. Without root it cannot be given away: it is taken out of
  // the tree again, and the test ends as skipped (after its other checks) to say so.
  void OtherUser(const std::string& path) {
    if (otherUserCases) {
      ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
    } else {
      std::filesystem::remove_all(path);
    }
  }
  void TearDown() override {
    if (!otherUserCases && !HasFailure()) {
      GTEST_SKIP() << "the entries of another user need root: the rest of the tree passed";
    }
  }
  void HoldByChild(const std::string& path) {
    holders.push_back(std::make_unique<HeldOpenByChild>(path));
  }
  void HoldHere(const std::string& path) {
    heldHere.open(path);
    ASSERT_TRUE(heldHere.is_open());
  }
  void Fifo(const std::string& path) {
    Folder(std::filesystem::path(path).parent_path());
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  }
  void Socket(const std::string& path) {
    Folder(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(MakeSocketFile(path)) << path;
  }
  void Link(const std::string& target, const std::string& path) {
    Folder(std::filesystem::path(path).parent_path());
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  }
  void Config(const std::string& text) { File(world.configDir + "/Config.ini", text); }
  void Ignore(const std::string& text) { File(world.configDir + "/ignore.ini", text); }

  // Outside every tree: folders that links point at, holding what a careless walk would take.
  std::string Outside(const std::string& name) {
    const std::string outside = Folder(world.base + "/outside/" + name);
    File(outside + "/junk.tmp");
    File(outside + "/old.log");
    File(outside + "/broken.desktop", "[Desktop Entry]\nType=Application\nExec=/nonexistent/x\n");
    Folder(outside + "/empty");
    return outside;
  }

  // Runs the command and checks the result against the record taken before it.
  void RunAndCheck(const std::vector<std::string>& args, const std::vector<std::string>& roots) {
    std::vector<std::string> recorded = roots;
    recorded.push_back(world.base + "/outside");
    const TreeSnapshot before = TakeSnapshot(recorded);
    for (const std::string& path : gone) {
      ASSERT_TRUE(before.count(path)) << "the test names a missing entry: " << path;
    }
    const CleanRun run = RunOstrelClean(world, args);
    ASSERT_FALSE(run.timedOut) << "ostrel-clean hung";
    // The status says whether the pass kept entries it had listed (3) or none (0).
    const bool keptAny = run.err.find(": kept ") != std::string::npos;
    EXPECT_EQ(run.exitCode, keptAny ? 3 : 0) << run.err;
    const TreeSnapshot after = TakeSnapshot(recorded);
    EXPECT_EQ(DescribeDamage(before, after, gone), "") << "output:\n" << run.out << run.err;
  }
};

TEST_F(NoDataLossTest, QuickClearDeletesTheTemporaryFilesAndNothingElse) {
  // The system-wide temporary folder is the real machine's: never chosen here.
  Config("[QC]\nTempDir=1\nWindowsTempDir=0\nCache=1\nHistory=1\nCookies=1\nRecent=1\n");
  const std::string tmp = world.tmpDir;
  const std::string cache = world.cacheHome;
  const std::string recent = Folder(world.dataHome + "/RecentDocuments");
  const std::string outside = Outside("qc");

  Goes(File(tmp + "/a.tmp"));
  Goes(File(tmp + "/.hidden-cache"));
  Goes(File(tmp + "/sub/deeper/x.log"));
  Goes(tmp + "/sub/deeper");
  Goes(tmp + "/sub");
  Goes(Folder(tmp + "/empty-before"));     // the sweep after each file removes empty folders
  Goes(File(tmp + "/.hidden-dir/h.txt"));  // hidden folders are entered; the folder stays
  Goes(File(cache + "/thumbnails/t.png"));
  Goes(cache + "/thumbnails");
  Goes(File(recent + "/report.odt.desktop"));
  // A link to a file is a file of the folder: the link goes, its target stays.
  Link(outside + "/junk.tmp", Goes(tmp + "/file-link"));
  // A second name of a file outside: the name goes, the file outside keeps its contents.
  ASSERT_EQ(link((outside + "/old.log").c_str(), Goes(tmp + "/hard-link.log").c_str()), 0);

  File(tmp + "/desktop.ini");
  File(tmp + "/Sub/DESKTOP.INI");
  const std::string readOnly = File(tmp + "/keep/read-only.txt");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  HoldByChild(File(tmp + "/held-by-child.log"));
  HoldHere(File(tmp + "/held-here.txt"));
  OtherUser(File(tmp + "/other-user.tmp"));
  Fifo(tmp + "/fifo");
  Socket(tmp + "/sock");
  Socket(tmp + "/.X11-unix/X0");
  File(tmp + "/.X0-lock");
  File(tmp + "/ssh-XXXXabc/agent.123");
  File(tmp + "/tmux-0/default");
  File(tmp + "/systemd-private-abc-foo.service-x/tmp/state");
  File(tmp + "/xauth_QWErty");
  File(cache + "/keepassxc/keepassxc.ini");
  File(cache + "/ibus/bus/registry");
  Link(outside, tmp + "/folder-link");
  Link(outside, cache + "/folder-link");
  ReadOnly(Folder(tmp + "/read-only-dir"));
  Folder(tmp + "/.hidden-empty");

  RunAndCheck({"qc", "--delete"}, {tmp, cache, recent});
}

TEST_F(NoDataLossTest, FullClearDeletesTheCheckedJunkAndNothingElse) {
  Config("[FC]\ntmp=1\nold=1\nlog=1\nsdk=1\nerr=1\nidx=0\nprm=0\narh=0\n");
  const std::string root = Folder(world.base + "/drive");
  const std::string outside = Outside("fc");
  Ignore(root + "/excluded\r\n  " + root + "/excluded-with-slash/  \r\n\r\n");

  Goes(File(root + "/a.tmp"));
  Goes(File(root + "/install.log"));
  Goes(File(root + "/.hidden/h.tmp"));  // hidden folders are entered, hidden files found
  Goes(File(root + "/sub/only.tmp"));   // its folder stays (the sweep keeps the folder itself)
  Goes(Folder(root + "/empty-before"));
  Goes(File(root + "/deep/1/2/3/x.chk"));  // its folders stay: the sweep goes below a folder

  File(root + "/notes.txt");
  File(root + "/backup.bak");  // its category is not checked
  File(root + "/excluded/junk.tmp");
  Folder(root + "/excluded/empty");
  File(root + "/excluded-with-slash/deeper/junk.log");
  const std::string readOnly = File(root + "/read-only.tmp");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  HoldByChild(File(root + "/held-by-child.tmp"));
  // Another name of the file a process holds open is held open as well.
  ASSERT_EQ(link((root + "/held-by-child.tmp").c_str(), (root + "/same-file.tmp").c_str()), 0);
  HoldHere(File(root + "/held-here.log"));
  OtherUser(File(root + "/other-user.tmp"));
  File(root + "/folder.tmp/inside.txt");  // a folder is never a find, whatever its name
  if (otherUserCases) {
    ASSERT_EQ(mknod((root + "/device.tmp").c_str(), S_IFCHR | 0644, makedev(1, 3)), 0);
  }
  Fifo(root + "/fifo.tmp");
  Socket(root + "/sock.tmp");
  Link(outside, root + "/folder-link");
  Link(outside + "/junk.tmp", root + "/dangling-later.txt");
  ReadOnly(Folder(root + "/read-only-dir"));
  File(root + "/hidden-keep/.hidden-empty-parent/.keep");
  Folder(root + "/.hidden-empty");

  RunAndCheck({"fc", "--drive", root, "--delete"}, {root});
}

TEST_F(NoDataLossTest, EmptyFolderSearchRemovesOnlyPlainEmptyFolders) {
  const std::string root = Folder(world.base + "/drive");
  const std::string emptyRoot = Folder(world.base + "/empty-drive");
  const std::string outside = Outside("pp");
  Ignore(root + "/excluded\r\n" + root + "/excluded-tree\r\n");

  Goes(Folder(root + "/plain/empty"));
  Goes(Folder(root + "/plain/nested/a/b"));  // only the deepest: a held b when searched
  File(root + "/plain/file.txt");

  Folder(root + "/.hidden/empty");
  Folder(root + "/.hidden-empty");
  ReadOnly(Folder(root + "/read-only-empty"));
  const std::string other = Folder(root + "/other-user-empty");
  OtherUser(other);
  Fifo(root + "/fifo-holder/fifo");
  Socket(root + "/socket-holder/s");
  HoldByChild(File(root + "/held/file"));
  Link(outside, root + "/folder-link");
  Link(outside + "/empty", root + "/empty-folder-link");
  Folder(root + "/excluded");
  Folder(root + "/excluded-tree/inner/empty");

  RunAndCheck({"pp", "--drive", root, "--drive", emptyRoot, "--delete"}, {root, emptyRoot});
}

TEST_F(NoDataLossTest, InvalidShortcutSearchDeletesOnlyBrokenShortcuts) {
  // The shortcuts of all users live in the real machine's folders: never chosen here.
  Config(
      "[EL]\nProgramsCurrentUser=1\nProgramsAllUsers=0\nDesktopCurrentUser=1\n"
      "DesktopAllUsers=0\n");
  const std::string desktop = Folder(world.home + "/Desktop");
  const std::string menu = Folder(world.dataHome + "/applications");
  const std::string outside = Outside("el");
  const std::string broken = "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nonexistent/x\n";
  const std::string valid = "[Desktop Entry]\nType=Application\nName=Sh\nExec=/bin/sh -c true\n";

  Goes(File(desktop + "/broken.desktop", broken));
  Goes(File(desktop + "/dead-link.desktop",
            "[Desktop Entry]\nType=Link\nURL=file:///nonexistent/file.txt\n"));
  Goes(File(desktop + "/.hidden-dir/broken.desktop", broken));
  Goes(desktop + "/.hidden-dir");  // left empty by its last shortcut
  Goes(File(menu + "/broken.desktop", broken));
  Goes(File(menu + "/Games/only-broken.desktop", broken));
  Goes(menu + "/Games");
  Goes(File(desktop + "/Office/broken.desktop", broken));

  File(desktop + "/valid.desktop", valid);
  File(desktop + "/link-to-folder.desktop",
       "[Desktop Entry]\nType=Link\nURL=file://" + outside + "\n");
  File(desktop + "/no-target.desktop", "[Desktop Entry]\nType=Directory\nName=Folder\n");
  File(desktop + "/hidden-entry.desktop", broken + "Hidden=true\n");
  File(desktop + "/field-code.desktop", "[Desktop Entry]\nType=Application\nExec=%k\n");
  File(desktop + "/not-an-entry.desktop", "just text\n");
  File(desktop + "/Broken.txt", broken);
  const std::string readOnly = File(desktop + "/read-only.desktop", broken);
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  HoldByChild(File(desktop + "/held-by-child.desktop", broken));
  HoldHere(File(desktop + "/held-here.desktop", broken));
  OtherUser(File(desktop + "/other-user.desktop", broken));
  Fifo(desktop + "/fifo.desktop");
  Socket(desktop + "/s.desktop");
  Link(outside, desktop + "/folder-link");
  File(desktop + "/Office/.directory", "[Desktop Entry]\nType=Directory\n");
  // The roots stay, though the deletion leaves the start menu empty.

  RunAndCheck({"el", "--delete"}, {desktop, menu});
}

}  // namespace
}  // namespace ostrel::safety
