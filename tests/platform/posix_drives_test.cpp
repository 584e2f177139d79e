/*
 * Checks how mountinfo text is parsed and how PosixDrives turns it into a list of drive roots. The
 * fixture builds a small sysfs in a scratch folder, with links under dev/block named by
 * major:minor and one link under class/block named by partition. Each test writes its own
 * mountinfo and builds a PosixDrives from the two paths. The expected lists fix which mounts count
 * as drives, their order and their kind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix/mount_table.h"
#include "platform/posix/posix_drives.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::ScratchFolder;

// The master: and shared: tags show that optional fields may come before the lone dash, and the
// garbage line is dropped, which leaves two mounts.
TEST(MountTableTest, ParsesFieldsOptionalTagsAndEscapes) {
  const auto mounts = ParseMountInfo(
      "36 35 98:0 /mnt1 /mnt/parent\\040dir rw,noatime master:1 shared:7 - ext3 /dev/root rw\n"
      "garbage line\n"
      "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n");
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_EQ(mounts[0].major, 98u);
  EXPECT_EQ(mounts[0].minor, 0u);
  EXPECT_EQ(mounts[0].root, "/mnt1");
  // \040 is the mountinfo escape for a space, so the mount path comes back with a real space; the
  // root field is kept apart from the mount path.
  EXPECT_EQ(mounts[0].mountPath, "/mnt/parent dir");
  EXPECT_EQ(mounts[0].fileSystem, "ext3");
  EXPECT_EQ(mounts[0].source, "/dev/root");
  EXPECT_EQ(mounts[1].mountPath, "/");
}

class PosixDrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A small sysfs: sda fixed; sdc removable, known by device numbers through its partition;
    // sdd removable, known only by the name of its partition.
    scratch.MakeFile("sys/devices/sda/removable", "0\n");
    scratch.MakeFolder("sys/devices/sda/sda2");
    scratch.MakeFile("sys/devices/sdc/removable", "1\n");
    scratch.MakeFolder("sys/devices/sdc/sdc1");
    scratch.MakeFile("sys/devices/sdd/removable", "1\n");
    scratch.MakeFolder("sys/devices/sdd/sdd1");
    scratch.MakeFolder("sys/dev/block");
    scratch.MakeFolder("sys/class/block");
    // Each link is relative to the folder that holds it: from sys/dev/block, ../../devices reaches
    // sys/devices, so 8:2 leads to partition sda2, whose parent sda holds the removable flag.
    Link("../../devices/sda/sda2", "sys/dev/block/8:2");
    Link("../../devices/sdc/sdc1", "sys/dev/block/8:33");
    Link("../../devices/sdd/sdd1", "sys/class/block/sdd1");
  }

  void Link(const std::string& target, const std::string& at) {
    ASSERT_EQ(symlink(target.c_str(), (scratch / at).c_str()), 0);
  }

  std::vector<DriveRoot> ListWith(const std::string& mountInfo) {
    scratch.MakeFile("mountinfo", mountInfo);
    return PosixDrives(scratch / "mountinfo", scratch / "sys").List();
  }

  ScratchFolder scratch;
};

TEST_F(PosixDrivesTest, ListsFixedThenRemovableDrivesEachByMountPath) {
  const std::string fileMount = scratch.MakeFile("hosts");
  const auto drives = ListWith(
      "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
      "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
      "22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n"
      "23 27 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw\n"
      "25 23 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
      "26 23 0:24 / /dev/pts rw,relatime - devpts devpts rw\n"
      "31 22 0:28 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw\n"
      "41 31 0:38 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n"
      "50 27 8:33 / /mnt/usb rw - ext4 /dev/sdc1 rw\n"
      "51 27 8:2 / /home rw shared:1 - ext4 /dev/sda2 rw\n"
      "52 27 8:17 / /media/user/STICK\\040ONE rw - vfat /dev/sdb1 rw\n"
      "53 27 8:49 / /srv/backup rw - btrfs /dev/sdd1 rw\n"
      "54 27 8:3 / /data\\040disk rw - xfs /dev/sda3 rw\n"
      "55 27 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
      "56 27 0:50 / /net rw - nfs server:/export rw\n"
      "57 27 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
      "58 27 8:4 / /opt rw - tmpfs tmpfs rw\n"
      "59 58 8:4 / /opt rw - ext4 /dev/sda4 rw\n"
      "60 27 8:5 / /var rw - ext4 /dev/sda5 rw\n"
      "61 60 0:60 / /var rw - tmpfs tmpfs rw\n"
      "62 27 8:5 /hosts " +
      fileMount +
      " rw - ext4 /dev/sda5 rw\n"
      "63 27 8:2 / /home rw - ext4 /dev/sda2 rw\n");
  // The pseudo file systems and the loop, network and optical mounts are dropped. /var is dropped
  // because the tmpfs mounted over it last hides the ext4 mount, while /opt, mounted the other way
  // round, stays. The bind of the single file hosts is dropped, and /home appears once. Fixed
  // drives come first, then removable ones, and each group is sorted by path: /data disk comes
  // before /home even though the input has them the other way.
  const std::vector<DriveRoot> expected = {
      {"/", DriveKind::kFixed},
      {"/data disk", DriveKind::kFixed},
      {"/home", DriveKind::kFixed},
      {"/opt", DriveKind::kFixed},
      {"/media/user/STICK ONE", DriveKind::kRemovable},
      {"/mnt/usb", DriveKind::kRemovable},
      {"/srv/backup", DriveKind::kRemovable},
  };
  // Neither 8:3 nor 8:17 has a sysfs entry here, yet one comes out fixed and the other removable,
  // so the kind does not come from sysfs alone.
  EXPECT_EQ(drives, expected);
}

TEST_F(PosixDrivesTest, TheRootFileSystemIsAlwaysAFixedDrive) {
  // In a container the root is an overlay; on a live system the disk may be removable.
  EXPECT_EQ(ListWith("1 0 0:30 / / rw - overlay overlay rw\n"),
            (std::vector<DriveRoot>{{"/", DriveKind::kFixed}}));
  // 8:33 leads to sdc1, whose disk is flagged removable, yet as the root it is still listed as
  // fixed.
  EXPECT_EQ(ListWith("1 0 8:33 / / rw - ext4 /dev/sdc1 rw\n"),
            (std::vector<DriveRoot>{{"/", DriveKind::kFixed}}));
  EXPECT_EQ(PosixDrives(scratch / "no-such-file", scratch / "sys").List(),
            (std::vector<DriveRoot>{{"/", DriveKind::kFixed}}));
}

TEST_F(PosixDrivesTest, EachFileSystemIsOneDriveHoweverOftenItIsMounted) {
  // A bind mount of a folder of the root file system, a bind mount of a folder of /home, and a
  // second mount of the whole /home file system: still two drives. A file system whose whole
  // mount comes after a bind of one of its folders is named by the whole mount.
  const auto drives = ListWith(
      "27 1 254:0 / / rw - ext4 /dev/vda rw\n"
      "51 27 8:2 / /home rw - ext4 /dev/sda2 rw\n"
      "70 27 254:0 /srv/data /mnt/data rw - ext4 /dev/vda rw\n"
      "71 27 8:2 /user/music /srv/music rw - ext4 /dev/sda2 rw\n"
      "72 27 8:2 / /mnt/home-again rw - ext4 /dev/sda2 rw\n"
      "73 27 8:3 /sub /mnt/sub rw - ext4 /dev/sda3 rw\n"
      "74 27 8:3 / /mnt/whole rw - ext4 /dev/sda3 rw\n");
  // One drive stays per device number: 254:0 keeps /, 8:2 keeps /home over both its bind and
  // /mnt/home-again, and 8:3 takes /mnt/whole, whose root is /, over the earlier /mnt/sub.
  const std::vector<DriveRoot> expected = {
      {"/", DriveKind::kFixed},
      {"/home", DriveKind::kFixed},
      {"/mnt/whole", DriveKind::kFixed},
  };
  EXPECT_EQ(drives, expected);
}

// Uses the machine's own tables through the default constructor, so it checks only facts that do
// not depend on the machine's disks.
TEST(PosixDrivesMachineTest, ThisMachineHasItsRootAmongTheFixedDrives) {
  const auto drives = PosixDrives().List();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front(), (DriveRoot{"/", DriveKind::kFixed}));
  for (const DriveRoot& drive : drives) {
    for (const char* pseudo : {"/proc", "/sys", "/dev", "/dev/shm", "/dev/pts", "/run"}) {
      EXPECT_NE(drive.root, pseudo);
    }
  }
}

}  // namespace
}  // namespace ostrel::platform::posix
