/*
 * Turns the named roots into real folder paths, sorting each name into scanned, missing or
 * refused, and words the command line's messages for the last two.
 */
#include "tools/scan_roots.h"

#include <algorithm>
#include <optional>

#include "platform/path.h"
#include "platform/protected_places.h"

namespace ostrel::tools {

ScanRoots ResolveScanRoots(platform::FileSystem& fs, const std::vector<std::string>& named,
                           RootGuard guard) {
  ScanRoots roots;
  // The protected places are looked up lazily and at most once, and never under kNone.
  std::optional<platform::ProtectedPlaces> places;
  for (const std::string& name : named) {
    if (name.empty()) continue;
    const std::optional<std::string> real = fs.RealFolder(name);
    if (!real) {
      roots.missing.push_back(name);
      continue;
    }
    // A refused or missing root is listed under the name the caller gave, not its resolved path,
    // so messages show what the user typed.
    if (guard == RootGuard::kRefuseToEmpty) {
      if (!places) places = platform::CurrentProtectedPlaces();
      if (places->RefusesToEmpty(*real)) {
        roots.refused.push_back(name);
        continue;
      }
    }
    // Two names that resolve to one real folder, such as a link and its target, are scanned once,
    // at the place of the first.
    if (std::find(roots.folders.begin(), roots.folders.end(), *real) == roots.folders.end()) {
      roots.folders.push_back(*real);
    }
  }
  return roots;
}

// The tools keep their roots with a trailing separator; a message names them without it.
std::string NotScannedMessage(const std::string& folder) {
  return "Not scanned: " + platform::WithoutTrailingSeparator(folder) +
         " (a drive's root, a system folder, the home folder or a folder above it)";
}

std::string NoFolderMessage(const std::string& folder) {
  return "No such folder: " + platform::WithoutTrailingSeparator(folder);
}

}  // namespace ostrel::tools
