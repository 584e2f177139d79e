#include "safety/clean_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "support/scratch_folder.h"

extern char** environ;

namespace ostrel::safety {

CleanWorld::CleanWorld(std::string baseFolder)
    : base(std::move(baseFolder)),
      home(base + "/home"),
      configHome(home + "/.config"),
      dataHome(home + "/.local/share"),
      cacheHome(home + "/.cache"),
      runtimeDir(base + "/runtime"),
      tmpDir(base + "/tmp"),
      configDir(base + "/settings") {
  for (const std::string* folder :
       {&home, &configHome, &dataHome, &cacheHome, &runtimeDir, &tmpDir, &configDir}) {
    std::filesystem::create_directories(*folder);
  }
}

CleanRun RunOstrelClean(const CleanWorld& world, const std::vector<std::string>& args,
                        int timeoutSeconds) {
  std::vector<std::string> argv{OSTREL_CLEAN_EXE, "--config-dir", world.configDir};
  argv.insert(argv.end(), args.begin(), args.end());
  // The environment of this process, with every special folder pointed into the world.
  std::vector<std::string> env;
  const std::vector<std::pair<std::string, std::string>> overrides = {
      {"HOME", world.home},
      {"XDG_CONFIG_HOME", world.configHome},
      {"XDG_DATA_HOME", world.dataHome},
      {"XDG_CACHE_HOME", world.cacheHome},
      {"XDG_RUNTIME_DIR", world.runtimeDir},
      {"TMPDIR", world.tmpDir},
      {"XDG_DATA_DIRS", world.base + "/no-data-dirs"},
      {"XDG_CONFIG_DIRS", world.base + "/no-config-dirs"},
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const auto& [name, value] : overrides) replaced |= text.rfind(name + "=", 0) == 0;
    if (!replaced) env.push_back(text);
  }
  for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);

  std::vector<char*> argvPointers, envPointers;
  for (std::string& arg : argv) argvPointers.push_back(arg.data());
  argvPointers.push_back(nullptr);
  for (std::string& entry : env) envPointers.push_back(entry.data());
  envPointers.push_back(nullptr);

  const std::string outPath = world.base + "/run.out";
  const std::string errPath = world.base + "/run.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(),
                                  envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  CleanRun run;
  if (spawned != 0) {
    run.err = std::string("cannot start ostrel-clean: ") + std::strerror(spawned);
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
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
  if (WIFSIGNALED(status)) run.exitCode = 128 + WTERMSIG(status);
  run.out = test::ReadFile(outPath);
  run.err = test::ReadFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

HeldOpenByChild::HeldOpenByChild(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, path.c_str(), O_RDONLY, 0);
  char sleepProgram[] = "sleep";
  char duration[] = "600";
  char* argv[] = {sleepProgram, duration, nullptr};
  if (posix_spawnp(&pid_, "sleep", &actions, nullptr, argv, environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pid_ < 0) throw std::runtime_error("cannot start sleep");
  // Wait until the child has the file open.
  const std::string fd0 = "/proc/" + std::to_string(pid_) + "/fd/0";
  for (int i = 0; i < 500; ++i) {
    std::error_code ec;
    if (std::filesystem::equivalent(fd0, path, ec)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("sleep did not open " + path);
}

HeldOpenByChild::~HeldOpenByChild() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
}

bool MakeSocketFile(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

}  // namespace ostrel::safety
