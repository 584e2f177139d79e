/*
 * Implements the basic operations of PosixFileSystem: existence checks, textual path normalizing,
 * opening regular files for reading, making folder chains, resolving real folders, and the state
 * kept for a deletion pass. BeginDeletionPass and EndDeletionPass nest by a depth counter. Only
 * the outermost pair clears and resets the pass roots, the /proc open-file scan, the mount-point
 * list and the protected places. While the depth is above zero, IsInUse, IsListedMountPoint and
 * Protected reuse that cached state; outside a pass they ask afresh on each call.
 */
#include "platform/posix/posix_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/path.h"
#include "platform/posix/mount_table.h"
#include "platform/posix/posix_trash_folders.h"
#include "platform/posix/unique_fd.h"

namespace ostrel::platform::posix {
namespace {

// Owns the descriptor, which UniqueFd closes, and reports the size taken when the file was opened,
// not its current size.
class PosixFileReader final : public FileReader {
 public:
  PosixFileReader(SysCalls& sys, int fd, std::int64_t size)
      : fd_(sys, fd), sys_(sys), size_(size) {}

  // Reads interrupted by a signal are retried; 0 is the end of the file, and -1 is any other
  // failure with errno left as the read set it.
  std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
    for (;;) {
      const ssize_t count = sys_.Read(fd_.get(), buffer, capacity);
      if (count >= 0) return count;
      if (errno != EINTR) return -1;
    }
  }

  std::int64_t Size() const override { return size_; }

