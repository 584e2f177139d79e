// Shell links (".lnk") read through the shell-link object. Only the path stored in the link is
// asked for: the link is never resolved, so a missing target is neither searched for nor
// repaired, the link file is not rewritten and no window of the system appears.
#include <string>

#include "platform/shortcut_target.h"
#include "platform/win32/com_support.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform {
namespace {

// The path in UTF-16, as IPersistFile::Load takes it; empty when it does not convert.
std::wstring WidePath(const std::string& path) {
  const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(),
                                         static_cast<int>(path.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                      wide.data(), length);
  return wide;
}

class ShellLinkTargets final : public ShortcutTargets {
 public:
  explicit ShellLinkTargets(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

  std::string Target(const std::string& shortcutPath) override {
    if (shortcutPath.empty() || !fileSystem_.FileExists(shortcutPath)) return {};
    const std::wstring widePath = WidePath(shortcutPath);
    if (widePath.empty()) return {};

    win32::ComApartmentScope apartment;
    win32::ComPtr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(__uuidof(ShellLink), nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IShellLinkA), link.OutPointer()))) {
      return {};
    }
    win32::ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(__uuidof(IPersistFile), file.OutPointer()))) return {};
    if (FAILED(file->Load(widePath.c_str(), STGM_READ))) return {};

    // The stored path as it stands, preferring the network form where the link holds both.
    char target[MAX_PATH + 1] = {};
    WIN32_FIND_DATAA unused{};
    if (FAILED(link->GetPath(target, MAX_PATH, &unused, SLGP_UNCPRIORITY))) return {};
    target[MAX_PATH] = '\0';
    return target;
  }

 private:
  FileSystem& fileSystem_;
};

}  // namespace

std::unique_ptr<ShortcutTargets> CreateNativeShortcutTargets(FileSystem& fileSystem) {
  return std::make_unique<ShellLinkTargets>(fileSystem);
}

}  // namespace ostrel::platform
