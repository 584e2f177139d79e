// Deep and odd trees under each tool's scan and deletion, on the built program: 10,000 nested
// folders (far past the longest path the system takes), names with a line break, a tab,
// invalid UTF-8 and the longest name a folder takes, and a folder that loops through a link to
// its ancestor. Every run ends (no crash, no hang), removes what it can reach and should, and
// leaves the rest as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "safety/clean_process.h"
#include "safety/tree_snapshot.h"
#include "support/scratch_folder.h"

namespace ostrel::safety {
namespace {

constexpr int kDepth = 10000;
constexpr int kShallowDepth = 100;  // well inside the path limit
constexpr char kBroken[] = "[Desktop Entry]\nType=Application\nExec=/nonexistent/program\n";

// The odd names, each usable as a file or folder name.
std::vector<std::string> OddStems() {
  return {"line\nbreak",
          "tab\there",
          "bad\xff\xfe utf8",
          "\xd0\xbf\xd1\x80\xd0\xb8",
          " blank ",
          std::string(NAME_MAX - 8, 'x')};  // with ".desktop" the longest name there is
}

class OddTreesTest : public ::testing::Test {
 protected:
  ~OddTreesTest() override {
    // Paths past the limit defeat the scratch folder's own removal.
    if (!root.empty()) RemoveTree(root);
  }

  // Builds `folder`/d/d/.../d (kDepth levels) one level at a time through open folders, as
  // no path can name the deep end. The files go into the level kShallowDepth, within reach,
  // and into the deepest one, out of reach of every path.
  void DeepChain(const std::string& folder,
                 const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::create_directories(folder);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string path = folder;
    for (int level = 1; level <= kDepth; ++level) {
      ASSERT_EQ(mkdirat(fd, "d", 0755), 0) << level;
      const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ASSERT_GE(next, 0);
      close(fd);
      fd = next;
      if (level <= kShallowDepth) path += "/d";
      if (level != kShallowDepth && level != kDepth) continue;
      for (const auto& [name, contents] : files) {
        const int out = openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(out, 0);
        ASSERT_EQ(write(out, contents.data(), contents.size()),
                  static_cast<ssize_t>(contents.size()));
        close(out);
        if (level == kShallowDepth) within_[name].push_back(path + "/" + name);
      }
    }
    close(fd);
  }

  // A folder that holds links to its own grandparent, and the files beside them.
  void Loop(const std::string& folder,
            const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::create_directories(folder + "/a/b");
    ASSERT_EQ(symlink("../..", (folder + "/a/b/up").c_str()), 0);
    ASSERT_EQ(symlink(folder.c_str(), (folder + "/a/b/absolute-up").c_str()), 0);
    for (const auto& [name, contents] : files) {
      std::ofstream(folder + "/a/b/" + name) << contents;
      within_[name].push_back(folder + "/a/b/" + name);
    }
  }

  // A file of each odd name with `extension`.
  void OddFiles(const std::string& folder, const std::string& extension,
                const std::string& contents) {
    std::filesystem::create_directories(folder);
    for (const std::string& stem : OddStems()) {
      const std::string name = (stem + extension).substr(0, NAME_MAX);
      std::ofstream(folder + "/" + name) << contents;
      within_[extension].push_back(folder + "/" + name);
    }
  }

  void OddEmptyFolders(const std::string& folder) {
    for (const std::string& stem : OddStems()) {
      std::filesystem::create_directories(folder + "/" +
                                          std::string(stem + "-empty-folder").substr(0, NAME_MAX));
    }
  }

  // The next run is to remove the reachable files named `name` and the odd files with
  // `extension`.
  void Expect(const std::string& name, const std::string& extension) {
    for (const std::string& path : within_[name]) gone.insert(path);
    if (!extension.empty()) {
      for (const std::string& path : within_[extension]) gone.insert(path);
    }
  }

  std::map<std::string, std::vector<std::string>> within_;

