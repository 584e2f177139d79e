// The guide the help button opens, over help folders built in a scratch folder.
#include "app/help_guide.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lang/catalogue.h"
#include "lang/language_chooser.h"
#include "lang/language_file.h"
#include "platform/code_page.h"
#include "platform/path.h"
#include "platform/services.h"
#include "support/build_paths.h"
#include "support/scratch_folder.h"

namespace ostrel::app {
namespace {

// On Windows any spelling of a name opens the folder, so the path found keeps the spelling
// asked for: paths compare without regard to case there.
std::string AsTheFileSystemNamesIt(std::string path) {
#ifdef _WIN32
  return platform::LowerCase(path);
#else
  return path;
#endif
}

// `path` with the platform's separators.
std::string NativeSeparators(std::string path) {
  for (char& c : path) {
    if (c == '/') c = platform::kPathSeparator;
  }
  return path;
}

TEST(HelpGuide, TheLanguagesGuideThenEnglishThenTheHelpFile) {
  struct Case {
    std::string_view what;
    std::vector<std::string_view> pages;  // the files below the data folder
    std::string_view language;
    std::string_view expected;  // below the data folder; empty: ProgramFolders::HelpFile
  };
  const std::vector<std::string_view> allGuides = {"Help/index.html", "Help/English/index.html",
                                                   "Help/German/index.html",
                                                   "Help/Russian/index.html"};
  const Case cases[] = {
      {"a language with its guide", allGuides, "German", "Help/German/index.html"},
      {"its stem in another case", allGuides, "russian", "Help/Russian/index.html"},
      {"a language without a guide", allGuides, "Spanish", "Help/English/index.html"},
      {"a guide folder without its page",
       {"Help/index.html", "Help/English/index.html", "Help/Spanish/notes.txt"},
       "Spanish",
       "Help/English/index.html"},
      {"no language chosen yet", allGuides, "", "Help/English/index.html"},
      {"no English guide either", {"Help/index.html", "Help/German/index.html"}, "French", ""},
      {"no help folder", {"Langs/German.lng"}, "German", ""},
  };
  const std::unique_ptr<platform::FileSystem> fs = platform::CreateNativeFileSystem();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    test::ScratchFolder scratch;
    const std::string data = scratch.MakeFolder("data");
    for (std::string_view page : c.pages) scratch.MakeFile("data/" + std::string(page));
    settings::ProgramFolders folders;
    folders.appDir = folders.dataDir = folders.settingsDir = data;
    const std::string expected =
        c.expected.empty() ? folders.HelpFile() : scratch / ("data/" + std::string(c.expected));
    EXPECT_EQ(AsTheFileSystemNamesIt(HelpGuide(*fs, folders, c.language)),
              AsTheFileSystemNamesIt(expected));
  }
}

// The words a guide shows once its tags are dropped, blanks run together, in lower case.
std::string GuideWords(std::string_view html) {
  std::string words;
  bool inTag = false;
  for (char c : html) {
    if (c == '<') inTag = true;
    if (!inTag) {
      const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
      if (!blank) {
        words += c;
      } else if (!words.empty() && words.back() != ' ') {
        words += ' ';
      }
    }
    if (c == '>') inTag = false;
  }
  return platform::LowerCase(words);
}

// Every shipped language has its own guide, the help folder's page leads to it, and the guide
// names the tools, buttons and choices as that language's windows do.
TEST(HelpGuide, EveryShippedLanguageHasAGuideInTheWordsOfItsWindows) {
  const std::unique_ptr<platform::FileSystem> fs = platform::CreateNativeFileSystem();
  settings::ProgramFolders folders;
  folders.helpDir = ::ostrel::test::SourceDir() + "/Help";
  std::string overview;
  ASSERT_TRUE(fs->ReadWholeFile(
      platform::WithTrailingSeparator(folders.HelpFolder()) + std::string(settings::kHelpPageName),
      overview));
  const std::vector<lang::LanguageRow> rows =
      lang::ListLanguages(*fs, ::ostrel::test::SourceDir() + "/Langs");
  ASSERT_EQ(rows.size(), 5u);
  // The tools, their buttons and settings, and the Trash: its two settings, the age limit's "no
  // limit" and the Undo button.
  const lang::TextKey named[] = {
      {"General", "0", ""},  {"General", "1", ""},  {"General", "7", ""},   {"General", "9", ""},
      {"General", "10", ""}, {"General", "16", ""}, {"General", "17", ""},  {"Main", "0", ""},
      {"Main", "1", ""},     {"Main", "2", ""},     {"Main", "3", ""},      {"Config", "12", ""},
      {"Config", "15", ""},  {"Config", "19", ""},  {"Config", "20", ""},   {"Config", "21", ""},
      {"Config", "22", ""},  {"Config", "23", ""},  {"FullClear", "0", ""}, {"Config", "26", ""},
      {"Config", "27", ""},  {"Config", "30", ""},  {"Pass", "7", ""},
  };
  for (const lang::LanguageRow& row : rows) {
    SCOPED_TRACE(row.stem);
    const std::string guide = HelpGuide(*fs, folders, row.stem);
    const std::string own =
        platform::WithTrailingSeparator(folders.HelpFolder()) + row.stem + "/index.html";
    EXPECT_EQ(AsTheFileSystemNamesIt(NativeSeparators(guide)),
              AsTheFileSystemNamesIt(NativeSeparators(own)));
    EXPECT_NE(overview.find("href=\"" + row.stem + "/index.html\""), std::string::npos);
    std::string html;
    ASSERT_TRUE(fs->ReadWholeFile(guide, html));
    EXPECT_TRUE(platform::IsValidUtf8(html));
    const std::string words = GuideWords(html);
    const lang::LanguageFile file =
        lang::LanguageFile::OpenLanguage(*fs, ::ostrel::test::SourceDir() + "/Langs", row.stem);
    for (const lang::TextKey& key : named) {
      const std::string text = file.Read(key);
      ASSERT_FALSE(text.empty()) << key.section << " " << key.key;
      EXPECT_NE(words.find(platform::LowerCase(text)), std::string::npos)
          << key.section << " " << key.key << ": " << text;
    }
  }
}

}  // namespace
}  // namespace ostrel::app
