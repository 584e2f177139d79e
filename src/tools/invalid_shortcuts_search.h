// What the invalid-shortcut search looks at, apart from its window: the locations the settings
// choose and the settings of its search.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/special_folders.h"
#include "settings/config_store.h"

namespace ostrel::search {
class FindFile;
}

namespace ostrel::tools {

// The folders to search: for each location key that is true, in the order ProgramsCurrentUser,
// DesktopCurrentUser, ProgramsAllUsers, DesktopAllUsers, the folder (the current user's or all
// users' start menu or desktop), as named. A folder the platform cannot supply is an empty
// entry (the search skips it), so the list is empty only when every key is false.
std::vector<std::string> ShortcutFolders(platform::SpecialFolders& folders,
                                         platform::FileSystem& fs,
                                         const settings::ShortcutLocations& keys);

// Sets up a search as the invalid-shortcut window has it: the platform's shortcut files
// ("*.lnk", "*.desktop") in the folders and their sub-folders, hidden and system ones included,
// no folder skipped for its attributes, folders themselves never reported, on the caller's
// thread.
void SetUpShortcutSearch(search::FindFile& search);

}  // namespace ostrel::tools
