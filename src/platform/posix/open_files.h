// The files that running processes hold open, found through /proc/<pid>/fd. A file on Windows
// cannot be deleted while a program uses it; this set lets the POSIX backend refuse the same.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <unordered_set>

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
  std::unordered_set<Key, KeyHash> files_;
};

}  // namespace ostrel::platform::posix
