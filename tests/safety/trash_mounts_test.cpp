// The Trash of a file system other than the home folder's: a tmpfs mounted in the test (inside a
// private mount namespace; root only, skipped elsewhere). What lies on it goes to the Trash at
// its top, and only to a Trash folder that is what it must be; where no Trash can be used the
// file stays where it is, never copied away and never deleted instead. Quick clear's Trash
// location empties the user's Trash folders at the top of the drives too, only those that are
// what they must be. And the built program's --trash and undo over a pass that used two Trash
// folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/posix_file_system.h"
#include "platform/trash_info.h"
#include "safety/clean_process.h"
#include "safety/tool_world.h"
#include "support/scratch_folder.h"
#include "tools/disposal.h"
#include "tools/quick_clear.h"
#include "tools/trash_record.h"

namespace ostrel::safety {
namespace {

using platform::DeletionOutcome;
using platform::KeptReason;
using platform::TrashedEntry;
using test::Exists;
using test::ReadFile;

#define SKIP_UNLESS_ROOT() \
  if (geteuid() != 0) GTEST_SKIP() << "mounts need root"

#define EXPECT_NAMESPACE_REPORT_CLEAN(report)                                      \
  do {                                                                             \
    if (!(report)) GTEST_SKIP() << "the system refuses a private mount namespace"; \
    EXPECT_EQ(*(report), "");                                                      \
  } while (false)

// Collects what went wrong inside the namespace's process, where no EXPECT reaches the test.
struct Report {
  std::string text;
  void Check(bool ok, const std::string& what) {
    if (!ok) text += what + "\n";
  }
};

class TrashMountsTest : public ::testing::Test {
 protected:
  // Moves `path` to the Trash within a pass bound to `root`.
  DeletionOutcome Trash(const std::string& root, const std::string& path, TrashedEntry& moved) {
    platform::DeletionPass pass(fs, {*fs.RealFolder(root)});
    return fs.TrashListedFile(path, {}, {.passId = "p", .beforeMove = {}}, moved);
  }

  // Puts `moved` back within a pass bound to `root`.
  DeletionOutcome Restore(const std::string& root, const TrashedEntry& moved) {
    platform::DeletionPass pass(fs, {*fs.RealFolder(root)});
    return fs.RestoreFromTrash(moved);
  }

