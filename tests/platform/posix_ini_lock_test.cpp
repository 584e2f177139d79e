// Writes of an INI file lock "<file>.lock" from the read to the rename, so writers in several
// processes at once keep each other's keys; a lock that cannot be had never stops a write.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/posix/posix_file_system.h"
#include "support/posix_child_process.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::ScratchFolder;
using test::WaitForChild;

// 4 writers each write 300 keys, so the file must end with all 1200; a write based on a read taken
// before another writer's rename would lose keys.
constexpr int kWriters = 4;
constexpr int kKeysEach = 300;

TEST(PosixIniLockTest, FourProcessesWritingAtOnceKeepEveryKey) {
  ScratchFolder scratch;
  const std::string path = scratch / "Config.ini";
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports only through its exit status: any exception becomes 1, and _exit leaves
    // without running exit handlers or flushing the stdio buffers it shares with the parent.
    if (child == 0) {
      int status = 0;
      try {
        PosixFileSystem fs;  // each process its own, as each running copy of the program has
        for (int key = 0; key < kKeysEach; ++key) {
          IniFile(path, fs).WriteString(
              "Keys", "w" + std::to_string(writer) + "k" + std::to_string(key), "1");
        }
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(child);
  }
  // Every child must exit with 0 before the file is read back.
  for (pid_t child : children) EXPECT_EQ(WaitForChild(child), 0);

  PosixFileSystem fs;
  const std::vector<std::string> keys = IniFile(path, fs).ReadSectionKeys("Keys");
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(kWriters * kKeysEach));
  for (int writer = 0; writer < kWriters; ++writer) {
    for (int key = 0; key < kKeysEach; ++key) {
      const std::string name = "w" + std::to_string(writer) + "k" + std::to_string(key);
      ASSERT_TRUE(IniFile(path, fs).ValueExists("Keys", name)) << name;
    }
  }
}

// Notes the system calls of a write in order, as far as they concern the lock.
class RecordingSysCalls : public SysCalls {
 public:
  // Only Open is watched: opens of lock files are told apart by the .lock ending, and folder opens
  // are left out.
  int Open(const char* path, int flags, mode_t mode) override {
    const int fd = SysCalls::Open(path, flags, mode);
    if (std::string(path).ends_with(".lock")) {
      lockFd = fd;
      steps.push_back("open lock");
    } else if ((flags & O_DIRECTORY) == 0) {
      steps.push_back("open file");
    }
    return fd;
  }
  int Flock(int fd, int operation) override {
    // Only an exclusive lock on the lock file is noted; with failFlock set, the real call is
    // skipped and ENOLCK is returned.
    if (fd == lockFd && operation == LOCK_EX) steps.push_back("lock");
    return failFlock ? (errno = ENOLCK, -1) : SysCalls::Flock(fd, operation);
  }
  int RenameAt(int oldDirFd, const char* oldName, int newDirFd, const char* newName) override {
    steps.push_back("rename");
    return SysCalls::RenameAt(oldDirFd, oldName, newDirFd, newName);
  }
  int Close(int fd) override {
    if (fd == lockFd) steps.push_back("close lock");
    return SysCalls::Close(fd);
  }

  int lockFd = -1;
  bool failFlock = false;
  std::vector<std::string> steps;
};

TEST(PosixIniLockTest, TheLockIsHeldFromTheReadToTheRename) {
  ScratchFolder scratch;
  const std::string path = scratch.MakeFile("Config.ini", "[Main]\nLang=Test\n");
  RecordingSysCalls sys;
  PosixFileSystem fs(sys);
  IniFile(path, fs).WriteString("Main", "Other", "1");
  // Only one open of the INI file shows, and it falls between the lock and the rename; files
  // opened through other calls, such as OpenAt, leave no step.
  EXPECT_EQ(sys.steps,
            (std::vector<std::string>{"open lock", "lock", "open file", "rename", "close lock"}));
  // The lock file stays in place after the write.
  EXPECT_TRUE(test::Exists(path + ".lock"));
  EXPECT_EQ(test::ReadFile(path), "[Main]\nLang=Test\nOther=1\n");
}

TEST(PosixIniLockTest, AWriteGoesOnWhenNoLockCanBeHad) {
  ScratchFolder scratch;
  struct Case {
    const char* name;
    std::function<void(const std::string& lockPath)> block;
    bool failFlock;
  };
  const Case cases[] = {
      {"a folder in the lock file's place",
       [](const std::string& lockPath) { ASSERT_EQ(::mkdir(lockPath.c_str(), 0700), 0); }, false},
      {"a link in the lock file's place",
       [&](const std::string& lockPath) {
         // The link points to a name that does not exist, and after all cases that name must still
         // be missing.
         ASSERT_EQ(::symlink((scratch / "elsewhere").c_str(), lockPath.c_str()), 0);
       },
       false},
      {"a system that refuses the lock", [](const std::string&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratch.MakeFile(std::string(c.name) + ".ini", "[Main]\n");
    // An ASSERT that fails inside block ends only the lambda, while SCOPED_TRACE names the case in
    // any failure.
    c.block(path + ".lock");
    RecordingSysCalls sys;
    sys.failFlock = c.failFlock;
    PosixFileSystem fs(sys);
    IniFile(path, fs).WriteString("Main", "Key", "1");
    EXPECT_EQ(test::ReadFile(path), "[Main]\nKey=1\n");
  }
  EXPECT_FALSE(test::Exists(scratch / "elsewhere"));  // never created through the link
}

TEST(PosixIniLockTest, AFailedWriteUnderTheLockStillSaysWhere) {
  ScratchFolder scratch;
  const std::string path = scratch.MakeFile("Config.ini", "[Main]\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  PosixFileSystem fs;
  try {
    IniFile(path, fs).WriteString("Main", "Key", "1");
    ADD_FAILURE() << "the write of a read-only file went through";
  } catch (const IniWriteError& error) {
    // The error names the file that could not be written, and the read-only file keeps its
    // contents.
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
  }
  EXPECT_EQ(test::ReadFile(path), "[Main]\n");
}

}  // namespace
}  // namespace ostrel::platform::posix
