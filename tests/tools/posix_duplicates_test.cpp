// The duplicate finder on the real file system: what counts as one file and what as a
// duplicate, the choosing rules, and acting on the chosen copies — never the last copy of a
// group, never a file that changed since the scan (even at the same size and time).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/services.h"
#include "support/posix_child_process.h"
#include "support/scratch_folder.h"
#include "tools/duplicate_choice.h"
#include "tools/duplicate_disposal.h"
#include "tools/duplicate_finder.h"

namespace ostrel::tools {
namespace {

using Groups = std::set<std::set<std::string>>;

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Rewrites a file in place, keeping its size and last-write time: only its bytes tell.
void ChangeQuietly(const std::string& path, std::size_t at, char byte) {
  const struct stat before = StatOf(path);
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, &byte, 1, static_cast<off_t>(at)), 1);
  ::close(fd);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string Blob(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string blob(size, '\0');
  for (char& c : blob) c = static_cast<char>(random());
  return blob;
}

class DuplicatesTest : public ::testing::Test {
 protected:
  DuplicatesTest() { root_ = scratch_.path() + "/"; }

  DuplicateResult Find(std::vector<std::string> folders = {},
                       std::vector<std::string> reference = {}) {
    DuplicateSearch search;
    search.folders = folders.empty() ? std::vector<std::string>{root_} : folders;
    search.reference = std::move(reference);
    std::atomic<bool> stop{false};
    return FindDuplicates(*fs_, search, stop);
  }

  // The groups as sets of paths relative to the scratch folder (hard links included).
  Groups Paths(const DuplicateResult& result, bool withEmpty = false) {
    Groups groups;
    for (const DuplicateGroup& group : result.groups) {
      if (group.empty && !withEmpty) continue;
      std::set<std::string> paths;
      for (const GroupName& name : group.names) {
        paths.insert(result.paths.Path(name.path).substr(root_.size()));
      }
      groups.insert(paths);
    }
    return groups;
  }

  DuplicateActionResult Act(DuplicateResult& result, platform::DuplicateStep step) {
    std::atomic<bool> stop{false};
    return ActOnDuplicates(*fs_, result, {root_}, step, scratch_.MakeFolder("state"), stop);
  }

