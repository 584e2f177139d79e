#include "platform/posix/small_file.h"

#include "platform/posix/posix_file_system.h"

namespace ostrel::platform::posix {

bool ReadSmallFile(const std::string& path, std::string& contents) {
  // The file system's own reading, so the checks and the cap live in one place.
  SysCalls sys;
  return PosixFileSystem(sys).ReadWholeFile(path, contents);
}

}  // namespace ostrel::platform::posix
