#include "settings/program_folders.h"

#include <gtest/gtest.h>

#include "settings/memory_file_system.h"

namespace ostrel::settings {
namespace {

TEST(ProgramFoldersTest, PortableProgramKeepsEverythingBesideTheExecutable) {
  test::MemoryFileSystem fs;
  fs.AddFolder("/opt/odc/Langs");
  const ProgramFolders folders =
      LocateProgramFolders(fs, {"/opt/odc/", true, "/home/u/.config", ""});
  EXPECT_EQ(folders.appDir, "/opt/odc");
  EXPECT_EQ(folders.dataDir, "/opt/odc");
  EXPECT_EQ(folders.settingsDir, "/opt/odc");
  EXPECT_EQ(folders.ConfigIni(), "/opt/odc/Config.ini");
  EXPECT_EQ(folders.IgnoreIni(), "/opt/odc/ignore.ini");
  EXPECT_EQ(folders.SkinsFolder(), "/opt/odc/Skins");
  EXPECT_EQ(folders.HelpFile(), "/opt/odc/Help/index.html");
}

TEST(ProgramFoldersTest, InstalledProgramUsesSharedDataAndTheUserFolder) {
  test::MemoryFileSystem fs;
  fs.AddFolder("/usr/bin");
  fs.AddFolder("/usr/share/ostrel-disk-cleaner/Langs");
  const ProgramFolders folders =
      LocateProgramFolders(fs, {"/usr/bin", false, "/home/u/.config", ""});
  EXPECT_EQ(folders.appDir, "/usr/bin");
  EXPECT_EQ(folders.dataDir, "/usr/share/ostrel-disk-cleaner");
  EXPECT_EQ(folders.settingsDir, "/home/u/.config/Ostrel Labs");
  EXPECT_EQ(folders.ConfigIni(), "/home/u/.config/Ostrel Labs/Config.ini");
  EXPECT_EQ(folders.SkinsFolder(), "/usr/share/ostrel-disk-cleaner/Skins");
}

TEST(ProgramFoldersTest, NoDataAnywhereStaysBesideTheExecutable) {
  test::MemoryFileSystem fs;
  const ProgramFolders folders = LocateProgramFolders(fs, {"/x/bin", false, "/cfg", ""});
  EXPECT_EQ(folders.dataDir, "/x/bin");
}

TEST(ProgramFoldersTest, OverrideFolderHoldsTheSettings) {
  test::MemoryFileSystem fs;
  const ProgramFolders absolute =
      LocateProgramFolders(fs, {"/opt/odc", true, "/cfg", "/srv/settings/"});
  EXPECT_EQ(absolute.settingsDir, "/srv/settings");
  EXPECT_EQ(absolute.ConfigIni(), "/srv/settings/Config.ini");
  EXPECT_EQ(absolute.IgnoreIni(), "/srv/settings/ignore.ini");
  const ProgramFolders relative = LocateProgramFolders(fs, {"/opt/odc", true, "/cfg", "conf"});
  EXPECT_EQ(relative.settingsDir, "/cwd/conf");
}

}  // namespace
}  // namespace ostrel::settings