  test::ScratchFolder scratch_;
  std::string root_;
  std::unique_ptr<platform::FileSystem> fs_ = platform::CreateNativeServices().fileSystem;
};

TEST_F(DuplicatesTest, OneFileIsOneFileAndEqualBytesMakeAGroup) {
  const std::string big = Blob(100000, 1);
  scratch_.MakeFile("a/one", big);
  scratch_.MakeFile("b/two", big);
  scratch_.MakeFile("b/.hidden/three", big);
  // Same size, one byte apart: at the end, in the middle (past the blocks the quick hash reads).
  std::string last = big, middle = big;
  last.back() ^= 1;
  middle[50000] ^= 1;
  scratch_.MakeFile("c/last", last);
  scratch_.MakeFile("c/middle", middle);
  // Small files are read whole at once; these differ in their last byte.
  scratch_.MakeFile("a/small", "hello\n");
  scratch_.MakeFile("b/small", "hello\n");
  scratch_.MakeFile("c/small", "hellO\n");
  // A hard link is another name of one file, a link to a file or a folder no file at all.
  ASSERT_EQ(::link((root_ + "a/one").c_str(), (root_ + "a/one-link").c_str()), 0);
  ASSERT_EQ(::symlink((root_ + "a/one").c_str(), (root_ + "c/file-link").c_str()), 0);
  ASSERT_EQ(::symlink((root_ + "a").c_str(), (root_ + "c/folder-link").c_str()), 0);
  // A file alone with its hard link is no duplicate.
  scratch_.MakeFile("d/alone", Blob(5000, 2));
  ASSERT_EQ(::link((root_ + "d/alone").c_str(), (root_ + "d/alone-link").c_str()), 0);
  scratch_.MakeFile("a/empty1");
  scratch_.MakeFile("b/empty2");

  // The tree, and one folder of it again: no name counts twice.
  const DuplicateResult result = Find({root_, root_ + "a/"});
  EXPECT_EQ(Paths(result),
            (Groups{{"a/one", "a/one-link", "b/two", "b/.hidden/three"}, {"a/small", "b/small"}}));
  EXPECT_EQ(Paths(result, true).count({"a/empty1", "b/empty2"}), 1u);
  ASSERT_FALSE(result.groups.empty());
  const DuplicateGroup& first = result.groups.front();
  EXPECT_EQ(first.files.size(), 3u);  // four names, three files
  EXPECT_TRUE(result.groups.back().empty);
  EXPECT_EQ(first.names[0].file, first.names[1].file);  // the names of one file follow each other
}

TEST_F(DuplicatesTest, MinimumSizeMasksAndExclusionsApply) {
  scratch_.MakeFile("a/x.jpg", "0123456789");
  scratch_.MakeFile("b/x.jpg", "0123456789");
  scratch_.MakeFile("a/y.txt", "abcdefghijklmnop");
  scratch_.MakeFile("b/y.txt", "abcdefghijklmnop");
  scratch_.MakeFile("skip/y.txt", "abcdefghijklmnop");
  DuplicateSearch search;
  search.folders = {root_};
  std::atomic<bool> stop{false};
  search.minSize = 11;
  search.filters = {root_ + "skip/*"};
  EXPECT_EQ(Paths(FindDuplicates(*fs_, search, stop)), (Groups{{"a/y.txt", "b/y.txt"}}));
  search.minSize = 1;
  search.masks = "*.jpg";
  EXPECT_EQ(Paths(FindDuplicates(*fs_, search, stop)), (Groups{{"a/x.jpg", "b/x.jpg"}}));
}

TEST_F(DuplicatesTest, RulesChooseButNeverTheLastCopyNorAReference) {
  const std::string blob = Blob(30000, 3);
  scratch_.MakeFile("ref/keep", blob);
  scratch_.MakeFile("x/long/path/copy", blob);
  scratch_.MakeFile("y/copy", blob);
  DuplicateResult result = Find({root_ + "x/", root_ + "y/"}, {root_ + "ref/"});
  ASSERT_EQ(result.groups.size(), 1u);
  DuplicateGroup& group = result.groups[0];
  auto chosen = [&] {
    std::set<std::string> paths;
    for (const GroupName& name : group.names) {
      if (name.selected) paths.insert(result.paths.Path(name.path).substr(root_.size()));
    }
    return paths;
  };
  // Whatever file a rule keeps, the reference copy is never chosen.
  ChooseByRule(result, {KeepRule::kShortest, ""});
  EXPECT_EQ(chosen(), (std::set<std::string>{"x/long/path/copy"}));
  ChooseByRule(result, {KeepRule::kInside, root_ + "x/"});
  EXPECT_EQ(chosen(), (std::set<std::string>{"y/copy"}));
  ChooseByRule(result, {KeepRule::kInside, root_ + "none/"});
  EXPECT_TRUE(chosen().empty());
  // By hand: every name may be chosen but the last one that is not.
  ClearChoices(result);
  std::size_t refused = 0;
  for (std::size_t n = 0; n < group.names.size(); ++n) {
    if (!SetChosen(group, n, true)) ++refused;
  }
  EXPECT_EQ(refused, 1u);  // the reference (or the last copy) stayed unchosen
  EXPECT_TRUE(group.KeepsACopy());
  // A reference name is refused even with copies to spare.
  for (GroupName& name : group.names) name.reference = false;
  ClearChoices(result);
  for (std::size_t n = 0; n < group.names.size(); ++n) SetChosen(group, n, true);
  EXPECT_TRUE(group.KeepsACopy());
  // A result whose every name is chosen anyway (a bug elsewhere) is left whole by the action.
  for (GroupName& name : group.names) name.selected = true;
  EXPECT_EQ(Act(result, platform::DuplicateStep::kDelete).done, 0u);
  EXPECT_TRUE(test::Exists(root_ + "ref/keep") && test::Exists(root_ + "y/copy"));
}

TEST_F(DuplicatesTest, NewestAndOldestGoByTheLastWrite) {
  const std::string blob = Blob(20000, 4);
  const std::string old = scratch_.MakeFile("old", blob);
  scratch_.MakeFile("new", blob);
  const struct timespec times[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
  DuplicateResult result = Find();
  ChooseByRule(result, {KeepRule::kNewest, ""});
  ASSERT_EQ(result.groups.size(), 1u);
  for (const GroupName& name : result.groups[0].names) {
    EXPECT_EQ(name.selected, result.paths.Path(name.path) == old);
  }
  ChooseByRule(result, {KeepRule::kOldest, ""});
  for (const GroupName& name : result.groups[0].names) {
    EXPECT_EQ(name.selected, result.paths.Path(name.path) != old);
  }
}

// Each way a chosen copy or its kept copy can change after the scan keeps the chosen copy.
TEST_F(DuplicatesTest, ACopyChangedSinceTheScanIsKept) {
  struct Case {
    const char* what;
    void (*change)(const std::string& chosen, const std::string& kept);
  };
  const Case cases[] = {
      {"the chosen copy's bytes, same size and time",
       [](const std::string& chosen, const std::string&) { ChangeQuietly(chosen, 9000, 'x'); }},
      {"the kept copy's bytes, same size and time",
       [](const std::string&, const std::string& kept) { ChangeQuietly(kept, 0, 'x'); }},
      {"the chosen copy replaced by an equal file",
       [](const std::string& chosen, const std::string&) {
         const std::string bytes = test::ReadFile(chosen);
         std::filesystem::remove(chosen);
         FILE* file = std::fopen(chosen.c_str(), "wb");
         std::fwrite(bytes.data(), 1, bytes.size(), file);
         std::fclose(file);
       }},
      {"the kept copy gone",
       [](const std::string&, const std::string& kept) { std::filesystem::remove(kept); }},
      {"the chosen copy's folder swapped for a link",
       [](const std::string& chosen, const std::string&) {
         const std::filesystem::path folder = std::filesystem::path(chosen).parent_path();
         std::filesystem::rename(folder, folder.string() + "-moved");
         std::filesystem::create_directory_symlink(folder.string() + "-moved", folder);
       }},
  };
  for (const platform::DuplicateStep step :
       {platform::DuplicateStep::kDelete, platform::DuplicateStep::kTrash,
        platform::DuplicateStep::kHardLink}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", step " + std::to_string(static_cast<int>(step)));
      std::filesystem::remove_all(root_ + "t");
      const std::string blob = Blob(20000, 5);
      const std::string kept = scratch_.MakeFile("t/a/kept", blob);
      const std::string chosen = scratch_.MakeFile("t/b/chosen", blob);
      ::chmod(kept.c_str(), 0644);
      ::chmod(chosen.c_str(), 0644);
      DuplicateResult result = Find({root_ + "t/"});
      ChooseByRule(result, {KeepRule::kInside, root_ + "t/a/"});
      c.change(chosen, kept);
      const std::string before = test::ReadFile(chosen);
      const DuplicateActionResult acted = Act(result, step);
      EXPECT_EQ(acted.done, 0u);
      ASSERT_EQ(acted.kept.size(), 1u);
      EXPECT_EQ(test::ReadFile(chosen), before);
    }
  }
}

