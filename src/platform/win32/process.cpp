/*
 * Answers where the program lives and keeps its data: its executable's folder, the roaming and
 * local application-data folders from the environment, and whether a folder takes a new file.
 * Failures give an empty string or false.
 */
#include "platform/process.h"

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/path.h"
#include "platform/win32/win32_paths.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform {

std::string ExecutableFolder() {
  std::string buffer(MAX_PATH, '\0');
  // When the name was cut off, GetModuleFileNameA returns the whole buffer size, so the buffer
  // doubles from MAX_PATH (260, 520, ...) until the length falls short of it, giving up at 32768.
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);  // the name was cut off
  }
  const std::size_t separator = buffer.rfind('\\');
  if (separator == std::string::npos) return {};
  return WithoutTrailingSeparator(buffer.substr(0, separator + 1));
}

bool IsFolderWritable(const std::string& folder) {
  if (folder.empty()) return false;
  // The process id and a counter shared by every call keep probe names apart; a name already taken
  // is retried, up to 16 times, while any other error means not writable.
  static std::atomic<std::uint32_t> counter{0};
  const std::string base = WithTrailingSeparator(win32::WithBackslashes(folder)) + "~ostrel-" +
                           std::to_string(::GetCurrentProcessId()) + "-";
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string probe = base + std::to_string(counter++) + ".tmp";
    // The probe goes away when its handle closes, whatever happens to the program meanwhile.
    const HANDLE file = ::CreateFileA(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
      return true;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

namespace {

std::string EnvironmentFolder(const char* name) {
  // The first call returns the size including the terminating null, the second the length without
  // it; a second result not below the size means the value grew meanwhile.
  const DWORD needed = ::GetEnvironmentVariableA(name, nullptr, 0);
  if (needed == 0) return {};
  std::string value(needed, '\0');
  const DWORD length = ::GetEnvironmentVariableA(name, value.data(), needed);
  if (length == 0 || length >= needed) return {};
  value.resize(length);
  return WithoutTrailingSeparator(win32::WithBackslashes(value));
}

}  // namespace

std::string UserConfigFolder() {
  return EnvironmentFolder("APPDATA");
}

std::string UserStateFolder() {
  return EnvironmentFolder("LOCALAPPDATA");
}

}  // namespace ostrel::platform
