// Finds the listing's description (times, attribute bits) of the entries a tool listed, for the
// JSON form of its listing: the rows keep only what their window shows. Each folder is listed
// once for all of its rows that come one after another, so a list of a million files costs one
// listing per folder, not one per file.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/file_system.h"

namespace ostrel::cli {

class ListedEntries {
 public:
  explicit ListedEntries(platform::FileSystem& fs) : fs_(fs) {}

  // The entry `name` of `folder` (ending with the separator); null when it is gone.
  const platform::DirEntry* Find(std::string_view folder, std::string_view name);

 private:
  platform::FileSystem& fs_;
  std::string folder_;
  bool listed_ = false;
  std::unordered_map<std::string, platform::DirEntry> entries_;
};

// A folder's path without a trailing separator split into its parent (ending with the
// separator) and its own name.
std::pair<std::string_view, std::string_view> SplitLastName(std::string_view path);

}  // namespace ostrel::cli
