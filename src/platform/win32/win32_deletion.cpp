// Deletion and folder removal. A path that steps back out of a folder (".."), names a stream
// (":") or another entry ("x." is "x") is refused. Just before the call every folder on the way
// below the drive root is asked for its attributes: a folder that was swapped for a junction or
// a link after the scan sends no deletion elsewhere, and neither does an entry that is itself a
// reparse point. A file is deleted through a handle that no one else may share
// (win32_file_system.h).
#include <cstdint>

#include "platform/code_page.h"
#include "platform/path.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_paths.h"
#include "platform/win32/win32_protected_places.h"
#include "platform/win32/win32_real_paths.h"

namespace ostrel::platform::win32 {
namespace {

bool IsPlainFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// A handle closed when it goes out of scope.
class ScopedHandle {
 public:
  ScopedHandle(Win32Calls& calls, HANDLE handle) : calls_(calls), handle_(handle) {}
  ~ScopedHandle() { Close(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (valid()) calls_.CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  Win32Calls& calls_;
  HANDLE handle_;
};

bool IsExpected(const BY_HANDLE_FILE_INFORMATION& info, const FileId& expected) {
  if (!expected.Known()) return true;
  const std::uint64_t index =
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return info.dwVolumeSerialNumber == expected.device && index == expected.index;
}

// How a pass root and a path are compared: without regard to case, as Windows names files.
std::string RootKey(const std::string& full) {
  return LowerCase(WithTrailingSeparator(full));
}

DeletionOutcome Kept(KeptReason reason) {
  return DeletionOutcome::Kept(reason);
}

// What the last error of a failed call on the way to an entry says about it.
DeletionOutcome KeptAfter(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return Kept(KeptReason::kGone);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return Kept(KeptReason::kInUse);
    default:
      return Kept(KeptReason::kFailed);
  }
}

}  // namespace

DeletionOutcome Win32FileSystem::ReachableEntry(const std::string& path, DWORD& attributes,
                                                std::string& full) {
  attributes = INVALID_FILE_ATTRIBUTES;
  full.clear();
  // FullPath would fold a ".." away and drop a final dot; a ":" names a stream or another
  // drive: either way the entry checked would not be the one the caller named.
  if (path.empty() || !StaysInsideItsRoot(path)) return Kept(KeptReason::kFailed);
  const std::string whole = WithoutTrailingSeparator(FullPath(path));
  const std::size_t root = RootLength(whole);
  if (root == 0) return Kept(KeptReason::kFailed);
  if (whole.size() <= root) return Kept(KeptReason::kProtectedPlace);  // the root itself
  for (std::size_t separator = whole.find('\\', root); separator != std::string::npos;
       separator = whole.find('\\', separator + 1)) {
    const DWORD folder = calls_.GetFileAttributesA(whole.substr(0, separator).c_str());
    if (folder == INVALID_FILE_ATTRIBUTES) return KeptAfter(::GetLastError());
    if (!IsPlainFolder(folder)) return Kept(KeptReason::kChanged);  // a junction or a link now
  }
  attributes = calls_.GetFileAttributesA(whole.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return KeptAfter(::GetLastError());
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Kept(KeptReason::kChanged);
  full = whole;
  return DeletionOutcome::Done();
}

bool Win32FileSystem::InsidePassRoots(const std::string& full) const {
  if (deletionPassDepth_ == 0 || passRoots_.empty()) return true;
  const std::string key = LowerCase(full);
  for (const std::string& root : passRoots_) {
    // The root itself is never deleted nor removed: only what lies inside it.
    if (key.size() > root.size() && key.compare(0, root.size(), root) == 0) return true;
  }
  return false;
}

const ProtectedPlaces& Win32FileSystem::Protected() {
  if (givenPlaces_) return *givenPlaces_;
  if (!currentPlaces_ || deletionPassDepth_ == 0) currentPlaces_ = CurrentProtectedPlaces(calls_);
  return *currentPlaces_;
}

void Win32FileSystem::BeginDeletionPass(const std::vector<std::string>& roots) {
  if (deletionPassDepth_++ > 0) return;
  currentPlaces_.reset();
  passRoots_.clear();
  for (const std::string& root : roots) {
    const std::string full = FullPath(root);
    if (!full.empty()) passRoots_.push_back(RootKey(full));
  }
}

void Win32FileSystem::EndDeletionPass() {
  if (deletionPassDepth_ > 0 && --deletionPassDepth_ == 0) {
    currentPlaces_.reset();
    passRoots_.clear();
  }
}

DeletionOutcome Win32FileSystem::CheckedFile(const std::string& path, const FileId& expected,
                                             const FileStep& step, DWORD extraAccess) {
  DWORD attributes = 0;
  std::string full;
  if (DeletionOutcome reached = ReachableEntry(path, attributes, full); !reached) return reached;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Kept(KeptReason::kFailed);
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Kept(KeptReason::kReadOnly);
  if (!InsidePassRoots(full)) return Kept(KeptReason::kProtectedPlace);
  const ProtectedPlaces& places = Protected();
  if (places.KeepsFile(full)) return Kept(KeptReason::kProtectedPlace);
  // No sharing: refused while any other handle reads, writes or deletes the file, and nobody
  // opens, renames or replaces it while this one is held. A reparse point is opened itself.
  ScopedHandle file(calls_,
                    calls_.CreateFileA(full.c_str(), DELETE | FILE_READ_ATTRIBUTES | extraAccess, 0,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT));
  if (!file.valid()) return KeptAfter(::GetLastError());  // gone, or in use
  BY_HANDLE_FILE_INFORMATION info{};
  if (!calls_.GetFileInformationByHandle(file.get(), &info)) return Kept(KeptReason::kFailed);
  if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return Kept(KeptReason::kChanged);
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) return Kept(KeptReason::kReadOnly);
  if (!IsExpected(info, expected)) return Kept(KeptReason::kChanged);  // not the file seen
  // The path may spell the file otherwise than the protected places do (a short name).
  const std::string final = FinalPathOf(calls_, file.get());
  if (final.empty()) return Kept(KeptReason::kFailed);
  if (places.KeepsFile(final)) return Kept(KeptReason::kProtectedPlace);
  return step(full, info, file.get(), [&] { file.Close(); });
}

DeletionOutcome Win32FileSystem::DeleteListedFile(const std::string& path, const FileId& expected) {
  return CheckedFile(path, expected,
                     [&](const std::string&, const BY_HANDLE_FILE_INFORMATION&, HANDLE file,
                         const std::function<void()>& closeFile) {
                       FILE_DISPOSITION_INFO disposition{TRUE};
                       const bool marked =
                           calls_.SetFileInformationByHandle(file, FileDispositionInfo,
                                                             &disposition, sizeof disposition) != 0;
                       const DWORD error = ::GetLastError();
                       closeFile();  // the file goes with the last handle
                       return marked ? DeletionOutcome::Done() : KeptAfter(error);
                     });
}

DeletionOutcome Win32FileSystem::CheckedFolder(
    const std::string& path, const std::function<DeletionOutcome(const std::string&)>& step) {
  DWORD attributes = 0;
  std::string full;
  if (DeletionOutcome reached = ReachableEntry(path, attributes, full); !reached) return reached;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return Kept(KeptReason::kFailed);
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Kept(KeptReason::kReadOnly);
  if (!InsidePassRoots(full)) return Kept(KeptReason::kProtectedPlace);
  const ProtectedPlaces& places = Protected();
  if (places.KeepsFolder(full)) return Kept(KeptReason::kProtectedPlace);
  {
    // The folder as the system names it, for a kept folder named otherwise (a short name).
    ScopedHandle folder(
        calls_,
        calls_.CreateFileA(full.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
    if (!folder.valid()) return KeptAfter(::GetLastError());
    const std::string final = FinalPathOf(calls_, folder.get());
    if (final.empty()) return Kept(KeptReason::kFailed);
    if (places.KeepsFolder(final)) return Kept(KeptReason::kProtectedPlace);
  }
  return step(full);
}

DeletionOutcome Win32FileSystem::RemoveFolder(const std::string& path) {
  return CheckedFolder(path, [&](const std::string& full) {
    // The system removes only an empty folder.
    return calls_.RemoveDirectoryA(full.c_str()) != 0 ? DeletionOutcome::Done()
                                                      : KeptAfter(::GetLastError());
  });
}

DeletionOutcome Win32FileSystem::Recycle(const std::string& full, bool folder, std::int64_t size,
                                         TrashedEntry& moved) {
  // Only a drive that keeps a Recycle Bin: elsewhere the shell would delete instead.
  const std::string root = full.substr(0, RootLength(full));
  if (!calls_.HasRecycleBin(WithTrailingSeparator(root).c_str())) {
    return Kept(KeptReason::kNoTrash);
  }
  if (calls_.RecycleEntry(full.c_str()) != 0) return Kept(KeptReason::kFailed);
  // The bin chooses the entry's name there; putting it back is the shell's (Restore).
  moved = TrashedEntry{full, {}, {}, size, folder, {}, {}};
  return DeletionOutcome::Done();
}

DeletionOutcome Win32FileSystem::TrashListedFile(const std::string& path, const FileId& expected,
                                                 const TrashRequest& request, TrashedEntry& moved) {
  return CheckedFile(
      path, expected,
      [&](const std::string& full, const BY_HANDLE_FILE_INFORMATION& info, HANDLE,
          const std::function<void()>& closeFile) {
        const auto size = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
        if (request.beforeMove &&
            !request.beforeMove(TrashedEntry{full, {}, {}, size, false, {}, {}})) {
          return Kept(KeptReason::kNoRecord);
        }
        // The shell opens the file itself, so the checked handle goes first; a
        // file another program opens in between is refused by the shell's move,
        // which deletes nothing.
        closeFile();
        return Recycle(full, false, size, moved);
      });
}

DeletionOutcome Win32FileSystem::TrashFolder(const std::string& path, const TrashRequest& request,
                                             TrashedEntry& moved) {
  return CheckedFolder(path, [&](const std::string& full) {
    if (request.beforeMove && !request.beforeMove(TrashedEntry{full, {}, {}, 0, true, {}, {}})) {
      return Kept(KeptReason::kNoRecord);
    }
    return Recycle(full, true, 0, moved);
  });
}

}  // namespace ostrel::platform::win32
