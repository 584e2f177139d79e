/*
 * Holds the name, location and filter settings of a search and builds its targets on demand. Each
 * setter that changes where the walk looks drops the cached TargetPaths. The next Targets call
 * then rebuilds them from Location, Folders and Paths, in that order. The filter setters never
 * touch the cache, since Matches reads the filters on every call. AddUnique and UniqueLines keep
 * the line lists free of lines their comparator calls equal.
 */
#include "search/file_criteria.h"

#include <string>
#include <utility>

#include "platform/file_system.h"

namespace ostrel::search {
namespace {

using SameLine = bool (*)(std::string_view, std::string_view);

// Appends `line` unless an equal line (`same`) is present; whether it was added.
bool AddUnique(std::vector<std::string>& lines, std::string_view line, SameLine same) {
  // This is a linear scan per line, so UniqueLines is quadratic in the line count; the first of
  // each equal group is kept, in input order.
  for (const auto& present : lines) {
    if (same(present, line)) return false;
  }
  lines.emplace_back(line);
  return true;
}

std::vector<std::string> UniqueLines(const std::vector<std::string>& lines, SameLine same) {
  std::vector<std::string> result;
  result.reserve(lines.size());
  for (const auto& line : lines) AddUnique(result, line, same);
  return result;
}

}  // namespace

void FileCriteria::SetFileName(std::string_view value) {
  // An equal value returns early, so the built targets survive.
  if (fileName_ == value) return;
  fileName_ = value;
  InvalidateTargets();
}

void FileCriteria::SetLocation(std::string_view value) {
  if (location_ == value) return;
  location_ = value;
  InvalidateTargets();
}

void FileCriteria::SetFolders(std::vector<std::string> folders) {
  if (folders_ == folders) return;
  folders_ = std::move(folders);
  InvalidateTargets();
}

void FileCriteria::SetSubfolders(bool value) {
  if (subfolders_ == value) return;
  subfolders_ = value;
  InvalidateTargets();
}

void FileCriteria::SetMinLevel(std::uint16_t value) {
  if (minLevel_ == value) return;
  minLevel_ = value;
  InvalidateTargets();
}

void FileCriteria::SetMaxLevel(std::uint16_t value) {
  if (maxLevel_ == value) return;
  maxLevel_ = value;
  InvalidateTargets();
}

void FileCriteria::SetPaths(const std::vector<std::string>& lines) {
  // Unlike the other setters, this drops the targets even when the de-duplicated lines equal the
  // old ones.
  paths_ = UniqueLines(lines, SameFolderText);
  InvalidateTargets();
}

bool FileCriteria::AddPathLine(std::string_view line) {
  if (!AddUnique(paths_, line, SameFolderText)) return false;
  InvalidateTargets();
  return true;
}

void FileCriteria::ClearPaths() {
  if (paths_.empty()) return;
  paths_.clear();
  InvalidateTargets();
}

void FileCriteria::SetFilters(const std::vector<std::string>& lines) {
  filters_ = UniqueLines(lines, SameText);
}

bool FileCriteria::AddFilter(std::string_view line) {
  return AddUnique(filters_, line, SameText);
}

void FileCriteria::ClearFilters() {
  filters_.clear();
}

const TargetPaths& FileCriteria::Targets(platform::FileSystem& fs) {
  // The cached targets are returned until a setter or InvalidateTargets resets targets_.
  if (targets_) return *targets_;
  TargetPaths targets;
  std::vector<std::string> masks = SplitList(fileName_);
  // When FileName gives no mask, every name is taken.
  if (masks.empty()) masks.emplace_back("*.*");
  for (const auto& item : SplitList(location_, SameFolderText)) {
    targets.AddLocation(fs, item, masks, subfolders_, minLevel_, maxLevel_);
  }
  for (const auto& folder : folders_) {
    targets.AddFolder(fs, folder, masks, subfolders_, minLevel_, maxLevel_);
  }
  for (const auto& line : paths_) {
    const std::string_view trimmed = TrimBlanks(line);
    // Blank lines add no target, and the masks of FileName are not passed, since each Paths line
    // carries its own.
    if (!trimmed.empty()) targets.AddPath(fs, trimmed, subfolders_, minLevel_, maxLevel_);
  }
  targets_ = std::move(targets);
  return *targets_;
}

bool FileCriteria::Matches(std::string_view folder, std::string_view name) const {
  if (filters_.empty()) return true;
  // One buffer per thread, reused, so the test allocates nothing once it has grown.
  thread_local std::string text;
  text.assign(folder);
  text.append(name);
  // For example, name "readme" in folder F is tested as F followed by "readme.", which a pattern
  // ending in "*." can fit.
  if (name.find('.') == std::string_view::npos) text.push_back('.');
  for (const auto& line : filters_) {
    std::string_view pattern = line;
    // A '>' line that fits admits at once; one that does not fit hands the candidate on to the
    // next line. With ">A" before "B", a candidate that both fit is accepted, and one that only B
    // fits is rejected.
    if (!pattern.empty() && pattern.front() == '>') {
      pattern.remove_prefix(1);
      if (WildcardMatch(text, pattern)) return true;
      continue;
    }
    if (!pattern.empty() && pattern.front() == '<') pattern.remove_prefix(1);
    if (WildcardMatch(text, pattern)) return false;
  }
  // When no line fits, the candidate is accepted.
  return true;
}

void FileCriteria::Clear() {
  SetFileName({});
  SetLocation({});
  SetFolders({});
  ClearPaths();
  SetSubfolders(true);
  SetMinLevel(0);
  SetMaxLevel(0);
  ClearFilters();
  leavesLiveData_ = false;
  // The setters above drop the targets only on a change; this drops them even when every value was
  // already at its default.
  InvalidateTargets();
}

}  // namespace ostrel::search
