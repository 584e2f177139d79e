/*
 * Tests how PosixFileSystem deletes files and removes folders, and what it refuses. Each test runs
 * inside a DeletionPass rooted at the scratch folder, either the fixture's or one the test opens
 * after EndFixturePass; deletions outside a pass's roots are refused. SysCalls serves as a seam:
 * subclasses override Open, Fcntl, StatX or GetEUid to fake another owner, a kernel without
 * leases, a swap between an open and a lease, or a mount point. Whether a file is in use is found
 * through a write lease or, where none is granted, by reading /proc once per pass.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/posix/open_files.h"
#include "platform/posix/posix_file_system.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::Exists;
using test::ScratchFolder;

// Every deletion runs inside a pass rooted at the scratch folder, as the tools' deletions do, so
// that where the scratch folder lies (a /tmp of its own file system) decides nothing. A test that
// makes its own pass on `fs` ends the fixture's first.
class PosixDeletionTest : public ::testing::Test {
 protected:
  // Root() dereferences RealFolder's result, so the fixture relies on the scratch folder resolving
  // to a real path.
  void SetUp() override { pass_.emplace(fs, std::vector<std::string>{Root()}); }
  // APassDeletesAndRemovesOnlyInsideItsRoots calls this before opening a pass rooted at a
  // subfolder.
  void EndFixturePass() { pass_.reset(); }
  std::string Root() { return *fs.RealFolder(scratch.path()); }

  ScratchFolder scratch;
  // sys is declared before fs, so it is constructed first.
  SysCalls sys;
  PosixFileSystem fs{sys};

 private:
  // Declared last, so the pass is destroyed before fs and sys.
  std::optional<DeletionPass> pass_;
};

TEST_F(PosixDeletionTest, DeletesAPlainFile) {
  const std::string file = scratch.MakeFile("a/b/file.tmp", "x");
  EXPECT_TRUE(fs.DeleteFile(file));
  EXPECT_FALSE(Exists(file));
  // Deleting a path that is already gone returns false.
  EXPECT_FALSE(fs.DeleteFile(file));  // gone already
}

TEST_F(PosixDeletionTest, RefusesWhatWindowsWouldRefuse) {
  struct Refusal {
    const char* what;
    std::function<std::string()> make;
  };
  // Each lambda builds one thing that Windows would not delete as a file and returns its path. The
  // loop then checks that the deletion is refused and the thing is still there.
  const Refusal refusals[] = {
      {"a folder", [&] { return scratch.MakeFolder("folder"); }},
      {"a FIFO",
       [&] {
         const std::string path = scratch / "fifo";
         EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
         return path;
       }},
      {"a socket",
       [&] {
         const std::string path = scratch / "sock";
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The length leaves room for the terminator in the fixed-size sun_path.
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         // Closing the descriptor leaves the socket file on disk, and that file is what the
         // deletion must refuse.
         close(fd);
         return path;
       }},
      {"a read-only file",
       [&] {
         const std::string path = scratch.MakeFile("readonly", "x");
         EXPECT_EQ(chmod(path.c_str(), 0444), 0);
         return path;
       }},
      {"a link to a folder",
       [&] {
         scratch.MakeFolder("target-folder");
         const std::string path = scratch / "folder-link";
         // The relative target resolves from the link's own folder.
         EXPECT_EQ(symlink("target-folder", path.c_str()), 0);
         return path;
       }},
      {"a file below a linked folder",
       [&] {
         scratch.MakeFile("real/file", "x");
         EXPECT_EQ(symlink("real", (scratch / "linked").c_str()), 0);
         // The real file is reached only through a linked folder; the check after the loop
         // confirms it survives.
         return scratch / "linked/file";
       }},
      {"the root", [] { return std::string("/"); }},
      {"an empty path", [] { return std::string(); }},
  };
  for (const Refusal& refusal : refusals) {
    const std::string path = refusal.make();
    EXPECT_FALSE(fs.DeleteFile(path)) << refusal.what;
    // An empty path names nothing whose existence could be checked.
    if (!path.empty()) {
      EXPECT_TRUE(Exists(path)) << refusal.what;
    }
  }
  EXPECT_TRUE(Exists(scratch / "real/file"));
}

TEST_F(PosixDeletionTest, RefusesAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  const std::string path = scratch.MakeFile("theirs", "x");
  // Handing the file to another user id needs root, hence the skip above.
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(fs.DeleteFile(path));  // not even root deletes it
  EXPECT_TRUE(Exists(path));
}

TEST_F(PosixDeletionTest, AnotherUserIsToldBySystemCallsToo) {
  // The same refusal without root: the seam reports another user.
  struct OtherUser : SysCalls {
    // Reports an effective user one above the real one, so every file the test made looks owned by
    // someone else.
    uid_t GetEUid() override { return ::geteuid() + 1; }
  } other;
  PosixFileSystem otherFs(other);
  const std::string path = scratch.MakeFile("mine", "x");
  // otherFs needs a pass of its own, because the fixture's pass is on fs.
  DeletionPass pass(otherFs, {Root()});
  EXPECT_FALSE(otherFs.DeleteFile(path));
  EXPECT_TRUE(Exists(path));
}

TEST_F(PosixDeletionTest, RefusesAFileThatAProcessHoldsOpen) {
  const std::string path = scratch.MakeFile("in-use.log", "x");
  // The test process itself holds the file open.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(fs.DeleteFile(path));
  EXPECT_TRUE(Exists(path));
  close(fd);
  // Once the descriptor is closed, the same path deletes.
  EXPECT_TRUE(fs.DeleteFile(path));
  EXPECT_FALSE(Exists(path));
}

TEST_F(PosixDeletionTest, WithoutLeasesADeletionPassAsksForOpenFilesOnce) {
  // Counts the scans of the process table through the seam, on a system that grants no lease.
  struct Counting : SysCalls {
    int procOpens = 0;
    int Open(const char* path, int flags, mode_t mode) override {
      // Only an open of exactly "/proc" is counted, one per scan; opens below it are not.
      if (std::string(path) == "/proc") ++procOpens;
      return SysCalls::Open(path, flags, mode);
    }
    int Fcntl(int fd, int command, int argument) override {
      // Refusing every write lease with EINVAL forces the /proc fallback.
      if (command == F_SETLEASE && argument == F_WRLCK) {
        errno = EINVAL;
        return -1;
      }
      return SysCalls::Fcntl(fd, command, argument);
    }
  } counting;
  PosixFileSystem countingFs(counting);
  const std::string held = scratch.MakeFile("held", "x");
  // held stays open through both passes, so each scan has something to find.
  const int fd = open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    DeletionPass pass(countingFs, {Root()});
    for (int i = 0; i < 5; ++i) {
      const std::string file = scratch.MakeFile("f" + std::to_string(i), "x");
      EXPECT_TRUE(countingFs.DeleteFile(file));
    }
    EXPECT_FALSE(countingFs.DeleteFile(held));
  }
  // Six deletions, five allowed and one refused, cost a single scan because the pass reuses it.
  EXPECT_EQ(counting.procOpens, 1);
  {
    DeletionPass next(countingFs, {Root()});
    EXPECT_FALSE(countingFs.DeleteFile(held));  // a new pass asks again
  }
  EXPECT_EQ(counting.procOpens, 2);
  close(fd);
}

TEST_F(PosixDeletionTest, DeletesALinkButNeverItsTarget) {
  const std::string target = scratch.MakeFile("target.txt", "keep");
  const std::string link = scratch / "link.txt";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_TRUE(fs.DeleteFile(link));
  EXPECT_FALSE(Exists(link));
  // The target keeps its content; only the link went.
  EXPECT_EQ(test::ReadFile(target), "keep");
}

TEST_F(PosixDeletionTest, AFolderSwappedForALinkAfterTheScanIsNeverFollowed) {
  scratch.MakeFile("scan/victim.tmp", "scanned");
  scratch.MakeFolder("scan/empty");
  scratch.MakeFile("elsewhere/victim.tmp", "precious");
  scratch.MakeFolder("elsewhere/empty");
  platform::DirListing entries;
  // The listing stands for the scan; its two entries are the file and the empty folder.
  ASSERT_TRUE(fs.List(scratch / "scan", "*", entries));
  ASSERT_EQ(entries.size(), 2u);

  // Between the scan and the deletion the folder becomes a link to another folder.
  ASSERT_EQ(rename((scratch / "scan").c_str(), (scratch / "scan.old").c_str()), 0);
  // The relative target resolves beside the link, so paths under scan/ now lead into elsewhere/.
  ASSERT_EQ(symlink("elsewhere", (scratch / "scan").c_str()), 0);

  // Both calls are refused, so the same-named file and folder in elsewhere/ remain.
  EXPECT_FALSE(fs.DeleteFile(scratch / "scan/victim.tmp"));
  EXPECT_FALSE(fs.RemoveFolder(scratch / "scan/empty"));
  EXPECT_EQ(test::ReadFile(scratch / "elsewhere/victim.tmp"), "precious");
  EXPECT_TRUE(Exists(scratch / "elsewhere/empty"));
}

TEST_F(PosixDeletionTest, RelativePathsAreWalkedFromTheCurrentFolder) {
  const std::string file = scratch.MakeFile("rel/file", "x");
  char old[PATH_MAX];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(scratch.path().c_str()), 0);
  // The "./" part must be walked like any name, starting from the folder chdir just set.
  const bool deleted = (fs.DeleteFile("rel/./file")).ok();
  // The old current folder is restored before the result is checked, so a failure leaves later
  // tests where they started.
  ASSERT_EQ(chdir(old), 0);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(Exists(file));
}

TEST_F(PosixDeletionTest, RemovesOnlyEmptyPlainFolders) {
  const std::string empty = scratch.MakeFolder("empty");
  const std::string full = scratch.MakeFolder("full");
  scratch.MakeFile("full/file");
  const std::string readonly = scratch.MakeFolder("readonly");
  // 0555 makes the folder unwritable; it is empty, yet its removal is expected to fail below.
  ASSERT_EQ(chmod(readonly.c_str(), 0555), 0);
  const std::string target = scratch.MakeFolder("target");
  const std::string link = scratch / "link";
  ASSERT_EQ(symlink("target", link.c_str()), 0);
  const std::string file = scratch.MakeFile("file");

  // A trailing separator is accepted.
  EXPECT_TRUE(fs.RemoveFolder(empty + "/"));
  EXPECT_FALSE(Exists(empty));
  EXPECT_FALSE(fs.RemoveFolder(full));
  EXPECT_FALSE(fs.RemoveFolder(readonly));
  // A link to a folder is refused rather than followed, and the target stays.
  EXPECT_FALSE(fs.RemoveFolder(link));
  EXPECT_FALSE(fs.RemoveFolder(file));
  EXPECT_FALSE(fs.RemoveFolder("/"));
  for (const std::string& kept : {full, readonly, target, link, file}) EXPECT_TRUE(Exists(kept));
}

TEST_F(PosixDeletionTest, APathLongerThanThePathLimitIsRefusedQuietly) {
  std::string tooLong = scratch.path();
  while (tooLong.size() <= PATH_MAX) tooLong += "/abcdefghij";
  // Both calls only return false for such a path.
  EXPECT_FALSE(fs.DeleteFile(tooLong + "/file"));
  EXPECT_FALSE(fs.RemoveFolder(tooLong));
}

// The entry of `name` that a listing of `folder` reports.
DirEntry Listed(PosixFileSystem& fs, const std::string& folder, const std::string& name) {
  // The name serves as the mask, so exactly one entry is expected. On a failed listing a default
  // DirEntry is returned so the test can go on.
  platform::DirListing entries;
  EXPECT_TRUE(fs.List(folder, name, entries));
  EXPECT_EQ(entries.size(), 1u) << name;
  return entries.empty() ? DirEntry{} : entries.front().ToDirEntry();
}

TEST_F(PosixDeletionTest, RefusesAFileReplacedSinceItWasListed) {
  const std::string file = scratch.MakeFile("dir/report.tmp", "what the user saw");
  const std::string neighbour = scratch.MakeFile("dir/other.tmp", "x");
  const DirEntry seen = Listed(fs, scratch / "dir", "report.tmp");
  const DirEntry seenNeighbour = Listed(fs, scratch / "dir", "other.tmp");
  // Without a recorded identity, the id check below would have nothing to compare.
  ASSERT_TRUE(seen.id.Known());
  // Another file takes the name: another inode, other content.
  const std::string replacement = scratch.MakeFile("dir/new", "something else");
  ASSERT_EQ(rename(replacement.c_str(), file.c_str()), 0);

  // The listed id names the old file, not the one now at the path, so the deletion is refused.
  EXPECT_FALSE(fs.DeleteFile(file, seen.id));
  EXPECT_TRUE(Exists(file));
  // The untouched neighbour deletes with its own listed id, so the refusal above comes from the
  // swap.
  EXPECT_TRUE(fs.DeleteFile(neighbour, seenNeighbour.id));
  // A fresh listing yields the replacement's id, and with that id the deletion goes through.
  EXPECT_TRUE(fs.DeleteFile(file, Listed(fs, scratch / "dir", "report.tmp").id));
}

// Another file takes the name after the deletion opened the listed one and before it holds the
// lease: the name is checked again under the lease, and the newcomer stays.
TEST_F(PosixDeletionTest, AFileSwappedInBetweenTheOpenAndTheLeaseStays) {
  struct SwapBeforeLease : SysCalls {
    std::string path;
    std::string replacement;
    int Fcntl(int fd, int command, int argument) override {
      // Swaps once, at the first write-lease request, then clears replacement so later calls pass
      // straight through.
      if (command == F_SETLEASE && argument == F_WRLCK && !replacement.empty()) {
        EXPECT_EQ(rename(replacement.c_str(), path.c_str()), 0);
        replacement.clear();
      }
      return SysCalls::Fcntl(fd, command, argument);
    }
  } swapping;
  PosixFileSystem swappingFs(swapping);
  swapping.path = scratch.MakeFile("dir/report.tmp", "what the user saw");
  swapping.replacement = scratch.MakeFile("dir/new", "the user's new work");
  const DirEntry seen = Listed(swappingFs, scratch / "dir", "report.tmp");
  {
    DeletionPass pass(swappingFs, {Root()});
    // swappingFs needs a pass of its own, because the fixture's pass is on fs.
    EXPECT_FALSE(swappingFs.DeleteFile(swapping.path, seen.id));
  }
  // An empty replacement shows the lease was asked for and the swap took place.
  EXPECT_TRUE(swapping.replacement.empty()) << "the lease was never asked for";
  EXPECT_EQ(test::ReadFile(swapping.path), "the user's new work");
}

TEST_F(PosixDeletionTest, APassDeletesAndRemovesOnlyInsideItsRoots) {
  const std::string root = scratch.MakeFolder("root");
  const std::string inside = scratch.MakeFile("root/sub/in.tmp", "x");
  const std::string beside = scratch.MakeFile("rootless/out.tmp", "x");
  // "root2" begins with the same text as "root" but is not inside it.
  const std::string prefixTwin = scratch.MakeFile("root2/twin.tmp", "x");
  EndFixturePass();
  {
    // The root is given with a trailing separator.
    DeletionPass pass(fs, {root + "/"});
    EXPECT_FALSE(fs.DeleteFile(beside));
    EXPECT_FALSE(fs.DeleteFile(prefixTwin));
    EXPECT_TRUE(fs.DeleteFile(inside));
    EXPECT_TRUE(fs.RemoveFolder(scratch / "root/sub"));
    EXPECT_FALSE(fs.RemoveFolder(root));  // a root itself stays
  }
  EXPECT_TRUE(Exists(beside));
  EXPECT_TRUE(Exists(prefixTwin));
  EXPECT_TRUE(Exists(root));
}

// System calls that make one folder look like the root of another mount: it and what it holds
// (by their inodes) get another mount id, and it alone the mount root attribute.
struct OneFolderMounted : SysCalls {
  ino_t mountRoot = 0;
  std::set<ino_t> onMount;
  int StatX(int dirFd, const char* name, int flags, unsigned mask, struct statx* st) override {
    // Runs the real statx, then rewrites its result by inode.
    const int result = SysCalls::StatX(dirFd, name, flags, mask, st);
    if (result == 0 && (st->stx_ino == mountRoot || onMount.count(st->stx_ino) != 0)) {
      // A different mount id marks the folder and what it holds as another file system.
      st->stx_mnt_id += 1000;
    }
    if (result == 0 && st->stx_ino == mountRoot) {
      // The mount-root bit goes into both the attribute mask and the attributes, so it reads as
      // known and set.
      st->stx_attributes_mask |= STATX_ATTR_MOUNT_ROOT;
      st->stx_attributes |= STATX_ATTR_MOUNT_ROOT;
    }
    return result;
  }
};

ino_t InodeOf(const std::string& path) {
  // lstat, so a link's own inode is taken rather than its target's.
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

TEST_F(PosixDeletionTest, NeitherAWalkNorADeletionGoesBelowAMountPointInTheTree) {
  const std::string root = scratch.MakeFolder("tree");
  const std::string victim = scratch.MakeFile("tree/mnt/victim.tmp", "x");
  scratch.MakeFolder("tree/mnt/empty");
  OneFolderMounted mountedSys;
  mountedSys.mountRoot = InodeOf(scratch / "tree/mnt");
  mountedSys.onMount = {InodeOf(victim), InodeOf(scratch / "tree/mnt/empty")};
  PosixFileSystem mountedFs(mountedSys);

  const DirEntry mountPoint = Listed(mountedFs, root, "mnt");
  // The listing marks the mount point so that walks stop there.
  EXPECT_TRUE(mountPoint.noDescend);
  EXPECT_FALSE(Listed(mountedFs, root + "/mnt", "empty").noDescend);  // inside, a plain folder
  DeletionPass pass(mountedFs, {root + "/"});
  // The file lies inside the pass's root, yet its mount differs, so it is refused.
  EXPECT_FALSE(mountedFs.DeleteFile(victim));
  EXPECT_FALSE(mountedFs.RemoveFolder(scratch / "tree/mnt/empty"));
  EXPECT_TRUE(Exists(victim));
  EXPECT_TRUE(Exists(scratch / "tree/mnt/empty"));
}

// A child process that uses `path` the way the case says, until it is ended.
class UsingChild {
 public:
  enum class Use { kMappedThenClosed, kRunning };
  UsingChild(const std::string& path, Use use) {
    int ready[2];
    EXPECT_EQ(pipe2(ready, O_CLOEXEC), 0);  // the exec closes the child's end
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      if (use == Use::kRunning) {
        // The copied program runs with argument 300. The parent learns the exec succeeded when the
        // pipe reaches end of file.
        execl(path.c_str(), path.c_str(), "300", static_cast<char*>(nullptr));
        _exit(127);
      }
      const int fd = open(path.c_str(), O_RDONLY);
      void* map = mmap(nullptr, 1, PROT_READ, MAP_SHARED, fd, 0);
      // The descriptor closes right after mapping, so only the mapping keeps the file in use.
      close(fd);
      if (map == MAP_FAILED) _exit(1);
      // Closing the write end tells the parent the mapping exists.
      close(ready[1]);
      // Waits for the SIGKILL sent by the destructor.
      pause();
      _exit(0);
    }
    close(ready[1]);
    char byte;
    // Reads until end of file, which comes once every write end is closed by exec, by close, or by
    // the child's exit.
    while (read(ready[0], &byte, 1) > 0) {
    }
    close(ready[0]);
    if (use == Use::kRunning) usleep(100 * 1000);  // the program is loaded once it runs
  }
  ~UsingChild() {
    // Kills and reaps the child, so it neither outlives the test nor stays a zombie.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

// The same in-use refusals with leases and, where the kernel grants none, by /proc.
struct NoLeases : SysCalls {
  int Fcntl(int fd, int command, int argument) override {
    if (command == F_SETLEASE && argument == F_WRLCK) {
      errno = EINVAL;
      return -1;
    }
    return SysCalls::Fcntl(fd, command, argument);
  }
};

TEST_F(PosixDeletionTest, RefusesAFileMappedOrRunningInAnotherProcess) {
  NoLeases noLeases;
  PosixFileSystem byProc(noLeases);
  // The same checks run once with leases and once through /proc.
  for (PosixFileSystem* checker : {&fs, &byProc}) {
    const std::string mapped = scratch.MakeFile("mapped.dat", "data");
    const std::string program = scratch / "sleeper";
    // A private copy of sleep, so the deletion touches only the scratch folder.
    std::filesystem::copy_file("/bin/sleep", program,
                               std::filesystem::copy_options::overwrite_existing);
    {
      UsingChild mapping(mapped, UsingChild::Use::kMappedThenClosed);
      UsingChild running(program, UsingChild::Use::kRunning);
      DeletionPass pass(*checker, {Root()});  // /proc is read once per pass
      EXPECT_FALSE(checker->DeleteFile(mapped)) << (checker == &fs ? "lease" : "/proc");
      EXPECT_FALSE(checker->DeleteFile(program)) << (checker == &fs ? "lease" : "/proc");
    }
    // Both children are gone once the block above ends, so a new pass deletes both files.
    DeletionPass pass(*checker, {Root()});
    EXPECT_TRUE(checker->DeleteFile(mapped));
    EXPECT_TRUE(checker->DeleteFile(program));
  }
}

TEST(OpenFilesTest, MappedFilesAreReadFromTheMapsTable) {
  const auto files = ParseMappedFiles(
      "55d0c1a00000-55d0c1a02000 r--p 00000000 fe:01 1835068                    /usr/bin/sleep\n"
      "7f3c4e000000-7f3c4e021000 rw-p 00000000 00:00 0 \n"
      "7f3c4e200000-7f3c4e228000 r-xp 00028000 08:11 2099  /lib/x86_64-linux-gnu/libc.so.6\n"
      "7ffd2f1e0000-7ffd2f201000 rw-p 00000000 00:00 0                          [stack]\n"
      "garbage line\n"
      "7f3c4e400000-7f3c4e401000 rw-s 00000000 00:2a 77 /tmp/name with blanks (deleted)");
  // The device field is a hex major:minor pair, so fe:01 becomes makedev(0xfe, 0x01). Lines with
  // inode 0, the [stack] line and the garbage line give nothing, while a path with blanks and a
  // "(deleted)" mark still counts.
  const std::vector<std::pair<dev_t, ino_t>> expected = {
      {makedev(0xfe, 0x01), 1835068}, {makedev(0x08, 0x11), 2099}, {makedev(0x00, 0x2a), 77}};
  EXPECT_EQ(files, expected);
}

}  // namespace
}  // namespace ostrel::platform::posix
