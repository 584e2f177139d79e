// The usage scan and mount points (a private mount namespace; root only, skipped elsewhere): a
// file system mounted inside the tree is shown, not counted, unless the scan crosses mounts;
// then each file system counts once, and a bind mount of the tree inside itself ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/posix_file_system.h"
#include "safety/clean_process.h"
#include "support/scratch_folder.h"
#include "tools/usage_scan.h"

namespace ostrel::safety {
namespace {

std::int64_t DuBytes(const std::string& folder) {
  std::string out;
  if (FILE* pipe = ::popen(("du -s -x -B1 '" + folder + "'").c_str(), "r")) {
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out.empty() ? -1 : std::stoll(out);
}

TEST(UsageMounts, AMountInsideIsShownNotCountedUnlessCrossed) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounts need root";
  test::ScratchFolder scratch;
  const std::string tree = scratch.MakeFolder("tree");
  scratch.MakeFile("tree/own.bin", std::string(20000, 'o'));
  const std::string mount = scratch.MakeFolder("tree/mnt");
  const std::string loop = scratch.MakeFolder("tree/loop");
  const std::optional<std::string> report = InPrivateMountNamespace([&]() -> std::string {
    std::string trouble = MountTmpfs(mount);
    if (!trouble.empty()) return trouble;
    std::ofstream(mount + "/other.bin") << std::string(50000, 'm');
    trouble = BindMount(tree, loop);
    if (!trouble.empty()) return trouble;
    platform::posix::SysCalls sys;
    platform::posix::PosixFileSystem fs(sys);
    std::string problems;
    const auto check = [&](bool ok, const std::string& what) {
      if (!ok) problems += what + "\n";
    };
    {
      tools::UsageTree usage;
      tools::UsageScan scan(fs, {});
      scan.Run({*fs.RealFolder(tree)}, usage);
      const tools::UsageIndex root = usage.Roots().front();
      int mountPoints = 0;
      for (const tools::UsageIndex child : usage.Children(root)) {
        if ((usage.Flags(child) & tools::UsageTree::kMountPoint) != 0) ++mountPoints;
      }
      check(mountPoints == 2, "the tmpfs and the bind mount are mount points");
      check(usage.TotalsOf(root).onDisk == DuBytes(tree), "the total is du -sx's");
      check(usage.TotalsOf(root).apparent < 50000, "nothing of the mounts counts");
    }
    {
      tools::UsageTree usage;
      tools::UsageScan scan(fs, {.crossMounts = true});
      scan.Run({*fs.RealFolder(tree)}, usage);
      const std::int64_t apparent = usage.TotalsOf(usage.Roots().front()).apparent;
      // The tmpfs's file counts; the bind mount of the tree shows the tree once more at most.
      check(apparent >= 70000, "the mounted file counts: " + std::to_string(apparent));
      check(apparent < 3 * 70000 + 64 * 1024, "the bind mount ends: " + std::to_string(apparent));
    }
    Unmount(loop);
    Unmount(mount);
    return problems;
  });
  if (!report) GTEST_SKIP() << "the system refuses a private mount namespace";
  EXPECT_EQ(*report, "");
}

}  // namespace
}  // namespace ostrel::safety
