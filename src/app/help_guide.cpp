/*
 * Picks the help page: first the guide in the current language's folder, then the guide in the
 * fallback language's folder, then the folders' own help file.
 */
#include "app/help_guide.h"

#include <optional>

#include "lang/language_files.h"
#include "platform/path.h"

namespace ostrel::app {

std::string HelpGuide(platform::FileSystem& fs, const settings::ProgramFolders& folders,
                      std::string_view language) {
  const std::string helpFolder = folders.HelpFolder();
  // A candidate needs both its folder and the page inside it; a folder without the page falls
  // through to the next candidate.
  for (std::string_view candidate : {language, kFallbackGuideLanguage}) {
    const std::optional<std::string> folder =
        lang::FindFolderIgnoringCase(fs, helpFolder, candidate);
    if (!folder) continue;
    std::string guide =
        platform::WithTrailingSeparator(*folder) + std::string(settings::kHelpPageName);
    if (fs.FileExists(guide)) return guide;
  }
  return folders.HelpFile();
}

}  // namespace ostrel::app
