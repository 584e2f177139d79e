// What running programs use, read from the texts of /proc/net/unix and /proc/locks.
#include "platform/programs_in_use.h"

#include <gtest/gtest.h>

#include <sys/types.h>

namespace ostrel::platform {
namespace {

// Only the Path column is taken: the header line is skipped, as are abstract names starting with
// '@' and lines without a path. Spaces inside a path are kept, and empty text gives no paths.
TEST(ProgramsInUseTest, BoundSocketPathsAreTheNamedOnes) {
  const char* text =
      "Num       RefCount Protocol Flags    Type St Inode Path\n"
      "0000000000000000: 00000002 00000000 00010000 0001 01 21405 /run/user/1000/bus\n"
      "0000000000000000: 00000002 00000000 00010000 0001 01 21406 @/tmp/.X11-unix/X0\n"
      "0000000000000000: 00000003 00000000 00000000 0001 03 21407\n"
      "0000000000000000: 00000002 00000000 00010000 0001 01 21408 /tmp/a b/Singleton Socket\n";
  EXPECT_EQ(BoundSocketPaths(text),
            (std::vector<std::string>{"/run/user/1000/bus", "/tmp/a b/Singleton Socket"}));
  EXPECT_TRUE(BoundSocketPaths("").empty());
}

// Device fields are hex major:minor, combined as major<<8 | minor; for example 08:01 gives 0x801
// and 103:02 gives 0x10302. The inode is decimal. The "->" line for a waiting lock and the
// malformed line add nothing, so five lines yield three ids. The OFDLCK lock with pid -1 still
// counts.
TEST(ProgramsInUseTest, LockedFilesAreTheHeldLocks) {
  const char* text =
      "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF\n"
      "1: -> POSIX  ADVISORY  WRITE 1240 08:01:5678 0 EOF\n"
      "2: FLOCK  ADVISORY  WRITE 99 00:2a:123 0 EOF\n"
      "3: OFDLCK ADVISORY  READ  -1 103:02:77 0 EOF\n"
      "4: garbage\n";
  const std::vector<FileId> locked = LockedFiles(text);
  ASSERT_EQ(locked.size(), 3u);
  EXPECT_EQ(locked[0], (FileId{(8u << 8) | 1u, 5678}));
  EXPECT_EQ(locked[1], (FileId{0x2a, 123}));
  EXPECT_EQ(locked[2], (FileId{(0x103u << 8) | 2u, 77}));
}

// A bound socket marks its whole folder as in use: its siblings, deeper entries and the socket
// itself. The folder match stops at a path separator, so "Xother" and the parent
// "/tmp/org.chromium" are not in use. Locked files match by FileId, where 43 differs from 42.
TEST(ProgramsInUseTest, ASocketsFolderAndALockedFileAreInUse) {
  const ProgramsInUse inUse({"/tmp/org.chromium.X/SingletonSocket", "/rootsocket"},
                            {FileId{7, 42}});
  struct Case {
    const char* path;
    FileId id;
    bool used;
  };
  const Case cases[] = {
      {"/tmp/org.chromium.X/SingletonCookie", {}, true},
      {"/tmp/org.chromium.X/sub/deeper", {}, true},
      {"/tmp/org.chromium.X/SingletonSocket", {}, true},
      {"/tmp/org.chromium.Xother/a", {}, false},
      {"/tmp/org.chromium", {}, false},
      {"/tmp/locked", {7, 42}, true},
      {"/tmp/unlocked", {7, 43}, false},
      {"/anything", {}, false},  // a socket at the root holds no folder
  };
  for (const Case& c : cases) EXPECT_EQ(inUse.Uses(c.path, c.id), c.used) << c.path;
}

}  // namespace
}  // namespace ostrel::platform
