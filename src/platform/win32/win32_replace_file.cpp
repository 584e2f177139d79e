// Settings files are replaced whole: the new text goes to a temporary file in the same folder,
// reaches the disk, and only then takes the old file's name in one move. Any failure removes
// the temporary file and leaves the old file as it was.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_paths.h"
#include "platform/win32/win32_real_paths.h"

namespace ostrel::platform::win32 {
namespace {

// The attribute bits a replaced file keeps (the user may have hidden it, for example).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::string TemporaryName(const std::string& path, unsigned attempt) {
  static std::atomic<std::uint32_t> counter{0};
  std::uint64_t value = (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^
                        ::GetTickCount64() ^ (static_cast<std::uint64_t>(counter++) << 16) ^
                        (attempt * 7919u);
  value *= 0x9E3779B97F4A7C15ull;
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (int i = 0; i < 8; ++i, value /= 36) suffix += kDigits[value % 36];
  return path + ".tmp-" + suffix;
}

bool WriteAll(Win32Calls& calls, HANDLE file, std::string_view data) {
  while (!data.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 24));
    DWORD written = 0;
    if (!calls.WriteFile(file, data.data(), chunk, &written) || written == 0) return false;
    data.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool Win32FileSystem::ReplaceFile(const std::string& path, std::string_view contents) {
  std::string target = FullPath(path);
  if (target.empty() || target.back() == '\\') return false;
  DWORD old = calls_.GetFileAttributesA(target.c_str());
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A settings file kept as a link elsewhere stays a link: the file it points at is replaced.
    const HANDLE link = calls_.CreateFileA(target.c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           OPEN_EXISTING, 0);
    if (link == INVALID_HANDLE_VALUE) return false;
    target = FinalPathOf(calls_, link);
    calls_.CloseHandle(link);
    if (target.empty()) return false;
    old = calls_.GetFileAttributesA(target.c_str());
  }
  if (old != INVALID_FILE_ATTRIBUTES &&
      (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return false;  // a folder, a file its owner made read-only, or a link we could not follow
  }

  std::string temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = TemporaryName(target, attempt);
    file =
        calls_.CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    }
  }
  if (file == INVALID_HANDLE_VALUE) return false;

  const bool written = WriteAll(calls_, file, contents) && calls_.FlushFileBuffers(file);
  const bool closed = calls_.CloseHandle(file) != 0;
  if (written && closed && old != INVALID_FILE_ATTRIBUTES && (old & kKeptAttributes) != 0) {
    calls_.SetFileAttributesA(temporary.c_str(), old & kKeptAttributes);
  }
  if (!written || !closed ||
      !calls_.MoveFileExA(temporary.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    calls_.DeleteFileA(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace ostrel::platform::win32
