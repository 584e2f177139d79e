#include "platform/posix/posix_drives.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/posix/small_file.h"

namespace ostrel::platform::posix {
namespace {

// File systems that are no drive even when a device node stands as their source: kernel
// interfaces, memory file systems, read-only package images and optical discs.
constexpr std::array<std::string_view, 22> kNotDrives = {
    "proc",   "sysfs",     "devtmpfs", "devpts",  "tmpfs",      "ramfs",   "cgroup", "cgroup2",
    "mqueue", "hugetlbfs", "debugfs",  "tracefs", "securityfs", "pstore",  "bpf",    "configfs",
    "autofs", "squashfs",  "iso9660",  "udf",     "nsfs",       "efivarfs"};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsBelowMediaFolder(std::string_view path) {
  return StartsWith(path, "/media/") || StartsWith(path, "/run/media/");
}

bool IsDriveFileSystem(const MountEntry& mount) {
  if (std::find(kNotDrives.begin(), kNotDrives.end(), mount.fileSystem) != kNotDrives.end()) {
    return false;
  }
  return StartsWith(mount.source, "/dev/");
}

// A mount of a single file (as containers mount /etc/hosts) is no drive. A mount path that
// cannot be examined is kept: only the kind is asked, never the medium.
bool IsSingleFileMount(const std::string& mountPath) {
  struct stat st {};
  return ::stat(mountPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

PosixDrives::PosixDrives(std::string mountInfoPath, std::string sysfsRoot)
    : mountInfoPath_(std::move(mountInfoPath)), sysfsRoot_(std::move(sysfsRoot)) {}

bool PosixDrives::IsRemovableDevice(const MountEntry& mount) const {
  // The device by its numbers, then by the name of its node; a partition has no flag of its
  // own and takes its disk's, one folder up.
  std::vector<std::string> devices = {sysfsRoot_ + "/dev/block/" + std::to_string(mount.major) +
                                      ":" + std::to_string(mount.minor)};
  const std::size_t slash = mount.source.rfind('/');
  if (slash != std::string::npos && slash + 1 < mount.source.size()) {
    devices.push_back(sysfsRoot_ + "/class/block/" + mount.source.substr(slash + 1));
  }
  for (const std::string& device : devices) {
    for (const char* flag : {"/removable", "/../removable"}) {
      std::string text;
      if (ReadSmallFile(device + flag, text)) return !text.empty() && text[0] == '1';
    }
  }
  return false;
}

std::vector<DriveRoot> PosixDrives::List() {
  std::string text;
  std::vector<MountEntry> mounts;
  if (ReadSmallFile(mountInfoPath_, text)) mounts = ParseMountInfo(text);

  // The last mount at a path is the one on top, the one a walk sees.
  std::unordered_map<std::string, std::size_t> topmost;
  for (std::size_t i = 0; i < mounts.size(); ++i) topmost[mounts[i].mountPath] = i;

  // The mounts that stand for a drive: the root file system, and every block-device file
  // system that is no single file.
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    const MountEntry& mount = mounts[i];
    if (topmost[mount.mountPath] != i) continue;
    if (mount.mountPath == "/" ||
        (IsDriveFileSystem(mount) && !IsSingleFileMount(mount.mountPath))) {
      candidates.push_back(i);
    }
  }
  // Each file system is one drive, however often it is mounted: the mount of the root folder
  // wins, then a mount of the whole file system, then the first one listed. A bind mount of a
  // folder of a listed file system is no drive of its own.
  auto rank = [&](std::size_t i) {
    return mounts[i].mountPath == "/" ? 0 : mounts[i].root == "/" ? 1 : 2;
  };
  std::map<std::pair<unsigned, unsigned>, std::size_t> chosen;
  for (std::size_t i : candidates) {
    const auto device = std::make_pair(mounts[i].major, mounts[i].minor);
    auto [place, added] = chosen.emplace(device, i);
    if (!added && rank(i) < rank(place->second)) place->second = i;
  }

  std::vector<std::string> fixed, removable;
  bool haveRoot = false;
  for (std::size_t i : candidates) {
    const MountEntry& mount = mounts[i];
    if (mount.mountPath == "/") {
      // Whatever holds the root file system (a disk, or an overlay in a container or a live
      // system) is where the user's files are.
      haveRoot = true;
      fixed.push_back(mount.mountPath);
      continue;
    }
    if (chosen[std::make_pair(mount.major, mount.minor)] != i) continue;
    if (IsBelowMediaFolder(mount.mountPath) || IsRemovableDevice(mount)) {
      removable.push_back(mount.mountPath);
    } else {
      fixed.push_back(mount.mountPath);
    }
  }
  if (!haveRoot) fixed.push_back("/");  // every system has one, even when the table is unreadable

  std::sort(fixed.begin(), fixed.end());
  std::sort(removable.begin(), removable.end());
  std::vector<DriveRoot> drives;
  drives.reserve(fixed.size() + removable.size());
  for (std::string& path : fixed) drives.push_back({std::move(path), DriveKind::kFixed});
  for (std::string& path : removable) drives.push_back({std::move(path), DriveKind::kRemovable});
  return drives;
}

}  // namespace ostrel::platform::posix
