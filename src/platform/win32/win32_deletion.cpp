// Deletion and folder removal. Just before the call every folder on the way below the root is
// asked for its attributes: a folder that was swapped for a junction or a link after the scan
// sends no deletion elsewhere, and neither does an entry that is itself a reparse point.
#include "platform/path.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_paths.h"

namespace ostrel::platform::win32 {
namespace {

bool IsPlainFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace

std::string Win32FileSystem::ReachableEntry(const std::string& path, DWORD& attributes) {
  attributes = INVALID_FILE_ATTRIBUTES;
  if (path.empty()) return {};
  const std::string full = WithoutTrailingSeparator(FullPath(path));
  const std::size_t root = RootLength(full);
  if (root == 0 || full.size() <= root) return {};  // no root, or the root itself
  for (std::size_t separator = full.find('\\', root); separator != std::string::npos;
       separator = full.find('\\', separator + 1)) {
    if (!IsPlainFolder(calls_.GetFileAttributesA(full.substr(0, separator).c_str()))) return {};
  }
  attributes = calls_.GetFileAttributesA(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return {};
  }
  return full;
}

bool Win32FileSystem::DeleteFile(const std::string& path) {
  DWORD attributes = 0;
  const std::string full = ReachableEntry(path, attributes);
  if (full.empty()) return false;
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;
  // The system refuses a file that a running program holds open.
  return calls_.DeleteFileA(full.c_str()) != 0;
}

bool Win32FileSystem::RemoveFolder(const std::string& path) {
  DWORD attributes = 0;
  const std::string full = ReachableEntry(path, attributes);
  if (full.empty()) return false;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return false;
  }
  // The system removes only an empty folder.
  return calls_.RemoveDirectoryA(full.c_str()) != 0;
}

}  // namespace ostrel::platform::win32