TEST_F(DuplicatesTest, EachStepDisposesOfAnUnchangedCopy) {
  for (const platform::DuplicateStep step :
       {platform::DuplicateStep::kDelete, platform::DuplicateStep::kTrash,
        platform::DuplicateStep::kHardLink}) {
    SCOPED_TRACE(static_cast<int>(step));
    std::filesystem::remove_all(root_ + "t");
    const std::string blob = Blob(70000, 6);
    const std::string kept = scratch_.MakeFile("t/a/kept", blob);
    const std::string chosen = scratch_.MakeFile("t/b/chosen", blob);
    DuplicateResult result = Find({root_ + "t/"});
    ChooseByRule(result, {KeepRule::kInside, root_ + "t/a/"});
    const DuplicateActionResult acted = Act(result, step);
    EXPECT_EQ(acted.done, 1u);
    EXPECT_EQ(acted.freed, 70000);
    EXPECT_EQ(test::ReadFile(kept), blob);
    if (step == platform::DuplicateStep::kHardLink) {
      EXPECT_EQ(StatOf(chosen).st_ino, StatOf(kept).st_ino);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "t/b"),
                              std::filesystem::directory_iterator()),
                1);  // no temporary name left behind
    } else {
      EXPECT_FALSE(test::Exists(chosen));
    }
    EXPECT_EQ(acted.undoPass.has_value(), step == platform::DuplicateStep::kTrash);
  }
}

TEST_F(DuplicatesTest, AHardLinkIsMadeOnlyBetweenFilesOfOneOwnerModeAndAttributes) {
  const std::string blob = Blob(20000, 7);
  const std::string kept = scratch_.MakeFile("a/kept", blob);
  const std::string chosen = scratch_.MakeFile("b/chosen", blob);
  ::chmod(kept.c_str(), 0644);
  ::chmod(chosen.c_str(), 0600);
  EXPECT_EQ(fs_->LinkFitOf(chosen, kept), platform::LinkFit::kOtherOwnerOrMode);
  DuplicateResult result = Find();
  ChooseByRule(result, {KeepRule::kInside, root_ + "a/"});
  const DuplicateActionResult acted = Act(result, platform::DuplicateStep::kHardLink);
  ASSERT_EQ(acted.kept.size(), 1u);
  EXPECT_EQ(acted.kept[0].link, platform::LinkFit::kOtherOwnerOrMode);
  EXPECT_NE(StatOf(chosen).st_ino, StatOf(kept).st_ino);
  ::chmod(chosen.c_str(), 0644);
  if (::setxattr(chosen.c_str(), "user.tag", "x", 1, 0) == 0) {
    EXPECT_EQ(fs_->LinkFitOf(chosen, kept), platform::LinkFit::kOtherAttributes);
  }
}

