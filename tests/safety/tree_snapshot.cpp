#include "safety/tree_snapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

namespace ostrel::safety {
namespace {

char TypeOf(mode_t mode) {
  if (S_ISDIR(mode)) return 'd';
  if (S_ISREG(mode)) return 'f';
  if (S_ISLNK(mode)) return 'l';
  if (S_ISFIFO(mode)) return 'p';
  if (S_ISSOCK(mode)) return 's';
  if (S_ISCHR(mode)) return 'c';
  if (S_ISBLK(mode)) return 'b';
  return '?';
}

// FNV-1a over the file's bytes; reading never blocks and never follows a link.
std::uint64_t HashOf(const std::string& path) {
  std::uint64_t hash = 14695981039346656037ull;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
    }
  }
  ::close(fd);
  return hash;
}

void Record(const std::string& path, TreeSnapshot& snapshot) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return;
  EntryState state;
  state.type = TypeOf(st.st_mode);
  state.mode = st.st_mode & 07777;
  state.owner = st.st_uid;
  state.group = st.st_gid;
  if (state.type == 'f') {
    state.size = st.st_size;
    state.hash = HashOf(path);
  } else if (state.type == 'l') {
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    state.linkTarget = target;
  }
  snapshot[path] = state;
  if (state.type != 'd') return;
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return;
  while (const struct dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    Record(path + "/" + name, snapshot);
  }
  ::closedir(dir);
}

std::string Describe(const EntryState& state) {
  std::ostringstream text;
  text << state.type << " mode " << std::oct << state.mode << std::dec << " owner " << state.owner
       << ":" << state.group;
  if (state.type == 'f') text << " size " << state.size << " hash " << std::hex << state.hash;
  if (state.type == 'l') text << " -> " << state.linkTarget;
  return text.str();
}

}  // namespace

TreeSnapshot TakeSnapshot(const std::vector<std::string>& roots) {
  TreeSnapshot snapshot;
  for (const std::string& root : roots) Record(root, snapshot);
  return snapshot;
}

std::string DescribeDamage(const TreeSnapshot& before, const TreeSnapshot& after,
                           const std::set<std::string>& expectedGone) {
  std::ostringstream damage;
  for (const auto& [path, state] : before) {
    const auto now = after.find(path);
    const bool toGo = expectedGone.count(path) != 0;
    if (now == after.end()) {
      if (!toGo) damage << "LOST      " << path << " (" << Describe(state) << ")\n";
    } else if (toGo) {
      damage << "NOT GONE  " << path << "\n";
    } else if (!(now->second == state)) {
      damage << "CHANGED   " << path << ": " << Describe(state) << " => " << Describe(now->second)
             << "\n";
    }
  }
  for (const auto& [path, state] : after) {
    if (before.count(path) == 0) damage << "APPEARED  " << path << "\n";
  }
  for (const std::string& path : expectedGone) {
    if (before.count(path) == 0) damage << "NO SUCH ENTRY TO GO " << path << "\n";
  }
  return damage.str();
}

}  // namespace ostrel::safety
