#include "platform/win32/windows_shell.h"

#include <cstring>
#include <utility>

#include "platform/win32/com_support.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {
namespace {

void ExecuteInShell(const std::string& verb, const std::string& target) {
  ComApartmentScope apartment;
  if (verb.empty()) {
    // No verb: the handler's default action, which for web and mail addresses is to open them.
    ShellExecuteA(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOW);
    return;
  }
  SHELLEXECUTEINFOA request{};
  request.cbSize = sizeof(request);
  request.fMask = SEE_MASK_INVOKEIDLIST;
  request.lpVerb = verb.c_str();
  request.lpFile = target.c_str();
  ShellExecuteExA(&request);
}

}  // namespace

WindowsShell::WindowsShell() : execute_(ExecuteInShell) {}

WindowsShell::WindowsShell(Execute execute) : execute_(std::move(execute)) {}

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
  execute_("properties", path);
}

void WindowsShell::OpenAddress(const std::string& address) {
  if (address.empty()) return;
  execute_("", address);
}

}  // namespace ostrel::platform::win32