// Whether the first extent of the file is shared with another file.
bool SharesItsBlocks(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  alignas(struct fiemap) unsigned char
      storage[sizeof(struct fiemap) + sizeof(struct fiemap_extent)] = {};
  auto* map = reinterpret_cast<struct fiemap*>(storage);
  map->fm_length = FIEMAP_MAX_OFFSET;
  map->fm_extent_count = 1;
  map->fm_flags = FIEMAP_FLAG_SYNC;
  const bool shared = fd >= 0 && ::ioctl(fd, FS_IOC_FIEMAP, map) == 0 &&
                      map->fm_mapped_extents == 1 &&
                      (map->fm_extents[0].fe_flags & FIEMAP_EXTENT_SHARED) != 0;
  if (fd >= 0) ::close(fd);
  return shared;
}

// On a file system that shares blocks (Btrfs or XFS on a loop device, in a mount namespace of
// its own), a chosen copy comes to share the kept copy's blocks and stays a file of its own.
TEST_F(DuplicatesTest, ACloneSharesTheKeptCopysBlocks) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a loop device needs root";
  const bool btrfs = std::system("command -v mkfs.btrfs >/dev/null 2>&1") == 0;
  const bool xfs = std::system("command -v mkfs.xfs >/dev/null 2>&1") == 0;
  if (!btrfs && !xfs) GTEST_SKIP() << "neither mkfs.btrfs nor mkfs.xfs is installed";
  const std::string image = scratch_.path() + "/image";
  const std::string mount = scratch_.MakeFolder("mount");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 3: no namespace or mount here (a container); 1: the clone failed.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      _exit(3);
    const std::string make =
        btrfs ? "truncate -s 128M '" + image + "' && mkfs.btrfs -q '" + image + "'"
              : "truncate -s 320M '" + image + "' && mkfs.xfs -q -m reflink=1 '" + image + "'";
    if (std::system(
            (make + " >/dev/null 2>&1 && mount -o loop '" + image + "' '" + mount + "'").c_str()) !=
        0)
      _exit(3);
    const std::string blob = Blob(300000, 8);
    for (const char* name : {"/kept", "/chosen"}) {
      FILE* file = std::fopen((mount + name).c_str(), "wb");
      std::fwrite(blob.data(), 1, blob.size(), file);
      std::fclose(file);
    }
    ::sync();
    DuplicateSearch search;
    search.folders = {mount + "/"};
    std::atomic<bool> stop{false};
    DuplicateResult result = FindDuplicates(*fs_, search, stop);
    if (result.groups.size() != 1 || !fs_->SharesBlocks(mount + "/kept")) _exit(1);
    for (GroupName& name : result.groups[0].names)
      name.selected = result.paths.Path(name.path) == mount + "/chosen";
    const DuplicateActionResult acted =
        ActOnDuplicates(*fs_, result, {mount + "/"}, platform::DuplicateStep::kClone, "", stop);
    const bool ok = acted.done == 1 && SharesItsBlocks(mount + "/chosen") &&
                    test::ReadFile(mount + "/chosen") == blob &&
                    StatOf(mount + "/chosen").st_ino != StatOf(mount + "/kept").st_ino;
    ::umount2(mount.c_str(), MNT_DETACH);
    _exit(ok ? 0 : 1);
  }
  const int status = test::WaitForChild(child);
  if (status == 3) GTEST_SKIP() << "no loop device can be mounted here";
  EXPECT_EQ(status, 0);
}

