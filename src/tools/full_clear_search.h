// What Full clear searches for and what it keeps out, apart from any window: the eight junk
// categories with their file-name masks, the built-in exclusion filters and the user's
// exclusion list (ignore.ini) that adds to them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "settings/config_store.h"

namespace ostrel::search {
class FindFile;
}

namespace ostrel::tools {

struct JunkCategory {
  std::string_view key;  // its key in Config.ini, section "FC"
  bool checkedByDefault;
  std::string_view masks;  // file-name masks, separated by ";"
};

// Categories 1 to 8, in list order: temporary, old, log, disk-check recovery, error, index,
// intermediate and backup files.
extern const std::array<JunkCategory, settings::kFullClearCategoryCount> kJunkCategories;

// The recommended settings (the button "Install the recommended settings"): the defaults.
inline constexpr settings::FullClearCategories kRecommendedCategories =
    settings::kDefaultFullClearCategories;

// The position of the category with Config.ini key `key` (exactly as spelt: "tmp" ... "arh").
std::optional<std::size_t> JunkCategoryIndex(std::string_view key);

// The search's FileName: every mask of every checked category, in table order, each followed
// by ";". Empty when no category is checked.
std::string BuildNameMasks(const settings::FullClearCategories& checked);

// The filters that always apply: on Windows the Windows folders, the Program Files folders and
// ProgramData at a drive's root, the common program files and every path with office in it; on
// POSIX the system trees /usr, /etc, /boot, /opt, /var (but /var/tmp), /snap, /proc, /sys, /dev
// and /run.
std::vector<std::string> BuiltInExclusionFilters();
// The user's Trash folders as filters: what a Trash holds is never junk (only Quick clear's
// Trash location empties it).
std::vector<std::string> TrashExclusionFilters();

// The lines of an exclusion list turned into filter masks: each line without its surrounding
// blanks and control characters; blank lines skipped; a line that does not end with "*" gets a
// separator (unless it ends with one) and "*", so a folder path excludes everything below it.
std::vector<std::string> IgnoreMasksFromLines(const std::vector<std::string>& lines);

// `LoadIgnoreMasks`: the masks of the file `path`; an empty list when there is no such file.
std::vector<std::string> LoadIgnoreMasks(platform::FileSystem& fs, const std::string& path);

// The filters the scan uses: the masks of ignore.ini, then the built-in ones, which always apply
// (an ignore.ini, even an empty one, adds to them and never takes them away).
std::vector<std::string> FullClearFilters(platform::FileSystem& fs, const std::string& ignoreIni);

// Sets up the search as the Full clear window has it: sub-folders, the filters, hidden files
// reported (Hidden at AttributeStatus::kIgnore, System and Directory at AttributeStatus::kUnset:
// system files are not listed and system folders not entered), on a worker thread.
void SetUpFullClearSearch(search::FindFile& search, const std::vector<std::string>& filters);

// The statistic label: the row count, nine blanks and the size text of the total.
std::string FullClearStatistic(std::size_t rows, std::int64_t totalSize);

}  // namespace ostrel::tools
