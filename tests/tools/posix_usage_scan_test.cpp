// The usage scan on a real tree: sizes against du, hard links once, a sparse file, a link to a
// folder never followed, an unreadable folder marked, Stop keeping what was scanned; the tree's
// in-place updates after a deletion or a rescan; the ncdu export read back by ncdu.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/posix/posix_file_system.h"
#include "support/scratch_folder.h"
#include "tools/usage_export.h"
#include "tools/usage_scan.h"

namespace ostrel::tools {
namespace {

// What a shell command prints; empty when it cannot run.
std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

std::int64_t DuBytes(const std::string& options, const std::string& folder) {
  const std::string out = CommandOutput("du -s " + options + " '" + folder + "'");
  return out.empty() ? -1 : std::stoll(out);
}

bool HaveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Refuses to open one folder by its name, as the system refuses a folder without read access
// (which root may read all the same).
class LockedFolderCalls : public platform::posix::SysCalls {
 public:
  explicit LockedFolderCalls(std::string name) : name_(std::move(name)) {}
  int Open(const char* path, int flags, mode_t mode) override {
    return Refused(std::filesystem::path(path).filename().string())
               ? Fail()
               : SysCalls::Open(path, flags, mode);
  }
  int OpenAt(int dirFd, const char* name, int flags, mode_t mode) override {
    return Refused(name) ? Fail() : SysCalls::OpenAt(dirFd, name, flags, mode);
  }
  int OpenAtSameMount(int dirFd, const char* name, int flags) override {
    return Refused(name) ? Fail() : SysCalls::OpenAtSameMount(dirFd, name, flags);
  }

 private:
  bool Refused(const std::string& name) const { return name == name_; }
  static int Fail() {
    errno = EACCES;
    return -1;
  }
  std::string name_;
};

class UsageScanTest : public ::testing::Test {
 protected:
  UsageScanTest() {
    tree = scratch.MakeFolder("tree");
    scratch.MakeFile("tree/a/one.bin", std::string(100000, 'x'));
    scratch.MakeFile("tree/a/b/small.txt", "hi");
    scratch.MakeFolder("tree/empty");
    // Three names of one file: it counts once.
    scratch.MakeFile("tree/c/shared.bin", std::string(50000, 'y'));
    std::filesystem::create_hard_link(tree + "/c/shared.bin", tree + "/a/b/again.bin");
    std::filesystem::create_hard_link(tree + "/c/shared.bin", tree + "/c/third.bin");
    // Ten megabytes that take no blocks.
    std::filesystem::resize_file(scratch.MakeFile("tree/sparse.img"), 10 << 20);
    // A link to a folder full of data outside the tree: never followed.
    scratch.MakeFile("outside/huge.bin", std::string(300000, 'z'));
    std::filesystem::create_directory_symlink(scratch / "outside", tree + "/c/to-outside");
    scratch.MakeFile("tree/odd\nname\\with bytes \x01\xff", "?");
  }

  UsageTree Scan(platform::FileSystem& fileSystem, UsageScanOptions options = {}) {
    UsageTree result;
    UsageScan scan(fileSystem, options);
    EXPECT_TRUE(scan.Run({*fileSystem.RealFolder(tree)}, result));
    return result;
  }
  // The entry at `relative` below the only root; kNoUsageEntry when missing.
  static UsageIndex Find(const UsageTree& usage, const std::string& relative) {
    UsageIndex at = usage.Roots().front();
    std::stringstream parts(relative);
    for (std::string part; std::getline(parts, part, '/');) {
      UsageIndex next = kNoUsageEntry;
      for (const UsageIndex child : usage.Children(at)) {
        if (usage.Name(child) == part) next = child;
      }
      if (next == kNoUsageEntry) return next;
      at = next;
    }
    return at;
  }

