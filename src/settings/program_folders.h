// Where the program finds its files. `AppDir` is the executable's folder; the read-only data
// (Langs, Skins, Help) lies beside it, or in "../share/ostrel-disk-cleaner" for an installed
// program; Config.ini and ignore.ini lie beside the executable when the user may write there
// (portable use, as on Windows), else in the user's settings folder
// ("$XDG_CONFIG_HOME/Ostrel Labs"), or in the folder the command line names.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace ostrel::settings {

struct ProgramFolders {
  std::string appDir;       // the executable's folder, without a trailing separator
  std::string dataDir;      // Langs, Skins, Help
  std::string settingsDir;  // Config.ini, ignore.ini
  // Langs, Skins and Help as LocateProgramFolders resolved them (links followed once, as every
  // listing refuses a folder that is a link). Empty: the folder of that name in dataDir.
  std::string langsDir;
  std::string skinsDir;
  std::string helpDir;

  std::string ConfigIni() const;
  std::string IgnoreIni() const;
  std::string LangsFolder() const;
  std::string SkinsFolder() const;
  // The folder of the user's guides: "index.html" in it, and one sub-folder per language
  // (app/help_guide.h chooses among them).
  std::string HelpFolder() const;
  // The help contents when no language has a guide: "Help.chm" on Windows, "Help/index.html"
  // (opened in the browser) on POSIX.
  std::string HelpFile() const;
};

// What the choice of folders depends on, gathered from the platform by NativeProgramFolders.
struct FolderFacts {
  std::string executableFolder;
  bool executableFolderWritable = false;
  std::string userConfigFolder;     // $XDG_CONFIG_HOME, without the program's own sub-folder
  std::string overrideSettingsDir;  // empty: none
};

// The folders for `facts`; the data folder is chosen by what exists in `fileSystem`, and its
// Langs, Skins and Help folders are resolved there (a build tree links them to the sources, a
// package may link them elsewhere).
ProgramFolders LocateProgramFolders(platform::FileSystem& fileSystem, const FolderFacts& facts);

// The folders of the running program; `overrideSettingsDir` (may be empty) replaces the place
// of Config.ini and ignore.ini.
ProgramFolders NativeProgramFolders(platform::FileSystem& fileSystem,
                                    std::string_view overrideSettingsDir = {});

// The folder of the program's state (the records of the deletion passes that used the Trash):
// "Ostrel Labs" in the user's state folder ($XDG_STATE_HOME, %LOCALAPPDATA% on Windows).
std::string ProgramStateFolder();

// The file names, as the program spells them on every platform.
inline constexpr std::string_view kConfigFileName = "Config.ini";
inline constexpr std::string_view kIgnoreFileName = "ignore.ini";
inline constexpr std::string_view kSettingsSubfolder = "Ostrel Labs";
inline constexpr std::string_view kInstalledDataFolder = "../share/ostrel-disk-cleaner";
inline constexpr std::string_view kLangsFolderName = "Langs";
inline constexpr std::string_view kSkinsFolderName = "Skins";
inline constexpr std::string_view kHelpFolderName = "Help";
inline constexpr std::string_view kHelpPageName = "index.html";

}  // namespace ostrel::settings
