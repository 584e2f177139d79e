// Runs the built ostrel-clean as a child process, the way a user runs it, with its special
// folders (HOME, XDG_*, TMPDIR) and its settings folder (--config-dir) inside a test's scratch
// folder; and keeps files open in other processes while it runs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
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
  std::string stateHome;   // $XDG_STATE_HOME: the records of the passes that used the Trash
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

// How the child runs, besides its world.
struct RunOptions {
  int timeoutSeconds = 300;
  std::string workingDir;  // the child's current folder; empty: this process's
  // Another user and group to run as (this process must be root); -1: this process's own.
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
};

// Runs `ostrel-clean --config-dir <configDir> <args...>`; ends it (and reports timedOut) when it
// takes longer than `timeoutSeconds`.
CleanRun RunOstrelClean(const CleanWorld& world, const std::vector<std::string>& args,
                        int timeoutSeconds = 300);
CleanRun RunOstrelClean(const CleanWorld& world, const std::vector<std::string>& args,
                        const RunOptions& options);

// What went wrong with a run that should have ended with status 0, or 3 (entries kept): empty
// when it did.
std::string RunTrouble(const CleanRun& run);

// Runs `body` in a forked child process with a mount namespace of its own, made private: what
// it mounts is seen only by it and the processes it starts, and goes away when it ends. Returns
// what `body` returns (empty: all went well; an exception becomes its message); nothing when
// the system refuses a namespace (the caller skips). Needs root.
std::optional<std::string> InPrivateMountNamespace(const std::function<std::string()>& body);

// Mounting inside such a namespace; each returns empty, or what failed.
std::string BindMount(const std::string& source, const std::string& target);
std::string MountTmpfs(const std::string& target);
std::string Unmount(const std::string& target);
// Empty file systems over the machine's shared temporary folders /tmp and /var/tmp, so that no
// mistake can reach them; `keep` (a folder that may lie below them, the test's scratch folder)
// is bound back at its own path, as are the source tree and the built program's folder.
std::string HideSharedTemporaryFolders(const std::string& keep);

// A child process that lives as long as the object: ended and reaped with it.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  pid_t pid() const { return pid_; }

 protected:
  // Waits until /proc/<pid>/<link> names the same file as `path`; throws when it never does.
  void WaitForLink(const std::string& link, const std::string& path) const;
  pid_t pid_ = -1;
};

// A running `sleep` whose standard input is the file `path`: the file is held open by another
// process for as long as this object lives. With a user and group, the process runs as them
// (this process must be root) and opens the file as them.
class HeldOpenByChild : public ChildProcess {
 public:
  explicit HeldOpenByChild(const std::string& path, uid_t uid = static_cast<uid_t>(-1),
                           gid_t gid = static_cast<gid_t>(-1));
};

// A process that maps the file `path` and closes its descriptor: the file is in use through the
// mapping alone. Shared and writable, as a program maps a data file; or private and executable,
// as the loader maps a shared library.
class MappedByChild : public ChildProcess {
 public:
  enum class Mapping { kSharedData, kLibrary };
  MappedByChild(const std::string& path, Mapping mapping);
};

// The program `path` running (as `path 600`: a copy of sleep waits ten minutes).
class RunningProgram : public ChildProcess {
 public:
  explicit RunningProgram(const std::string& path);
};

// Creates a listening UNIX socket at `path` (the socket file stays after the descriptor is
// closed). False when the path is too long for a socket address.
bool MakeSocketFile(const std::string& path);

}  // namespace ostrel::safety
