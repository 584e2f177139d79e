/*
 * Reports the running program's folder, read from the /proc/self/exe link, whether a folder can be
 * written to, and the XDG config and state folders.
 */
#include "platform/process.h"

#include <limits.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix/xdg_folders.h"

namespace ostrel::platform {

std::string ExecutableFolder() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    // A length that fills the whole buffer may be a path cut short, so the buffer doubles and
    // readlink runs again.
    if (static_cast<std::size_t>(length) < buffer.size()) {
      std::string path(buffer.data(), static_cast<std::size_t>(length));
      const std::size_t slash = path.rfind('/');
      if (slash == std::string::npos) return {};
      // A program at "/x" gives "/", not an empty string.
      return slash == 0 ? "/" : path.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool IsFolderWritable(const std::string& folder) {
  return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string UserConfigFolder() {
  return posix::XdgBaseFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserStateFolder() {
  return posix::XdgBaseFolder("XDG_STATE_HOME", ".local/state");
}

}  // namespace ostrel::platform
