#include "tools/invalid_shortcuts_search.h"

#include <optional>

#include "fsutil/shell_folders.h"
#include "platform/protected_places.h"
#include "platform/shortcut_target.h"
#include "search/file_criteria.h"
#include "search/find_file.h"

namespace ostrel::tools {

std::vector<std::string> ShortcutFolders(platform::SpecialFolders& folders,
                                         platform::FileSystem& fs,
                                         const settings::ShortcutLocations& keys) {
  struct Choice {
    bool chosen;
    int selector;
    bool common;
  };
  const Choice choices[] = {
      {keys.programsCurrentUser, fsutil::kSfStartMenu, false},
      {keys.desktopCurrentUser, fsutil::kSfDesktop, false},
      {keys.programsAllUsers, fsutil::kSfStartMenu, true},
      {keys.desktopAllUsers, fsutil::kSfDesktop, true},
  };
  std::vector<std::string> chosen;
  std::optional<platform::ProtectedPlaces> places;
  for (const Choice& choice : choices) {
    if (!choice.chosen) continue;
    std::string folder = fsutil::GetShellFolder(folders, fs, choice.selector, choice.common);
    if (choice.common && !folder.empty()) {
      // The all-users menus of a POSIX system (/usr/share/applications) are the packages' own
      // files, which only the package manager changes, and those of Windows lie in ProgramData,
      // the programs' own: nothing there could be deleted, so they are not searched, and that is
      // no fault of the settings.
      if (!places) places = platform::CurrentProtectedPlaces();
      if (places->InSystemTree(folder)) continue;
    }
    chosen.push_back(std::move(folder));
  }
  return chosen;
}

void SetUpShortcutSearch(search::FindFile& search) {
  search::FileCriteria& files = search.Criteria().Files();
  files.SetFileName("*" + std::string(platform::kShortcutExtension));
  files.SetSubfolders(true);
  files.ClearFilters();
  search::AttributesCriteria& attributes = search.Criteria().Attributes();
  attributes.Clear();
  attributes.SetDirectory(search::AttributeStatus::kUnset);
  search.SetThreaded(false);
  search.SetReportsTimes(false);  // the rows show no times
}

}  // namespace ostrel::tools
