// Where Quick clear looks and what it keeps out, built from the "QC" settings and the special
// folders, apart from any window so that the command line and the tests build the same search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/special_folders.h"
#include "settings/config_store.h"

namespace ostrel::search {
class FindFile;
}

namespace ostrel::tools {

// The folders Quick clear can empty, each ending with the separator, or empty when the
// platform has no such folder (or it does not exist); and the files it can delete.
struct QuickClearFolders {
  std::string temp;         // the user's temporary folder
  std::string windowsTemp;  // the Windows folder's "Temp"; the system-wide /var/tmp on POSIX
  std::string cache;        // the browser cache ($XDG_CACHE_HOME on POSIX)
  std::string history;      // the browsing history (none on POSIX)
  std::string cookies;      // the cookies (none on POSIX)
  std::string recent;       // the recently used documents
  std::string trash;        // the user's trash, whose "files" and "info" are emptied (POSIX)
  std::string recentList;   // GTK's list of recent files, a file of its own (POSIX)
  // The user's trash folders at the top of the other mounted drives, emptied with the home one
  // (FileSystem::TrashFoldersAt; POSIX)
  std::vector<std::string> driveTrashes;
};

// The folders of the current user, as the platform has them now; the trash folders at the top
// of each of `drives` (when given) too.
QuickClearFolders ResolveQuickClearFolders(platform::SpecialFolders& folders,
                                           platform::FileSystem& fs,
                                           platform::Drives* drives = nullptr);

// Where the platform keeps each folder, whether or not it exists now (nothing is resolved or
// asked of the file system): an empty entry is a location that has no folder on this platform.
QuickClearFolders PlatformQuickClearFolders(platform::SpecialFolders& folders);

// What each location clears, in the order of the "QC" keys (temporary, Windows temporary,
// cache, history, cookies, recent, trash): its folders and files, as a scan of that location
// alone takes them; an empty list for a location that has no folder in `folders`.
std::vector<std::vector<std::string>> QuickClearLocationTargets(const QuickClearFolders& folders);

// The same folders, each resolved to its real path (FileSystem::RealFolder); empty when missing.
QuickClearFolders RealQuickClearFolders(platform::FileSystem& fs, const QuickClearFolders& folders);

// The chosen folders, in the order temporary, Windows temporary, cache, history, cookies,
// recent, then the trash's "files" and "info" folders (the trash folder itself and those two
// stay; only what they hold goes), followed by those of each drive's trash. A chosen folder that
// the platform lacks is an empty entry (the scan skips it), except the Windows temporary folder,
// which is then left out. All seven unchosen: an empty list, and nothing is scanned.
std::vector<std::string> ChosenQuickClearFolders(const settings::QuickClearLocations& chosen,
                                                 const QuickClearFolders& folders);

// The single files the chosen locations add to the scan (the list of recent files with
// "Recent"), each a full path; only files that exist.
std::vector<std::string> ChosenQuickClearFiles(const settings::QuickClearLocations& chosen,
                                               const QuickClearFolders& folders);

// The cache folder's large download stores: models, browser builds and built packages that
// programs fetched or built at length and would fetch again, not a browser's cache. Each is a
// folder below the cache folder; its files are left out of Quick clear unless the user chose
// them (kept small and data-like: the names only).
inline constexpr std::string_view kDownloadStores[] = {
    "huggingface", "torch", "ms-playwright", "puppeteer", "pip/wheels", "whisper", "lm-studio",
};

// The filters that keep the download stores of the cache folder `cache` out of the scan.
std::vector<std::string> DownloadStoreFilters(const std::string& cache);

// The scan's exclusion filters: "*desktop.ini" (a desktop.ini is never listed nor deleted),
// and on POSIX what a running desktop session keeps in the temporary folders (X authority and
// lock files, and everything below .X11-unix, .ICE-unix, ssh-*, tmux-*, systemd-private-* and
// pulse-*) and in the cache folder though it is no cache (keepassxc, ibus, obexd). The folders
// are those the scan walks (RealQuickClearFolders), so the patterns meet the rows' paths.
std::vector<std::string> QuickClearFilters(const QuickClearFolders& folders);

// Sets up the search as the Quick clear window has it: every name, sub-folders, the filters,
// hidden and system files reported and hidden and system folders entered, sockets, FIFOs and
// devices never reported, programs' live data left alone, on a worker thread.
void SetUpQuickClearSearch(search::FindFile& search, const std::vector<std::string>& filters);

// `QuickClearTotals`: the number of listed files and the sum of their sizes.
struct QuickClearTotals {
  std::uint32_t count = 0;
  std::int64_t bytes = 0;
};

// The totals line: `format` (Lang_TotalsFormat) with the count and the size text of the total;
// nullopt when the format does not take two texts (the line then stays as it was).
std::optional<std::string> QuickClearTotalsLine(const std::string& format,
                                                const QuickClearTotals& totals);

}  // namespace ostrel::tools
