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

}  // namespace

std::string Win32FileSystem::ReachableEntry(const std::string& path, DWORD& attributes) {
  attributes = INVALID_FILE_ATTRIBUTES;
  // FullPath would fold a ".." away and drop a final dot; a ":" names a stream or another
  // drive: either way the entry checked would not be the one the caller named.
  if (path.empty() || !StaysInsideItsRoot(path)) return {};
  const std::string full = WithoutTrailingSeparator(FullPath(path));
  const std::size_t root = RootLength(full);
  if (root == 0 || full.size() <= root) return {};  // no root, or the root itself
  for (std::size_t separator = full.find('\\', root); separator != std::string::npos;
       separator = full.find('\\', separator + 1)) {
    if (!IsPlainFolder(calls_.GetFileAttributesA(full.substr(0, separator).c_str()))) return {};
  }
  attributes = calls_.GetFileAttributesA(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return {};
  }
  return full;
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

bool Win32FileSystem::DeleteListedFile(const std::string& path, const FileId& expected) {
  DWORD attributes = 0;
  const std::string full = ReachableEntry(path, attributes);
  if (full.empty()) return false;
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;
  if (!InsidePassRoots(full)) return false;
  const ProtectedPlaces& places = Protected();
  if (places.KeepsFile(full)) return false;
  // No sharing: refused while any other handle reads, writes or deletes the file, and nobody
  // opens, renames or replaces it while this one is held. A reparse point is opened itself.
  ScopedHandle file(calls_, calls_.CreateFileA(full.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0,
                                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT));
  if (!file.valid()) return false;  // gone, a folder, or in use
  BY_HANDLE_FILE_INFORMATION info{};
  if (!calls_.GetFileInformationByHandle(file.get(), &info)) return false;
  if ((info.dwFileAttributes &
       (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return false;
  }
  if (!IsExpected(info, expected)) return false;  // not the file the caller saw
  // The path may spell the file otherwise than the protected places do (a short name).
  const std::string final = FinalPathOf(calls_, file.get());
  if (final.empty() || places.KeepsFile(final)) return false;
  FILE_DISPOSITION_INFO disposition{TRUE};
  const bool marked = calls_.SetFileInformationByHandle(file.get(), FileDispositionInfo,
                                                        &disposition, sizeof disposition) != 0;
  file.Close();  // the file goes with the last handle
  return marked;
}

bool Win32FileSystem::RemoveFolder(const std::string& path) {
  DWORD attributes = 0;
  const std::string full = ReachableEntry(path, attributes);
  if (full.empty()) return false;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return false;
  }
  if (!InsidePassRoots(full)) return false;
  const ProtectedPlaces& places = Protected();
  if (places.KeepsFolder(full)) return false;
  {
    // The folder as the system names it, for a kept folder named otherwise (a short name).
    ScopedHandle folder(
        calls_,
        calls_.CreateFileA(full.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
    if (!folder.valid()) return false;
    const std::string final = FinalPathOf(calls_, folder.get());
    if (final.empty() || places.KeepsFolder(final)) return false;
  }
  // The system removes only an empty folder.
  return calls_.RemoveDirectoryA(full.c_str()) != 0;
}

}  // namespace ostrel::platform::win32
