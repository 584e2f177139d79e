// The walk over the real file system: links, other file systems and overlong paths.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dispatcher.h"
#include "platform/services.h"
#include "search/find_file.h"
#include "support/scratch_folder.h"

namespace ostrel::search {
namespace {

std::vector<std::string> Walk(platform::FileSystem& fs, const std::string& location,
                              const std::string& masks,
                              std::vector<std::string>* folders = nullptr) {
  platform::QueueDispatcher dispatcher;
  FindFile finder(fs, dispatcher);
  finder.Criteria().Files().SetLocation(location);
  finder.Criteria().Files().SetFileName(masks);
  std::vector<std::string> found;
  finder.OnFileMatch = [&](FindFile&, const FileDetails& d) {
    found.push_back(d.location + d.name);
  };
  if (folders != nullptr) {
    finder.OnFolderChange = [&](FindFile&, const std::string& f, FolderIgnore&) {
      folders->push_back(f);
    };
  }
  finder.Execute();
  return found;
}

TEST(FindFilePosix, LinksToFoldersAreNotEnteredButMayBeReported) {
  test::ScratchFolder scratch;
  scratch.MakeFile("t/real/a.log");
  ASSERT_EQ(symlink((scratch / "t/real").c_str(), (scratch / "t/link").c_str()), 0);
  ASSERT_EQ(symlink((scratch / "t").c_str(), (scratch / "t/real/loop").c_str()), 0);
  auto services = platform::CreateNativeServices();
  EXPECT_EQ(Walk(*services.fileSystem, scratch / "t", "*.log"),
            std::vector<std::string>{scratch / "t/real/a.log"});

  // With Directory at AttributeStatus::kIgnore the links themselves are entries like any other.
  platform::QueueDispatcher dispatcher;
  FindFile finder(*services.fileSystem, dispatcher);
  finder.Criteria().Files().SetLocation(scratch / "t");
  finder.Criteria().Attributes().SetDirectory(AttributeStatus::kIgnore);
  std::vector<std::string> found;
  finder.OnFileMatch = [&](FindFile&, const FileDetails& d) { found.push_back(d.name); };
  finder.Execute();
  EXPECT_EQ(found, (std::vector<std::string>{"link", "real", "a.log", "loop"}));
}

// Folders whose names read like a Location text are walked as named: none of the folders
// that the pieces of a split name would give (each holding a file) is entered.
TEST(FindFilePosix, FoldersWithLocationCharactersAreWalkedAsNamed) {
  test::ScratchFolder scratch;
  const std::string base = scratch.MakeFolder("t");
  const std::string cwd = scratch.MakeFolder("cwd");
  // The pieces: "r", the victim, "q", "x", "3", "d", "a", "b" beside the named folders and in
  // the current folder.
  for (const char* piece : {"victim", "r", "q", "x", "3", "d", "a", "b", "e", "c"}) {
    scratch.MakeFile(std::string("t/") + piece + "/decoy.log");
    scratch.MakeFile(std::string("cwd/") + piece + "/decoy.log");
  }
  const std::vector<std::string> names = {
      "r;" + base + "/victim", "q>x", "3>d", "<e", "a*b", "c?d", "a;b"};
  std::vector<std::string> folders;
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    const std::string folder =
        name.front() == 'r' ? base + "/r;" + base + "/victim" : base + "/" + name;
    folders.push_back(folder);
    if (name.front() != 'r') scratch.MakeFile("t/" + name + "/found.log");
    expected.push_back(folder + "/found.log");
  }
  std::filesystem::create_directories(folders.front());
  { std::ofstream(folders.front() + "/found.log") << "x"; }
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(cwd);

  auto services = platform::CreateNativeServices();
  platform::QueueDispatcher dispatcher;
  FindFile finder(*services.fileSystem, dispatcher);
  finder.Criteria().Files().SetFolders(folders);
  finder.Criteria().Files().SetFileName("*.log");
  std::vector<std::string> found;
  std::vector<platform::FileId> ids;
  finder.OnFileMatch = [&](FindFile&, const FileDetails& d) {
    found.push_back(d.location + d.name);
    ids.push_back(d.id);
  };
  finder.Execute();
  std::filesystem::current_path(previous);
  EXPECT_EQ(found, expected);
  // Each report names the file the listing saw.
  ASSERT_EQ(ids.size(), found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    struct stat status {};
    ASSERT_EQ(lstat(found[i].c_str(), &status), 0);
    EXPECT_EQ(ids[i], (platform::FileId{static_cast<std::uint64_t>(status.st_dev),
                                        static_cast<std::uint64_t>(status.st_ino)}))
        << found[i];
  }
}

// Builds a chain of folders longer than any path the system accepts, through folder handles
// (a full path that long could not be made), and removes it the same way.
class OverlongChain {
 public:
  OverlongChain(const std::string& base, int depth) : depth_(depth) {
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < depth_ && fd >= 0; ++i) {
      mkdirat(fd, kName, 0755);
      if (i == depth_ - 1) close(openat(fd, "deep.log", O_CREAT | O_WRONLY, 0644));
      const int next = openat(fd, kName, O_RDONLY | O_DIRECTORY);
      close(fd);
      fd = next;
    }
    if (fd >= 0) close(fd);
    base_ = base;
  }
  ~OverlongChain() { Remove(open(base_.c_str(), O_RDONLY | O_DIRECTORY), 0); }

  static constexpr const char* kName = "a-rather-long-folder-name-to-reach-the-limit";

 private:
  void Remove(int fd, int level) {
    if (fd < 0) return;
    if (level < depth_) Remove(openat(fd, kName, O_RDONLY | O_DIRECTORY), level + 1);
    unlinkat(fd, "deep.log", 0);
    unlinkat(fd, kName, AT_REMOVEDIR);
    close(fd);
  }
  std::string base_;
  int depth_;
};

TEST(FindFilePosix, PathsLongerThanTheSystemAcceptsYieldNothingAndTheWalkGoesOn) {
  test::ScratchFolder scratch;
  scratch.MakeFile("t/a/first.log");
  scratch.MakeFile("t/z/last.log");
  const int depth = PATH_MAX / 45 + 10;
  OverlongChain chain(scratch.MakeFolder("t/m"), depth);
  auto services = platform::CreateNativeServices();
  std::vector<std::string> folders;
  const auto found = Walk(*services.fileSystem, scratch / "t", "*.log", &folders);
  EXPECT_EQ(found, (std::vector<std::string>{scratch / "t/a/first.log", scratch / "t/z/last.log"}));
  // The walk went down the chain as far as the system let it, then on to the next folder.
  EXPECT_GT(folders.size(), 50u);
  EXPECT_EQ(folders.back(), scratch / "t/z/");
}

}  // namespace
}  // namespace ostrel::search
