/*
 * Runs PosixFileSystem over the real system calls in a scratch folder and checks its results from
 * outside. It covers replacing a file while keeping its mode and symbolic links, reading that
 * refuses FIFOs and folders, existence checks that follow links, path folding and creation of
 * nested folders.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/posix/posix_file_system.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::Exists;
using test::ScratchFolder;

class PosixFilesTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  SysCalls sys;
  // sys is declared before fs, so it is built before fs is handed it.
  PosixFileSystem fs{sys};
};

TEST_F(PosixFilesTest, ReplaceFileCreatesAndReplacesKeepingPermissions) {
  const std::string path = scratch / "Config.ini";
  EXPECT_TRUE(fs.ReplaceFile(path, "first"));
  EXPECT_EQ(test::ReadFile(path), "first");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const std::string big(1 << 20, 'x');
  EXPECT_TRUE(fs.ReplaceFile(path, big));
  EXPECT_EQ(test::ReadFile(path), big);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mode set between the two writes survives the replacement; 07777 also takes in the set-id
  // and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(fs.ReplaceFile(path, ""));
  EXPECT_EQ(test::ReadFile(path), "");
}

TEST_F(PosixFilesTest, ReplaceFileRefusesWhatItMustNotWrite) {
  const std::string readonly = scratch.MakeFile("readonly.ini", "keep");
  ASSERT_EQ(chmod(readonly.c_str(), 0444), 0);
  // A read-only file is refused and left as it was, a missing parent folder is not created, and a
  // folder is never replaced.
  EXPECT_FALSE(fs.ReplaceFile(readonly, "new"));
  EXPECT_EQ(test::ReadFile(readonly), "keep");
  EXPECT_FALSE(fs.ReplaceFile(scratch / "missing/folder/x.ini", "new"));
  EXPECT_FALSE(fs.ReplaceFile(scratch.MakeFolder("folder"), "new"));
}

TEST_F(PosixFilesTest, ReplaceFileWritesThroughALinkedSettingsFile) {
  const std::string real = scratch.MakeFile("dotfiles/Config.ini", "old");
  const std::string link = scratch / "Config.ini";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  // The write goes to the file the link points to, and the link stays a link.
  EXPECT_TRUE(fs.ReplaceFile(link, "new"));
  EXPECT_EQ(test::ReadFile(real), "new");
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(PosixFilesTest, ReadsFilesButNeverWaitsOnAFifo) {
  const std::string file = scratch.MakeFile("data.bin", std::string("a\0b", 3));
  std::string contents;
  EXPECT_TRUE(fs.ReadWholeFile(file, contents));
  EXPECT_EQ(contents, std::string("a\0b", 3));
  auto reader = fs.OpenRead(file);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Size(), 3);
  char buffer[2];
  EXPECT_EQ(reader->Read(buffer, 2), 2);
  // Read returns what is left, 1 of the 2 bytes asked for, and then 0 at the end of the file.
  EXPECT_EQ(reader->Read(buffer, 2), 1);
  EXPECT_EQ(reader->Read(buffer, 2), 0);

  const std::string fifo = scratch / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The FIFO has no writer; if OpenRead waited for one, the test would hang here.
  EXPECT_EQ(fs.OpenRead(fifo), nullptr);
  EXPECT_FALSE(fs.ReadWholeFile(fifo, contents));
  EXPECT_FALSE(fs.ReadWholeFile(scratch / "missing", contents));
  EXPECT_FALSE(fs.ReadWholeFile(scratch.path(), contents));
}

TEST_F(PosixFilesTest, ExistenceFollowsLinks) {
  const std::string file = scratch.MakeFile("file");
  const std::string folder = scratch.MakeFolder("folder");
  // A relative target is resolved from the link's own folder, so folder-link reaches
  // scratch/folder.
  ASSERT_EQ(symlink("folder", (scratch / "folder-link").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (scratch / "dangling").c_str()), 0);
  EXPECT_TRUE(fs.FileExists(file));
  EXPECT_FALSE(fs.FileExists(folder));
  EXPECT_TRUE(fs.FolderExists(folder));
  EXPECT_TRUE(fs.FolderExists(folder + "/"));
  EXPECT_FALSE(fs.FolderExists(file));
  EXPECT_TRUE(fs.FolderExists(scratch / "folder-link"));
  EXPECT_FALSE(fs.FileExists(scratch / "dangling"));
  EXPECT_FALSE(fs.FileExists(""));
  EXPECT_FALSE(fs.FolderExists(""));
}

TEST_F(PosixFilesTest, FullPathFoldsDotsWithoutResolvingLinks) {
  EXPECT_EQ(fs.FullPath("/a/./b/../c"), "/a/c");
  EXPECT_EQ(fs.FullPath("/a//b/"), "/a/b/");
  // .. above the root stays at the root, and, as the line above shows, a trailing slash is kept.
  EXPECT_EQ(fs.FullPath("/../.."), "/");
  EXPECT_EQ(fs.FullPath("/"), "/");
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Both sides go through FullPath, so the check does not depend on how getcwd spells the current
  // folder.
  EXPECT_EQ(fs.FullPath("x/y"), fs.FullPath(std::string(cwd) + "/x/y"));
}

TEST_F(PosixFilesTest, CreateFoldersMakesTheMissingParents) {
  const std::string deep = scratch / "a/b/c/d";
  EXPECT_TRUE(fs.CreateFolders(deep + "/"));
  EXPECT_TRUE(fs.FolderExists(deep));
  EXPECT_TRUE(fs.CreateFolders(deep));  // already there
  const std::string file = scratch.MakeFile("file");
  EXPECT_FALSE(fs.CreateFolders(file + "/sub"));
}

}  // namespace
}  // namespace ostrel::platform::posix
