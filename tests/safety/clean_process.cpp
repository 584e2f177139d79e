/*
 * Starts the built cleaning program as a child process inside a folder tree of its own, and
 * collects its status and output. It also holds helpers for tests: one runs a function in a forked
 * child with a private mount namespace, thin mount wrappers return error text, and child-process
 * classes hold a file open, map it or run a program until the object dies. RunOstrelClean builds
 * argv and an environment, sends standard streams to files under the world's base, forks, can
 * switch to another user, and polls until exit or deadline. The mount helpers are meant for the
 * body given to InPrivateMountNamespace, so their mounts end with that child. Each ChildProcess
 * subclass forks in its constructor and relies on the base destructor to kill and reap the child.
 */
#include "safety/clean_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "support/build_paths.h"
#include "support/scratch_folder.h"

extern char** environ;

namespace ostrel::safety {

CleanWorld::CleanWorld(std::string baseFolder)
    : base(std::move(baseFolder)),
      home(base + "/home"),
      configHome(home + "/.config"),
      dataHome(home + "/.local/share"),
      cacheHome(home + "/.cache"),
      stateHome(home + "/.local/state"),
      runtimeDir(base + "/runtime"),
      tmpDir(base + "/tmp"),
      configDir(base + "/settings") {
  // Every folder exists before any run. create_directories throws on failure, so a world that
  // cannot be built fails at construction.
  for (const std::string* folder :
       {&home, &configHome, &dataHome, &cacheHome, &stateHome, &runtimeDir, &tmpDir, &configDir}) {
    std::filesystem::create_directories(*folder);
  }
}

CleanRun RunOstrelClean(const CleanWorld& world, const std::vector<std::string>& args,
                        int timeoutSeconds) {
  // Only the timeout differs from the defaults: the child keeps this process's current folder,
  // user and group.
  RunOptions options;
  options.timeoutSeconds = timeoutSeconds;
  return RunOstrelClean(world, args, options);
}

CleanRun RunOstrelClean(const CleanWorld& world, const std::vector<std::string>& args,
                        const RunOptions& options) {
  // argv[0] doubles as the path given to execve, which does no PATH lookup.
  std::vector<std::string> argv{test::CleanProgram(), "--config-dir", world.configDir};
  argv.insert(argv.end(), args.begin(), args.end());
  // The environment of this process, with every special folder pointed into the world.
  std::vector<std::string> env;
  const std::vector<std::pair<std::string, std::string>> overrides = {
      {"HOME", world.home},
      {"XDG_CONFIG_HOME", world.configHome},
      {"XDG_DATA_HOME", world.dataHome},
      {"XDG_CACHE_HOME", world.cacheHome},
      {"XDG_STATE_HOME", world.stateHome},
      {"XDG_RUNTIME_DIR", world.runtimeDir},
      {"TMPDIR", world.tmpDir},
      {"XDG_DATA_DIRS", world.base + "/no-data-dirs"},
      {"XDG_CONFIG_DIRS", world.base + "/no-config-dirs"},
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    // This is a prefix test on "NAME=", so an inherited "HOMEDIR=x" is kept while "HOME=x" is
    // dropped. Each overridden name therefore appears once, with the world's value.
    for (const auto& [name, value] : overrides) replaced |= text.rfind(name + "=", 0) == 0;
    if (!replaced) env.push_back(text);
  }
  // XDG_DATA_DIRS and XDG_CONFIG_DIRS name folders the constructor never creates, so system-wide
  // lookups find nothing.
  for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);

  std::vector<char*> argvPointers, envPointers;
  // The pointers point into the argv and env strings, which must stay unchanged until execve. They
  // are built before fork so the child allocates nothing.
  for (std::string& arg : argv) argvPointers.push_back(arg.data());
  argvPointers.push_back(nullptr);
  for (std::string& entry : env) envPointers.push_back(entry.data());
  envPointers.push_back(nullptr);

