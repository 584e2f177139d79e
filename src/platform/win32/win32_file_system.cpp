#include "platform/win32/win32_file_system.h"

#include <algorithm>
#include <utility>

#include "platform/path.h"
#include "platform/win32/win32_paths.h"
#include "platform/win32/win32_real_paths.h"

namespace ostrel::platform::win32 {
namespace {

class Win32FileReader final : public FileReader {
 public:
  Win32FileReader(Win32Calls& calls, HANDLE file, std::int64_t size)
      : calls_(calls), file_(file), size_(size) {}
  ~Win32FileReader() override { calls_.CloseHandle(file_); }
  Win32FileReader(const Win32FileReader&) = delete;
  Win32FileReader& operator=(const Win32FileReader&) = delete;

  std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
    const auto count = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
    DWORD read = 0;
    if (!calls_.ReadFile(file_, buffer, count, &read)) return -1;
    return static_cast<std::ptrdiff_t>(read);
  }

  std::int64_t Size() const override { return size_; }

 private:
  Win32Calls& calls_;
  HANDLE file_;
  std::int64_t size_;
};

}  // namespace

Win32FileSystem::Win32FileSystem()
    : ownedCalls_(std::make_unique<Win32Calls>()), calls_(*ownedCalls_) {}

Win32FileSystem::Win32FileSystem(Win32Calls& calls, std::optional<ProtectedPlaces> places)
    : calls_(calls), givenPlaces_(std::move(places)) {}

DWORD Win32FileSystem::TargetAttributes(const std::string& path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  const std::string native = WithBackslashes(path);
  const DWORD attributes = calls_.GetFileAttributesA(native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return attributes;
  }
  // A link or junction exists as far as what it points at exists: opening it follows it.
  const HANDLE handle = calls_.CreateFileA(native.c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) return INVALID_FILE_ATTRIBUTES;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = calls_.GetFileInformationByHandle(handle, &info);
  calls_.CloseHandle(handle);
  return known ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

bool Win32FileSystem::FileExists(const std::string& path) {
  const DWORD attributes = TargetAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<std::string> Win32FileSystem::RealFolder(const std::string& path) {
  return RealFolderOf(calls_, path);
}

bool Win32FileSystem::FolderExists(const std::string& path) {
  const DWORD attributes = TargetAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string Win32FileSystem::FullPath(const std::string& path) {
  if (path.empty()) return {};
  const std::string native = WithBackslashes(path);
  std::string buffer(MAX_PATH, '\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD length =
        calls_.GetFullPathNameA(native.c_str(), static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(length, '\0');  // too small: `length` counts the terminating zero
  }
  return {};
}

std::unique_ptr<FileReader> Win32FileSystem::OpenRead(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string native = WithBackslashes(path);
  // Others may keep writing, renaming or deleting the file while it is read, as a scan must
  // never stand in their way.
  const HANDLE file = calls_.CreateFileA(
      native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // Only files on a disk: a device ("CON", "COM1") or a pipe could make reading wait forever.
  LARGE_INTEGER size{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
    calls_.CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<Win32FileReader>(calls_, file, size.QuadPart);
}

bool Win32FileSystem::CreateFolders(const std::string& path) {
  const std::string full = WithoutTrailingSeparator(FullPath(path));
  const std::size_t root = RootLength(full);
  if (root == 0 || full.size() <= root) return FolderExists(full);
  for (std::size_t separator = full.find('\\', root);; separator = full.find('\\', separator + 1)) {
    const std::string prefix = full.substr(0, separator);
    // A step may fail because the folder exists or because a parent may not be written; only
    // whether the folder exists in the end counts.
    calls_.CreateDirectoryA(prefix.c_str());
    if (separator == std::string::npos) break;
  }
  return FolderExists(full);
}

}  // namespace ostrel::platform::win32
