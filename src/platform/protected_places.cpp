#include "platform/protected_places.h"

#include <algorithm>
#include <utility>

#include "platform/code_page.h"
#include "platform/path.h"
#ifdef _WIN32
#include "platform/win32/win32_paths.h"
#endif

namespace ostrel::platform {
namespace {

// Paths compare as the platform's file system does: exactly on POSIX, without regard to case
// on Windows; either separator is accepted on Windows.
std::string Key(std::string_view path) {
  std::string key = WithoutTrailingSeparator(path);
#ifdef _WIN32
  std::replace(key.begin(), key.end(), '/', '\\');
  key = WithoutTrailingSeparator(LowerCase(key));
#endif
  return key;
}

std::vector<std::string> Keys(std::vector<std::string> paths) {
  std::vector<std::string> keys;
  for (const std::string& path : paths) {
    if (!path.empty()) keys.push_back(Key(path));
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// True when `path` is `folder` or lies inside it (both keys).
bool AtOrInside(const std::string& path, const std::string& folder) {
  return IsAtOrInside(path, folder);
}

bool AnyHolds(const std::vector<std::string>& folders, const std::string& path) {
  return std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& folder) { return AtOrInside(path, folder); });
}

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
  return std::binary_search(keys.begin(), keys.end(), key);
}

// The folder that holds `key`; `key` itself for a root of the file system.
std::string ParentKey(const std::string& key) {
  const std::size_t separator = key.find_last_of(kPathSeparator);
  if (separator == std::string::npos) return key;
  return WithoutTrailingSeparator(key.substr(0, separator + 1));
}

bool IsRoot(const std::string& key) {
#ifdef _WIN32
  // A drive ("c:\") and a share ("\\server\share") are roots, though a share's path goes on
  // above it.
  const std::string folder = WithTrailingSeparator(key);
  const std::size_t root = win32::RootLength(folder);
  if (root != 0) return folder.size() <= root;
#endif
  return ParentKey(key) == key;
}

// The home folders and every folder above them, as sorted keys.
std::vector<std::string> HomesAndAbove(const std::vector<std::string>& homes) {
  std::vector<std::string> folders;
  for (const std::string& home : homes) {
    if (home.empty()) continue;
    folders.push_back(Key(home));
    while (!IsRoot(folders.back())) folders.push_back(ParentKey(folders.back()));
  }
  return Keys(std::move(folders));
}

}  // namespace

ProtectedPlaces::ProtectedPlaces(std::vector<std::string> systemTrees,
                                 std::vector<std::string> exceptions,
                                 std::vector<std::string> keptFolders,
                                 const std::vector<std::string>& homes)
    : systemTrees_(Keys(std::move(systemTrees))),
      exceptions_(Keys(std::move(exceptions))),
      keptFolders_(Keys(std::move(keptFolders))),
      homeAndAbove_(HomesAndAbove(homes)) {}

bool ProtectedPlaces::InSystemTree(std::string_view path) const {
  const std::string key = Key(path);
  return AnyHolds(systemTrees_, key) && !AnyHolds(exceptions_, key);
}

bool ProtectedPlaces::KeepsFolder(std::string_view path) const {
  const std::string key = Key(path);
  return Contains(keptFolders_, key) || Contains(homeAndAbove_, key) || InSystemTree(path);
}

void ProtectedPlaces::SetProgramFolderParents(std::vector<std::string> folders) {
  programFolderParents_ = Keys(std::move(folders));
}

bool ProtectedPlaces::HoldsProgramFolders(std::string_view folder) const {
  return Contains(programFolderParents_, Key(folder));
}

void ProtectedPlaces::SetTrashFolders(const std::vector<std::string>& folders) {
  trashFolders_ = Keys(folders);
}

std::string ProtectedPlaces::TrashHolding(std::string_view path) const {
  const std::string key = Key(path);
  for (const std::string& trash : trashFolders_) {
    if (AtOrInside(key, trash)) return trash;
  }
  return {};
}

bool ProtectedPlaces::RefusesToEmpty(std::string_view folder) const {
  const std::string key = Key(folder);
  return key.empty() || IsRoot(key) || Contains(homeAndAbove_, key) || InSystemTree(folder);
}

}  // namespace ostrel::platform
