#include "search/search_criteria.h"

#include <string>

namespace ostrel::search {

bool SearchCriteria::Matches(platform::FileSystem& fs, std::string_view folder,
                             const platform::ListedEntry& entry) const {
  if (!attributes_.Matches(entry.attributes)) return false;
  if (!size_.Matches(entry.size)) return false;
  if (!timeStamp_.Matches(entry.created, entry.modified, entry.accessed, entry.changed))
    return false;
  if (!files_.Matches(folder, entry.name)) return false;
  // Without a phrase the content test passes at once; the full path is built only for a scan.
  if (content_.Phrase().empty()) return true;
  std::string path;
  path.reserve(folder.size() + entry.name.size());
  path.append(folder).append(entry.name);
  return content_.Matches(fs, path);
}

void SearchCriteria::Clear() {
  files_.Clear();
  attributes_.Clear();
  timeStamp_.Clear();
  size_.Clear();
  content_.Clear();
}

}  // namespace ostrel::search
