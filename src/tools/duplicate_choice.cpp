/*
 * Sets the `selected` flag of each group's names, either by a keep rule over every group or one
 * name at a time. ChooseByRule clears each group, skips the empty files' group and groups of fewer
 * than two files, asks KeptFiles which files stay, and selects every name of the other files that
 * is not a reference name. SetChosen sets a flag tentatively and undoes it when the group would
 * then keep no copy.
 */
#include "tools/duplicate_choice.h"

#include <algorithm>

namespace ostrel::tools {
namespace {

bool Earlier(const platform::FileTime& a, const platform::FileTime& b) {
  return a.seconds != b.seconds ? a.seconds < b.seconds : a.nanoseconds < b.nanoseconds;
}

// Which files of `group` the rule keeps, one flag per file.
std::vector<bool> KeptFiles(const DuplicateResult& result, const DuplicateGroup& group,
                            const KeepChoice& choice) {
  std::vector<bool> kept(group.files.size(), false);
  if (choice.rule == KeepRule::kInside) {
    for (const GroupName& name : group.names) {
      const std::string path = result.paths.Path(name.path);
      // The path must be strictly longer than the folder, so the folder's own path is not counted
      // as inside it.
      if (path.size() > choice.folder.size() &&
          path.compare(0, choice.folder.size(), choice.folder) == 0) {
        kept[name.file] = true;
      }
    }
    // No copy inside the folder: the rule says nothing of this group, so nothing is chosen.
    if (std::find(kept.begin(), kept.end(), true) == kept.end()) kept.assign(kept.size(), true);
    return kept;
  }
  std::size_t best = 0;
  std::size_t bestLength = SIZE_MAX;
  std::string bestPath;
  for (std::size_t f = 0; f < group.files.size(); ++f) {
    const GroupFile& file = group.files[f];
    // Earlier is strict, so among equal times the lowest index stays best; for kShortest this loop
    // changes nothing.
    if (choice.rule == KeepRule::kNewest && Earlier(group.files[best].modified, file.modified)) {
      best = f;
    } else if (choice.rule == KeepRule::kOldest &&
               Earlier(file.modified, group.files[best].modified)) {
      best = f;
    }
  }
  if (choice.rule == KeepRule::kShortest) {
    for (const GroupName& name : group.names) {
      const std::string path = result.paths.Path(name.path);
      // Equal lengths fall to the smaller path: "/a/x" beats "/b/x", and its file is the one kept.
      if (path.size() < bestLength || (path.size() == bestLength && path < bestPath)) {
        bestLength = path.size();
        bestPath = path;
        best = name.file;
      }
    }
  }
  kept[best] = true;
  return kept;
}

}  // namespace

void ChooseByRule(DuplicateResult& result, const KeepChoice& choice) {
  for (DuplicateGroup& group : result.groups) {
    for (GroupName& name : group.names) name.selected = false;
    if (group.empty || group.files.size() < 2) continue;
    const std::vector<bool> kept = KeptFiles(result, group, choice);
    for (GroupName& name : group.names) name.selected = !kept[name.file] && !name.reference;
  }
}

bool SetChosen(DuplicateGroup& group, std::size_t name, bool chosen) {
  if (name >= group.names.size()) return false;
  GroupName& target = group.names[name];
  if (!chosen) {
    target.selected = false;
    return true;
  }
  if (group.empty || target.reference) return false;
  if (target.selected) return true;
  target.selected = true;
  // Setting the flag first lets KeepsACopy judge the group as it would be after the change.
  if (!group.KeepsACopy()) {
    target.selected = false;  // the last copy stays
    return false;
  }
  return true;
}

void ClearChoices(DuplicateResult& result) {
  for (DuplicateGroup& group : result.groups) {
    for (GroupName& name : group.names) name.selected = false;
  }
}

}  // namespace ostrel::tools