// Our groups equal those of jdupes on a random tree (no hard links: jdupes leaves them out).
TEST_F(DuplicatesTest, GroupsAgreeWithJdupes) {
  if (std::system("command -v jdupes >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "jdupes is not installed";
  std::mt19937 random(11);
  std::vector<std::string> contents;
  for (int i = 0; i < 60; ++i) {
    const std::size_t size =
        std::uniform_int_distribution<std::size_t>(1, 40000)(random) % (i % 3 == 0 ? 50 : 40000) +
        1;
    contents.push_back(Blob(size, static_cast<unsigned>(i)));
  }
  // Same size, other bytes: at the start, in the middle, at the end.
  for (std::size_t at : {std::size_t{0}, std::size_t{20000}, std::size_t{39999}}) {
    std::string twin = contents[1].size() > at ? contents[1] : Blob(40000, 99);
    if (twin.size() > at) twin[at] ^= 0x40;
    contents.push_back(twin);
  }
  for (int i = 0; i < 300; ++i) {
    const std::string& content =
        contents[std::uniform_int_distribution<std::size_t>(0, contents.size() - 1)(random)];
    scratch_.MakeFile(
        "tree/d" + std::to_string(i % 17) + "/s" + std::to_string(i % 5) + "/f" + std::to_string(i),
        content);
  }
  const std::string listing = scratch_.path() + "/jdupes.txt";
  ASSERT_EQ(std::system(("jdupes -r -q '" + root_ + "tree' > '" + listing + "'").c_str()), 0);
  Groups theirs;
  std::set<std::string> group;
  std::string text = test::ReadFile(listing) + "\n";
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (line.empty()) {
      if (!group.empty()) theirs.insert(group);
      group.clear();
    } else {
      group.insert(line.substr(root_.size()));
    }
  }
  EXPECT_FALSE(theirs.empty());
  EXPECT_EQ(Paths(Find({root_ + "tree/"})), theirs);
}

// Random trees, random choices and rules, files changed at random between the scan and the
// action: no group ever loses its last copy, no changed file is ever touched.
TEST_F(DuplicatesTest, NeverTheLastCopyNeverAChangedFile) {
  std::mt19937 random(2024);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    const std::string tree = root_ + "r" + std::to_string(round) + "/";
    std::vector<std::string> contents;
    for (int i = 0; i < 6; ++i)
      contents.push_back(
          Blob(1 + pick(3) * 9000 + pick(100), static_cast<unsigned>(round * 10 + i)));
    std::map<std::string, std::string> made;  // path → content
    for (int i = 0; i < 30; ++i) {
      const std::string path = tree + "d" + std::to_string(pick(4)) + "/f" + std::to_string(i);
      made[path] = contents[pick(contents.size())];
      scratch_.MakeFile(path.substr(root_.size()), made[path]);
      if (pick(6) == 0) {
        const std::string link = path + "-link";
        ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
        made[link] = made[path];
      }
    }
    DuplicateResult result = Find({tree});
    const KeepChoice choices[] = {{KeepRule::kNewest, ""},
                                  {KeepRule::kOldest, ""},
                                  {KeepRule::kShortest, ""},
                                  {KeepRule::kInside, tree + "d1/"}};
    ChooseByRule(result, choices[pick(4)]);
    for (DuplicateGroup& group : result.groups) {  // and clicks at random
      for (std::size_t n = 0; n < group.names.size(); ++n) {
        if (pick(3) == 0) SetChosen(group, n, pick(2) == 0);
      }
    }
    // A change through one name changes every name of the file.
    std::set<ino_t> changedFiles;
    for (auto& [path, content] : made) {
      if (pick(5) != 0) continue;
      const std::size_t at = pick(content.size());
      ChangeQuietly(path, at, static_cast<char>(content[at] ^ 1));
      changedFiles.insert(StatOf(path).st_ino);
    }
    std::set<std::string> changed;
    for (const auto& [path, content] : made) {
      if (changedFiles.count(StatOf(path).st_ino)) changed.insert(path);
    }
    const platform::DuplicateStep steps[] = {platform::DuplicateStep::kDelete,
                                             platform::DuplicateStep::kTrash,
                                             platform::DuplicateStep::kHardLink};
    Act(result, steps[pick(3)]);
    for (const std::string& path : changed) {
      EXPECT_TRUE(test::Exists(path)) << path;
    }
    for (const DuplicateGroup& group : result.groups) {
      if (group.empty) continue;
      bool copyLeft = false;
      for (const GroupName& name : group.names) {
        const std::string path = result.paths.Path(name.path);
        const std::string now = test::ReadFile(path);
        copyLeft =
            copyLeft || (test::Exists(path) && now.size() == static_cast<std::size_t>(group.size) &&
                         now == made[path]);
      }
      // Each group's content is still held by one of its names, unless every name of it was
      // changed by the test itself.
      bool allChanged = true;
      for (const GroupName& name : group.names)
        allChanged = allChanged && changed.count(result.paths.Path(name.path));
      EXPECT_TRUE(copyLeft || allChanged);
    }
  }
}

}  // namespace
}  // namespace ostrel::tools
