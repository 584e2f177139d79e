// Duplicate files: reading content at any offset, and disposing of a copy whose bytes another
// copy keeps. Every step is taken relative to the folders the deletion walk opened (no link
// followed, no mount crossed) and under the write lease of the deletion, so that nobody can
// change the duplicate between the comparison of its bytes and its end.
#include <errno.h>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/posix_file_system.h"
#include "platform/posix/unique_fd.h"

namespace ostrel::platform::posix {
namespace {

constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

FileTime ModifiedOf(const struct stat& st) {
  return {static_cast<std::int64_t>(st.st_mtim.tv_sec),
          static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
}

FileId IdOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Whether `st` is still the file the scan saw: same identity, size and last write.
bool AsScanned(const struct stat& st, const ScannedFile& scanned) {
  return S_ISREG(st.st_mode) && (!scanned.id.Known() || IdOf(st) == scanned.id) &&
         st.st_size == scanned.size && ModifiedOf(st) == scanned.modified;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class PosixContentReader final : public ContentReader {
 public:
  PosixContentReader(SysCalls& sys, int fd, const struct stat& st) : fd_(sys, fd), st_(st) {}

  std::ptrdiff_t ReadAt(char* buffer, std::size_t capacity, std::int64_t offset) override {
    for (;;) {
      const ssize_t got = ::pread(fd_.get(), buffer, capacity, offset);
      if (got >= 0 || errno != EINTR) return got;
    }
  }
  FileId Id() const override { return IdOf(st_); }
  std::int64_t Size() const override { return st_.st_size; }
  FileTime Modified() const override { return ModifiedOf(st_); }
  std::uint64_t DiskOffset() override {
    // The map and room for one extent after it.
    alignas(struct fiemap) unsigned char
        storage[sizeof(struct fiemap) + sizeof(struct fiemap_extent)] = {};
    auto* map = reinterpret_cast<struct fiemap*>(storage);
    map->fm_length = FIEMAP_MAX_OFFSET;
    map->fm_extent_count = 1;
    if (::ioctl(fd_.get(), FS_IOC_FIEMAP, map) != 0 || map->fm_mapped_extents == 0) return 0;
    return map->fm_extents[0].fe_physical;
  }

 private:
  UniqueFd fd_;
  struct stat st_;
};

// Reads `count` bytes at `offset` unless the file ends or fails first.
bool ReadFully(int fd, char* buffer, std::size_t count, off_t offset) {
  while (count > 0) {
    const ssize_t got = ::pread(fd, buffer, count, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buffer += got;
    count -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

// Whether the first `size` bytes of both files are equal, and neither holds more.
bool SameBytes(int a, int b, std::int64_t size) {
  constexpr std::size_t kBlock = 256 * 1024;
  std::vector<char> left(kBlock), right(kBlock);
  for (std::int64_t offset = 0; offset < size;) {
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::int64_t>(kBlock, size - offset));
    if (!ReadFully(a, left.data(), count, offset) || !ReadFully(b, right.data(), count, offset) ||
        std::memcmp(left.data(), right.data(), count) != 0) {
      return false;
    }
    offset += static_cast<std::int64_t>(count);
  }
  char extra = 0;
  return ::pread(a, &extra, 1, size) == 0 && ::pread(b, &extra, 1, size) == 0;
}

// The extended attributes of an open file (access control lists are among them), sorted by
// name; nullopt when they cannot be read.
std::optional<std::vector<std::pair<std::string, std::string>>> AttributesOf(int fd) {
  std::vector<std::pair<std::string, std::string>> attributes;
  ssize_t length = ::flistxattr(fd, nullptr, 0);
  if (length < 0) return errno == ENOTSUP ? std::make_optional(attributes) : std::nullopt;
  std::string names(static_cast<std::size_t>(length), '\0');
  length = ::flistxattr(fd, names.data(), names.size());
  if (length < 0) return std::nullopt;
  names.resize(static_cast<std::size_t>(length));
  for (std::size_t start = 0; start < names.size();) {
    const std::string name = names.c_str() + start;
    start += name.size() + 1;
    ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    size = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (size < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    attributes.emplace_back(name, std::move(value));
  }
  std::sort(attributes.begin(), attributes.end());
  return attributes;
}

LinkFit LinkFitOfOpen(int a, const struct stat& aSt, int b, const struct stat& bSt) {
  if (aSt.st_dev != bSt.st_dev) return LinkFit::kOtherFileSystem;
  if (aSt.st_uid != bSt.st_uid || aSt.st_gid != bSt.st_gid || aSt.st_mode != bSt.st_mode) {
    return LinkFit::kOtherOwnerOrMode;
  }
  const auto left = AttributesOf(a);
  const auto right = AttributesOf(b);
  if (!left || !right) return LinkFit::kUnknown;
  return *left == *right ? LinkFit::kFits : LinkFit::kOtherAttributes;
}

// Shares the blocks of `keptFd` with `duplicateFd` where their bytes are equal; the kernel
// compares and shares in one step, so a byte that differs shares nothing.
DeletionOutcome ShareBlocks(int keptFd, int duplicateFd, std::int64_t size) {
  // The kernel may do less than asked in one call (some file systems take 16 MiB at most).
  for (std::int64_t offset = 0; offset < size;) {
    // The request and room for one destination after it.
    alignas(struct file_dedupe_range) unsigned char
        storage[sizeof(struct file_dedupe_range) + sizeof(struct file_dedupe_range_info)] = {};
    auto* range = reinterpret_cast<struct file_dedupe_range*>(storage);
    range->src_offset = static_cast<__u64>(offset);
    range->src_length = static_cast<__u64>(std::min<std::int64_t>(size - offset, 16 << 20));
    range->dest_count = 1;
    struct file_dedupe_range_info& info = range->info[0];
    info.dest_fd = duplicateFd;
    info.dest_offset = static_cast<__u64>(offset);
    if (::ioctl(keptFd, FIDEDUPERANGE, range) != 0 || info.status < 0) {
      return DeletionOutcome::Kept(KeptReason::kFailed);
    }
    if (info.status == FILE_DEDUPE_RANGE_DIFFERS)
      return DeletionOutcome::Kept(KeptReason::kChanged);
    if (info.bytes_deduped == 0) return DeletionOutcome::Kept(KeptReason::kFailed);
    offset += static_cast<std::int64_t>(info.bytes_deduped);
  }
  return DeletionOutcome::Done();
}

// Makes a hard link to the open file `fd` in `parentFd` under a fresh temporary name.
bool LinkBeside(int fd, int parentFd, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = ".ostrel-link-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // Linking the open file links exactly the file that was checked, whatever its name is now.
    if (::linkat(AT_FDCWD, procPath.c_str(), parentFd, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(fd, "", parentFd, temporary.c_str(), AT_EMPTY_PATH) == 0) {
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

std::unique_ptr<ContentReader> PosixFileSystem::OpenContent(const std::string& path) {
  int fd = sys_.Open(path.c_str(), kReadFlags | O_NOATIME);
  if (fd < 0 && errno == EPERM) fd = sys_.Open(path.c_str(), kReadFlags);  // another user's
  if (fd < 0) return nullptr;
  struct stat st {};
  if (sys_.FStat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    sys_.Close(fd);
    return nullptr;
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::make_unique<PosixContentReader>(sys_, fd, st);
}

DeletionOutcome PosixFileSystem::DisposeOfDuplicate(const ScannedFile& duplicate,
                                                    const ScannedFile& kept, DuplicateStep step,
                                                    const TrashRequest* request,
                                                    TrashedEntry* moved) {
  if ((step == DuplicateStep::kTrash) != (request != nullptr && moved != nullptr) ||
      kept.path.empty()) {
    return DeletionOutcome::Kept(KeptReason::kFailed);
  }
  // The kept copy is reached as a deletion reaches a file (no link, no mount crossed) and must
  // still be the copy the scan saw, else nothing is done to its duplicate.
  UniqueFd keptParent(sys_);
  std::string keptName;
  if (DeletionOutcome opened = OpenParent(FullPath(kept.path), keptParent, keptName); !opened) {
    return DeletionOutcome::Kept(KeptReason::kChanged);
  }
  UniqueFd keptFd(sys_, sys_.OpenAt(keptParent.get(), keptName.c_str(), kReadFlags));
  struct stat keptSt {};
  if (!keptFd.valid() || sys_.FStat(keptFd.get(), &keptSt) != 0 || !AsScanned(keptSt, kept)) {
    return DeletionOutcome::Kept(KeptReason::kChanged);
  }
  const std::string full = FullPath(duplicate.path);
  return DisposeOfFile(duplicate.path, duplicate.id,
                       [&](int parentFd, const std::string& name, const struct stat& st) {
                         if (S_ISLNK(st.st_mode))
                           return DeletionOutcome::Kept(KeptReason::kChanged);
                         TrashedEntry unused;
                         TrashRequest none;
                         return DuplicateStepAt(parentFd, name, st, duplicate, keptFd.get(), keptSt,
                                                step, request ? request : &none,
                                                moved ? moved : &unused, full);
                       });
}

DeletionOutcome PosixFileSystem::DuplicateStepAt(int parentFd, const std::string& name,
                                                 const struct stat& st,
                                                 const ScannedFile& duplicate, int keptFd,
                                                 const struct stat& keptSt, DuplicateStep step,
                                                 const TrashRequest* request, TrashedEntry* moved,
                                                 const std::string& full) {
  const auto kept = [](KeptReason reason) { return DeletionOutcome::Kept(reason); };
  if (!AsScanned(st, duplicate)) return kept(KeptReason::kChanged);
  const bool sameFile = SameFile(st, keptSt);
  if (sameFile && (step == DuplicateStep::kHardLink || step == DuplicateStep::kClone)) {
    return kept(KeptReason::kFailed);  // one file already: nothing to share
  }
  // The file is read through the descriptor that holds the lease, where one is held: nobody
  // else has it open, so the bytes compared are the bytes that go.
  UniqueFd ownFd(sys_);
  if (leasedFd_ < 0) ownFd.Reset(sys_.OpenAt(parentFd, name.c_str(), kReadFlags));
  const int duplicateFd = leasedFd_ >= 0 ? leasedFd_ : ownFd.get();
  struct stat opened {};
  if (duplicateFd < 0 || sys_.FStat(duplicateFd, &opened) != 0 || !SameFile(opened, st)) {
    return kept(KeptReason::kChanged);
  }
  if (step == DuplicateStep::kClone) return ShareBlocks(keptFd, duplicateFd, st.st_size);
  // Another name of the kept file goes without a look at its bytes: they are the kept bytes.
  if (!sameFile && !SameBytes(duplicateFd, keptFd, st.st_size)) {
    return kept(KeptReason::kChanged);
  }
  struct stat keptNow {};
  if (sys_.FStat(keptFd, &keptNow) != 0 || ModifiedOf(keptNow) != ModifiedOf(keptSt) ||
      keptNow.st_size != keptSt.st_size) {
    return kept(KeptReason::kChanged);  // the kept copy changed while it was read
  }
  switch (step) {
    case DuplicateStep::kDelete:
      return sys_.UnlinkAt(parentFd, name.c_str(), 0) == 0 ? DeletionOutcome::Done()
                                                           : kept(KeptReason::kFailed);
    case DuplicateStep::kTrash:
      return MoveToTrash(parentFd, name, st, full, *request, *moved);
    case DuplicateStep::kHardLink: {
      if (LinkFitOfOpen(duplicateFd, opened, keptFd, keptNow) != LinkFit::kFits) {
        return kept(KeptReason::kFailed);
      }
      std::string temporary;
      if (!LinkBeside(keptFd, parentFd, temporary)) return kept(KeptReason::kFailed);
      // The name must still hold the duplicate when the link takes its place.
      struct stat named {};
      if (sys_.FStatAt(parentFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
          !SameFile(named, st) ||
          sys_.RenameAt(parentFd, temporary.c_str(), parentFd, name.c_str()) != 0) {
        sys_.UnlinkAt(parentFd, temporary.c_str(), 0);
        return kept(KeptReason::kChanged);
      }
      return DeletionOutcome::Done();
    }
    case DuplicateStep::kClone:
      break;
  }
  return kept(KeptReason::kFailed);
}

LinkFit PosixFileSystem::LinkFitOf(const std::string& duplicate, const std::string& kept) {
  UniqueFd a(sys_, sys_.Open(duplicate.c_str(), kReadFlags));
  UniqueFd b(sys_, sys_.Open(kept.c_str(), kReadFlags));
  struct stat aSt {
  }, bSt{};
  if (!a.valid() || !b.valid() || sys_.FStat(a.get(), &aSt) != 0 ||
      sys_.FStat(b.get(), &bSt) != 0) {
    return LinkFit::kUnknown;
  }
  return LinkFitOfOpen(a.get(), aSt, b.get(), bSt);
}

bool PosixFileSystem::SharesBlocks(const std::string& path) {
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) return false;
  // Btrfs, XFS (made with reflink, the default since 2019), OCFS2 and bcachefs.
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9123683EUL:
    case 0x58465342UL:
    case 0x7461636FUL:
    case 0xCA451A4EUL:
      return true;
    default:
      return false;
  }
}

}  // namespace ostrel::platform::posix
