// Name and location criteria: where a search looks (Location, Paths, FileName and the depth
// settings, turned into targets) and which entries it reports (Filters, path patterns).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/target_paths.h"
#include "search/wildcard.h"

namespace ostrel::platform {
class FileSystem;
}

namespace ostrel::search {

class FileCriteria {
 public:
  FileCriteria() = default;

  // Name masks separated by ";" ('*.tmp;*.bak'); empty means every name ("*.*").
  const std::string& FileName() const { return fileName_; }
  // Folders separated by ";", each with an optional depth prefix (ParseLocationItem): what a
  // user types.
  const std::string& Location() const { return location_; }
  // Folders taken exactly as given, never parsed: a name may hold ';', '<', '>', '*' or '?'.
  // Each becomes one target with the masks of FileName, Subfolders and the levels. The tools
  // hand their folders over this way.
  const std::vector<std::string>& Folders() const { return folders_; }
  // Further targets, one per line: folder, separator, name mask, with the optional prefix.
  const std::vector<std::string>& Paths() const { return paths_; }
  // Walk the subfolders of every target whose prefix does not say otherwise.
  bool Subfolders() const { return subfolders_; }
  std::uint16_t MinLevel() const { return minLevel_; }
  std::uint16_t MaxLevel() const { return maxLevel_; }
  // Path patterns tested in order against every candidate (Matches): ">pattern" admits at
  // once, any other line ("<pattern" is the same as "pattern") excludes.
  const std::vector<std::string>& Filters() const { return filters_; }

  // The setters of FileName, Location, Subfolders and the levels drop the built targets when the
  // value changes (texts compared with regard to case); an equal value changes nothing.
  void SetFileName(std::string_view value);
  void SetLocation(std::string_view value);
  // Drops the built targets when the list changes (folders compared exactly).
  void SetFolders(std::vector<std::string> folders);
  void SetSubfolders(bool value);
  void SetMinLevel(std::uint16_t value);
  void SetMaxLevel(std::uint16_t value);

  // Paths and Filters hold each line once (SameText). Setting one copies the lines; a change
  // of Paths drops the built targets, a change of Filters never does (they are read at every
  // test). The Add operations return whether the line was added.
  void SetPaths(const std::vector<std::string>& lines);
  bool AddPathLine(std::string_view line);
  void ClearPaths();
  void SetFilters(const std::vector<std::string>& lines);
  bool AddFilter(std::string_view line);
  void ClearFilters();

  // The targets, built on the first request after a change: every Location item with the masks
  // of FileName, then every folder of Folders with them, then every Paths line. `fs` makes
  // relative folders absolute.
  const TargetPaths& Targets(platform::FileSystem& fs);
  bool TargetsBuilt() const { return targets_.has_value(); }
  void InvalidateTargets() { targets_.reset(); }

  // The Filters test of one candidate: `folder` ends with the separator, `name` is the entry's
  // name. A name without "." is tested with a "." appended, so "*." fits it. The first line
  // that fits decides; no filters, or none fitting, accepts.
  bool Matches(std::string_view folder, std::string_view name) const;

  // Whether the walk leaves programs' live data alone (platform/live_data.h): nothing in the
  // folder of a store nor below it is reported or entered, and no live file beside ordinary
  // ones is reported. No filter can take this away. The cleaning tools set it; a search for
  // files leaves it off (false by default).
  bool LeavesLiveData() const { return leavesLiveData_; }
  void SetLeavesLiveData(bool value) { leavesLiveData_ = value; }

  // FileName, Location, Folders, Paths and Filters empty, Subfolders true, levels 0, live data
  // not left alone.
  void Clear();

 private:
  std::string fileName_;
  std::string location_;
  std::vector<std::string> folders_;
  std::vector<std::string> paths_;
  bool subfolders_ = true;
  std::uint16_t minLevel_ = 0;
  std::uint16_t maxLevel_ = 0;
  std::vector<std::string> filters_;
  bool leavesLiveData_ = false;
  std::optional<TargetPaths> targets_;
};

}  // namespace ostrel::search
