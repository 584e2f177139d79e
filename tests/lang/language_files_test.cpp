// Finding the language folder and the files in it.
#include "lang/language_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "platform/services.h"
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

TEST_F(LanguageFilesTest, TheFolderBesideTheExecutableComesFirst) {
  scratch_.MakeFolder("bin/Langs");
  scratch_.MakeFolder("share/ostrel-disk-cleaner/Langs");
  EXPECT_EQ(LocateLangsFolder(fs_, scratch_ / "bin"), scratch_ / "bin/Langs");
}

TEST_F(LanguageFilesTest, AnInstalledProgramFindsItsSharedFolder) {
  scratch_.MakeFolder("bin");
  scratch_.MakeFolder("share/ostrel-disk-cleaner/Langs");
  EXPECT_EQ(LocateLangsFolder(fs_, scratch_ / "bin"), scratch_ / "share/ostrel-disk-cleaner/Langs");
}

TEST_F(LanguageFilesTest, WithNoFolderAtAllTheOneBesideTheExecutableIsNamed) {
  scratch_.MakeFolder("bin");
  EXPECT_EQ(LocateLangsFolder(fs_, scratch_ / "bin"), scratch_ / "bin/Langs");
  settings::ProgramFolders folders;
  folders.dataDir = scratch_ / "data";
  EXPECT_EQ(LangsFolder(folders), scratch_ / "data/Langs");
}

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
