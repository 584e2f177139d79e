/*
 * Reads a shortcut's stored target with every failure turned into an empty target, judges a target
 * missing only when it is absolute and names nothing that exists, and strips the shortcut
 * extension from a row's caption.
 */
#include "tools/shortcut_target.h"

#include <exception>

namespace ostrel::tools {
namespace {

// A drive-relative path such as "C:x" fails the separator test and so counts as not absolute.
bool IsAbsolute(const std::string& path) {
#ifdef _WIN32
  // "C:\..." or a network path "\\server\share\...".
  return (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
         path.starts_with("\\\\");
#else
  return path.starts_with('/');
#endif
}

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string GetShortcutTarget(platform::FileSystem& fs, platform::ShortcutTargets& shortcuts,
                              const std::string& shortcutPath) {
  try {
    if (!fs.FileExists(shortcutPath)) return {};
    return shortcuts.Target(shortcutPath);
  } catch (const std::exception&) {
    return {};  // a damaged shortcut counts as one without a target
  }
}

bool IsTargetMissing(platform::FileSystem& fs, const std::string& target) {
  // An empty target, the result of any read failure, is never reported as missing, so an
  // unreadable shortcut is not flagged invalid.
  if (target.empty()) return false;
  if (!IsAbsolute(target)) return true;
  return !fs.FileExists(target) && !fs.FolderExists(target);
}

std::string ShortcutCaption(const std::string& fileName) {
  const std::string_view extension = platform::kShortcutExtension;
  // Only the file name's ASCII capitals are folded; the extension is compared as stored, so it
  // must be lower case to match. A name that is the extension alone yields an empty caption.
  if (fileName.size() < extension.size()) return fileName;
  const std::size_t start = fileName.size() - extension.size();
  for (std::size_t i = 0; i < extension.size(); ++i) {
    if (FoldAscii(fileName[start + i]) != extension[i]) return fileName;
  }
  return fileName.substr(0, start);
}

}  // namespace ostrel::tools
