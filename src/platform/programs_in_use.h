// What running programs use in ways that no check for open files sees, as systemd-tmpfiles
// keeps it: the sockets they have bound by a path (a socket's folder holds its lock links and
// cookies, as Chromium's "SingletonSocket" beside "SingletonLock" and "SingletonCookie"), and
// the files they hold under a lock (flock or fcntl). Read once, then asked for each entry of a
// pass. On Windows nothing is in use this way (the system refuses to delete an open file).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dir_entry.h"

namespace ostrel::platform {

class ProgramsInUse {
 public:
  ProgramsInUse() = default;
  ProgramsInUse(const std::vector<std::string>& socketPaths, const std::vector<FileId>& locked);

  // As the system has them now (/proc/net/unix and /proc/locks on Linux; nothing on Windows).
  static ProgramsInUse Now();

  // Whether a running program uses the entry at `path` (`id` as the listing saw it, when
  // known): a bound socket, anything in a folder that holds one (at any depth), a locked file.
  bool Uses(std::string_view path, const FileId& id) const;

 private:
  std::vector<std::string> socketFolders_;  // each ending with the separator, sorted
  std::set<std::pair<std::uint64_t, std::uint64_t>> locked_;
};

// The path names of the sockets bound in the text of /proc/net/unix (abstract ones, "@...",
// and unbound ones have none).
std::vector<std::string> BoundSocketPaths(std::string_view procNetUnix);

// The files locked in the text of /proc/locks: "MAJOR:MINOR:INODE" (the device numbers in
// hexadecimal) of every lock that is held, not waited for.
std::vector<FileId> LockedFiles(std::string_view procLocks);

}  // namespace ostrel::platform