 private:
  UniqueFd fd_;
  SysCalls& sys_;
  std::int64_t size_;
};

// Doubles the buffer on ERANGE (256, 512, 1024, …) until getcwd fits; any other failure gives an
// empty string, so FullPath then resolves a relative path against "/".
std::string CurrentFolder() {
  std::vector<char> buffer(256);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

// sys_ refers into ownedSys_, so ownedSys_ must be initialized first.
PosixFileSystem::PosixFileSystem()
    : ownedSys_(std::make_unique<SysCalls>()), sys_(*ownedSys_), procRoot_("/proc") {}

// The caller's SysCalls must outlive this object; ownedSys_ stays null.
PosixFileSystem::PosixFileSystem(SysCalls& sys, std::string procRoot,
                                 std::optional<ProtectedPlaces> places)
    : sys_(sys), procRoot_(std::move(procRoot)), givenPlaces_(std::move(places)) {}

bool PosixFileSystem::FileExists(const std::string& path) {
  struct stat st {};
  // Anything the stat call finds that is not a folder counts, sockets and device nodes included.
  return !path.empty() && sys_.Stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PosixFileSystem::FolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && sys_.Stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Purely textual, with no links resolved. With current folder "/home/u", "a/../../b/./c/" gives
// parts home, u, a; the first ".." drops a, the second drops u; then b and c are added, giving
// "/home/b/c/". A ".." at the root stays there, so "/.." gives "/".
std::string PosixFileSystem::FullPath(const std::string& path) {
  if (path.empty()) return {};
  std::string full = path.front() == '/' ? path : CurrentFolder() + "/" + path;
  const bool trailing = full.size() > 1 && full.back() == '/';
  std::vector<std::string_view> parts;
  std::string_view rest(full);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string result;
  for (std::string_view part : parts) {
    result += '/';
    result += part;
  }
  if (result.empty()) return "/";
  if (trailing) result += '/';
  return result;
}

std::unique_ptr<FileReader> PosixFileSystem::OpenRead(const std::string& path) {
  // Non-blocking, so that opening a FIFO cannot hang a scan; only regular files are read.
  const int fd = sys_.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // A folder or device opens but is refused here, and its descriptor is closed because no reader
  // takes ownership of it.
  if (sys_.FStat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    sys_.Close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFileReader>(sys_, fd, static_cast<std::int64_t>(st.st_size));
}

bool PosixFileSystem::CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  const std::string full = WithoutTrailingSeparator(path);
  // The search starts at 1 so that "/" itself is never made. For "/a/b/c", the loop makes "/a",
  // "/a/b" and then "/a/b/c" once find returns npos.
  for (std::size_t slash = full.find('/', 1);; slash = full.find('/', slash + 1)) {
    const std::string prefix = full.substr(0, slash);
    // A step may fail because the folder exists or because a parent may not be written;
    // only whether the folder exists in the end counts.
    sys_.MkDir(prefix.c_str(), 0777);
    if (slash == std::string::npos) break;
  }
  return FolderExists(full);
}

std::optional<std::string> PosixFileSystem::RealFolder(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // Links are resolved on the normalized path; a missing target or one that is not a folder gives
  // nullopt.
  char* real = ::realpath(FullPath(path).c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string folder(real);
  ::free(real);
  if (!FolderExists(folder)) return std::nullopt;
  return WithTrailingSeparator(folder);
}

void PosixFileSystem::BeginDeletionPass(const std::vector<std::string>& roots) {
  // Only the outermost Begin sets up the pass; the roots of a nested Begin are ignored.
  if (deletionPassDepth_++ > 0) return;
  EndTrashPass();  // nothing of an earlier pass is kept
  passOpenFiles_.reset();
  passMountPoints_.reset();
  currentPlaces_.reset();
  passRoots_.clear();
  for (const std::string& root : roots) {
    // Empty roots are skipped; the others are normalized and given a trailing "/".
    if (!root.empty()) passRoots_.push_back(WithTrailingSeparator(FullPath(root)));
  }
}

void PosixFileSystem::EndDeletionPass() {
  // An End without a matching Begin leaves depth 0 and does nothing.
  if (deletionPassDepth_ > 0 && --deletionPassDepth_ == 0) {
    EndTrashPass();
    passOpenFiles_.reset();
    passMountPoints_.reset();
    currentPlaces_.reset();
    passRoots_.clear();
  }
}

const ProtectedPlaces& PosixFileSystem::Protected() {
  if (givenPlaces_) return *givenPlaces_;
  // Inside a pass the places are fetched once; outside one they are fetched on every call.
  if (!currentPlaces_ || deletionPassDepth_ == 0) currentPlaces_ = CurrentProtectedPlaces();
  return *currentPlaces_;
}

bool PosixFileSystem::IsInUse(dev_t device, ino_t inode) {
  if (deletionPassDepth_ == 0) return OpenFileSet::Scan(sys_, procRoot_).Contains(device, inode);
  // A file opened after the scan of /proc is not in it: the scan is repeated once it is a
  // second old.
  const auto now = std::chrono::steady_clock::now();
  if (!passOpenFiles_ || now - passOpenFilesTime_ > std::chrono::seconds(1)) {
    passOpenFiles_ = OpenFileSet::Scan(sys_, procRoot_);
    // The time is taken after the scan, so a slow scan does not shorten its second of reuse.
    passOpenFilesTime_ = std::chrono::steady_clock::now();
  }
  return passOpenFiles_->Contains(device, inode);
}

std::optional<PosixFileSystem::MountId> PosixFileSystem::MountOf(int folderFd) {
  FolderMount mount;
  if (!FolderMountOf(folderFd, mount)) return std::nullopt;
  // A mount id of 0 means the system gave none, so the device number stands in, marked by
  // fromDevice.
  if (mount.mountId != 0) return MountId{mount.mountId, false};
  return MountId{static_cast<std::uint64_t>(mount.device), true};
}

bool PosixFileSystem::IsListedMountPoint(const std::string& path) {
  if (!passMountPoints_) {
    passMountPoints_.emplace();
    std::string text;
    // If mountinfo cannot be read, the list stays empty and no path counts as a mount point until
    // it is reset.
    if (ReadWholeFile(procRoot_ + "/self/mountinfo", text)) {
      for (MountEntry& mount : ParseMountInfo(text)) {
        passMountPoints_->push_back(std::move(mount.mountPath));
      }
    }
  }
  const std::vector<std::string>& points = *passMountPoints_;
  const bool listed = std::find(points.begin(), points.end(), path) != points.end();
  // Outside a pass the list is dropped, so every call rereads mountinfo.
  if (deletionPassDepth_ == 0) passMountPoints_.reset();
  return listed;
}

}  // namespace ostrel::platform::posix
