#include "platform/win32/win32_real_paths.h"

#include "platform/code_page.h"
#include "platform/path.h"
#include "platform/win32/win32_paths.h"

namespace ostrel::platform::win32 {

std::string FinalPathOf(Win32Calls& calls, HANDLE handle) {
  std::wstring buffer(MAX_PATH + 8, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD length =
        calls.GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      const std::u16string wide(buffer.begin(), buffer.begin() + length);
      const std::string native = Utf16ToNative(wide);
      // A name the ANSI code page cannot spell would come back as another path.
      if (native.empty() || NativeToUtf16(native) != wide) return {};
      std::string path = WithoutLongPathPrefix(native);
      // A volume without a drive letter has no path the ANSI calls take.
      return RootLength(path) == 0 ? std::string() : path;
    }
    buffer.assign(length + 1, L'\0');  // too small: `length` counts the terminating zero
  }
  return {};
}

std::optional<std::string> RealFolderOf(Win32Calls& calls, const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::string native = WithBackslashes(path);
  // Opened as the system opens a folder to resolve it: every link and junction followed.
  const HANDLE folder = calls.CreateFileA(native.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  std::string real;
  if (calls.GetFileInformationByHandle(folder, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    real = FinalPathOf(calls, folder);
  }
  calls.CloseHandle(folder);
  if (real.empty()) return std::nullopt;
  return WithTrailingSeparator(real);
}

}  // namespace ostrel::platform::win32
