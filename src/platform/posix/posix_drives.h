// The local drives of a POSIX system: the mounted file systems of /proc/self/mountinfo, with the
// "removable" flag of the block device from sysfs. Both places can be pointed elsewhere so that
// tests run on tables of their own.
#pragma once

#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/posix/mount_table.h"

namespace ostrel::platform::posix {

class PosixDrives final : public Drives {
 public:
  explicit PosixDrives(std::string mountInfoPath = "/proc/self/mountinfo",
                       std::string sysfsRoot = "/sys");

  // Fixed: the root file system and every other file system on a block device; removable:
  // those whose device is removable or that are mounted below /media or /run/media. Pseudo and
  // network file systems, read-only images (squashfs) and optical discs are left out, and so
  // are mounts of single files. Each mount path once (the mount on top), fixed drives first,
  // each group sorted by mount path.
  std::vector<DriveRoot> List() override;

 private:
  bool IsRemovableDevice(const MountEntry& mount) const;

  std::string mountInfoPath_;
  std::string sysfsRoot_;
};

}  // namespace ostrel::platform::posix