  test::ScratchFolder scratch;
  platform::posix::SysCalls sys;
  platform::posix::PosixFileSystem fs{sys};
  const std::string uid = std::to_string(::geteuid());
};

// Which Trash folder at the top of the file system is used, as the Trash rules have it.
TEST_F(TrashMountsTest, AFileOnAnotherFileSystemGoesToTheTrashAtItsTop) {
  SKIP_UNLESS_ROOT();
  struct Case {
    const char* what;
    void (*prepare)(const std::string& top);
    const char* trash;  // relative to the top; "$uid" stands for the user id
  };
  const Case cases[] = {
      {"no Trash yet: .Trash-$uid is made", [](const std::string&) {}, ".Trash-$uid"},
      {"a shared .Trash with the sticky bit",
       [](const std::string& top) {
         std::filesystem::create_directory(top + "/.Trash");
         ::chmod((top + "/.Trash").c_str(), 01777);
       },
       ".Trash/$uid"},
      {"a shared .Trash without the sticky bit is not used",
       [](const std::string& top) {
         std::filesystem::create_directory(top + "/.Trash");
         ::chmod((top + "/.Trash").c_str(), 0777);
       },
       ".Trash-$uid"},
      {"a shared .Trash that is a link is not used",
       [](const std::string& top) {
         std::filesystem::create_directory(top + "/elsewhere");
         ::chmod((top + "/elsewhere").c_str(), 01777);
         std::filesystem::create_directory_symlink(top + "/elsewhere", top + "/.Trash");
       },
       ".Trash-$uid"},
  };
  const std::optional<std::string> report = InPrivateMountNamespace([&] {
    Report r;
    for (const Case& c : cases) {
      const std::string top = scratch.MakeFolder("top");
      std::string trouble = MountTmpfs(top);
      if (!trouble.empty()) return trouble;
      c.prepare(top);
      const std::string file = top + "/dir/f.tmp";
      std::filesystem::create_directory(top + "/dir");
      { std::ofstream(file) << "bytes"; }
      std::string trash = std::string(c.trash);
      trash.replace(trash.find("$uid"), 4, uid);
      const std::string where = top + "/" + trash;
      const std::string what = std::string(c.what) + ": ";

      TrashedEntry moved;
      const DeletionOutcome outcome = Trash(top, file, moved);
      r.Check(outcome.ok(), what + "not moved, " + std::string(KeptReasonText(outcome.reason())));
      r.Check(!Exists(file), what + "still in its place");
      r.Check(moved.trashed == where + "/files/f.tmp", what + "moved to " + moved.trashed);
      r.Check(ReadFile(where + "/files/f.tmp") == "bytes", what + "not in " + where);
      // The path relative to the top, as the Trash of a removable drive keeps it.
      const auto info = platform::ParseTrashInfo(ReadFile(where + "/info/f.tmp.trashinfo"));
      r.Check(info && info->path == "dir/f.tmp", what + "information file wrong");
      struct stat st {};
      r.Check(::lstat(where.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                  (trash.starts_with(".Trash/") || (st.st_mode & 0777) == 0700),
              what + "the Trash folder is no private folder");
      if (std::filesystem::exists(top + "/elsewhere")) {
        r.Check(std::filesystem::is_empty(top + "/elsewhere"), what + "the link was followed");
      }
      const DeletionOutcome back = Restore(top, moved);
      r.Check(back.ok() && ReadFile(file) == "bytes", what + "not put back");
      trouble = Unmount(top);
      if (!trouble.empty()) return r.text + trouble;
      std::filesystem::remove_all(top);
    }
    return r.text;
  });
  EXPECT_NAMESPACE_REPORT_CLEAN(report);
}

// Where no Trash folder can be had on the file's own file system, the file is kept and said to
// be kept for that reason: nothing is copied, nothing deleted.
TEST_F(TrashMountsTest, WithoutAUsableTrashOnItsFileSystemAFileIsKept) {
  SKIP_UNLESS_ROOT();
  struct Case {
    const char* what;
    void (*prepare)(const std::string& top);
  };
  const Case cases[] = {
      {"a read-only file system",
       [](const std::string& top) {
         ::mount("ostrel-test", top.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
       }},
      {".Trash-$uid is a link",
       [](const std::string& top) {
         std::filesystem::create_directory(top + "/elsewhere");
         std::filesystem::create_directory_symlink(top + "/elsewhere",
                                                   top + "/.Trash-" + std::to_string(::geteuid()));
       }},
      {".Trash-$uid is a file",
       [](const std::string& top) {
         std::ofstream(top + "/.Trash-" + std::to_string(::geteuid())) << "not a folder";
       }},
  };
  const std::optional<std::string> report = InPrivateMountNamespace([&] {
    Report r;
    for (const Case& c : cases) {
      const std::string top = scratch.MakeFolder("top");
      std::string trouble = MountTmpfs(top);
      if (!trouble.empty()) return trouble;
      const std::string file = top + "/f.tmp";
      { std::ofstream(file) << "stays"; }
      c.prepare(top);
      const std::string what = std::string(c.what) + ": ";
      TrashedEntry moved;
      const DeletionOutcome outcome = Trash(top, file, moved);
      r.Check(outcome.reason() == KeptReason::kNoTrash,
              what + "outcome " + std::string(KeptReasonText(outcome.reason())));
      r.Check(ReadFile(file) == "stays", what + "the file did not stay");
      r.Check(moved.trashed.empty(), what + "reported as moved");
      if (std::filesystem::exists(top + "/elsewhere")) {
        r.Check(std::filesystem::is_empty(top + "/elsewhere"), what + "the link was followed");
      }
      // Nothing of it landed in the home folder's Trash either.
      const std::string homeTrash = std::string(::getenv("XDG_DATA_HOME")) + "/Trash/files/f.tmp";
      r.Check(!Exists(homeTrash), what + "copied to the home Trash");
      trouble = Unmount(top);
      if (!trouble.empty()) return r.text + trouble;
      std::filesystem::remove_all(top);
    }
    return r.text;
  });
  EXPECT_NAMESPACE_REPORT_CLEAN(report);
}

// The user's Trash folders at the top of each mounted drive, found as the Trash rules place
// them and emptied by Quick clear's Trash location with the home one: a shared ".Trash" only
// with its sticky bit, no Trash folder that is a link, nothing of another folder.
TEST_F(TrashMountsTest, QuickClearEmptiesTheUsersTrashOnEveryDrive) {
  SKIP_UNLESS_ROOT();
  const std::optional<std::string> report = InPrivateMountNamespace([&] {
    Report r;
    const std::string own = scratch.MakeFolder("own");
    const std::string shared = scratch.MakeFolder("shared");
    const std::string bad = scratch.MakeFolder("bad");
    std::string trouble = MountTmpfs(own) + MountTmpfs(shared) + MountTmpfs(bad);
    if (!trouble.empty()) return trouble;
    auto make = [](const std::string& path, const std::string& text) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::ofstream(path) << text;
    };
    const std::string ownTrash = own + "/.Trash-" + uid;
    make(ownTrash + "/files/a.txt", "a");
    make(ownTrash + "/files/dir/b.txt", "b");
    make(ownTrash + "/info/a.txt.trashinfo", "[Trash Info]\n");
    make(shared + "/.Trash/" + uid + "/files/c.txt", "c");
    ::chmod((shared + "/.Trash").c_str(), 01777);
    // Not the user's Trash: a shared .Trash without the sticky bit, a .Trash-$uid that is a
    // link.
    make(bad + "/.Trash/" + uid + "/files/d.txt", "d");
    ::chmod((bad + "/.Trash").c_str(), 0777);
    make(bad + "/elsewhere/files/e.txt", "e");
    std::filesystem::create_directory_symlink(bad + "/elsewhere", bad + "/.Trash-" + uid);

    r.Check(fs.TrashFoldersAt(own) == std::vector<std::string>{ownTrash}, "own: not found");
    r.Check(fs.TrashFoldersAt(shared) == std::vector<std::string>{shared + "/.Trash/" + uid},
            "shared: not found");
    r.Check(fs.TrashFoldersAt(bad).empty(), "bad: a Trash that is not the user's was found");

    {
      ToolWorld world;
      world.drives.roots = {{own, platform::DriveKind::kFixed},
                            {shared, platform::DriveKind::kRemovable},
                            {bad, platform::DriveKind::kRemovable}};
      make(world.configIni, "[QC]\nTempDir=0\nWindowsTempDir=0\nCache=0\nRecent=0\nTrash=1\n");
      tools::QuickClear tool(world.context);
      tool.Show();
      r.Check(world.WaitForScan(tool), "the scan did not end");
      r.Check(tool.Rows().size() == 4, "listed " + std::to_string(tool.Rows().size()));
      tool.DeleteAll();
      r.Check(tool.Deleted().Counts() == std::pair<std::size_t, std::size_t>{4, 0},
              "not every file went");
    }
    for (const char* gone : {"/files/a.txt", "/files/dir", "/info/a.txt.trashinfo"}) {
      r.Check(!Exists(ownTrash + gone), std::string(gone) + " stayed");
    }
    r.Check(!Exists(shared + "/.Trash/" + uid + "/files/c.txt"), "c.txt stayed");
    // The Trash folders themselves stay.
    for (const std::string& folder :
         {ownTrash + "/files", ownTrash + "/info", shared + "/.Trash/" + uid + "/files"}) {
      r.Check(Exists(folder), folder + " went");
    }
    r.Check(ReadFile(bad + "/.Trash/" + uid + "/files/d.txt") == "d", "d.txt went");
    r.Check(ReadFile(bad + "/elsewhere/files/e.txt") == "e", "e.txt went through the link");
    for (const std::string& top : {own, shared, bad}) trouble += Unmount(top);
    return r.text + trouble;
  });
  EXPECT_NAMESPACE_REPORT_CLEAN(report);
}

// A drive's shared ".Trash" that another user owns: the owner of a sticky folder may rename the
// user's folder in it away and plant another. Such a ".Trash" is used neither for moving nor
// for undo: undo of an entry moved there while it was root's keeps the entry, and puts nothing
// planted in its place.
TEST_F(TrashMountsTest, ASharedTrashOfAnotherUserIsNeverTrusted) {
  SKIP_UNLESS_ROOT();
  const std::optional<std::string> report = InPrivateMountNamespace([&] {
    Report r;
    const std::string top = scratch.MakeFolder("top");
    std::string trouble = MountTmpfs(top);
    if (!trouble.empty()) return trouble;
    const uid_t other = 65534;  // nobody
    const std::string shared = top + "/.Trash";
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    std::filesystem::create_directory(top + "/dir");
    const std::string file = top + "/dir/notes.tmp";
    { std::ofstream(file) << "mine"; }
    const std::string state = scratch.MakeFolder("state");
    const auto pass = [&](const std::string& path) {
      platform::DeletionPass bound(fs, {*fs.RealFolder(top)});
      tools::Disposal disposal(fs, state, {*fs.RealFolder(top)});
      const platform::DeletionOutcome outcome = disposal.File(path, {});
      disposal.Finish();
      return outcome;
    };
    // While root owns it, the shared Trash takes the file.
    r.Check(pass(file).ok(), "not moved");
    r.Check(Exists(shared + "/" + uid + "/files/notes.tmp"), "not in the shared Trash");
    // Another user owns ".Trash" now, renames the user's folder away and plants a file.
    ::chown(shared.c_str(), other, other);
    std::filesystem::rename(shared + "/" + uid, shared + "/moved-away");
    std::filesystem::create_directories(shared + "/" + uid + "/files");
    std::filesystem::create_directories(shared + "/" + uid + "/info");
    { std::ofstream(shared + "/" + uid + "/files/notes.tmp") << "planted"; }
    ::chmod((shared + "/" + uid + "/files/notes.tmp").c_str(), 0777);
    std::filesystem::copy_file(shared + "/moved-away/info/notes.tmp.trashinfo",
                               shared + "/" + uid + "/info/notes.tmp.trashinfo");
    const tools::UndoResult undone = tools::UndoTrashPass(fs, state, "");
    r.Check(undone.found && undone.summary.deleted == 0 && undone.summary.left == 1,
            "undo put something back");
    r.Check(undone.summary.kept.size() == 1 &&
                undone.summary.kept[0].reason == KeptReason::kChangedInTrash,
            "not kept as changed in the Trash");
    r.Check(!Exists(file), "the planted file took the user's place");
    // And a new pass does not move into it: the user's own ".Trash-$uid" takes the file.
    { std::ofstream(file) << "again"; }
    r.Check(pass(file).ok(), "the second file was not moved");
    r.Check(ReadFile(top + "/.Trash-" + uid + "/files/notes.tmp") == "again", "not in .Trash-$uid");
    return r.text + Unmount(top);
  });
  EXPECT_NAMESPACE_REPORT_CLEAN(report);
}

// The built program: `fc --trash` over a folder of the home file system and a mounted drive,
// then `undo --list` and `undo`: every file back with its bytes and time, its missing folders
// made again, and the record gone.
TEST_F(TrashMountsTest, TheProgramMovesToBothTrashesAndUndoPutsEverythingBack) {
  SKIP_UNLESS_ROOT();
  CleanWorld world(scratch / "world");
  const std::optional<std::string> report = InPrivateMountNamespace([&] {
    std::string trouble = HideSharedTemporaryFolders(scratch.path());
    const std::string drive = world.base + "/drive";
    const std::string local = world.base + "/local";
    std::filesystem::create_directories(drive);
    std::filesystem::create_directories(local + "/sub");
    trouble += MountTmpfs(drive);
    if (!trouble.empty()) return trouble;
    std::filesystem::create_directories(drive + "/deep/er");
    { std::ofstream(drive + "/deep/er/a.tmp") << "on the drive"; }
    { std::ofstream(local + "/sub/b.tmp") << "at home"; }
    { std::ofstream(local + "/keep.txt") << "not listed"; }
    const struct timespec when[2] = {{.tv_sec = 1'500'000'000, .tv_nsec = 0},
                                     {.tv_sec = 1'500'000'000, .tv_nsec = 0}};
    ::utimensat(AT_FDCWD, (drive + "/deep/er/a.tmp").c_str(), when, 0);

    Report r;
    const CleanRun moved = RunOstrelClean(
        world, {"fc", "--drive", drive, "--drive", local, "--category", "tmp", "--trash"}, 120);
    r.Check(RunTrouble(moved).empty(), "fc --trash: " + RunTrouble(moved));
    r.Check(moved.out.find("Moved 2 files to the Trash, 0 left; 19 bytes moved.\n") !=
                std::string::npos,
            "fc --trash said:\n" + moved.out + moved.err);
    // The file's own folder stays (as with --delete); should the user remove it, undo makes it
    // again.
    r.Check(std::filesystem::remove_all(drive + "/deep") == 2, "the file's folder did not stay");
    r.Check(ReadFile(drive + "/.Trash-" + uid + "/files/a.tmp") == "on the drive",
            "not in the drive's Trash");
    r.Check(ReadFile(world.dataHome + "/Trash/files/b.tmp") == "at home", "not in the home Trash");

    const CleanRun listed = RunOstrelClean(world, {"undo", "--list"}, 60);
    r.Check(RunTrouble(listed).empty(), "undo --list: " + RunTrouble(listed));
    const std::size_t tab = listed.out.find('\t');
    const std::string id = listed.out.substr(0, tab);
    r.Check(tab != std::string::npos && listed.out.ends_with("\t2\t19\n") &&
                listed.out.find('\n') == listed.out.size() - 1,
            "undo --list said:\n" + listed.out);

    const CleanRun undone = RunOstrelClean(world, {"undo"}, 60);
    r.Check(RunTrouble(undone).empty(), "undo: " + RunTrouble(undone));
    r.Check(undone.out == "Restored 2 entries of pass " + id + ", 0 left in the Trash; 19 bytes.\n",
            "undo said:\n" + undone.out);
    r.Check(ReadFile(drive + "/deep/er/a.tmp") == "on the drive", "a.tmp not back");
    r.Check(ReadFile(local + "/sub/b.tmp") == "at home", "b.tmp not back");
    struct stat st {};
    r.Check(
        ::stat((drive + "/deep/er/a.tmp").c_str(), &st) == 0 && st.st_mtim.tv_sec == 1'500'000'000,
        "a.tmp has another time");
    r.Check(std::filesystem::is_empty(drive + "/.Trash-" + uid + "/info"),
            "an information file stayed");
    const CleanRun after = RunOstrelClean(world, {"undo", "--list"}, 60);
    r.Check(after.out.empty() && after.exitCode == 0, "a record stayed:\n" + after.out);
    const CleanRun again = RunOstrelClean(world, {"undo"}, 60);
    r.Check(again.exitCode == 1 && again.err == "ostrel-clean undo: no pass is recorded\n",
            "undo of nothing: " + again.err);
    trouble = Unmount(drive);
    return r.text + trouble;
  });
  EXPECT_NAMESPACE_REPORT_CLEAN(report);
}

}  // namespace
}  // namespace ostrel::safety
