// Files in use are never deleted, however they are in use: mapped by a process that closed its
// descriptor, a running program's own executable, a shared library a process has loaded, a
// file held open by a process of another user that an unprivileged cleaner cannot inspect, and
// a file that a process opens after the deletion pass has begun.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "safety/clean_process.h"
#include "safety/tree_builder.h"
#include "safety/tree_snapshot.h"
#include "support/scratch_folder.h"

namespace ostrel::safety {
namespace {

using test::Exists;

// A shared library this process has loaded, as the system keeps it.
std::string LoadedLibrary() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (path.find(".so") != std::string::npos && std::filesystem::is_regular_file(path)) {
      return path;
    }
  }
  return "";
}

class FilesInUseTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch;
  CleanWorld world{scratch.path()};
};

TEST_F(FilesInUseTest, AMappedFileARunningProgramAndALoadedLibraryAreNotDeleted) {
  WriteQuickClearConfig(world);
  const std::string tmp = world.tmpDir;
  const std::set<std::string> gone = {MakeFile(tmp + "/plain.tmp")};
  const std::string mapped = MakeFile(tmp + "/mapped.dat", std::string(8192, 'm'));
  const std::string program = tmp + "/sleep-copy";
  std::filesystem::copy_file("/bin/sleep", program);
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  const std::string library = LoadedLibrary();
  ASSERT_NE(library, "");
  const std::string libraryCopy = tmp + "/libcopy.so";
  std::filesystem::copy_file(library, libraryCopy);

  const MappedByChild mapping(mapped, MappedByChild::Mapping::kSharedData);
  const RunningProgram running(program);
  const MappedByChild loaded(libraryCopy, MappedByChild::Mapping::kLibrary);
  const TreeSnapshot before = TakeSnapshot({tmp});
  const CleanRun run = RunOstrelClean(world, {"qc", "--delete"}, 60);
  EXPECT_EQ(RunTrouble(run), "");
  EXPECT_EQ(DescribeDamage(before, TakeSnapshot({tmp}), gone), "") << run.out;
}

// The cleaner runs as an unprivileged user and owns the files; a process of a third user holds
// one open. The cleaner cannot look into that process's descriptors: only the system's own
// check of open files can tell.
TEST_F(FilesInUseTest, AFileHeldByAnotherUsersProcessIsNotDeletedByAnUnprivilegedCleaner) {
  if (geteuid() != 0) GTEST_SKIP() << "running as other users needs root";
  constexpr uid_t kCleaner = 65534;
  constexpr uid_t kHolder = 65533;
  ASSERT_EQ(chmod(world.base.c_str(), 0755), 0);
  for (std::filesystem::path folder = world.base; folder != folder.root_path();
       folder = folder.parent_path()) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) {
      GTEST_SKIP() << "other users cannot reach the scratch folder through " << folder;
    }
  }
  WriteQuickClearConfig(world);
  const std::string tmp = world.tmpDir;
  ASSERT_EQ(chown(tmp.c_str(), kCleaner, kCleaner), 0);
  const std::string free = MakeFile(tmp + "/free.tmp");
  const std::string held = MakeFile(tmp + "/held.tmp");
  for (const std::string& file : {free, held}) {
    ASSERT_EQ(chown(file.c_str(), kCleaner, kCleaner), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
  }

  const HeldOpenByChild holder(held, kHolder, kHolder);
  const TreeSnapshot before = TakeSnapshot({tmp});
  RunOptions options;
  options.timeoutSeconds = 60;
  options.uid = kCleaner;
  options.gid = kCleaner;
  const CleanRun run = RunOstrelClean(world, {"qc", "--delete"}, options);
  EXPECT_EQ(RunTrouble(run), "");
  EXPECT_EQ(DescribeDamage(before, TakeSnapshot({tmp}), {free}), "") << run.out;
}

// Full clear deletes a folder of many files; once the first is gone, another process (this
// one) opens the last. While it holds it, the file must still be there when the run ends.
TEST_F(FilesInUseTest, AFileOpenedAfterTheDeletionBeganIsNotLostWhileHeld) {
  constexpr int kFiles = 20000;
  const std::string folder = MakeFolder(world.base + "/drive/many");
  for (int i = 0; i < kFiles; ++i) {
    MakeFile(folder + "/f" + std::to_string(100000 + i) + ".tmp");
  }
  const std::string first = folder + "/f100000.tmp";
  const std::string late = MakeFile(folder + "/zz-late.tmp", "opened late");

  CleanRun run;
  std::thread cleaner([&] {
    run = RunOstrelClean(
        world, {"fc", "--drive", world.base + "/drive", "--category", "tmp", "--delete"}, 120);
  });
  // Waits for the deletion pass, then opens the file it reaches last.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (Exists(first) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  const int fd = open(late.c_str(), O_RDONLY | O_CLOEXEC);
  cleaner.join();
  struct stat st {};
  const bool stillNamed = fd >= 0 && fstat(fd, &st) == 0 && st.st_nlink > 0;
  if (fd >= 0) close(fd);
  ASSERT_EQ(RunTrouble(run), "");
  if (fd < 0) GTEST_SKIP() << "the deletion reached the last file before it could be opened";
  EXPECT_FALSE(Exists(first));
  EXPECT_TRUE(stillNamed && Exists(late)) << "a file held open was deleted";
  EXPECT_NE(run.out.find(", 1 left; "), std::string::npos)
      << run.out.substr(run.out.size() > 200 ? run.out.size() - 200 : 0);
}

}  // namespace
}  // namespace ostrel::safety
