/*
 * Stores the duplicate finder's result compactly and derives values from it. The path table keeps
 * each folder string once per run of names added under it, and all names in one shared text block.
 * The group's names are ordered so that each file's hard links sit next to each other, and its
 * tallies read them in that order.
 */
#include "tools/duplicate_groups.h"

#include <cstdio>

namespace ostrel::tools {

std::uint32_t PathTable::Add(std::string_view folder, std::string_view name) {
  // The walk reports a folder's files one after another: only a new folder is stored.
  if (folders_.empty() || folders_.back() != folder) folders_.emplace_back(folder);
  // The offset is the length of the name block before this name is appended. A folder added again
  // after another folder is stored a second time.
  entries_.push_back({static_cast<std::uint32_t>(folders_.size() - 1),
                      static_cast<std::uint32_t>(names_.size()),
                      static_cast<std::uint32_t>(name.size())});
  names_.append(name);
  return static_cast<std::uint32_t>(entries_.size() - 1);
}

std::string PathTable::Path(std::uint32_t index) const {
  const Entry& entry = entries_[index];
  std::string path = folders_[entry.folder];
  path.append(names_, entry.offset, entry.length);
  return path;
}

void PathTable::ShrinkToFit() {
  folders_.shrink_to_fit();
  names_.shrink_to_fit();
  entries_.shrink_to_fit();
}

std::string ContentHash::Hex() const {
  char text[33];
  // Prints 32 hex digits, high half first; for example high 1 and low 2 give fifteen zeros and 1,
  // then fifteen zeros and 2. The 33rd byte holds the terminating null.
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(high),
                static_cast<unsigned long long>(low));
  return text;
}

std::int64_t DuplicateGroup::FreedBytes() const {
  if (empty) return 0;
  std::int64_t freed = 0;
  for (std::size_t i = 0; i < names.size();) {
    bool all = true;
    std::size_t j = i;
    // Example: file 0 has two selected names and file 1 has one selected name and one not, so only
    // file 0 counts and the total is size once.
    for (; j < names.size() && names[j].file == names[i].file; ++j) all = all && names[j].selected;
    if (all) freed += size;
    i = j;
  }
  return freed;
}

bool DuplicateGroup::KeepsACopy() const {
  for (const GroupName& name : names) {
    if (!name.selected) return true;
  }
  return false;
}

platform::ScannedFile DuplicateResult::Scanned(const DuplicateGroup& group,
                                               const GroupName& name) const {
  const GroupFile& file = group.files[name.file];
  return {paths.Path(name.path), file.id, group.size, file.modified};
}

}  // namespace ostrel::tools