  test::ScratchFolder scratch;
  std::string tree;
  platform::posix::SysCalls sys;
  platform::posix::PosixFileSystem fs{sys};
};

TEST_F(UsageScanTest, TotalsEqualDuWithHardLinksOnceAndNoLinkFollowed) {
  const UsageTree usage = Scan(fs);
  const UsageTree::Totals total = usage.TotalsOf(usage.Roots().front());
  EXPECT_EQ(total.onDisk, DuBytes("-B1", tree));
  EXPECT_EQ(total.apparent, DuBytes("-b", tree));
  // one.bin, small.txt, shared.bin and its two names, sparse.img, the link, the odd name.
  EXPECT_EQ(total.files, 8u);
  EXPECT_EQ(total.folders, 4u);  // a, a/b, empty, c

  const UsageIndex link = Find(usage, "c/to-outside");
  ASSERT_NE(link, kNoUsageEntry);
  EXPECT_NE(usage.Flags(link) & UsageTree::kSymlink, 0);
  EXPECT_LT(usage.TotalsOf(link).apparent, 4096);
  const UsageIndex sparse = Find(usage, "sparse.img");
  EXPECT_EQ(usage.TotalsOf(sparse).apparent, 10 << 20);
  EXPECT_LT(usage.TotalsOf(sparse).onDisk, 64 * 1024);

  // The names of the shared file: one counts it, the others count nothing.
  int counting = 0;
  for (const char* name : {"c/shared.bin", "a/b/again.bin", "c/third.bin"}) {
    const UsageIndex entry = Find(usage, name);
    ASSERT_NE(entry, kNoUsageEntry) << name;
    EXPECT_EQ(usage.LinkCount(entry), 3u);
    if ((usage.Flags(entry) & UsageTree::kOtherLink) == 0) ++counting;
  }
  EXPECT_EQ(counting, 1);
  EXPECT_EQ(usage.PathOf(Find(usage, "a/b")), tree + "/a/b/");
  EXPECT_EQ(usage.PathOf(Find(usage, "a/one.bin")), tree + "/a/one.bin");

  const std::vector<UsageIndex> largest =
      usage.LargestFiles(usage.Roots().front(), 2, SizeKind::kApparent);
  ASSERT_EQ(largest.size(), 2u);
  EXPECT_EQ(usage.Name(largest[0]), "sparse.img");
  EXPECT_EQ(usage.Name(largest[1]), "one.bin");
  const std::vector<UsageIndex> bySize =
      usage.ChildrenBySize(usage.Roots().front(), SizeKind::kOnDisk);
  EXPECT_EQ(usage.Name(bySize.front()), "a");
}

TEST_F(UsageScanTest, AnUnreadableFolderIsMarkedAndTheRestCounted) {
  scratch.MakeFile("tree/locked/inside.bin", std::string(40000, 'q'));
  LockedFolderCalls calls("locked");
  platform::posix::PosixFileSystem lockedFs(calls);
  const UsageTree usage = Scan(lockedFs);
  const UsageIndex locked = Find(usage, "locked");
  ASSERT_NE(locked, kNoUsageEntry);
  EXPECT_NE(usage.Flags(locked) & UsageTree::kUnreadable, 0);
  EXPECT_TRUE(usage.Children(locked).empty());
  // Everything but the 40000 bytes inside.
  EXPECT_EQ(usage.TotalsOf(usage.Roots().front()).apparent, DuBytes("-b", tree) - 40000);
}

TEST_F(UsageScanTest, StopKeepsWhatWasScannedWithConsistentTotals) {
  for (int i = 0; i < 700; ++i) scratch.MakeFile("tree/many/f" + std::to_string(i) + "/x", "12345");
  UsageTree usage;
  UsageScan scan(fs, {});
  EXPECT_FALSE(scan.Run({*fs.RealFolder(tree)}, usage, [&](const UsageProgress&) { scan.Stop(); }));
  const UsageIndex root = usage.Roots().front();
  const UsageTree::Totals total = usage.TotalsOf(root);
  // The folders below "many" are all known from its listing, but not all were entered.
  EXPECT_GT(total.files, 0u);
  EXPECT_LT(total.files, 700u);
  // The root's totals are what its entries add up to.
  std::int64_t sum = DescribeFolder(fs, tree).apparent;
  for (const UsageIndex child : usage.Children(root)) {
    if ((usage.Flags(child) & UsageTree::kOtherLink) == 0) sum += usage.TotalsOf(child).apparent;
  }
  EXPECT_EQ(total.apparent, sum);
}

TEST_F(UsageScanTest, RemovalAndRescanUpdateTheTotalsInPlace) {
  UsageTree usage = Scan(fs);
  const UsageIndex root = usage.Roots().front();
  const UsageTree::Totals before = usage.TotalsOf(root);
  const UsageIndex a = Find(usage, "a");
  const std::int64_t aBefore = usage.TotalsOf(a).apparent;

  usage.Remove(Find(usage, "a/one.bin"));
  EXPECT_EQ(usage.TotalsOf(a).apparent, aBefore - 100000);
  EXPECT_EQ(usage.TotalsOf(root).apparent, before.apparent - 100000);
  EXPECT_EQ(usage.TotalsOf(root).files, before.files - 1);
  EXPECT_EQ(Find(usage, "a/one.bin"), kNoUsageEntry);

  // The shared file stays while a name of it stays: removing the names one by one frees its
  // space only with the last.
  const std::int64_t withShared = usage.TotalsOf(root).apparent;
  usage.Remove(Find(usage, "c"));  // shared.bin and third.bin go with their folder
  const UsageIndex again = Find(usage, "a/b/again.bin");
  EXPECT_EQ(usage.Flags(again) & UsageTree::kOtherLink, 0);
  EXPECT_EQ(usage.TotalsOf(Find(usage, "a/b")).apparent,
            DescribeFolder(fs, tree + "/a/b").apparent + 2 + 50000);
  const std::int64_t cOwn = DescribeFolder(fs, tree + "/c").apparent;
  EXPECT_LT(usage.TotalsOf(root).apparent, withShared - cOwn + 1);
  usage.Remove(again);
  EXPECT_EQ(usage.TotalsOf(Find(usage, "a/b")).apparent,
            DescribeFolder(fs, tree + "/a/b").apparent + 2);

  // A file written since, seen by a rescan of its folder alone (which finds again.bin again:
  // the tree forgot it, the disk still holds it).
  scratch.MakeFile("tree/a/b/new.bin", std::string(7000, 'n'));
  const std::int64_t rootBefore = usage.TotalsOf(root).apparent;
  UsageScan scan(fs, {});
  EXPECT_TRUE(scan.Rescan(usage, Find(usage, "a/b")));
  EXPECT_NE(Find(usage, "a/b/new.bin"), kNoUsageEntry);
  EXPECT_EQ(usage.TotalsOf(root).apparent, rootBefore + 7000 + 50000);
}

// ncdu reads the export back and finds the same total as du (hard links once).
TEST_F(UsageScanTest, NcduReadsTheExportWithDusTotal) {
  if (!HaveCommand("ncdu")) GTEST_SKIP() << "ncdu is not installed";
  const UsageTree usage = Scan(fs);
  const std::string file = scratch / "export.json";
  {
    std::ofstream out(file, std::ios::binary);
    ASSERT_TRUE(WriteNcduExport(usage, usage.Roots().front(), 1700000000, out));
  }
  // ncdu writes what it read as an export of its own, one entry a line.
  const std::string again = CommandOutput("ncdu -f '" + file + "' -o - 2>&1");
  ASSERT_NE(again.find("\"progname\":\"ncdu\""), std::string::npos) << again;
  std::int64_t disk = 0;
  std::size_t entries = 0;
  std::set<std::string> inodes;
  std::stringstream lines(again);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find("\"dsize\":");
    if (line.find("{\"name\"") == std::string::npos) continue;
    ++entries;
    if (at == std::string::npos) continue;
    const std::size_t ino = line.find("\"ino\":");
    if (ino != std::string::npos && line.find("\"hlnkc\":true") != std::string::npos &&
        !inodes.insert(line.substr(ino, line.find_first_of(",}", ino) - ino)).second) {
      continue;
    }
    disk += std::stoll(line.substr(at + 8));
  }
  EXPECT_EQ(entries, usage.TotalsOf(usage.Roots().front()).files +
                         usage.TotalsOf(usage.Roots().front()).folders + 1);
  EXPECT_EQ(disk, DuBytes("-B1", tree));
  EXPECT_NE(again.find("odd\\nname\\\\with bytes \\u0001"), std::string::npos) << again;
}

}  // namespace
}  // namespace ostrel::tools
