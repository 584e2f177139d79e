// The folders a tool's scan starts from, resolved once when the scan starts.
//
// Each root (a special folder, a drive, a folder given on the command line) is resolved to its
// real path with FileSystem::RealFolder: a link at the root or above it is followed then, once,
// as the user configured it; below the root nothing follows a link. The scan and its rows use
// the resolved paths, and the tool's deletion pass is bound to them, so a deletion walks from
// the folder that was scanned.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace ostrel::tools {

struct ScanRoots {
  // The real folders to scan, ending with the separator, each once, in the order named.
  std::vector<std::string> folders;
  // The roots, as named, that are missing or no folder.
  std::vector<std::string> missing;
  // The roots, as named, that the tool must not scan to empty (see RootGuard).
  std::vector<std::string> refused;
};

enum class RootGuard {
  // Every existing folder is scanned (Full clear and the empty-folder search start at drive
  // roots such as "/"; the deletion layer keeps them out of the system trees).
  kNone,
  // A folder that the protected places refuse to have emptied (the root of the file system, the
  // home folder or a folder above it, a folder inside a system tree) is refused.
  kRefuseToEmpty,
};

// Resolves the named roots. An empty name is skipped without a word (a special folder that the
// platform lacks).
ScanRoots ResolveScanRoots(platform::FileSystem& fs, const std::vector<std::string>& named,
                           RootGuard guard);

// What the command line says of a refused root and of a missing one.
std::string NotScannedMessage(const std::string& folder);
std::string NoFolderMessage(const std::string& folder);

}  // namespace ostrel::tools
