#include "search/file_criteria.h"

#include <string>
#include <utility>

#include "platform/file_system.h"

namespace ostrel::search {
namespace {

using SameLine = bool (*)(std::string_view, std::string_view);

// Appends `line` unless an equal line (`same`) is present; whether it was added.
bool AddUnique(std::vector<std::string>& lines, std::string_view line, SameLine same) {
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

TFileCriteria::TFileCriteria(const TFileCriteria& other) : TCustomCriteria(other) {
  Assign(other);
}

TFileCriteria& TFileCriteria::operator=(const TFileCriteria& other) {
  if (this != &other) Assign(other);
  return *this;
}

void TFileCriteria::SetFileName(std::string_view value) {
  if (fileName_ == value) return;
  fileName_ = value;
  InvalidateTargets();
}

void TFileCriteria::SetLocation(std::string_view value) {
  if (location_ == value) return;
  location_ = value;
  InvalidateTargets();
}

void TFileCriteria::SetFolders(std::vector<std::string> folders) {
  if (folders_ == folders) return;
  folders_ = std::move(folders);
  InvalidateTargets();
}

void TFileCriteria::SetSubfolders(bool value) {
  if (subfolders_ == value) return;
  subfolders_ = value;
  InvalidateTargets();
}

void TFileCriteria::SetMinLevel(std::uint16_t value) {
  if (minLevel_ == value) return;
  minLevel_ = value;
  InvalidateTargets();
}

void TFileCriteria::SetMaxLevel(std::uint16_t value) {
  if (maxLevel_ == value) return;
  maxLevel_ = value;
  InvalidateTargets();
}

void TFileCriteria::SetPaths(const std::vector<std::string>& lines) {
  paths_ = UniqueLines(lines, SameFolderText);
  InvalidateTargets();
}

bool TFileCriteria::AddPathLine(std::string_view line) {
  if (!AddUnique(paths_, line, SameFolderText)) return false;
  InvalidateTargets();
  return true;
}

void TFileCriteria::ClearPaths() {
  if (paths_.empty()) return;
  paths_.clear();
  InvalidateTargets();
}

void TFileCriteria::SetFilters(const std::vector<std::string>& lines) {
  filters_ = UniqueLines(lines, SameText);
}

bool TFileCriteria::AddFilter(std::string_view line) {
  return AddUnique(filters_, line, SameText);
}

void TFileCriteria::ClearFilters() {
  filters_.clear();
}

const TTargetPaths& TFileCriteria::TargetPaths(platform::FileSystem& fs) {
  if (targets_) return *targets_;
  TTargetPaths targets;
  std::vector<std::string> masks = SplitList(fileName_);
  if (masks.empty()) masks.emplace_back("*.*");
  for (const auto& item : SplitList(location_, SameFolderText)) {
    targets.AddLocation(fs, item, masks, subfolders_, minLevel_, maxLevel_);
  }
  for (const auto& folder : folders_) {
    targets.AddFolder(fs, folder, masks, subfolders_, minLevel_, maxLevel_);
  }
  for (const auto& line : paths_) {
    const std::string_view trimmed = TrimBlanks(line);
    if (!trimmed.empty()) targets.AddPath(fs, trimmed, subfolders_, minLevel_, maxLevel_);
  }
  targets_ = std::move(targets);
  return *targets_;
}

bool TFileCriteria::Matches(std::string_view folder, std::string_view name) const {
  if (filters_.empty()) return true;
  // One buffer per thread, reused, so the test allocates nothing once it has grown.
  thread_local std::string text;
  text.assign(folder);
  text.append(name);
  if (name.find('.') == std::string_view::npos) text.push_back('.');
  for (const auto& line : filters_) {
    std::string_view pattern = line;
    if (!pattern.empty() && pattern.front() == '>') {
      pattern.remove_prefix(1);
      if (WildcardMatch(text, pattern)) return true;
      continue;
    }
    if (!pattern.empty() && pattern.front() == '<') pattern.remove_prefix(1);
    if (WildcardMatch(text, pattern)) return false;
  }
  return true;
}

void TFileCriteria::Clear() {
  SetFileName({});
  SetLocation({});
  SetFolders({});
  ClearPaths();
  SetSubfolders(true);
  SetMinLevel(0);
  SetMaxLevel(0);
  ClearFilters();
  InvalidateTargets();
}

void TFileCriteria::Assign(const TCustomCriteria& source) {
  const auto* other = dynamic_cast<const TFileCriteria*>(&source);
  if (other == nullptr) RejectAssign(source);
  if (other == this) return;
  SetFileName(other->fileName_);
  SetLocation(other->location_);
  SetFolders(other->folders_);
  SetPaths(other->paths_);
  SetFilters(other->filters_);
  SetSubfolders(other->subfolders_);
  SetMinLevel(other->minLevel_);
  SetMaxLevel(other->maxLevel_);
}

}  // namespace ostrel::search
