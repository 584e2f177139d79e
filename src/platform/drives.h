// The local drives. On Windows the letters C to Z with the kind the system reports; on POSIX
// every mounted local file system: fixed are the root file system and every other block-device
// file system, removable those whose device is removable or that are mounted below /media or
// /run/media. Pseudo file systems (proc, sysfs, devtmpfs, cgroup, tmpfs, squashfs ...) are
// not drives.
#pragma once

#include <string>
#include <vector>

namespace ostrel::platform {

enum class DriveKind { kFixed, kRemovable };

struct DriveRoot {
  std::string root;  // "C:\" on Windows, the mount path on POSIX ("/", "/media/stick")
  DriveKind kind = DriveKind::kFixed;

  friend bool operator==(const DriveRoot&, const DriveRoot&) = default;
};

class Drives {
 public:
  virtual ~Drives() = default;
  // Every fixed and removable drive, in the platform's order: by letter on Windows, by mount
  // path on POSIX. Callers pick the kinds they want in passes over this list.
  virtual std::vector<DriveRoot> List() = 0;
};

}  // namespace ostrel::platform
