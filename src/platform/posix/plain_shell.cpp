/*
 * Answers the desktop shell's three requests without a window system. FileTypeName takes
 * "inode/directory" for a folder and otherwise looks the type up by file name, then returns that
 * type's comment cut to 80 characters, all under the mutex. ShowProperties makes the path absolute
 * and sends a D-Bus call through dbus-send, and OpenAddress passes the address to xdg-open; both
 * go through SpawnDetached. DefaultMimeRoots builds the database folders from the XDG variables.
 */
#include "platform/posix/plain_shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <thread>

#include "platform/code_page.h"
#include "platform/path.h"
#include "platform/posix/xdg_folders.h"

// Handed to posix_spawnp so that the child gets this process's environment.
extern char** environ;

namespace ostrel::platform::posix {
namespace {

// Counted in characters, not bytes, by LimitCharacters.
constexpr std::size_t kTypeNameLimit = 80;

// Starts a program found in PATH with its own arguments (no shell reads them), its output
// thrown away, and reaps it in the background so that no zombie stays behind.
void SpawnDetached(std::vector<std::string> arguments) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  // The pointers stay valid because `arguments` belongs to this call and is not changed before the
  // spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return;
  // The child's pid is captured by value; the detached thread only waits for the child to end.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

}  // namespace

std::string FileUrl(const std::string& absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : absolutePath) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
        byte == '/') {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    }
  }
  return url;
}

std::string LimitCharacters(std::string_view text, std::size_t limit) {
  std::size_t pos = 0;
  char32_t ch = 0;
  // The empty loop only moves `pos`, one character per step, until `limit` characters or the end
  // of the text; `pos` is then a byte offset at a character boundary.
  for (std::size_t count = 0; count < limit && NextChar(text, pos, ch); ++count) {
  }
  return std::string(text.substr(0, pos));
}

PlainShell::PlainShell(std::vector<std::string> mimeRoots) : database_(std::move(mimeRoots)) {}

std::vector<std::string> PlainShell::DefaultMimeRoots() {
  std::vector<std::string> roots = {XdgBaseFolder("XDG_DATA_HOME", ".local/share") + "/mime"};
  std::string dataDirs = "/usr/local/share:/usr/share";
  // An empty variable counts as unset.
  if (const char* env = ::getenv("XDG_DATA_DIRS"); env != nullptr && *env != '\0') dataDirs = env;
  std::size_t start = 0;
  // The `<=` lets the part after the last colon be read. "/a::/b/" gives "/a/mime" and "/b/mime":
  // empty and relative parts are skipped, and trailing slashes are trimmed while "/" stays.
  while (start <= dataDirs.size()) {
    std::size_t colon = dataDirs.find(':', start);
    if (colon == std::string::npos) colon = dataDirs.size();
    std::string folder = dataDirs.substr(start, colon - start);
    if (!folder.empty() && folder.front() == '/') {
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      roots.push_back(folder + "/mime");
    }
    start = colon + 1;
  }
  return roots;
}

std::string PlainShell::FileTypeName(const std::string& path) {
  std::string type;
  struct stat st {};
  std::lock_guard lock(mutex_);
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    type = "inode/directory";
  } else {
    type = database_.TypeOfName(PathName(path));
  }
  // A name with no known type gives no type name.
  if (type.empty()) return {};
  return LimitCharacters(database_.Comment(type), kTypeNameLimit);
}

void PlainShell::ShowProperties(const std::string& path) {
  if (path.empty()) return;
  std::string absolute = path;
  if (absolute.front() != '/') {
    // If realpath fails, the relative path is sent as it is.
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
      absolute = resolved;
      ::free(resolved);
    }
  }
  SpawnDetached({"dbus-send", "--session", "--dest=org.freedesktop.FileManager1",
                 "--type=method_call", "/org/freedesktop/FileManager1",
                 "org.freedesktop.FileManager1.ShowItemProperties",
                 "array:string:" + FileUrl(absolute), "string:"});
}

void PlainShell::OpenAddress(const std::string& address) {
  // An address that starts like an option would be read as one by xdg-open.
  if (address.empty() || address.front() == '-') return;
  SpawnDetached({"xdg-open", address});
}

}  // namespace ostrel::platform::posix
