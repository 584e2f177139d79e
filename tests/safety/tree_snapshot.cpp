#include "safety/tree_snapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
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
std::uint64_t HashOf(int folderFd, const char* name) {
  std::uint64_t hash = 14695981039346656037ull;
  const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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

// The entry `name` of the open folder `folderFd`; false when it is gone.
bool Describe(int folderFd, const char* name, EntryState& state) {
  struct stat st {};
  if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  state = EntryState();
  state.type = TypeOf(st.st_mode);
  state.mode = st.st_mode & 07777;
  state.owner = st.st_uid;
  state.group = st.st_gid;
  if (state.type == 'f') {
    state.size = st.st_size;
    state.hash = HashOf(folderFd, name);
  } else if (state.type == 'l') {
    std::string target(4096, '\0');
    const ssize_t length = ::readlinkat(folderFd, name, target.data(), target.size());
    target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    state.linkTarget = target;
  }
  return true;
}

std::vector<std::string> NamesIn(int folderFd) {
  std::vector<std::string> names;
  const int listingFd = ::dup(folderFd);
  if (listingFd < 0) return names;
  DIR* dir = ::fdopendir(listingFd);
  if (dir == nullptr) {
    ::close(listingFd);
    return names;
  }
  ::rewinddir(dir);
  while (const struct dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// The name of an entry in a snapshot: its path, or for a path of a deep tree its beginning,
// length and end (unique enough for the trees a test builds, and small).
std::string KeyOf(const std::string& path) {
  if (path.size() <= 512) return path;
  return path.substr(0, 200) + "...[" + std::to_string(path.size()) + "]..." +
         path.substr(path.size() - 200);
}

// Walks the folder tree below `root` depth first with one open folder at a time (a tree may
// be far deeper than the longest path the system takes, and than the open-file limit):
// `visit` sees every entry below the root with its key; `leave` each folder after everything
// in it, with the folder that holds it open.
struct Walk {
  std::function<void(int folderFd, const std::string& name, const std::string& key)> visit;
  std::function<void(int parentFd, const std::string& name)> leave;
};

void WalkTree(const std::string& root, const Walk& walk) {
  struct Frame {
    std::size_t pathLength;  // of the folder's path in `path`
    std::string name;
    std::vector<std::string> names;
    std::size_t next = 0;
  };
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  std::string path = root;  // of the folder being walked
  std::vector<Frame> stack;
  stack.push_back({path.size(), {}, NamesIn(fd), 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.names.size()) {
      const std::string name = frame.name;
      stack.pop_back();
      if (stack.empty()) break;
      path.resize(stack.back().pathLength);
      const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(fd);
      fd = parent;
      if (fd < 0) return;
      if (walk.leave) walk.leave(fd, name);
      continue;
    }
    const std::string name = frame.names[frame.next++];
    path.resize(frame.pathLength);
    path += '/';
    path += name;
    if (walk.visit) walk.visit(fd, name, KeyOf(path));
    const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0) continue;
    ::close(fd);
    fd = child;
    stack.push_back({path.size(), name, NamesIn(fd), 0});
  }
  ::close(fd);
}

}  // namespace

TreeSnapshot TakeSnapshot(const std::vector<std::string>& roots) {
  TreeSnapshot snapshot;
  for (const std::string& root : roots) {
    EntryState state;
    if (!Describe(AT_FDCWD, root.c_str(), state)) continue;
    snapshot[root] = state;
    if (state.type != 'd') continue;
    WalkTree(root, {[&](int folderFd, const std::string& name, const std::string& key) {
                      EntryState entry;
                      if (Describe(folderFd, name.c_str(), entry)) snapshot[key] = entry;
                    },
                    {}});
  }
  return snapshot;
}

void RemoveTree(const std::string& root) {
  WalkTree(root, {[](int folderFd, const std::string& name, const std::string&) {
                    struct stat st {};
                    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                        !S_ISDIR(st.st_mode)) {
                      ::unlinkat(folderFd, name.c_str(), 0);
                    } else {
                      ::fchmodat(folderFd, name.c_str(), 0700, 0);
                    }
                  },
                  [](int parentFd, const std::string& name) {
                    ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
                  }});
  ::rmdir(root.c_str());
}

namespace {

std::string DescribeState(const EntryState& state) {
  std::ostringstream text;
  text << state.type << " mode " << std::oct << state.mode << std::dec << " owner " << state.owner
       << ":" << state.group;
  if (state.type == 'f') text << " size " << state.size << " hash " << std::hex << state.hash;
  if (state.type == 'l') text << " -> " << state.linkTarget;
  return text.str();
}

}  // namespace

std::string DescribeDamage(const TreeSnapshot& before, const TreeSnapshot& after,
                           const std::set<std::string>& expectedGone) {
  std::set<std::string> damage;  // sorted, so a report reads in tree order
  for (const auto& [path, state] : before) {
    const auto now = after.find(path);
    const bool toGo = expectedGone.count(path) != 0;
    if (now == after.end()) {
      if (!toGo) damage.insert(path + "  LOST (" + DescribeState(state) + ")");
    } else if (toGo) {
      damage.insert(path + "  NOT GONE");
    } else if (!(now->second == state)) {
      damage.insert(path + "  CHANGED " + DescribeState(state) + " => " +
                    DescribeState(now->second));
    }
  }
  for (const auto& [path, state] : after) {
    if (before.count(path) == 0) damage.insert(path + "  APPEARED");
  }
  for (const std::string& path : expectedGone) {
    if (before.count(path) == 0) damage.insert(path + "  NO SUCH ENTRY TO GO");
  }
  std::string text;
  for (const std::string& line : damage) text += line + "\n";
  return text;
}

}  // namespace ostrel::safety
