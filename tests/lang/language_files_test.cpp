// Finding the language folder and the files in it.
#include "lang/language_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/services.h"
#include "settings/program_folders.h"
#include "support/scratch_folder.h"

namespace ostrel::lang {
namespace {

class LanguageFilesTest : public ::testing::Test {
 protected:
  LanguageFilesTest() : services_(platform::CreateNativeServices()), fs_(*services_.fileSystem) {}

  ostrel::test::ScratchFolder scratch_;
  platform::Services services_;
  platform::FileSystem& fs_;
};

// The data folders as the program finds them from its executable's folder.
settings::ProgramFolders Locate(platform::FileSystem& fs, const std::string& executableFolder) {
  return settings::LocateProgramFolders(fs, {executableFolder, false, "", ""});
}

TEST_F(LanguageFilesTest, TheFolderBesideTheExecutableComesFirst) {
  scratch_.MakeFolder("bin/Langs");
  scratch_.MakeFolder("share/ostrel-disk-cleaner/Langs");
  EXPECT_EQ(Locate(fs_, scratch_ / "bin").LangsFolder(), scratch_ / "bin/Langs");
}

TEST_F(LanguageFilesTest, AnInstalledProgramFindsItsSharedFolder) {
  scratch_.MakeFolder("bin");
  scratch_.MakeFolder("share/ostrel-disk-cleaner/Langs");
  EXPECT_EQ(Locate(fs_, scratch_ / "bin").LangsFolder(),
            scratch_ / "share/ostrel-disk-cleaner/Langs");
}

TEST_F(LanguageFilesTest, WithNoFolderAtAllTheOneBesideTheExecutableIsNamed) {
  scratch_.MakeFolder("bin");
  EXPECT_EQ(Locate(fs_, scratch_ / "bin").LangsFolder(), scratch_ / "bin/Langs");
  settings::ProgramFolders folders;
  folders.dataDir = scratch_ / "data";
  EXPECT_EQ(folders.LangsFolder(), scratch_ / "data/Langs");
}

#ifndef _WIN32
// A build tree links its data folders to the sources: listings refuse a folder that is a link,
// so the folders are resolved when they are located and the languages are listed there.
TEST_F(LanguageFilesTest, LinkedDataFoldersAreResolvedAndListed) {
  scratch_.MakeFolder("bin");
  scratch_.MakeFile("source/Langs/German.lng", "[FILE]\nNAME=Deutsch\n");
  scratch_.MakeFile("source/Skins/Midnight.ini");
  scratch_.MakeFile("source/Help/index.html");
  scratch_.MakeFolder("share/ostrel-disk-cleaner");
  for (const char* name : {"Langs", "Skins", "Help"}) {
    ASSERT_EQ(::symlink((scratch_ / "source/" + std::string(name)).c_str(),
                        (scratch_ / "share/ostrel-disk-cleaner/" + std::string(name)).c_str()),
              0);
  }
  const settings::ProgramFolders folders = Locate(fs_, scratch_ / "bin");
  EXPECT_EQ(folders.LangsFolder(), scratch_ / "source/Langs");
  EXPECT_EQ(folders.SkinsFolder(), scratch_ / "source/Skins");
  EXPECT_EQ(folders.HelpFile(), scratch_ / "source/Help/index.html");
  EXPECT_EQ(FindFileIgnoringCase(fs_, folders.LangsFolder(), "german.lng"),
            scratch_ / "source/Langs/German.lng");
}
#endif

// The file a search found, as the file system names it: on Windows any spelling of the name
// opens the file, so the name is compared without regard to case there.
std::optional<std::string> AsTheFileSystemNamesIt(std::optional<std::string> path) {
#ifdef _WIN32
  if (path)
    std::transform(path->begin(), path->end(), path->begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
#endif
  return path;
}

TEST_F(LanguageFilesTest, FileNamesMatchWithoutRegardToCaseButTheExactNameWins) {
  std::string langs = scratch_.MakeFolder("Langs");
  scratch_.MakeFile("Langs/English.lng");
  scratch_.MakeFile("Langs/german.LNG");
  scratch_.MakeFile("Langs/RUSSIAN.lng");
#ifndef _WIN32  // a file system that tells case apart holds both names
  scratch_.MakeFile("Langs/russian.lng");
#endif
  scratch_.MakeFolder("Langs/French.lng");
  struct Case {
    std::string_view name;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"English.lng", scratch_ / "Langs/English.lng"},
      {"english.lng", scratch_ / "Langs/English.lng"},
      {"German.lng", scratch_ / "Langs/german.LNG"},
      {"RUSSIAN.lng", scratch_ / "Langs/RUSSIAN.lng"},
#ifndef _WIN32
      {"russian.lng", scratch_ / "Langs/russian.lng"},
#endif
      {"French.lng", std::nullopt},
      {"Spanish.lng", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsTheFileSystemNamesIt(FindFileIgnoringCase(fs_, langs, c.name)),
              AsTheFileSystemNamesIt(c.found))
        << c.name;
  }
  EXPECT_EQ(FindFileIgnoringCase(fs_, scratch_ / "none", "English.lng"), std::nullopt);
}

TEST_F(LanguageFilesTest, TextIsUtf8OrWindows1251) {
  std::string utf8 = scratch_.MakeFile("a.txt", "Удаление");
  std::string legacy = scratch_.MakeFile("b.txt", "\xD3\xE4\xE0\xEB\xE5\xED\xE8\xE5");
  EXPECT_EQ(ReadLanguageText(fs_, utf8), "Удаление");
  EXPECT_EQ(ReadLanguageText(fs_, legacy), "Удаление");
  EXPECT_EQ(ReadLanguageText(fs_, scratch_ / "missing.txt"), std::nullopt);
}

}  // namespace
}  // namespace ostrel::lang
