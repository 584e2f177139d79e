#include "platform/win32/windows_shell.h"

#include <cstring>

#include "platform/win32/com_support.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {

std::string WindowsShell::FileTypeName(const std::string& path) {
  if (path.empty()) return {};
  // Shell extensions that describe a type may need COM on the scan's worker thread too.
  ComApartmentScope apartment;
  SHFILEINFOA info{};
  SHGetFileInfoA(path.c_str(), 0, &info, sizeof(info), SHGFI_TYPENAME);
  return std::string(info.szTypeName, strnlen(info.szTypeName, sizeof(info.szTypeName)));
}

void WindowsShell::ShowProperties(const std::string& path) {
  if (path.empty()) return;
  ComApartmentScope apartment;
  SHELLEXECUTEINFOA request{};
  request.cbSize = sizeof(request);
  request.fMask = SEE_MASK_INVOKEIDLIST;
  request.lpVerb = "properties";
  request.lpFile = path.c_str();
  ShellExecuteExA(&request);
}

void WindowsShell::OpenAddress(const std::string& address) {
  if (address.empty()) return;
  ComApartmentScope apartment;
  // No verb: the handler's default action, which for web and mail addresses is to open them.
  ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace ostrel::platform::win32
