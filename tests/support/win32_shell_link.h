// Windows only: makes a shell link (.lnk) with the shell-link object, as Explorer does.
#pragma once

#ifdef _WIN32
#include <string>

#include "platform/win32/com_support.h"
#include "platform/win32/windows_api.h"

namespace ostrel::test {

// Saves a shell link at `linkPath` that names `target`; false when the shell refuses.
inline bool MakeShellLink(const std::string& linkPath, const std::string& target) {
  platform::win32::ComApartmentScope apartment;
  platform::win32::ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(__uuidof(ShellLink), nullptr, CLSCTX_INPROC_SERVER,
                              __uuidof(IShellLinkA), link.OutPointer())) ||
      FAILED(link->SetPath(target.c_str()))) {
    return false;
  }
  platform::win32::ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(__uuidof(IPersistFile), file.OutPointer()))) return false;
  std::wstring wide(linkPath.size() + 1, L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide.data(),
                                         static_cast<int>(wide.size()));
  return length > 0 && SUCCEEDED(file->Save(wide.c_str(), TRUE));
}

}  // namespace ostrel::test
#endif
