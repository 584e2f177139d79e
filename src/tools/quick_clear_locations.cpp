/*
 * Builds Quick clear's search from the special folders and the "QC" location choices.
 * ResolveQuickClearFolders asks the platform for the current user's folders, and
 * RealQuickClearFolders turns them into real paths. ChosenQuickClearFolders and
 * ChosenQuickClearFiles then pick the scan targets, while QuickClearFilters and
 * DownloadStoreFilters name what the scan leaves out. SetUpQuickClearSearch fixes the criteria on
 * a FindFile, and QuickClearTotalsLine formats the totals. An empty string marks a location the
 * platform lacks; appending "files", "info" or a filter pattern relies on a folder ending with the
 * separator.
 */
#include "tools/quick_clear_locations.h"

#include <utility>

#include "fsutil/shell_folders.h"
#include "fsutil/size_format.h"
#include "lang/text_format.h"
#include "platform/path.h"
#include "search/find_file.h"

namespace ostrel::tools {
namespace {

// The folder is pushed even when empty, so a chosen location the platform lacks still keeps its
// place as an empty entry.
void AppendChosen(std::vector<std::string>& list, bool chosen, const std::string& folder) {
  if (chosen) list.push_back(folder);
}

// An empty folder stays empty without asking the file system, and a folder RealFolder cannot
// resolve (nullopt) becomes empty, so a missing location drops out instead of failing.
std::string RealOrEmpty(platform::FileSystem& fs, const std::string& folder) {
  if (folder.empty()) return {};
  return fs.RealFolder(folder).value_or(std::string());
}

}  // namespace

QuickClearFolders ResolveQuickClearFolders(platform::SpecialFolders& folders,
                                           platform::FileSystem& fs, platform::Drives* drives) {
  using namespace fsutil;
  QuickClearFolders result;
  result.temp = GetShellFolder(folders, fs, kSfTemp, false);
  // The Windows folder followed by "Temp"; the platform says where that is (/var/tmp on POSIX,
  // where there is no Windows folder).
  result.windowsTemp = platform::WithTrailingSeparator(folders.SystemTempFolder());
  result.cache = GetShellFolder(folders, fs, kSfCache, false);
  result.history = GetShellFolder(folders, fs, kSfHistory, false);
  result.cookies = GetShellFolder(folders, fs, kSfCookies, false);
  result.recent = GetShellFolder(folders, fs, kSfRecent, false);
  // The Trash is kept only when the platform names it and it exists; otherwise result.trash stays
  // empty.
  const std::string trash = folders.ShellFolderValue(false, "Trash");
  if (!trash.empty() && fs.FolderExists(trash))
    result.trash = platform::WithTrailingSeparator(trash);
  // Without drives, driveTrashes stays empty; with them, one drive may yield several trash
  // folders, each given a trailing separator.
  if (drives != nullptr) {
    for (const platform::DriveRoot& drive : drives->List()) {
      for (const std::string& found : fs.TrashFoldersAt(drive.root)) {
        result.driveTrashes.push_back(platform::WithTrailingSeparator(found));
      }
    }
  }
  const std::string recentList = folders.ShellFolderValue(false, "Recent File List");
  // The recent-file list is a file, so no separator is added, and it is kept only when FileExists
  // confirms it.
  if (!recentList.empty() && fs.FileExists(recentList)) result.recentList = recentList;
  return result;
}

// Unlike ResolveQuickClearFolders, nothing is checked against the file system; only the folders
// get the separator, and recentList is taken as the platform names it.
QuickClearFolders PlatformQuickClearFolders(platform::SpecialFolders& folders) {
  auto folder = [](const std::string& path) { return platform::WithTrailingSeparator(path); };
  QuickClearFolders result;
  result.temp = folder(folders.TempFolder());
  result.windowsTemp = folder(folders.SystemTempFolder());
  result.cache = folder(folders.ShellFolderValue(false, "Cache"));
  result.history = folder(folders.ShellFolderValue(false, "History"));
  result.cookies = folder(folders.ShellFolderValue(false, "Cookies"));
  result.recent = folder(folders.ShellFolderValue(false, "Recent"));
  result.trash = folder(folders.ShellFolderValue(false, "Trash"));
  result.recentList = folders.ShellFolderValue(false, "Recent File List");
  return result;
}

std::vector<std::vector<std::string>> QuickClearLocationTargets(const QuickClearFolders& folders) {
  // Each location chosen alone, in the order of the keys.
  bool settings::QuickClearLocations::*const kLocations[] = {
      &settings::QuickClearLocations::tempDir, &settings::QuickClearLocations::windowsTempDir,
      &settings::QuickClearLocations::cache,   &settings::QuickClearLocations::history,
      &settings::QuickClearLocations::cookies, &settings::QuickClearLocations::recent,
      &settings::QuickClearLocations::trash};
  std::vector<std::vector<std::string>> targets;
  for (bool settings::QuickClearLocations::*location : kLocations) {
    // One false per location member; the pointer-to-member then sets exactly one, so each loop
    // pass asks ChosenQuickClearFolders as if that location alone were chosen.
    settings::QuickClearLocations alone{false, false, false, false, false, false, false};
    alone.*location = true;
    std::vector<std::string> paths;
    for (std::string& folder : ChosenQuickClearFolders(alone, folders)) {
      // Empty placeholders are dropped; with no user trash but one drive trash
      // "/mnt/d/.Trash-1000/", the trash entry becomes "/mnt/d/.Trash-1000/files/" and
      // "/mnt/d/.Trash-1000/info/" only.
      if (!folder.empty()) paths.push_back(std::move(folder));
    }
    // Only the recent location adds a file here: the recent-file list.
    for (std::string& file : ChosenQuickClearFiles(alone, folders))
      paths.push_back(std::move(file));
    targets.push_back(std::move(paths));
  }
  return targets;
}

QuickClearFolders RealQuickClearFolders(platform::FileSystem& fs,
                                        const QuickClearFolders& folders) {
  QuickClearFolders real;
  real.temp = RealOrEmpty(fs, folders.temp);
  real.windowsTemp = RealOrEmpty(fs, folders.windowsTemp);
  real.cache = RealOrEmpty(fs, folders.cache);
  real.history = RealOrEmpty(fs, folders.history);
  real.cookies = RealOrEmpty(fs, folders.cookies);
  real.recent = RealOrEmpty(fs, folders.recent);
  real.trash = RealOrEmpty(fs, folders.trash);
  // Drive trashes that do not resolve are left out entirely, not kept as empty entries like the
  // single folders above.
  for (const std::string& trash : folders.driveTrashes) {
    if (std::string folder = RealOrEmpty(fs, trash); !folder.empty()) {
      real.driveTrashes.push_back(std::move(folder));
    }
  }
  // The recent-file list is copied as it is, not resolved.
  real.recentList = folders.recentList;
  return real;
}

std::vector<std::string> ChosenQuickClearFolders(const settings::QuickClearLocations& chosen,
                                                 const QuickClearFolders& folders) {
  std::vector<std::string> list;
  AppendChosen(list, chosen.tempDir, folders.temp);
  AppendChosen(list, chosen.windowsTempDir && !folders.windowsTemp.empty(), folders.windowsTemp);
  AppendChosen(list, chosen.cache, folders.cache);
  AppendChosen(list, chosen.history, folders.history);
  AppendChosen(list, chosen.cookies, folders.cookies);
  AppendChosen(list, chosen.recent, folders.recent);
  if (chosen.trash) {
    // What the trash holds: the trashed entries and their descriptions (the freedesktop.org
    // trash rules); the scan and the sweep leave the two folders themselves in place.
    if (folders.trash.empty()) list.emplace_back();
    std::vector<std::string> trashes = folders.driveTrashes;
    // The user's trash comes first, then the drives' in their order; "/home/u/.local/share/Trash/"
    // gives "/home/u/.local/share/Trash/files/" and "/home/u/.local/share/Trash/info/".
    if (!folders.trash.empty()) trashes.insert(trashes.begin(), folders.trash);
    for (const std::string& trash : trashes) {
      list.push_back(trash + "files" + platform::kPathSeparator);
      list.push_back(trash + "info" + platform::kPathSeparator);
    }
  }
  return list;
}

std::vector<std::string> ChosenQuickClearFiles(const settings::QuickClearLocations& chosen,
                                               const QuickClearFolders& folders) {
  std::vector<std::string> files;
  // The file is added only when recent is chosen and a list file was found.
  if (chosen.recent && !folders.recentList.empty()) files.push_back(folders.recentList);
  return files;
}

std::vector<std::string> QuickClearFilters([[maybe_unused]] const QuickClearFolders& folders) {
  std::vector<std::string> filters = {"*desktop.ini"};
#ifndef _WIN32
  // A running session keeps its sockets, locks and private folders in the temporary folders;
  // deleting them would break the session (the display, ssh and tmux sessions, sound, the
  // private temporary folders of system services).
  for (const std::string* temp : {&folders.temp, &folders.windowsTemp}) {
    // A missing temporary folder adds none of the session patterns, which are anchored to the
    // folder they protect.
    if (temp->empty()) continue;
    for (const char* pattern : {"xauth*", ".X*-lock", ".X11-unix/*", ".ICE-unix/*", "ssh-*/*",
                                "tmux-*/*", "systemd-private-*/*", "pulse-*/*"}) {
      filters.push_back(*temp + pattern);
    }
  }
  // State that programs keep in the cache folder although it is no cache.
  if (!folders.cache.empty()) {
    for (const char* pattern : {"keepassxc/*", "ibus/*", "obexd/*"}) {
      filters.push_back(folders.cache + pattern);
    }
  }
#endif
  return filters;
}

std::vector<std::string> DownloadStoreFilters(const std::string& cache) {
  std::vector<std::string> filters;
  // Without a cache folder no store filters are made.
  if (cache.empty()) return filters;
  for (std::string_view store : kDownloadStores) {
    std::string filter = cache;
    for (char c : store) filter.push_back(c == '/' ? platform::kPathSeparator : c);
    filters.push_back(filter.append({platform::kPathSeparator, '*'}));
  }
  return filters;
}

void SetUpQuickClearSearch(search::FindFile& search, const std::vector<std::string>& filters) {
  search::FileCriteria& files = search.Criteria().Files();
  files.SetFileName({});
  files.SetSubfolders(true);
  files.SetMinLevel(0);
  files.SetMaxLevel(0);
  files.SetFilters(filters);
  files.SetLeavesLiveData(true);  // programs' stores are never junk
  // kIgnore lets the hidden and system state neither admit nor exclude an entry, so hidden files
  // are listed with the rest.
  search.Criteria().Attributes().SetHidden(search::AttributeStatus::kIgnore);
  search.Criteria().Attributes().SetSystem(search::AttributeStatus::kIgnore);
  // Sockets, FIFOs and device nodes are no files to delete: the programs that made them use
  // them (and the deletion layer refuses them anyway).
  search.Criteria().Attributes().SetDevice(search::AttributeStatus::kUnset);
  // The scan runs on a worker thread, so its reports reach the window thread later rather than
  // during this call.
  search.SetThreaded(true);
  search.SetReportsTimes(false);  // the rows show no times
}

std::optional<std::string> QuickClearTotalsLine(const std::string& format,
                                                const QuickClearTotals& totals) {
  const std::string count = std::to_string(totals.count);
  const std::string size = fsutil::FormatFileSize(static_cast<double>(totals.bytes));
  // nullopt when the format does not take two texts; for 3 files the count text is "3" and the
  // size text is FormatFileSize's wording of the byte total.
  return lang::FormatWithTexts(format, {count, size});
}

}  // namespace ostrel::tools