  // Opened here, as this process's user: the child may run as a user who cannot write there.
  const std::string outPath = world.base + "/run.out";
  const std::string errPath = world.base + "/run.err";
  // dup2 in the child clears close-on-exec on the copies at 0, 1 and 2, so only these originals
  // close at exec.
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  CleanRun run;
  if (in < 0 || out < 0 || err < 0) {
    run.err = std::string("cannot open the child's output files: ") + std::strerror(errno);
    for (const int fd : {in, out, err}) {
      if (fd >= 0) close(fd);
    }
    return run;
  }
  const char* workingDir = options.workingDir.empty() ? nullptr : options.workingDir.c_str();
  // Between fork and exec only what is safe in a child of a process that may have threads.
  const pid_t pid = fork();
  if (pid == 0) {
    // Status 126 marks a failure while setting up the child, and 127 a failed exec. The parent
    // sees both as ordinary exit codes.
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (workingDir != nullptr && chdir(workingDir) != 0) _exit(126);
    if (options.gid != static_cast<gid_t>(-1)) {
      // The groups are changed before setuid because after root is given up they can no longer be
      // changed. Clearing the supplementary groups keeps root's groups out of the child.
      if (setgroups(0, nullptr) != 0 || setgid(options.gid) != 0) _exit(126);
    }
    if (options.uid != static_cast<uid_t>(-1) && setuid(options.uid) != 0) _exit(126);
    execve(argvPointers[0], argvPointers.data(), envPointers.data());
    _exit(127);
  }
  // errno is saved at once because the close calls below may change it.
  const int forkError = errno;
  close(in);
  close(out);
  close(err);
  if (pid < 0) {
    run.err = std::string("cannot start ostrel-clean: ") + std::strerror(forkError);
    return run;
  }
  // For example, 60 seconds means polling every 20 ms for about 60 s. On expiry the child gets
  // SIGKILL and a blocking waitpid reaps it.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  int status = 0;
  for (;;) {
    // Any result other than the pid, including 0 for "still running", keeps the loop polling.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      run.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  // A death by signal becomes 128 plus the signal number, so a timed-out run reports 137. exitCode
  // stays -1 if neither case applies.
  if (WIFSIGNALED(status)) run.exitCode = 128 + WTERMSIG(status);
  run.out = test::ReadFile(outPath);
  run.err = test::ReadFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

std::string RunTrouble(const CleanRun& run) {
  // A hang is reported first, because the status then only reflects the kill.
  if (run.timedOut) return "ostrel-clean hung\n" + run.err;
  // 3: the pass kept entries, which these runs plant on purpose; the trees say which.
  if (run.exitCode != 0 && run.exitCode != 3) {
    return "ostrel-clean ended with status " + std::to_string(run.exitCode) + "\n" + run.err;
  }
  return "";
}

std::optional<std::string> InPrivateMountNamespace(const std::function<std::string()>& body) {
  // kRefused lets the parent tell a refused namespace apart from a failing body. In every other
  // case the child exits 0 after writing its report.
  constexpr int kRefused = 77;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::string("cannot make a pipe");
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return std::string("cannot fork");
  }
  if (pid == 0) {
    close(pipeFds[0]);
    if (unshare(CLONE_NEWNS) != 0) _exit(kRefused);
    std::string report;
    // Without this recursive private remount, mounts made by the body could spread back to the
    // parent's namespace if / is a shared mount.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      report = std::string("cannot make the mounts private: ") + std::strerror(errno);
    } else {
      try {
        report = body();
      } catch (const std::exception& e) {
        report = std::string("exception: ") + e.what();
      }
    }
    // The loop retries partial writes and gives up on an error, so a report can arrive cut short.
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t written = write(pipeFds[1], report.data() + done, report.size() - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    // No destructor or exit handler of the test program runs here: they belong to the parent.
    _exit(0);
  }
  // The parent must close its write end, or read never returns 0 and the loop below never ends.
  close(pipeFds[1]);
  std::string report;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    report.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kRefused) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // Status here is the raw waitpid value, appended for example when the child was killed by a
    // signal.
    report += "\nthe namespace's process ended abnormally (status " + std::to_string(status) + ")";
  }
  return report;
}

namespace {

std::string MountFailure(const char* what, const std::string& target) {
  // This reads errno, so it must be called right after the failing call.
  return std::string(what) + " " + target + ": " + std::strerror(errno) + "\n";
}

}  // namespace

std::string BindMount(const std::string& source, const std::string& target) {
  if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    return MountFailure("cannot bind-mount over", target);
  }
  return "";
}

std::string MountTmpfs(const std::string& target) {
  // The tmpfs is capped at 64 MiB and its top folder gets mode 755.
  if (mount("ostrel-test", target.c_str(), "tmpfs", 0, "size=64m,mode=755") != 0) {
    return MountFailure("cannot mount a tmpfs over", target);
  }
  return "";
}

std::string Unmount(const std::string& target) {
  // MNT_DETACH detaches at once, even while files below the target are still open.
  if (umount2(target.c_str(), MNT_DETACH) != 0) return MountFailure("cannot unmount", target);
  return "";
}

