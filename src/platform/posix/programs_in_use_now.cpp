/*
 * Snapshots the programs in use from the kernel's bound Unix socket list and file lock table; an
 * unreadable one parses as empty text.
 */
#include "platform/posix/small_file.h"
#include "platform/programs_in_use.h"

namespace ostrel::platform {

ProgramsInUse ProgramsInUse::Now() {
  std::string sockets;
  std::string locks;
  posix::ReadSmallFile("/proc/net/unix", sockets);
  posix::ReadSmallFile("/proc/locks", locks);
  return ProgramsInUse(BoundSocketPaths(sockets), LockedFiles(locks));
}

}  // namespace ostrel::platform
