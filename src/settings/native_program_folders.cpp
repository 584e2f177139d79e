/*
 * Gathers the facts about the running program from the platform (executable folder, whether it is
 * writable, user config folder, override) and leaves the choice of folders to
 * LocateProgramFolders.
 */
#include "platform/process.h"
#include "settings/program_folders.h"

namespace ostrel::settings {

ProgramFolders NativeProgramFolders(platform::FileSystem& fileSystem,
                                    std::string_view overrideSettingsDir) {
  FolderFacts facts;
  facts.executableFolder = platform::ExecutableFolder();
  facts.executableFolderWritable = platform::IsFolderWritable(facts.executableFolder);
  facts.userConfigFolder = platform::UserConfigFolder();
  facts.overrideSettingsDir = std::string(overrideSettingsDir);
  return LocateProgramFolders(fileSystem, facts);
}

}  // namespace ostrel::settings