std::string HideSharedTemporaryFolders(const std::string& keep) {
  // The program the test runs, and the data it reads beside it, may lie below /tmp too (a
  // clone there): they are bound back like the scratch folder.
  std::vector<std::string> keptFolders{keep, test::SourceDir()};
  keptFolders.push_back(std::filesystem::path(test::CleanProgram()).parent_path().string());
  std::vector<int> keptFds;
  std::string trouble;
  for (const std::string& folder : keptFolders) {
    // These O_PATH descriptors are opened before the tmpfs covers their paths. They still refer to
    // the original folders, which are then bound back through /proc/self/fd.
    const int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) trouble += MountFailure("cannot open", folder);
    keptFds.push_back(fd);
  }
  for (const std::string shared : {"/tmp", "/var/tmp"}) {
    std::error_code ec;
    // Once anything has failed, no further mount is made. A missing /var/tmp is skipped.
    if (!trouble.empty() || !std::filesystem::is_directory(shared, ec)) continue;
    trouble += MountTmpfs(shared);
    for (std::size_t i = 0; i < keptFolders.size() && trouble.empty(); ++i) {
      // Only folders below this shared folder are bound back. For example, "/tmp/s/x" matches
      // "/tmp/" but not "/var/tmp/". create_directories then rebuilds its path inside the empty
      // tmpfs to serve as the mount point.
      if (keptFolders[i].rfind(shared + "/", 0) != 0) continue;
      std::filesystem::create_directories(keptFolders[i], ec);
      trouble += BindMount("/proc/self/fd/" + std::to_string(keptFds[i]), keptFolders[i]);
    }
  }
  for (const int fd : keptFds) {
    if (fd >= 0) close(fd);
  }
  return trouble;
}

ChildProcess::~ChildProcess() {
  // pid_ stays -1 when fork was never called or failed.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
}

void ChildProcess::WaitForLink(const std::string& link, const std::string& path) const {
  const std::string proc = "/proc/" + std::to_string(pid_) + "/" + link;
  // This allows 500 tries at 10 ms, about five seconds. equivalent compares device and inode; an
  // error, or a child that has not yet opened the file, counts as "not yet".
  for (int i = 0; i < 500; ++i) {
    std::error_code ec;
    if (std::filesystem::equivalent(proc, path, ec)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // This throw happens in a derived constructor after a successful fork. The base destructor still
  // runs, so the child is killed and reaped.
  throw std::runtime_error("the child process did not take " + path);
}

HeldOpenByChild::HeldOpenByChild(const std::string& path, uid_t uid, gid_t gid) {
  pid_ = fork();
  if (pid_ == 0) {
    if (gid != static_cast<gid_t>(-1) && (setgroups(0, nullptr) != 0 || setgid(gid) != 0)) {
      _exit(126);
    }
    if (uid != static_cast<uid_t>(-1) && setuid(uid) != 0) _exit(126);
    const int fd = open(path.c_str(), O_RDONLY);
    // The file is opened after the user is switched, so access is checked as that user. Making it
    // standard input gives WaitForLink a fixed link, fd/0, to watch.
    if (fd < 0 || dup2(fd, 0) < 0) _exit(126);
    execlp("sleep", "sleep", "600", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) throw std::runtime_error("cannot start sleep");
  WaitForLink("fd/0", path);
}

MappedByChild::MappedByChild(const std::string& path, Mapping mapping) {
  int ready[2];
  // The child writes one byte only after mapping the file. If it exits early, its write end
  // closes, read returns 0, and the constructor throws.
  if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    const bool shared = mapping == Mapping::kSharedData;
    const int fd = open(path.c_str(), shared ? O_RDWR : O_RDONLY);
    if (fd < 0) _exit(126);
    struct stat st {};
    // A zero-length mmap fails, so an empty file is refused here.
    if (fstat(fd, &st) != 0 || st.st_size == 0) _exit(126);
    void* view = mmap(nullptr, static_cast<std::size_t>(st.st_size),
                      shared ? PROT_READ | PROT_WRITE : PROT_READ | PROT_EXEC,
                      shared ? MAP_SHARED : MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) _exit(126);
    // Once the descriptor is closed, only the mapping keeps the file in use.
    close(fd);
    if (write(ready[1], "1", 1) != 1) _exit(126);
    // The child waits here until the destructor's SIGKILL.
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  // When fork failed, read is skipped and mapped is false.
  const bool mapped = pid_ > 0 && read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (!mapped) throw std::runtime_error("the child process could not map " + path);
}

RunningProgram::RunningProgram(const std::string& path) {
  pid_ = fork();
  if (pid_ == 0) {
    execl(path.c_str(), path.c_str(), "600", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) throw std::runtime_error("cannot start " + path);
  // /proc/<pid>/exe names the file only once exec has replaced the forked copy of this program.
  WaitForLink("exe", path);
}

bool MakeSocketFile(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must also hold the terminating NUL, so the longest usable path is one byte shorter
  // than the array.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  // bind creates the socket file, and closing the descriptor leaves that file in place.
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

}  // namespace ostrel::safety
