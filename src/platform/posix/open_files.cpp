/*
 * Collects the device and inode of every regular file that a process holds open, maps or runs, by
 * walking the numeric entries of a proc folder. For each process, Scan calls AddDescriptors to
 * follow the links under fd, then AddMappings to add the exe and parse the maps file through
 * ParseMappedFiles. All system calls go through SysCalls, and Contains then answers whether a
 * given device and inode were seen.
 */
#include "platform/posix/open_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/posix/unique_fd.h"

namespace ostrel::platform::posix {
namespace {

// A maps file is read up to this size; a process with more mappings than that is rare, and the
// lease, not this set, is the first check.
constexpr std::size_t kMaxMapsBytes = 16 * 1024 * 1024;

// Only all-digit names are processes, so ".", ".." and "self" are passed over.
bool IsProcessId(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (*name < '0' || *name > '9') return false;
  }
  return true;
}

// Leaves line at the blank after the field, so repeated calls walk the fields in order.
std::string_view NextField(std::string_view& line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const std::size_t end = line.find(' ');
  const std::string_view field = line.substr(0, end);
  line = end == std::string_view::npos ? std::string_view() : line.substr(end);
  return field;
}

// Only base 10 or 16 is handled; empty text or any other character fails, and "1f" in base 16
// gives 31.
bool ParseNumber(std::string_view text, int base, std::uint64_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  return true;
}

bool ReadAll(SysCalls& sys, int fd, std::string& text) {
  char buffer[65536];
  for (;;) {
    const ssize_t count = sys.Read(fd, buffer, sizeof buffer);
    if (count < 0) return false;
    if (count == 0) return true;
    text.append(buffer, static_cast<std::size_t>(count));
    // Past the limit, the text read so far is kept and counts as success.
    if (text.size() > kMaxMapsBytes) return true;
  }
}

}  // namespace

std::vector<std::pair<dev_t, ino_t>> ParseMappedFiles(std::string_view maps) {
  std::vector<std::pair<dev_t, ino_t>> files;
  while (!maps.empty()) {
    const std::size_t newline = maps.find('\n');
    std::string_view line = maps.substr(0, newline);
    maps = newline == std::string_view::npos ? std::string_view() : maps.substr(newline + 1);
    // A line such as "7f00-7f10 r-xp 00000000 08:01 1234 /usr/lib/libc.so" yields device 08:01,
    // read as hex major 8 and minor 1, and inode 1234; the path is never read.
    NextField(line);  // address range
    NextField(line);  // permissions
    NextField(line);  // offset
    const std::string_view device = NextField(line);
    const std::string_view inodeText = NextField(line);
    const std::size_t colon = device.find(':');
    std::uint64_t major = 0, minor = 0, inode = 0;
    if (colon == std::string_view::npos || !ParseNumber(device.substr(0, colon), 16, major) ||
        !ParseNumber(device.substr(colon + 1), 16, minor) || !ParseNumber(inodeText, 10, inode) ||
        inode == 0) {
      continue;
    }
    files.emplace_back(makedev(major, minor), static_cast<ino_t>(inode));
  }
  return files;
}

void OpenFileSet::Add(dev_t device, ino_t inode) {
  // Both values are widened to 64 bits, so the key does not depend on the sizes of dev_t and
  // ino_t.
  files_.insert(Key{static_cast<std::uint64_t>(device), static_cast<std::uint64_t>(inode)});
}

void OpenFileSet::AddDescriptors(SysCalls& sys, int procFd, const std::string& process) {
  const std::string fdFolder = process + "/fd";
  const int fdFolderFd = sys.OpenAt(procFd, fdFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fdFolderFd < 0) return;  // gone, or another user's process
  DIR* descriptors = sys.FdOpenDir(fdFolderFd);
  if (descriptors == nullptr) {
    // Only this failure path closes the descriptor by hand; otherwise CloseDir ends the stream
    // built on it.
    sys.Close(fdFolderFd);
    return;
  }
  while (const dirent* descriptor = sys.ReadDir(descriptors)) {
    if (descriptor->d_name[0] == '.') continue;
    // Each entry is a link to what the descriptor refers to; stat follows it to the file.
    struct stat st {};
    // S_ISREG leaves out pipes, sockets and devices.
    if (sys.FStatAt(fdFolderFd, descriptor->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) {
      Add(st.st_dev, st.st_ino);
    }
  }
  sys.CloseDir(descriptors);
}

void OpenFileSet::AddMappings(SysCalls& sys, int procFd, const std::string& process) {
  // The running program itself, then every mapped file (libraries, mapped data).
  struct stat st {};
  if (sys.FStatAt(procFd, (process + "/exe").c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)) {
    Add(st.st_dev, st.st_ino);
  }
  UniqueFd maps(sys, sys.OpenAt(procFd, (process + "/maps").c_str(), O_RDONLY | O_CLOEXEC));
  std::string text;
  // An unreadable maps file leaves only the exe entry added.
  if (!maps.valid() || !ReadAll(sys, maps.get(), text)) return;
  for (const auto& [device, inode] : ParseMappedFiles(text)) Add(device, inode);
}

OpenFileSet OpenFileSet::Scan(SysCalls& sys, const std::string& procRoot) {
  OpenFileSet set;
  const int procFd = sys.Open(procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A proc root that cannot be opened gives an empty set, so Contains answers false for every
  // file.
  if (procFd < 0) return set;
  DIR* processes = sys.FdOpenDir(procFd);
  if (processes == nullptr) {
    sys.Close(procFd);
    return set;
  }
  while (const dirent* process = sys.ReadDir(processes)) {
    if (!IsProcessId(process->d_name)) continue;
    set.AddDescriptors(sys, procFd, process->d_name);
    set.AddMappings(sys, procFd, process->d_name);
  }
  sys.CloseDir(processes);
  return set;
}

bool OpenFileSet::Contains(dev_t device, ino_t inode) const {
  return files_.count(Key{static_cast<std::uint64_t>(device), static_cast<std::uint64_t>(inode)}) !=
         0;
}

}  // namespace ostrel::platform::posix
