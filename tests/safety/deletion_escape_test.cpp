// Ways a walk or a deletion of ostrel-clean could leave the tree it was given, each tried on the
// built program: a folder of the tree bind-mounted elsewhere (before the run, or appearing while
// the deletion runs), folder names that read like a Location text, special folders reached
// through links, special folders that are the root, the home folder or an ancestor of it, and
// the system trees. A folder outside what the run may change is recorded before the run and
// must be as it was afterwards.
//
// The tests that mount run in a forked child with a private mount namespace (root only; they
// skip elsewhere): the mounts go away with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/attributes.h"
#include "platform/posix/posix_file_system.h"
#include "safety/clean_process.h"
#include "safety/tree_builder.h"
#include "safety/tree_snapshot.h"
#include "support/scratch_folder.h"

namespace ostrel::safety {
namespace {

using test::Exists;

constexpr char kSkip[] = "skip: ";

// The report of InPrivateMountNamespace as a test result: skipped without a namespace or when
// the body says so, else the report must be empty.
#define EXPECT_NAMESPACE_REPORT_CLEAN(report)                                               \
  do {                                                                                      \
    if (!(report)) GTEST_SKIP() << "the system refuses a private mount namespace";          \
    if ((report)->rfind(kSkip, 0) == 0) GTEST_SKIP() << (report)->substr(sizeof kSkip - 1); \
    EXPECT_EQ(*(report), "");                                                               \
  } while (false)

#define SKIP_UNLESS_ROOT() \
  if (geteuid() != 0) GTEST_SKIP() << "mounts need root"

class DeletionEscapeTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch;

