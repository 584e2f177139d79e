// The about window's texts: licence and history with their fallbacks, version label, links.
#include "lang/about_texts.h"

#include <gtest/gtest.h>

#include "lang_test_support.h"
#include "ostrel/program_info.h"

namespace ostrel::lang {
namespace {

// fs_ and state_ come from LangsFolderTest; Build passes the program's own facts.
class AboutTextsTest : public test::LangsFolderTest, public ::testing::Test {
 protected:
  AboutTexts Build() { return BuildAboutTexts(fs_, state_, ProgramAboutFacts()); }
};

TEST_F(AboutTextsTest, TextsComeFromTheLanguageElseFromEnglishElseNotFound) {
  struct Case {
    std::string_view what;
    std::vector<std::pair<std::string_view, std::string_view>> files;
    std::string_view licence;
    std::string_view history;
  };
  // Licence and history each fall back to English on their own, and then to "File not found.".
  // File names match without case.
  const Case cases[] = {
      {"both of the language",
       {{"Russian.lic", "RU licence"},
        {"Russian.his", "RU history"},
        {"English.lic", "EN licence"},
        {"English.his", "EN history"}},
       "RU licence",
       "RU history"},
      {"history only: the licence falls back",
       {{"Russian.his", "RU history"}, {"English.lic", "EN licence"}},
       "EN licence",
       "RU history"},
      {"neither", {}, "File not found.", "File not found."},
      {"English only", {{"English.lic", "EN licence"}}, "EN licence", "File not found."},
      {"names match without case", {{"russian.LIC", "ru"}, {"ENGLISH.HIS", "en"}}, "ru", "en"},
  };
  // Each case uses a fresh scratch folder as the languages folder, so no files carry over between
  // cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    ostrel::test::ScratchFolder scratch;
    state_.langsFolder = scratch.MakeFolder("Langs");
    for (const auto& [name, text] : c.files) scratch.MakeFile("Langs/" + std::string(name), text);
    state_.currentLang = "Russian";
    AboutTexts texts = Build();
    EXPECT_EQ(texts.licence, c.licence);
    EXPECT_EQ(texts.history, c.history);
  }
}

// With no language chosen, the English files are read, and a file named only ".lic" is not taken.
TEST_F(AboutTextsTest, NoLanguageChosenShowsTheEnglishTexts) {
  Write("English.lic", "EN licence");
  Write(".lic", "nameless");
  state_.currentLang = "";
  EXPECT_EQ(Build().licence, "EN licence");
}

TEST_F(AboutTextsTest, TextsAreShownAsLines) {
  // A leading UTF-8 byte order mark is dropped, CRLF and lone CR become LF, and blank lines are
  // kept.
  Write("Russian.lic", "\xEF\xBB\xBFone\r\ntwo\rthree\n\nfour");
  // Windows-1251: "История".
  Write("Russian.his", "\xC8\xF1\xF2\xEE\xF0\xE8\xFF\r\n");
  state_.currentLang = "Russian";
  AboutTexts texts = Build();
  EXPECT_EQ(texts.licence, "one\ntwo\nthree\n\nfour");
  EXPECT_EQ(texts.history, "История\n");
}

TEST_F(AboutTextsTest, VersionLabelAndLinks) {
  AboutFacts facts{"Ostrel Disk Cleaner", "2.0",      "me@example.org",
                   "https://example.org", "Author A", "Programmer B"};
  AboutTexts texts = BuildAboutTexts(fs_, state_, facts);
  EXPECT_EQ(texts.productName, "Ostrel Disk Cleaner");
  EXPECT_EQ(texts.versionLabel, "version 2.0");
  EXPECT_EQ(texts.mailLink, "mailto:me@example.org?Subject=Ostrel Disk Cleaner 2.0");
  EXPECT_EQ(texts.webAddress, "https://example.org");
  EXPECT_EQ(texts.authorName, "Author A");
  EXPECT_EQ(texts.programmerName, "Programmer B");

  // An empty version stays empty. Any other, even spaces alone, gets "version " put in front
  // untrimmed. An empty version still leaves the space in the mail subject.
  EXPECT_EQ(VersionLabel(""), "");
  EXPECT_EQ(VersionLabel("   "), "   ");
  EXPECT_EQ(VersionLabel(" 1.0"), "version  1.0");
  EXPECT_EQ(MailLink("a@b", "Ostrel Disk Cleaner", ""), "mailto:a@b?Subject=Ostrel Disk Cleaner ");
}

// These are checked against the constants the build provides, not against fixed strings.
TEST_F(AboutTextsTest, TheProgramsOwnFactsComeFromTheBuild) {
  AboutTexts texts = Build();
  EXPECT_EQ(texts.versionLabel, std::string("version ") + info::kVersion);
  EXPECT_EQ(texts.mailLink, std::string("mailto:") + info::kMailAddress +
                                "?Subject=Ostrel Disk Cleaner " + info::kVersion);
  EXPECT_EQ(texts.webAddress, info::kWebAddress);
}

}  // namespace
}  // namespace ostrel::lang
