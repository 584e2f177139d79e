// Runs the built ostrel-clean as a child process, the way a user runs it, with its special
// folders (HOME, XDG_*, TMPDIR) and its settings folder (--config-dir) inside a test's scratch
// folder; and keeps files open in other processes while it runs.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ostrel::safety {

// Where the child's world lives: every folder below `base`.
struct CleanWorld {
  explicit CleanWorld(std::string base);

  std::string base;
  std::string home;        // $HOME
  std::string configHome;  // $XDG_CONFIG_HOME
  std::string dataHome;    // $XDG_DATA_HOME
  std::string cacheHome;   // $XDG_CACHE_HOME
  std::string runtimeDir;  // $XDG_RUNTIME_DIR
  std::string tmpDir;      // $TMPDIR
  std::string configDir;   // --config-dir: Config.ini and ignore.ini
};

struct CleanRun {
  int exitCode = -1;
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Runs `ostrel-clean --config-dir <configDir> <args...>`; ends it (and reports timedOut) when it
// takes longer than `timeoutSeconds`.
CleanRun RunOstrelClean(const CleanWorld& world, const std::vector<std::string>& args,
                        int timeoutSeconds = 300);

// A running `sleep` whose standard input is the file `path`: the file is held open by another
// process for as long as this object lives.
class HeldOpenByChild {
 public:
  explicit HeldOpenByChild(const std::string& path);
  ~HeldOpenByChild();
  HeldOpenByChild(const HeldOpenByChild&) = delete;
  HeldOpenByChild& operator=(const HeldOpenByChild&) = delete;

 private:
  pid_t pid_ = -1;
};

// Creates a listening UNIX socket at `path` (the socket file stays after the descriptor is
// closed). False when the path is too long for a socket address.
bool MakeSocketFile(const std::string& path);

}  // namespace ostrel::safety