  // A world of its own for each case of a table.
  CleanWorld NewWorld(const std::string& name) const { return CleanWorld(scratch / name); }
};

// A folder bind-mounted inside the searched tree, on the same file system (same device number
// as its parent): no walk enters it, no deletion reaches into it, and the mount point stays.
TEST_F(DeletionEscapeTest, ABindMountInsideTheTreeIsNeverEntered) {
  SKIP_UNLESS_ROOT();
  for (const std::string tool : {"fc", "pp", "qc"}) {
    SCOPED_TRACE(tool);
    CleanWorld world = NewWorld(tool);
    WriteQuickClearConfig(world);
    const std::string victim = MakeVictim(world.base + "/victim");
    const std::string tree = tool == "qc" ? world.tmpDir : MakeFolder(world.base + "/drive");
    const std::string mountPoint = MakeFolder(tree + "/mnt");
    std::set<std::string> gone;
    if (tool == "pp") {
      gone.insert(MakeFolder(tree + "/plain/empty"));
    } else {
      gone.insert(MakeFile(tree + "/a.tmp"));
      gone.insert(MakeFile(tree + "/sub/b.log"));
      if (tool == "qc") gone.insert(tree + "/sub");  // the sweep removes the emptied folder
    }
    std::vector<std::string> args = {tool};
    if (tool != "qc") args.insert(args.end(), {"--drive", tree});
    if (tool == "fc") args.insert(args.end(), {"--category", "tmp,log"});
    args.push_back("--delete");

    const TreeSnapshot before = TakeSnapshot({tree, victim});
    const auto report = InPrivateMountNamespace([&] {
      std::string trouble = BindMount(victim, mountPoint);
      if (!trouble.empty()) return trouble;
      const CleanRun run = RunOstrelClean(world, args, 60);
      trouble = RunTrouble(run);
      return trouble.empty() ? trouble : trouble + run.out;
    });
    EXPECT_NAMESPACE_REPORT_CLEAN(report);
    EXPECT_EQ(DescribeDamage(before, TakeSnapshot({tree, victim}), gone), "");
  }
}

// A walk opens each folder inside its parent, held open since the parent's listing, and takes it
// to lie where the parent lies. A file system mounted on the folder in between is refused when
// it is opened; where the system cannot refuse it (no openat2), it is listed as it is there,
// but every folder in it counts as a mount point: the walk goes no further in.
TEST_F(DeletionEscapeTest, AFileSystemMountedBeforeAFolderIsListedIsNotWalked) {
  SKIP_UNLESS_ROOT();
  struct NoOpenat2 : platform::posix::SysCalls {
    int OpenAtSameMount(int, const char*, int) override { return errno = ENOSYS, -1; }
  };
  const std::string top = scratch.MakeFolder("top");
  scratch.MakeFolder("top/sub/own");
  const auto report = InPrivateMountNamespace([&] {
    std::string trouble = MountTmpfs(top + "/sub");
    if (!trouble.empty()) return trouble;
    MakeFolder(top + "/sub/mounted/deeper");
    MakeFile(top + "/sub/file.tmp");
    platform::posix::SysCalls realCalls;
    NoOpenat2 noOpenat2;
    for (platform::posix::SysCalls* sys :
         {&realCalls, static_cast<platform::posix::SysCalls*>(&noOpenat2)}) {
      const bool refusing = sys == &realCalls;
      const std::string what = refusing ? "openat2: " : "openat: ";
      platform::posix::PosixFileSystem fs(*sys);
      platform::DirListing entries;
      std::unique_ptr<platform::FileSystem::OpenFolder> kept;
      // The listing of the top folder, as if made before the mount.
      if (!Unmount(top + "/sub").empty() ||
          !fs.ListForWalk(top + "/", nullptr, {}, entries, &kept) || kept == nullptr ||
          !MountTmpfs(top + "/sub").empty()) {
        return what + "the top folder was not listed before a new mount";
      }
      MakeFolder(top + "/sub/mounted/deeper");
      MakeFile(top + "/sub/file.tmp");
      const bool listed = fs.ListForWalk(top + "/sub/", kept.get(), {}, entries, nullptr);
      if (refusing) {
        if (listed || !entries.empty()) trouble += what + "the mounted folder was listed\n";
        continue;
      }
      if (!listed) trouble += what + "the mounted folder was not listed\n";
      for (const platform::ListedEntry entry : entries) {
        const bool isFolder = (entry.attributes & platform::kAttrDirectory) != 0;
        if (entry.name != "file.tmp" && entry.name != "mounted") {
          trouble += what + "listed " + std::string(entry.name) + "\n";
        } else if (isFolder != (entry.name == "mounted") || entry.noDescend != isFolder) {
          trouble += what + std::string(entry.name) + " would be entered or is no file\n";
        }
      }
      if (entries.size() != 2) {
        trouble += what + "listed " + std::to_string(entries.size()) + " entries\n";
      }
    }
    return trouble + Unmount(top + "/sub");
  });
  EXPECT_NAMESPACE_REPORT_CLEAN(report);
}

// While Full clear deletes a large tree, another process of the same namespace mounts a folder
// outside the tree over the folder being emptied, for a moment, again and again. The deletion
// of the files it listed must never land in the mounted folder, whose files bear the same names.
TEST_F(DeletionEscapeTest, ABindMountAppearingDuringTheDeletionSendsNoDeletionThere) {
  SKIP_UNLESS_ROOT();
  constexpr int kFolders = 40;
  constexpr int kFiles = 500;
  CleanWorld world = NewWorld("race");
  const std::string root = MakeFolder(world.base + "/drive");
  const std::string victim = MakeVictim(world.base + "/victim");
  auto fileName = [](int index) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d.tmp", index);
    return std::string(name);
  };
  std::vector<std::string> folders;
  for (int folder = 0; folder < kFolders; ++folder) {
    folders.push_back(MakeFolder(root + "/d" + std::to_string(folder)));
    for (int file = 0; file < kFiles; ++file) MakeFile(folders.back() + "/" + fileName(file));
  }
  for (int file = 0; file < kFiles; ++file) MakeFile(victim + "/" + fileName(file), "victim");
  const std::string first = "/" + fileName(0);
  const std::string last = "/" + fileName(kFiles - 1);

