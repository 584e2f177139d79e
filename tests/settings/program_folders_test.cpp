/*
 * Checks how LocateProgramFolders picks the program, data and settings folders from the platform's
 * facts and from what a memory file system holds. Each test states its folders with "/", turns
 * them native through Facts, and compares the results back through SlashPath, so one expectation
 * serves every platform. A Langs folder beside the executable keeps everything there. A Langs
 * folder under the share folder next to bin moves data there and settings to the user's folder.
 * Without either, data stays beside the executable. An override folder takes the settings.
 */
#include "settings/program_folders.h"

#include <gtest/gtest.h>

#include "settings/memory_file_system.h"
#include "support/native_path.h"

namespace ostrel::settings {
namespace {

using test::SlashPath;

// The facts as the platform gives them: every folder in its native form.
FolderFacts Facts(std::string_view executableFolder, bool writable, std::string_view userConfig,
                  std::string_view overrideDir) {
  // The fields go in the order executable folder, writable flag, user config folder, override
  // folder; an empty override stays empty.
  return {test::NativePath(executableFolder), writable, test::NativePath(userConfig),
          test::NativePath(overrideDir)};
}

TEST(ProgramFoldersTest, PortableProgramKeepsEverythingBesideTheExecutable) {
  test::MemoryFileSystem fs;
  fs.AddFolder("/opt/odc/Langs");
  // The trailing "/" of "/opt/odc/" is dropped in every result, and a writable folder with Langs
  // beside it makes all three folders the same.
  const ProgramFolders folders =
      LocateProgramFolders(fs, Facts("/opt/odc/", true, "/home/u/.config", ""));
  EXPECT_EQ(SlashPath(folders.appDir), "/opt/odc");
  EXPECT_EQ(SlashPath(folders.dataDir), "/opt/odc");
  EXPECT_EQ(SlashPath(folders.settingsDir), "/opt/odc");
  EXPECT_EQ(SlashPath(folders.ConfigIni()), "/opt/odc/Config.ini");
  EXPECT_EQ(SlashPath(folders.IgnoreIni()), "/opt/odc/ignore.ini");
  EXPECT_EQ(SlashPath(folders.SkinsFolder()), "/opt/odc/Skins");
#ifdef _WIN32
  EXPECT_EQ(SlashPath(folders.HelpFile()), "/opt/odc/Help.chm");
#else
  EXPECT_EQ(SlashPath(folders.HelpFile()), "/opt/odc/Help/index.html");
#endif
}

TEST(ProgramFoldersTest, InstalledProgramUsesSharedDataAndTheUserFolder) {
  test::MemoryFileSystem fs;
  fs.AddFolder("/usr/bin");
  fs.AddFolder("/usr/share/ostrel-disk-cleaner/Langs");
  // Not writable and no Langs beside the executable, so "/usr/share/ostrel-disk-cleaner" is found
  // from "/usr/bin" and settings go to "<userConfig>/Ostrel Labs".
  const ProgramFolders folders =
      LocateProgramFolders(fs, Facts("/usr/bin", false, "/home/u/.config", ""));
  EXPECT_EQ(SlashPath(folders.appDir), "/usr/bin");
  EXPECT_EQ(SlashPath(folders.dataDir), "/usr/share/ostrel-disk-cleaner");
  EXPECT_EQ(SlashPath(folders.settingsDir), "/home/u/.config/Ostrel Labs");
  EXPECT_EQ(SlashPath(folders.ConfigIni()), "/home/u/.config/Ostrel Labs/Config.ini");
  EXPECT_EQ(SlashPath(folders.SkinsFolder()), "/usr/share/ostrel-disk-cleaner/Skins");
}

// Root may write to an installed program's bin folder: the settings still go to the user's
// folder on POSIX, never beside the program, where every user would share them.
TEST(ProgramFoldersTest, AnInstalledProgramInAWritableFolderKeepsSettingsPerUser) {
  test::MemoryFileSystem fs;
  fs.AddFolder("/usr/local/bin");
  fs.AddFolder("/usr/local/share/ostrel-disk-cleaner/Langs");
  const ProgramFolders folders =
      LocateProgramFolders(fs, Facts("/usr/local/bin", true, "/root/.config", ""));
  EXPECT_EQ(SlashPath(folders.dataDir), "/usr/local/share/ostrel-disk-cleaner");
#ifdef _WIN32
  EXPECT_EQ(SlashPath(folders.settingsDir), "/usr/local/bin");
#else
  EXPECT_EQ(SlashPath(folders.settingsDir), "/root/.config/Ostrel Labs");
#endif
}

TEST(ProgramFoldersTest, NoDataAnywhereStaysBesideTheExecutable) {
  test::MemoryFileSystem fs;
  // No Langs folder exists anywhere in this file system, so dataDir falls back to the executable
  // folder.
  const ProgramFolders folders = LocateProgramFolders(fs, Facts("/x/bin", false, "/cfg", ""));
  EXPECT_EQ(SlashPath(folders.dataDir), "/x/bin");
}

TEST(ProgramFoldersTest, OverrideFolderHoldsTheSettings) {
  test::MemoryFileSystem fs;
  const ProgramFolders absolute =
      LocateProgramFolders(fs, Facts("/opt/odc", true, "/cfg", "/srv/settings/"));
  EXPECT_EQ(SlashPath(absolute.settingsDir), "/srv/settings");
  EXPECT_EQ(SlashPath(absolute.ConfigIni()), "/srv/settings/Config.ini");
  EXPECT_EQ(SlashPath(absolute.IgnoreIni()), "/srv/settings/ignore.ini");
  // A relative override is resolved against the current folder, which this file system gives as
  // "/cwd".
  const ProgramFolders relative = LocateProgramFolders(fs, Facts("/opt/odc", true, "/cfg", "conf"));
  EXPECT_EQ(SlashPath(relative.settingsDir), "/cwd/conf");
}

}  // namespace
}  // namespace ostrel::settings
