// Which user's guide the help button opens. The help folder holds one guide per language, in a
// folder named as the language file's stem ("Help/German/index.html"), and "Help/index.html",
// which leads to them.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "settings/program_folders.h"

namespace ostrel::app {

// The guide of `language` (the current language's stem; the folder is matched without regard to
// case, as language files are), else the English guide, else the folders' own help file
// (ProgramFolders::HelpFile), which is returned even when it is missing: the browser then says
// so.
std::string HelpGuide(platform::FileSystem& fs, const settings::ProgramFolders& folders,
                      std::string_view language);

// The language whose guide stands in for a language without one.
inline constexpr std::string_view kFallbackGuideLanguage = "English";

}  // namespace ostrel::app
