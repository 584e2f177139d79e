#include "tools/full_clear_search.h"

#include "fsutil/size_format.h"
#include "platform/path.h"
#include "platform/protected_places.h"
#include "search/find_file.h"
#include "settings/ignore_list.h"

namespace ostrel::tools {

const std::array<JunkCategory, settings::kFullClearCategoryCount> kJunkCategories = {{
    {"tmp", true,
     "*.diz;*.tmp;*.temp;*.gid;*.fts;*.ftg;*.---;*.~*;~*.*;*.??$;*.___;*.~mp;*._mp;"
     "*.dmp;chklist.ms;*.$db;*.?$?;*.??~;*.?~?;*.db$;*.^;*._dd;chklist.*;mscreate.dir;"},
    {"old", true, "*.old;*.$$$;*.prv;"},
    {"log", true, "*.log;*log.txt;log*.txt;*.log?;"},
    {"sdk", true, "*.chk;"},
    {"err", true, "*.err;"},
    {"idx", false, "thumbs.db"},
    {"prm", false, "*.ilk;*.aps;*.ncb;*.pch;"},
    {"arh", false, "*.wbk;*.sik;*.bak;"},
}};

std::optional<std::size_t> JunkCategoryIndex(std::string_view key) {
  for (std::size_t i = 0; i < kJunkCategories.size(); ++i) {
    if (kJunkCategories[i].key == key) return i;
  }
  return std::nullopt;
}

std::string BuildNameMasks(const settings::FullClearCategories& checked) {
  std::string masks;
  for (std::size_t i = 0; i < kJunkCategories.size(); ++i) {
    if (!checked[i]) continue;
    std::string_view list = kJunkCategories[i].masks;
    while (!list.empty()) {
      const std::size_t end = list.find(';');
      const std::string_view mask = list.substr(0, end);
      if (!mask.empty()) masks.append(mask).push_back(';');
      if (end == std::string_view::npos) break;
      list.remove_prefix(end + 1);
    }
  }
  return masks;
}

std::vector<std::string> BuiltInExclusionFilters() {
#ifdef _WIN32
  // The Windows folder, the program folders (also "Program Files (x86)") and the programs'
  // shared data, at a drive's root; the deletion layer keeps them wherever the system has them.
  return {"?:\\windows*",     "?:\\winnt*",       "?:\\Program Files*",
          "?:\\ProgramData*", "*\\COMMON FILES*", "*\\*Office*"};
#else
  // /var holds the system's state; only its temporary folder is the user's to clean. The
  // admitting line must come first: the first line that fits decides.
  return {"/usr/*",  "/etc/*",  "/boot/*", "/opt/*", ">/var/tmp/*", "/var/*",
          "/snap/*", "/proc/*", "/sys/*",  "/dev/*", "/run/*"};
#endif
}

std::vector<std::string> TrashExclusionFilters() {
  std::vector<std::string> filters;
  for (const std::string& trash : platform::CurrentTrashFolders()) {
    filters.push_back(platform::WithTrailingSeparator(trash) + "*");
  }
  return filters;
}

std::vector<std::string> IgnoreMasksFromLines(const std::vector<std::string>& lines) {
  std::vector<std::string> masks;
  for (const std::string& line : lines) {
    std::size_t begin = 0;
    std::size_t end = line.size();
    auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (begin < end && blankOrControl(line[begin])) ++begin;
    while (end > begin && blankOrControl(line[end - 1])) --end;
    if (begin == end) continue;
    std::string mask = line.substr(begin, end - begin);
    if (mask.back() != '*') {
      if (mask.back() != platform::kPathSeparator) mask.push_back(platform::kPathSeparator);
      mask.push_back('*');
    }
    masks.push_back(std::move(mask));
  }
  return masks;
}

std::vector<std::string> LoadIgnoreMasks(platform::FileSystem& fs, const std::string& path) {
  const auto lines = settings::ReadIgnoreList(fs, path);
  if (!lines) return {};
  return IgnoreMasksFromLines(*lines);
}

std::vector<std::string> FullClearFilters(platform::FileSystem& fs, const std::string& ignoreIni) {
  // The user's folders come first: the first line that fits decides, and the built-in lines
  // admit /var/tmp, which a folder of the user's list below it must still keep out.
  std::vector<std::string> filters = LoadIgnoreMasks(fs, ignoreIni);
  for (std::string& filter : BuiltInExclusionFilters()) filters.push_back(std::move(filter));
  return filters;
}

void SetUpFullClearSearch(search::FindFile& search, const std::vector<std::string>& filters) {
  search::FileCriteria& files = search.Criteria().Files();
  files.SetSubfolders(true);
  // The Trash folders come before every other filter: no line of the user's list admits what
  // they hold.
  std::vector<std::string> all = TrashExclusionFilters();
  all.insert(all.end(), filters.begin(), filters.end());
  files.SetFilters(all);
  files.SetLeavesLiveData(true);  // programs' stores are never junk
  search.Criteria().Attributes().SetHidden(search::AttributeStatus::kIgnore);
  search.SetThreaded(true);
  search.SetReportsTimes(false);  // the rows show no times
}

std::string FullClearStatistic(std::size_t rows, std::int64_t totalSize) {
  return std::to_string(rows) + std::string(9, ' ') +
         fsutil::FormatFileSize(static_cast<double>(totalSize));
}

}  // namespace ostrel::tools
