/*
 * Reads the registry's "Shell Folders" values and the system's Windows, system and temporary
 * folders, each afresh on every call. ReadRegistryText is the shared reader: it gives an empty
 * string when a key, value or text is missing, and expands %VARIABLES% only for values of the
 * expandable kind. ShellFolderValue picks the user's or all users' root and key from the
 * ShellFolderKeys the object was built with, and SystemTempFolder builds on WindowsFolder.
 */
#include "platform/win32/win32_special_folders.h"

#include <utility>
#include <vector>

#include "platform/path.h"
#include "platform/win32/system_text.h"

namespace ostrel::platform::win32 {
namespace {

// The first call, with no buffer, asks for the size the expanded text needs, its terminating zero
// included; any failure returns the text as stored, unexpanded.
std::string ExpandVariables(const std::string& text) {
  const DWORD needed = ::ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  if (needed == 0) return text;
  std::string expanded(needed, '\0');
  const DWORD length = ::ExpandEnvironmentStringsA(text.c_str(), expanded.data(), needed);
  // A length above `needed` means the variables grew between the two calls, so the stored text is
  // returned instead.
  if (length == 0 || length > needed) return text;
  expanded.resize(length - 1);  // the count includes the terminating zero
  return expanded;
}

}  // namespace

std::string ReadRegistryText(HKEY root, const std::string& key, const std::string& valueName) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return {};
  std::string text;
  DWORD type = 0;
  DWORD size = 0;
  // This query only learns the value's type and byte size; a missing value leaves `status`
  // failing, so the loop is skipped and the result is empty.
  LSTATUS status = ::RegQueryValueExA(opened, valueName.c_str(), nullptr, &type, nullptr, &size);
  // The value may grow between the two calls: ask again with the larger size.
  for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) break;
    // One byte more than asked, so the buffer still holds a zero even when the stored text lacks
    // one.
    std::vector<char> data(size + 1, '\0');
    DWORD got = size;
    status = ::RegQueryValueExA(opened, valueName.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &got);
    // Here `got` holds the larger size the value now needs, and the next pass allocates that.
    if (status == ERROR_MORE_DATA) {
      size = got;
      status = ERROR_SUCCESS;
      continue;
    }
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) break;
    // A stored text need not end with its zero; it ends at the first one either way.
    std::size_t length = 0;
    while (length < got && data[length] != '\0') ++length;
    text.assign(data.data(), length);
    if (type == REG_EXPAND_SZ) text = ExpandVariables(text);
    break;
  }
  ::RegCloseKey(opened);
  return text;
}

std::string Win32SpecialFolders::ShellFolderValue(bool common, std::string_view valueName) {
  const std::string name(valueName);
  return common ? ReadRegistryText(keys_.commonRoot, keys_.commonKey, name)
                : ReadRegistryText(keys_.userRoot, keys_.userKey, name);
}

std::string Win32SpecialFolders::WindowsFolder() {
  return SystemText(
      [](char* buffer, UINT capacity) { return ::GetWindowsDirectoryA(buffer, capacity); });
}

std::string Win32SpecialFolders::SystemFolder() {
  return SystemText(
      [](char* buffer, UINT capacity) { return ::GetSystemDirectoryA(buffer, capacity); });
}

std::string Win32SpecialFolders::TempFolder() {
  return WithTrailingSeparator(SystemText([](char* buffer, UINT capacity) {
    return static_cast<UINT>(::GetTempPathA(capacity, buffer));
  }));
}

std::string Win32SpecialFolders::SystemTempFolder() {
  const std::string windows = WindowsFolder();
  // An unknown Windows folder gives no Temp path rather than a bare "Temp" relative name.
  if (windows.empty()) return {};
  return WithTrailingSeparator(windows) + "Temp";
}

}  // namespace ostrel::platform::win32
