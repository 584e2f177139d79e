// A pass that removes whole folders lets read-only files and folders go, as rm -r does; every
// other rule still holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/posix/posix_file_system.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

// Each helper makes a DeletionPass bound to the scratch folder's real path with the given mode,
// then makes one call. The pass ends when the helper returns, so the mode covers that call only.
class RemovalModeTest : public ::testing::Test {
 protected:
  DeletionOutcome Delete(const std::string& path, RemovalMode mode) {
    DeletionPass pass(fs, {*fs.RealFolder(scratch.path())}, mode);
    return fs.DeleteFile(path);
  }
  DeletionOutcome Remove(const std::string& path, RemovalMode mode) {
    DeletionPass pass(fs, {*fs.RealFolder(scratch.path())}, mode);
    return fs.RemoveFolder(path);
  }

  test::ScratchFolder scratch;
  SysCalls sys;
  PosixFileSystem fs{sys};
};

// Under kKeepReadOnly, a 0444 file and a 0555 empty folder are both kept with kReadOnly. Under
// kWholeFolders both are removed.
TEST_F(RemovalModeTest, ReadOnlyEntriesGoOnlyWhenWholeFoldersAreRemoved) {
  const std::string file = scratch.MakeFile("chosen/locked.txt", "x");
  ::chmod(file.c_str(), 0444);
  const std::string folder = scratch.MakeFolder("chosen/empty");
  ::chmod(folder.c_str(), 0555);

  EXPECT_EQ(Delete(file, RemovalMode::kKeepReadOnly).reason(), KeptReason::kReadOnly);
  EXPECT_EQ(Remove(folder, RemovalMode::kKeepReadOnly).reason(), KeptReason::kReadOnly);
  EXPECT_TRUE(test::Exists(file));
  EXPECT_TRUE(Delete(file, RemovalMode::kWholeFolders));
  EXPECT_TRUE(Remove(folder, RemovalMode::kWholeFolders));
  EXPECT_FALSE(test::Exists(file));
  EXPECT_FALSE(test::Exists(folder));

  // The mode ends with its pass.
  const std::string later = scratch.MakeFile("chosen/later.txt", "x");
  ::chmod(later.c_str(), 0444);
  {
    // A pass made without a mode keeps read-only files again.
    DeletionPass pass(fs, {*fs.RealFolder(scratch.path())});
    EXPECT_EQ(fs.DeleteFile(later).reason(), KeptReason::kReadOnly);
  }
}

// chown needs root. Even in kWholeFolders, a file owned by a uid other than the runner's is kept
// with kOtherUser.
TEST_F(RemovalModeTest, AnotherUsersFileStaysWhateverTheMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const std::string file = scratch.MakeFile("chosen/theirs.txt", "x");
  ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  ::chmod(file.c_str(), 0444);
  EXPECT_EQ(Delete(file, RemovalMode::kWholeFolders).reason(), KeptReason::kOtherUser);
  EXPECT_TRUE(test::Exists(file));
}

}  // namespace
}  // namespace ostrel::platform::posix
