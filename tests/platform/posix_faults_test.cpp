// Failures that a real disk produces rarely, injected through the system-call seam.
#include <dirent.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/posix/posix_file_system.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::Exists;
using test::ScratchFolder;

// std::filesystem::directory_iterator skips . and .., so this counts only real entries; a count of
// one shows that no temporary file is left beside the target.
std::size_t CountEntries(const std::string& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(PosixFaultsTest, AListingThatBreaksOffKeepsWhatItRead) {
  ScratchFolder scratch;
  for (int i = 0; i < 10; ++i) scratch.MakeFile("dir/file" + std::to_string(i));
  // Two names or so per call, and the fifth call fails.
  struct BreaksOff : SysCalls {
    // left-- == 0 tests before it decrements: the first four calls see 4, 3, 2 and 1 and go
    // through, and the fifth sees 0 and fails with EIO.
    int left = 4;
    std::vector<std::string> returned;
    ssize_t GetDents(int fd, void* buffer, std::size_t) override {
      if (left-- == 0) {
        errno = EIO;
        return -1;
      }
      // 80 bytes are passed in place of the caller's size, so each real call returns only a few
      // records; every name, . and .. included, is noted by stepping along d_reclen.
      const ssize_t filled = SysCalls::GetDents(fd, buffer, 80);
      for (ssize_t at = 0; at < filled;) {
        const auto* record =
            reinterpret_cast<const struct dirent64*>(static_cast<const char*>(buffer) + at);
        returned.push_back(record->d_name);
        at += record->d_reclen;
      }
      return filled;
    }
  } sys;
  PosixFileSystem fs(sys);
  platform::DirListing entries;
  // List still succeeds after the fifth call fails, and the listing must equal the names the first
  // four calls gave, without . and .., sorted by name.
  EXPECT_TRUE(fs.List(scratch / "dir", "*", entries));
  std::vector<std::string> expected;
  for (const std::string& name : sys.returned) {
    if (name != "." && name != "..") expected.push_back(name);
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> names;
  for (const platform::ListedEntry entry : entries) names.emplace_back(entry.name);
  EXPECT_EQ(names, expected);
  EXPECT_GE(names.size(), 4u);
  EXPECT_LT(names.size(), 10u);
}

TEST(PosixFaultsTest, ARefusedFolderOnTheWayFailsTheDeletion) {
  ScratchFolder scratch;
  const std::string file = scratch.MakeFile("a/b/file", "x");
  struct RefusesOpenAt : SysCalls {
    int OpenAt(int, const char*, int, mode_t) override {
      errno = EACCES;
      return -1;
    }
  } sys;
  PosixFileSystem fs(sys);
  // Every OpenAt fails with EACCES; both the deletion and the removal must then fail, and the file
  // must stay in place.
  EXPECT_FALSE(fs.DeleteFile(file));
  EXPECT_FALSE(fs.RemoveFolder(scratch / "a/b"));
  EXPECT_TRUE(Exists(file));
}

TEST(PosixFaultsTest, AnotherDeviceMakesAFolderAMountPointNotToEnter) {
  ScratchFolder scratch;
  scratch.MakeFolder("dir/sub");
  scratch.MakeFile("dir/file");
  // The listed folder claims another device than its entries: each sub-folder then is the
  // root of another file system.
  struct OtherDevice : SysCalls {
    int StatX(int dirFd, const char* name, int flags, unsigned mask, struct statx* st) override {
      const int result = SysCalls::StatX(dirFd, name, flags, mask, st);
      // An empty name asks about the folder itself; XOR with the nonzero 0x5A always changes the
      // minor number, so the folder's device differs from its entries'.
      if (name[0] == '\0') st->stx_dev_minor ^= 0x5A;  // the folder itself
      return result;
    }
    int FStat(int fd, struct stat* st) override {
      const int result = SysCalls::FStat(fd, st);
      // Every FStat result is altered too, which covers a folder device that is read through FStat
      // instead of StatX.
      st->st_dev ^= 0x5A5A;
      return result;
    }
  } sys;
  PosixFileSystem fs(sys);
  platform::DirListing entries;
  ASSERT_TRUE(fs.List(scratch / "dir", "*", entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "file");
  // A file never gets the mark; the sub-folder's attributes stay exactly kAttrDirectory, with no
  // extra bit for being a mount point.
  EXPECT_FALSE(entries[0].noDescend);
  EXPECT_EQ(entries[1].name, "sub");
  EXPECT_EQ(entries[1].attributes, kAttrDirectory);
  EXPECT_TRUE(entries[1].noDescend);

  SysCalls real;
  PosixFileSystem sameDevice(real);
  ASSERT_TRUE(sameDevice.List(scratch / "dir", "*", entries));
  EXPECT_FALSE(entries[1].noDescend);
}

TEST(PosixFaultsTest, WithoutStatxTheChangeTimeStandsForTheBirthTime) {
  ScratchFolder scratch;
  scratch.MakeFile("dir/file", "abc");
  struct NoStatx : SysCalls {
    int calls = 0;
    int StatX(int, const char*, int, unsigned, struct statx*) override {
      ++calls;
      errno = ENOSYS;
      return -1;
    }
  } sys;
  PosixFileSystem fs(sys);
  platform::DirListing entries;
  // Two rounds run on one PosixFileSystem: the first meets ENOSYS, and the second must already go
  // without StatX.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(fs.List(scratch / "dir", "*", entries));
    ASSERT_EQ(entries.size(), 1u);
    struct stat st {};
    ASSERT_EQ(lstat((scratch / "dir/file").c_str(), &st), 0);
    EXPECT_EQ(entries[0].size, 3);
    EXPECT_EQ(entries[0].created,
              (FileTime{st.st_ctim.tv_sec, static_cast<std::uint32_t>(st.st_ctim.tv_nsec)}));
  }
  EXPECT_EQ(sys.calls, 1);  // asked once, then no more
}

class ReplaceFileFaultsTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  // path is initialised from scratch, so scratch must stay declared first.
  std::string path = scratch.MakeFile("cfg/Config.ini", "old contents");
};

TEST_F(ReplaceFileFaultsTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  struct FailsMidway : SysCalls {
    ssize_t Write(int fd, const void* buffer, std::size_t count) override {
      if (written_ > 0) {
        errno = ENOSPC;
        return -1;
      }
      // written_ records that the first call happened: a first request of all 28 bytes of "new
      // contents that do not fit" writes and reports 14, and every later call fails with ENOSPC.
      written_ = count / 2;  // a short write first, then the disk is full
      return SysCalls::Write(fd, buffer, written_);
    }
    std::size_t written_ = 0;
  } sys;
  PosixFileSystem fs(sys);
  EXPECT_FALSE(fs.ReplaceFile(path, "new contents that do not fit"));
  EXPECT_EQ(test::ReadFile(path), "old contents");
  EXPECT_EQ(CountEntries(scratch / "cfg"), 1u);
}

TEST_F(ReplaceFileFaultsTest, AFailedSyncOrRenameLeavesTheOldFileWhole) {
  struct FailsSync : SysCalls {
    int FSync(int) override {
      errno = EIO;
      return -1;
    }
  } failsSync;
  struct FailsRename : SysCalls {
    int RenameAt(int, const char*, int, const char*) override {
      errno = EXDEV;
      return -1;
    }
  } failsRename;
  // Each faulty set gets its own PosixFileSystem; the first leaves the file unchanged, so the
  // second starts from the same state.
  for (SysCalls* sys : std::initializer_list<SysCalls*>{&failsSync, &failsRename}) {
    PosixFileSystem fs(*sys);
    EXPECT_FALSE(fs.ReplaceFile(path, "new"));
    EXPECT_EQ(test::ReadFile(path), "old contents");
    EXPECT_EQ(CountEntries(scratch / "cfg"), 1u);
  }
}

}  // namespace
}  // namespace ostrel::platform::posix
