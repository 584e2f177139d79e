#include "fsutil/folder_tree.h"

#include <vector>

#include "platform/attributes.h"
#include "platform/path.h"

namespace ostrel::fsutil {
namespace {

// The plain sub-folders of `folder` (ending with a separator), in listing order. Hidden and
// system entries are not seen at all; an entry with any bit besides the directory bit is not
// entered.
std::vector<std::string> PlainSubFolders(platform::FileSystem& fs, const std::string& folder) {
  platform::DirListing entries;
  std::vector<std::string> names;
  if (!fs.List(folder, "*.*", entries)) return names;
  for (const platform::ListedEntry entry : entries) {
    if (entry.attributes & (platform::kAttrHidden | platform::kAttrSystem)) continue;
    if (entry.attributes != platform::kAttrDirectory || entry.noDescend) continue;
    if (entry.name.empty() || entry.name == "." || entry.name == "..") continue;
    names.emplace_back(entry.name);
  }
  return names;
}

}  // namespace

bool RemoveFolderTree(platform::FileSystem& fs, const std::string& folder, bool removeSelf) {
  if (folder.empty()) return true;
  // Depth first with a stack of our own: a tree may be deeper than the call stack allows.
  struct Level {
    std::vector<std::string> subFolders;
    std::size_t next = 0;
    std::size_t pathLength = 0;  // of `path` at this level, separator included
    bool removeSelf = false;
  };
  std::string path = platform::WithTrailingSeparator(folder);
  std::vector<Level> stack;
  stack.push_back(Level{PlainSubFolders(fs, path), 0, path.size(), removeSelf});
  while (!stack.empty()) {
    Level& level = stack.back();
    path.resize(level.pathLength);
    if (level.next < level.subFolders.size()) {
      path += level.subFolders[level.next++];
      path += platform::kPathSeparator;
      // `level` may move when the stack grows: nothing of it is used after this.
      std::vector<std::string> below = PlainSubFolders(fs, path);
      stack.push_back(Level{std::move(below), 0, path.size(), true});
      continue;
    }
    if (level.removeSelf) fs.RemoveFolder(platform::WithoutTrailingSeparator(path));
    stack.pop_back();
  }
  return true;
}

bool IsFolderEmpty(platform::FileSystem& fs, const std::string& folder) {
  platform::DirListing entries;
  if (!fs.List(platform::WithTrailingSeparator(folder), "*.*", entries)) return true;
  return entries.empty();
}

}  // namespace ostrel::fsutil
