#include "platform/programs_in_use.h"

#include <algorithm>
#include <charconv>

#include "platform/path.h"

namespace ostrel::platform {
namespace {

// The next line of `text`, without its end; false at the end.
bool NextLine(std::string_view& text, std::string_view& line) {
  if (text.empty()) return false;
  const std::size_t end = text.find('\n');
  line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return true;
}

// Splits off the next field of `line` (fields separated by blanks).
std::string_view NextField(std::string_view& line) {
  const std::size_t begin = line.find_first_not_of(' ');
  if (begin == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(begin);
  const std::size_t end = std::min(line.find(' '), line.size());
  const std::string_view field = line.substr(0, end);
  line.remove_prefix(end);
  return field;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value, int base) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::vector<std::string> BoundSocketPaths(std::string_view procNetUnix) {
  std::vector<std::string> paths;
  std::string_view line;
  NextLine(procNetUnix, line);  // the heading
  while (NextLine(procNetUnix, line)) {
    // Num RefCount Protocol Flags Type St Inode Path: the path is the rest of the line.
    for (int field = 0; field < 7; ++field) NextField(line);
    const std::size_t begin = line.find_first_not_of(' ');
    if (begin == std::string_view::npos) continue;
    const std::string_view path = line.substr(begin);
    if (path.front() == '/') paths.emplace_back(path);
  }
  return paths;
}

std::vector<FileId> LockedFiles(std::string_view procLocks) {
  std::vector<FileId> files;
  std::string_view line;
  while (NextLine(procLocks, line)) {
    // "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has "->" after the
    // number, and holds nothing.
    NextField(line);
    std::string_view kind = NextField(line);
    if (kind == "->") continue;
    NextField(line);  // ADVISORY or MANDATORY
    NextField(line);  // READ or WRITE
    NextField(line);  // the process
    const std::string_view where = NextField(line);
    const std::size_t first = where.find(':');
    const std::size_t second = where.find(':', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) continue;
    unsigned major = 0, minor = 0;
    std::uint64_t inode = 0;
    if (!ParseNumber(where.substr(0, first), major, 16) ||
        !ParseNumber(where.substr(first + 1, second - first - 1), minor, 16) ||
        !ParseNumber(where.substr(second + 1), inode, 10)) {
      continue;
    }
    // The device number as the listings have it (glibc's makedev).
    const std::uint64_t device = (static_cast<std::uint64_t>(major & 0xfffff000u) << 32) |
                                 (static_cast<std::uint64_t>(major & 0x00000fffu) << 8) |
                                 (static_cast<std::uint64_t>(minor & 0xffffff00u) << 12) |
                                 (static_cast<std::uint64_t>(minor & 0x000000ffu));
    files.push_back(FileId{device, inode});
  }
  return files;
}

ProgramsInUse::ProgramsInUse(const std::vector<std::string>& socketPaths,
                             const std::vector<FileId>& locked) {
  for (const std::string& socket : socketPaths) {
    const std::size_t cut = socket.find_last_of(kPathSeparator);
    if (cut == std::string::npos || cut == 0) continue;  // a socket at the root holds no folder
    socketFolders_.push_back(socket.substr(0, cut + 1));
  }
  std::sort(socketFolders_.begin(), socketFolders_.end());
  socketFolders_.erase(std::unique(socketFolders_.begin(), socketFolders_.end()),
                       socketFolders_.end());
  for (const FileId& id : locked) locked_.emplace(id.device, id.index);
}

bool ProgramsInUse::Uses(std::string_view path, const FileId& id) const {
  if (id.Known() && locked_.count({id.device, id.index}) != 0) return true;
  // The folders that could hold `path` sort at or before it.
  auto end = std::upper_bound(socketFolders_.begin(), socketFolders_.end(), path);
  for (auto it = socketFolders_.begin(); it != end; ++it) {
    if (path.substr(0, it->size()) == *it) return true;
  }
  return false;
}

}  // namespace ostrel::platform
