#include "settings/program_folders.h"

#include <optional>

#include "platform/path.h"
#include "platform/process.h"

namespace ostrel::settings {
namespace {

std::string Join(std::string_view folder, std::string_view name) {
  return platform::WithTrailingSeparator(folder) + std::string(name);
}

// "../share/..." with the platform's separators, folded onto the executable's folder.
std::string InstalledDataFolder(platform::FileSystem& fileSystem, std::string_view appDir) {
  std::string relative(kInstalledDataFolder);
  for (char& c : relative) {
    if (c == '/') c = platform::kPathSeparator;
  }
  return platform::WithoutTrailingSeparator(fileSystem.FullPath(Join(appDir, relative)));
}

// Whether Config.ini and ignore.ini lie beside the executable. On Windows whenever the user may
// write there. On POSIX only for a portable copy (its data beside it): an installed program
// keeps them per user, also when root, who may write to its bin folder, runs it.
bool KeepsSettingsBeside(const FolderFacts& facts, bool dataBeside) {
#ifdef _WIN32
  (void)dataBeside;
  return facts.executableFolderWritable;
#else
  return facts.executableFolderWritable && dataBeside;
#endif
}

// `name` in `dataDir` with links resolved; empty when there is no such folder.
std::string ResolvedDataFolder(platform::FileSystem& fileSystem, std::string_view dataDir,
                               std::string_view name) {
  const std::optional<std::string> real = fileSystem.RealFolder(Join(dataDir, name));
  return real ? platform::WithoutTrailingSeparator(*real) : std::string();
}

}  // namespace

std::string ProgramFolders::ConfigIni() const {
  return Join(settingsDir, kConfigFileName);
}
std::string ProgramFolders::IgnoreIni() const {
  return Join(settingsDir, kIgnoreFileName);
}
std::string ProgramFolders::LangsFolder() const {
  return langsDir.empty() ? Join(dataDir, kLangsFolderName) : langsDir;
}
std::string ProgramFolders::SkinsFolder() const {
  return skinsDir.empty() ? Join(dataDir, kSkinsFolderName) : skinsDir;
}

std::string ProgramFolders::HelpFolder() const {
  return helpDir.empty() ? Join(dataDir, kHelpFolderName) : helpDir;
}

std::string ProgramFolders::HelpFile() const {
#ifdef _WIN32
  return Join(dataDir, "Help.chm");
#else
  return Join(HelpFolder(), kHelpPageName);
#endif
}

ProgramFolders LocateProgramFolders(platform::FileSystem& fileSystem, const FolderFacts& facts) {
  ProgramFolders folders;
  folders.appDir = platform::WithoutTrailingSeparator(facts.executableFolder);

  folders.dataDir = folders.appDir;
  const bool dataBeside = fileSystem.FolderExists(Join(folders.appDir, kLangsFolderName)) ||
                          fileSystem.FolderExists(Join(folders.appDir, kSkinsFolderName));
  if (!dataBeside) {
    const std::string installed = InstalledDataFolder(fileSystem, folders.appDir);
    if (fileSystem.FolderExists(installed)) folders.dataDir = installed;
  }
  folders.langsDir = ResolvedDataFolder(fileSystem, folders.dataDir, kLangsFolderName);
  folders.skinsDir = ResolvedDataFolder(fileSystem, folders.dataDir, kSkinsFolderName);
  folders.helpDir = ResolvedDataFolder(fileSystem, folders.dataDir, kHelpFolderName);

  if (!facts.overrideSettingsDir.empty()) {
    folders.settingsDir =
        platform::WithoutTrailingSeparator(fileSystem.FullPath(facts.overrideSettingsDir));
  } else if (KeepsSettingsBeside(facts, dataBeside) || facts.userConfigFolder.empty()) {
    folders.settingsDir = folders.appDir;
  } else {
    folders.settingsDir = Join(facts.userConfigFolder, kSettingsSubfolder);
  }
  return folders;
}

std::string ProgramStateFolder() {
  return platform::UserStateFolder() + platform::kPathSeparator + std::string(kSettingsSubfolder);
}

}  // namespace ostrel::settings