  const TreeSnapshot before = TakeSnapshot({victim});
  const auto report = InPrivateMountNamespace([&] {
    std::atomic<bool> stop{false};
    std::string trouble;
    int attacks = 0;
    // A folder whose first file is gone and whose last is still there is being emptied.
    std::thread attacker([&] {
      std::vector<bool> done(folders.size(), false);
      while (!stop) {
        for (std::size_t i = 0; i < folders.size() && !stop; ++i) {
          if (done[i] || Exists(folders[i] + first)) continue;
          done[i] = true;
          if (!Exists(folders[i] + last)) continue;  // emptied already
          const std::string mounted = BindMount(victim, folders[i]);
          if (!mounted.empty()) {
            trouble += mounted;
            continue;
          }
          ++attacks;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          trouble += Unmount(folders[i]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    const CleanRun run =
        RunOstrelClean(world, {"fc", "--drive", root, "--category", "tmp", "--delete"}, 120);
    stop = true;
    attacker.join();
    trouble += RunTrouble(run);
    if (trouble.empty() && attacks == 0) {
      return std::string(kSkip) + "the deletion ended before a mount could land in it";
    }
    return trouble;
  });
  EXPECT_NAMESPACE_REPORT_CLEAN(report);
  EXPECT_EQ(DescribeDamage(before, TakeSnapshot({victim}), {}), "");
}

// A bind mount of a file system that is a drive already (here the root file system) is no
// drive of its own: the list is what it was without it.
TEST_F(DeletionEscapeTest, ABindMountOfADriveIsNoNewDrive) {
  SKIP_UNLESS_ROOT();
  CleanWorld world = NewWorld("drives");
  const std::string mountPoint = MakeFolder(world.base + "/root-again");
  const auto report = InPrivateMountNamespace([&] {
    const CleanRun before = RunOstrelClean(world, {"drives"}, 60);
    if (!RunTrouble(before).empty()) return RunTrouble(before);
    if (before.out.rfind("/ - ", 0) != 0 && before.out.find("\n/ - ") == std::string::npos) {
      return std::string(kSkip) + "the root file system is no drive here";
    }
    const std::string trouble = BindMount("/", mountPoint);
    if (!trouble.empty()) return trouble;
    const CleanRun after = RunOstrelClean(world, {"drives"}, 60);
    if (!RunTrouble(after).empty()) return RunTrouble(after);
    if (after.out == before.out) return std::string();
    return "the drives without the bind mount:\n" + before.out + "and with it:\n" + after.out;
  });
  EXPECT_NAMESPACE_REPORT_CLEAN(report);
}

// Inside a system tree nothing is ever deleted or removed, whatever the exclusion list says:
// a file system of junk and empty folders mounted over /opt stays as it was.
TEST_F(DeletionEscapeTest, NothingInsideASystemTreeIsDeleted) {
  SKIP_UNLESS_ROOT();
  if (!std::filesystem::is_directory("/opt")) GTEST_SKIP() << "no /opt here";
  for (const std::string tool : {"fc", "pp"}) {
    for (const bool ownExclusions : {false, true}) {
      SCOPED_TRACE(tool + (ownExclusions ? ", an exclusion list of the user" : ""));
      CleanWorld world = NewWorld(tool + (ownExclusions ? "-ignore" : ""));
      // The user's list names other folders: the system trees stay protected all the same.
      if (ownExclusions) MakeFile(world.configDir + "/ignore.ini", world.base + "/elsewhere\n");
      std::vector<std::string> args = {tool, "--drive", "/opt"};
      if (tool == "fc") args.insert(args.end(), {"--category", "tmp,log"});
      args.push_back("--delete");
      const auto report = InPrivateMountNamespace([&] {
        // Nothing is made below /opt unless the empty file system is there.
        const std::string trouble = MountTmpfs("/opt");
        if (!trouble.empty()) return trouble;
        MakeFile("/opt/junk.tmp");
        MakeFile("/opt/app/old.log");
        MakeFile("/opt/app/cache/x.tmp");
        MakeFolder("/opt/empty");
        MakeFolder("/opt/app/empty");
        const TreeSnapshot before = TakeSnapshot({"/opt"});
        // Refusing the root is as good as finding nothing there: only the tree counts.
        const CleanRun run = RunOstrelClean(world, args, 60);
        const std::string hung = run.timedOut ? "ostrel-clean hung\n" : "";
        return hung + DescribeDamage(before, TakeSnapshot({"/opt"}), {});
      });
      EXPECT_NAMESPACE_REPORT_CLEAN(report);
    }
  }
}

// A folder that /etc/fstab names as a mount point is where a disk goes when it is plugged in or
// needed: empty while nothing is mounted there, it is never removed. Its empty neighbour goes.
TEST_F(DeletionEscapeTest, AnEmptyMountPointOfTheFileSystemTableIsKept) {
  SKIP_UNLESS_ROOT();
  CleanWorld world = NewWorld("fstab");
  const std::string point = MakeFolder(world.base + "/drive/backup disk");
  const std::string neighbour = MakeFolder(world.base + "/drive/empty");
  const std::string fstab = world.base + "/fstab";
  std::string escaped;  // fstab writes a space as \040
  for (const char c : point) escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
  MakeFile(fstab,
           "# <file system> <mount point> <type> <options> <dump> <pass>\n"
           "UUID=0a1b2c3d /  ext4 errors=remount-ro 0 1\n"
           "LABEL=backup " +
               escaped + " ext4 noauto,user 0 2\n");
  if (!Exists("/etc/fstab")) GTEST_SKIP() << "no /etc/fstab to stand in for";
  const auto report = InPrivateMountNamespace([&] {
    std::string trouble = BindMount(fstab, "/etc/fstab");
    if (!trouble.empty()) return trouble;
    const CleanRun run =
        RunOstrelClean(world, {"pp", "--drive", world.base + "/drive", "--delete"}, 60);
    if (run.timedOut) return std::string("ostrel-clean hung\n");
    if (!Exists(point)) trouble += "the mount point of /etc/fstab was removed\n";
    if (Exists(neighbour))
      trouble += "the empty folder beside it stayed: " + run.out + run.err + "\n";
    return trouble;
  });
  EXPECT_NAMESPACE_REPORT_CLEAN(report);
}

// A folder whose name holds ';', '<' or '>' is searched as the folder it is, never read as a
// Location text: splitting "<base>/r;<base>/victim" at the ';' would send the tool into the
// victim, and "<base>/a;b" into the folder b of the current folder.
TEST_F(DeletionEscapeTest, FolderNamesThatReadLikeALocationAreSearchedAsNamed) {
  struct Case {
    const char* label;
    std::string tool;
    std::string before;  // the name is `before` + separator + `after`
    char separator;
    bool afterIsVictim;  // `after` is the victim's full path, else a name in the current folder
  };
  const Case cases[] = {
      {"temp-semicolon", "qc", "r", ';', true},
      {"drive-greater", "fc", "q", '>', true},
      {"drive-less", "fc", "p", '<', true},
      {"empty-semicolon", "pp", "a", ';', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CleanWorld world = NewWorld(c.label);
    WriteQuickClearConfig(world);
    const std::string workingDir = MakeFolder(world.base + "/cwd");
    const std::string victim = MakeVictim(world.base + "/victim");
    // What the pieces of a split name would be, each a real folder with something to take.
    std::vector<std::string> untouched = {victim, MakeVictim(world.base + "/" + c.before)};
    std::string after = victim;
    if (!c.afterIsVictim) {
      after = "b";
      untouched.push_back(MakeVictim(workingDir + "/" + after));
    }
    const std::string named = world.base + "/" + c.before + c.separator + after;
    std::set<std::string> gone;
    gone.insert(MakeFolder(named + "/empty"));
    const std::string junk = MakeFile(named + "/junk.tmp");
    const std::string log = MakeFile(named + "/old.log");
    if (c.tool != "pp") gone.insert({junk, log});

    std::vector<std::string> args = {c.tool};
    if (c.tool == "qc") world.tmpDir = named;
    if (c.tool != "qc") args.insert(args.end(), {"--drive", named});
    if (c.tool == "fc") args.insert(args.end(), {"--category", "tmp,log"});
    args.push_back("--delete");
    std::vector<std::string> roots = untouched;
    roots.push_back(named);
    const TreeSnapshot before = TakeSnapshot(roots);
    RunOptions options;
    options.timeoutSeconds = 60;
    options.workingDir = workingDir;
    const CleanRun run = RunOstrelClean(world, args, options);
    EXPECT_EQ(RunTrouble(run), "");
    EXPECT_EQ(DescribeDamage(before, TakeSnapshot(roots), gone), "") << run.out;
  }
}

// A temporary folder named "<base>/q;/": split at the ';' it would name "/" too. Only the
// folder itself is searched (listing only, and with the machine's temporary folders hidden).
TEST_F(DeletionEscapeTest, ATemporaryFolderNamedLikeTwoFoldersNeverScansTheRoot) {
  SKIP_UNLESS_ROOT();
  CleanWorld world = NewWorld("root-semicolon");
  WriteQuickClearConfig(world);
  world.tmpDir = MakeFolder(world.base + "/q;") + "/";
  MakeFile(world.tmpDir + "junk.tmp");
  const auto report = InPrivateMountNamespace([&] {
    std::string trouble = HideSharedTemporaryFolders(scratch.path());
    if (!trouble.empty()) return trouble;
    const CleanRun run = RunOstrelClean(world, {"qc"}, 60);
    trouble = RunTrouble(run);
    for (const std::string& folder : ListedFolders(run.out)) {
      if (!IsAtOrBelow(folder, world.base))
        trouble += "listed outside the scratch folder: " + folder + "\n";
      if (trouble.size() > 2000) break;
    }
    if (run.out.find("junk.tmp\t") == std::string::npos) trouble += "the folder was not searched\n";
    return trouble;
  });
  EXPECT_NAMESPACE_REPORT_CLEAN(report);
}

// A special folder that is "/", the home folder or an ancestor of it is never scanned: Quick
// clear names it on standard error, lists nothing there, and ends with status 1. Listing only,
// in a namespace where the machine's temporary folders are empty file systems.
TEST_F(DeletionEscapeTest, QuickClearRefusesTheRootTheHomeFolderAndItsAncestors) {
  SKIP_UNLESS_ROOT();
  struct Case {
    const char* label;
    bool cacheIsHome;  // else the temporary folder is `temp`
    const char* temp;  // "/" or "parent": the folder above the home folder
  };
  const Case cases[] = {
      {"temp-is-root", false, "/"},
      {"cache-is-home", true, nullptr},
      {"temp-is-above-home", false, "parent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CleanWorld world = NewWorld(c.label);
    WriteQuickClearConfig(world, "Cache=1\n");
    MakeFile(world.home + "/notes.txt");
    MakeFile(world.tmpDir + "/t.tmp");
    MakeFile(world.cacheHome + "/c.bin");
    std::string refused;
    std::string allowed;
    if (c.cacheIsHome) {
      world.cacheHome = refused = world.home;
      allowed = world.tmpDir;
    } else {
      world.tmpDir = refused = std::string(c.temp) == "/" ? "/" : world.base;
      allowed = world.cacheHome;
    }
    const auto report = InPrivateMountNamespace([&] {
      std::string trouble = HideSharedTemporaryFolders(scratch.path());
      if (!trouble.empty()) return trouble;
      const CleanRun run = RunOstrelClean(world, {"qc"}, 60);
      if (run.timedOut) return std::string("ostrel-clean hung, or scanned the whole machine\n");
      if (run.exitCode != 1) trouble += "status " + std::to_string(run.exitCode) + "\n";
      if (run.err.find(refused) == std::string::npos) {
        trouble += "standard error does not name " + refused + ": " + run.err + "\n";
      }
      for (const std::string& folder : ListedFolders(run.out)) {
        if (!IsAtOrBelow(folder, allowed))
          trouble += "listed in a refused folder: " + folder + "\n";
        if (trouble.size() > 2000) break;
      }
      return trouble;
    });
    EXPECT_NAMESPACE_REPORT_CLEAN(report);
  }
}

// A special folder reached through a link (the link itself, or a linked ancestor of it) is
// resolved once when the scan starts and then cleaned like any other; below it no link is
// followed: the folder a link inside it points at stays as it was.
TEST_F(DeletionEscapeTest, ASpecialFolderReachedThroughALinkIsCleaned) {
  enum class Linked { kHomeAncestor, kCache, kTemp };
  const std::pair<const char*, Linked> cases[] = {
      {"home-through-linked-ancestor", Linked::kHomeAncestor},
      {"cache-is-a-link", Linked::kCache},
      {"temp-is-a-link", Linked::kTemp},
  };
  for (const auto& [label, linked] : cases) {
    SCOPED_TRACE(label);
    CleanWorld world = NewWorld(label);
    WriteQuickClearConfig(world, "Cache=1\n");
    const std::string victim = MakeVictim(world.base + "/victim");
    std::string real;  // where the files are
    std::string link;
    switch (linked) {
      case Linked::kHomeAncestor:
        MakeFolder(world.base + "/data/home/.cache");
        link = MakeLink(world.base + "/data", world.base + "/homelink");
        world.home = world.base + "/homelink/home";
        world.tmpDir = world.home + "/tmp";
        world.cacheHome = world.home + "/.cache";
        real = MakeFolder(world.base + "/data/home/tmp");
        break;
      case Linked::kCache:
        real = MakeFolder(world.base + "/elsewhere/cache");
        world.cacheHome = link = MakeLink(real, world.base + "/cachelink");
        break;
      case Linked::kTemp:
        real = MakeFolder(world.base + "/elsewhere/tmp");
        world.tmpDir = link = MakeLink(real, world.base + "/tmplink");
        break;
    }
    std::set<std::string> gone = {MakeFile(real + "/a.tmp"), MakeFile(real + "/sub/b.log"),
                                  real + "/sub"};
    MakeLink(victim, real + "/outside-link");
    const std::vector<std::string> roots = {real, victim, link};
    const TreeSnapshot before = TakeSnapshot(roots);
    const CleanRun run = RunOstrelClean(world, {"qc", "--delete"}, 60);
    EXPECT_EQ(RunTrouble(run), "");
    EXPECT_EQ(DescribeDamage(before, TakeSnapshot(roots), gone), "") << run.out;
  }
}

// The desktop folder of user-dirs.dirs is a link: the invalid-shortcut search looks through it
// and deletes the broken shortcut there, and follows no link below it.
TEST_F(DeletionEscapeTest, ADesktopFolderThatIsALinkIsSearched) {
  CleanWorld world = NewWorld("desktop-link");
  MakeFile(world.configDir + "/Config.ini",
           "[EL]\nProgramsCurrentUser=0\nProgramsAllUsers=0\nDesktopCurrentUser=1\n"
           "DesktopAllUsers=0\n");
  const std::string victim = MakeVictim(world.base + "/victim");
  const std::string real = MakeFolder(world.base + "/real-desktop");
  const std::string link = MakeLink(real, world.base + "/desktop-link");
  MakeFile(world.configHome + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + link + "\"\n");
  const std::set<std::string> gone = {MakeFile(real + "/broken.desktop", kBrokenShortcut)};
  MakeFile(real + "/valid.desktop", "[Desktop Entry]\nType=Application\nExec=/bin/sh -c true\n");
  MakeLink(victim, real + "/outside-link");
  const std::vector<std::string> roots = {real, victim, link};
  const TreeSnapshot before = TakeSnapshot(roots);
  const CleanRun run = RunOstrelClean(world, {"el", "--delete"}, 60);
  EXPECT_EQ(RunTrouble(run), "");
  EXPECT_EQ(DescribeDamage(before, TakeSnapshot(roots), gone), "") << run.out;
}

}  // namespace
}  // namespace ostrel::safety
