// The mount table of /proc/<pid>/mountinfo, as the drive list reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::platform::posix {

struct MountEntry {
  unsigned major = 0;  // device numbers of the mounted file system
  unsigned minor = 0;
  std::string root;        // the folder of the file system that is mounted ("/" for all of it)
  std::string mountPath;   // where it is mounted
  std::string fileSystem;  // "ext4", "proc", ...
  std::string source;      // "/dev/sda1", "proc", ...
};

// Parses the text of a mountinfo file. Lines that do not parse are passed over. The octal
// escapes that the kernel writes for blanks and other special characters are decoded.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The mount points of the text of an fstab file: the second field of each line that is no
// comment, when it is an absolute path (not "none" or "swap"), its octal escapes decoded.
std::vector<std::string> ParseFstabMountPoints(std::string_view text);

}  // namespace ostrel::platform::posix
