#include "tools/invalid_shortcuts_search.h"

#include "fsutil/shell_folders.h"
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
  for (const Choice& choice : choices) {
    if (!choice.chosen) continue;
    chosen.push_back(fsutil::GetShellFolder(folders, fs, choice.selector, choice.common));
  }
  return chosen;
}

void SetUpShortcutSearch(search::TFindFile& search) {
  search::TFileCriteria& files = search.Criteria().Files();
  files.SetFileName("*" + std::string(platform::kShortcutExtension));
  files.SetSubfolders(true);
  files.ClearFilters();
  search::TAttributesCriteria& attributes = search.Criteria().Attributes();
  attributes.Clear();
  attributes.SetDirectory(search::fsUnset);
  search.SetThreaded(false);
}

}  // namespace ostrel::tools
