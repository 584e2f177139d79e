#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/posix/posix_file_system.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::Exists;
using test::ScratchFolder;

class PosixDeletionTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  SysCalls sys;
  PosixFileSystem fs{sys};
};

TEST_F(PosixDeletionTest, DeletesAPlainFile) {
  const std::string file = scratch.MakeFile("a/b/file.tmp", "x");
  EXPECT_TRUE(fs.DeleteFile(file));
  EXPECT_FALSE(Exists(file));
  EXPECT_FALSE(fs.DeleteFile(file));  // gone already
}

TEST_F(PosixDeletionTest, RefusesWhatWindowsWouldRefuse) {
  struct Refusal {
    const char* what;
    std::function<std::string()> make;
  };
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
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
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
         EXPECT_EQ(symlink("target-folder", path.c_str()), 0);
         return path;
       }},
      {"a file below a linked folder",
       [&] {
         scratch.MakeFile("real/file", "x");
         EXPECT_EQ(symlink("real", (scratch / "linked").c_str()), 0);
         return scratch / "linked/file";
       }},
      {"the root", [] { return std::string("/"); }},
      {"an empty path", [] { return std::string(); }},
  };
  for (const Refusal& refusal : refusals) {
    const std::string path = refusal.make();
    EXPECT_FALSE(fs.DeleteFile(path)) << refusal.what;
    if (!path.empty()) {
      EXPECT_TRUE(Exists(path)) << refusal.what;
    }
  }
  EXPECT_TRUE(Exists(scratch / "real/file"));
}

TEST_F(PosixDeletionTest, RefusesAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  const std::string path = scratch.MakeFile("theirs", "x");
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(fs.DeleteFile(path));  // not even root deletes it
  EXPECT_TRUE(Exists(path));
}

TEST_F(PosixDeletionTest, AnotherUserIsToldBySystemCallsToo) {
  // The same refusal without root: the seam reports another user.
  struct OtherUser : SysCalls {
    uid_t GetEUid() override { return ::geteuid() + 1; }
  } other;
  PosixFileSystem otherFs(other);
  const std::string path = scratch.MakeFile("mine", "x");
  EXPECT_FALSE(otherFs.DeleteFile(path));
  EXPECT_TRUE(Exists(path));
}

TEST_F(PosixDeletionTest, RefusesAFileThatAProcessHoldsOpen) {
  const std::string path = scratch.MakeFile("in-use.log", "x");
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(fs.DeleteFile(path));
  EXPECT_TRUE(Exists(path));
  close(fd);
  EXPECT_TRUE(fs.DeleteFile(path));
  EXPECT_FALSE(Exists(path));
}

TEST_F(PosixDeletionTest, WithoutLeasesADeletionPassAsksForOpenFilesOnce) {
  // Counts the scans of the process table through the seam, on a system that grants no lease.
  struct Counting : SysCalls {
    int procOpens = 0;
    int Open(const char* path, int flags, mode_t mode) override {
      if (std::string(path) == "/proc") ++procOpens;
      return SysCalls::Open(path, flags, mode);
    }
    int Fcntl(int fd, int command, int argument) override {
      if (command == F_SETLEASE && argument == F_WRLCK) {
        errno = EINVAL;
        return -1;
      }
      return SysCalls::Fcntl(fd, command, argument);
    }
  } counting;
  PosixFileSystem countingFs(counting);
  const std::string held = scratch.MakeFile("held", "x");
  const int fd = open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    DeletionPass pass(countingFs, {});
    for (int i = 0; i < 5; ++i) {
      const std::string file = scratch.MakeFile("f" + std::to_string(i), "x");
      EXPECT_TRUE(countingFs.DeleteFile(file));
    }
    EXPECT_FALSE(countingFs.DeleteFile(held));
  }
  EXPECT_EQ(counting.procOpens, 1);
  EXPECT_FALSE(countingFs.DeleteFile(held));  // outside a pass every call asks again
  EXPECT_EQ(counting.procOpens, 2);
  close(fd);
}

TEST_F(PosixDeletionTest, DeletesALinkButNeverItsTarget) {
  const std::string target = scratch.MakeFile("target.txt", "keep");
  const std::string link = scratch / "link.txt";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_TRUE(fs.DeleteFile(link));
  EXPECT_FALSE(Exists(link));
  EXPECT_EQ(test::ReadFile(target), "keep");
}

TEST_F(PosixDeletionTest, AFolderSwappedForALinkAfterTheScanIsNeverFollowed) {
  scratch.MakeFile("scan/victim.tmp", "scanned");
  scratch.MakeFolder("scan/empty");
  scratch.MakeFile("elsewhere/victim.tmp", "precious");
  scratch.MakeFolder("elsewhere/empty");
  std::vector<DirEntry> entries;
  ASSERT_TRUE(fs.List(scratch / "scan", "*", entries));
  ASSERT_EQ(entries.size(), 2u);

  // Between the scan and the deletion the folder becomes a link to another folder.
  ASSERT_EQ(rename((scratch / "scan").c_str(), (scratch / "scan.old").c_str()), 0);
  ASSERT_EQ(symlink("elsewhere", (scratch / "scan").c_str()), 0);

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
  const bool deleted = fs.DeleteFile("rel/./file");
  ASSERT_EQ(chdir(old), 0);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(Exists(file));
}

TEST_F(PosixDeletionTest, RemovesOnlyEmptyPlainFolders) {
  const std::string empty = scratch.MakeFolder("empty");
  const std::string full = scratch.MakeFolder("full");
  scratch.MakeFile("full/file");
  const std::string readonly = scratch.MakeFolder("readonly");
  ASSERT_EQ(chmod(readonly.c_str(), 0555), 0);
  const std::string target = scratch.MakeFolder("target");
  const std::string link = scratch / "link";
  ASSERT_EQ(symlink("target", link.c_str()), 0);
  const std::string file = scratch.MakeFile("file");

  EXPECT_TRUE(fs.RemoveFolder(empty + "/"));
  EXPECT_FALSE(Exists(empty));
  EXPECT_FALSE(fs.RemoveFolder(full));
  EXPECT_FALSE(fs.RemoveFolder(readonly));
  EXPECT_FALSE(fs.RemoveFolder(link));
  EXPECT_FALSE(fs.RemoveFolder(file));
  EXPECT_FALSE(fs.RemoveFolder("/"));
  for (const std::string& kept : {full, readonly, target, link, file}) EXPECT_TRUE(Exists(kept));
}

TEST_F(PosixDeletionTest, APathLongerThanThePathLimitIsRefusedQuietly) {
  std::string tooLong = scratch.path();
  while (tooLong.size() <= PATH_MAX) tooLong += "/abcdefghij";
  EXPECT_FALSE(fs.DeleteFile(tooLong + "/file"));
  EXPECT_FALSE(fs.RemoveFolder(tooLong));
}

}  // namespace
}  // namespace ostrel::platform::posix