  // Runs one tool and checks the tree against the record taken before it: the entries of
  // `gone` that still existed are now gone, everything else is as it was.
  void RunAndCheck(const std::vector<std::string>& args) {
    SCOPED_TRACE(args.front());
    const TreeSnapshot before = TakeSnapshot({root});
    ASSERT_GT(before.size(), static_cast<std::size_t>(kDepth));
    std::set<std::string> toGo;
    for (const std::string& path : gone) {
      if (before.count(path) != 0) toGo.insert(path);
    }
    ASSERT_FALSE(toGo.empty());
    const CleanRun run = RunOstrelClean(world, args, 600);
    ASSERT_FALSE(run.timedOut) << "ostrel-clean hung";
    // The empty-folder search keeps the folders too deep to be named by a path, and says so by
    // its status; the other tools find nothing there to keep.
    EXPECT_EQ(run.exitCode, args.front() == "pp" ? 3 : 0) << run.err;
    const TreeSnapshot after = TakeSnapshot({root});
    const std::string damage = DescribeDamage(before, after, toGo);
    EXPECT_EQ(damage.substr(0, 4000), "") << run.err;
  }

  test::ScratchFolder scratch;
  CleanWorld world{scratch.path()};
  // The tree every tool searches: the drive of Full clear and the empty-folder search, the
  // temporary folder of Quick clear and the desktop of the invalid-shortcut search.
  std::string root = world.home + "/Desktop";
  std::set<std::string> gone;
};

// One tree (building and removing 10,000 folders takes a while) and the four tools in turn,
// each finding its own kind of entry: shortcuts, then junk files, then empty folders, then
// every file that is left within reach.
TEST_F(OddTreesTest, EveryToolScansAndDeletesInADeepOddTree) {
  std::ofstream(world.configDir + "/Config.ini")
      << "[QC]\nTempDir=1\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\nRecent=0\n"
         "[EL]\nProgramsCurrentUser=0\nProgramsAllUsers=0\nDesktopCurrentUser=1\n"
         "DesktopAllUsers=0\n"
         "[FC]\ntmp=1\nold=1\nlog=1\nsdk=1\nerr=1\n";
  std::filesystem::remove(world.tmpDir);
  world.tmpDir = root;

  DeepChain(root + "/deep", {{"broken.desktop", kBroken}, {"junk.tmp", "junk"}, {"data.dat", "x"}});
  OddFiles(root + "/odd-el", ".desktop", kBroken);
  OddFiles(root + "/odd-fc", ".tmp", "junk");
  OddFiles(root + "/odd-qc", ".dat", "data");
  OddEmptyFolders(root + "/odd-pp");
  Loop(root + "/loop", {{"broken.desktop", kBroken}, {"x.log", "junk"}, {"y.dat", "data"}});

  // Shortcuts whose program is gone; a folder that their deletion leaves empty goes too.
  Expect("broken.desktop", ".desktop");
  gone.insert(root + "/odd-el");
  RunAndCheck({"el", "--delete"});
  // Junk files; their folders stay.
  Expect("junk.tmp", ".tmp");
  Expect("x.log", "");
  RunAndCheck({"fc", "--drive", root, "--delete"});
  // Empty folders, among them the one Full clear emptied.
  for (const std::string& stem : OddStems()) {
    gone.insert(root + "/odd-pp/" + std::string(stem + "-empty-folder").substr(0, NAME_MAX));
  }
  gone.insert(root + "/odd-fc");
  RunAndCheck({"pp", "--drive", root, "--delete"});
  // Every file within reach, and the folders that are empty then.
  Expect("data.dat", ".dat");
  Expect("y.dat", "");
  gone.insert(root + "/odd-qc");
  gone.insert(root + "/odd-pp");  // emptied by the empty-folder search
  RunAndCheck({"qc", "--delete"});
}

}  // namespace
}  // namespace ostrel::safety
