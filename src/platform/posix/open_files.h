// The files that running processes use, found through /proc: every file a descriptor refers to
// (/proc/<pid>/fd), every file mapped into memory (/proc/<pid>/maps: libraries, mapped data
// whose descriptor is closed) and every running program (/proc/<pid>/exe). A file on Windows
// cannot be deleted while a program uses it; where the kernel grants no lease that would tell,
// this set lets the POSIX backend refuse the same.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/posix/sys_calls.h"

namespace ostrel::platform::posix {

class OpenFileSet {
 public:
  // Scans every process that the current user may inspect. Processes that vanish or refuse
  // inspection are passed over.
  static OpenFileSet Scan(SysCalls& sys, const std::string& procRoot);

  bool Contains(dev_t device, ino_t inode) const;
  std::size_t size() const { return files_.size(); }

 private:
  struct Key {
    std::uint64_t device;
    std::uint64_t inode;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<std::uint64_t>()(key.inode * 0x9E3779B97F4A7C15ull ^ key.device);
    }
  };
  void Add(dev_t device, ino_t inode);
  void AddDescriptors(SysCalls& sys, int procFd, const std::string& process);
  void AddMappings(SysCalls& sys, int procFd, const std::string& process);

  std::unordered_set<Key, KeyHash> files_;
};

// The files mapped in one /proc/<pid>/maps text (lines "address perms offset major:minor inode
// path", numbers of the device in hexadecimal): the device and inode of each line whose inode is
// not 0, in the order of the lines, repeats included.
std::vector<std::pair<dev_t, ino_t>> ParseMappedFiles(std::string_view maps);

}  // namespace ostrel::platform::posix
