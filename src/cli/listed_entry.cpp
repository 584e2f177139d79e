/*
 * Caches one folder's listing at a time, so consecutive lookups in it share a single fs_.List
 * call, and splits folder paths for those lookups.
 */
#include "cli/listed_entry.h"

#include <vector>

#include "platform/path.h"

namespace ostrel::cli {

const platform::DirEntry* ListedEntries::Find(std::string_view folder, std::string_view name) {
  // A different folder discards the cached entries, which invalidates pointers returned earlier;
  // folders that alternate are listed again each time.
  if (!listed_ || folder != folder_) {
    folder_.assign(folder);
    listed_ = true;
    entries_.clear();
    platform::DirListing entries;
    fs_.List(folder_, "*", entries);
    for (const platform::ListedEntry entry : entries) {
      entries_.emplace(std::string(entry.name), entry.ToDirEntry());
    }
  }
  const auto found = entries_.find(std::string(name));
  return found == entries_.end() ? nullptr : &found->second;
}

std::pair<std::string_view, std::string_view> SplitLastName(std::string_view path) {
  const std::size_t slash = path.find_last_of(platform::kPathSeparator);
  // "a/b/c" gives "a/b/" and "c"; a path without a separator gives an empty parent.
  if (slash == std::string_view::npos) return {std::string_view(), path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace ostrel::cli
