// The chooser's rows, preselection and OK rule, and the language flow of a run.
#include "lang/language_chooser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "lang/language_flow.h"
#include "lang_test_support.h"

namespace ostrel::lang {
namespace {

class LanguageChooserTest : public test::LangsFolderTest, public ::testing::Test {
 protected:
  // Lists the scratch language folder, one row per language file.
  std::vector<LanguageRow> Rows() { return ListLanguages(fs_, langs_); }
};

TEST_F(LanguageChooserTest, RowsComeFromEachFilesDescription) {
  // The URL key does not appear in a row; the expected rows follow the stems' byte order.
  Write("Deutsch.lng", "[FILE]\nNAME=German\nAUTHOR=Hans\nFLAG=5\nURL=x\n");
  Write("Russian.lng", "[FILE]\nNAME=Русский\nAUTHOR=Иван\nFLAG=2\n");
  std::vector<LanguageRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (LanguageRow{"German", "Deutsch", "Hans", 5}));
  EXPECT_EQ(rows[1], (LanguageRow{"Русский", "Russian", "Иван", 2}));
}

TEST_F(LanguageChooserTest, AFileWithoutDescriptionShowsItsStemAndNoFlag) {
  // Neither file has a [FILE] NAME, so the stem stands in as the name, the author is empty and -1
  // marks no flag.
  Write("plain.lng", "[General]\n0=OK\n");
  Write("empty.lng", "");
  std::vector<LanguageRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (LanguageRow{"empty", "empty", "", -1}));
  EXPECT_EQ(rows[1], (LanguageRow{"plain", "plain", "", -1}));
}

TEST_F(LanguageChooserTest, FlagsAreReadAsDecimalOrHexadecimal) {
  struct Case {
    std::string_view value;
    int flag;
  };
  // "0x", "0X" and "$" prefixes read hexadecimal, surrounding blanks are trimmed, and anything not
  // wholly a number (letters, trailing letters, empty, a sign) gives -1; 12 parses even though no
  // image exists for it.
  const Case cases[] = {{"5", 5}, {"0x05", 5}, {"$5", 5},  {"0X7", 7}, {"German", -1},
                        {"", -1}, {"5a", -1},  {"12", 12}, {"-1", -1}, {" 6 ", 6}};
  for (const Case& c : cases) {
    // The same file is rewritten for each case, so the folder always holds exactly one row.
    Write("Flagged.lng", "[FILE]\nFLAG=" + std::string(c.value) + "\n");
    std::vector<LanguageRow> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].flagIndex, c.flag) << "FLAG=" << c.value;
  }
  EXPECT_TRUE(HasFlagImage(5));
  EXPECT_EQ(kFlagNames[5], "germany");
  EXPECT_FALSE(HasFlagImage(12));
  EXPECT_FALSE(HasFlagImage(-1));
}

TEST_F(LanguageChooserTest, OnlyLanguageFilesDirectlyInTheFolderAreListed) {
  Write("English.lng", "");
  // The hidden name, the uppercase extension, and the file in sub/ or the folder named Folder.lng
  // test which entries count.
  Write(".Hidden.lng", "[FILE]\nNAME=Hidden\n");
  Write("UPPER.LNG", "");
  Write("notes.txt", "");
  Write("English.lic", "");
  Write("backup.lng.bak", "");
  Write("sub/Nested.lng", "");
  scratch_.MakeFolder("Langs/Folder.lng");
  std::vector<std::string> stems;
  for (const LanguageRow& row : Rows()) stems.push_back(row.stem);
  // Hidden files and an uppercase extension are listed; other extensions, .lng.bak, files in
  // subfolders and folders named .lng are not.
  EXPECT_EQ(stems, (std::vector<std::string>{".Hidden", "English", "UPPER"}));
}

#ifndef _WIN32  // dangling symbolic links and FIFOs of POSIX
TEST_F(LanguageChooserTest, AFileThatCannotBeReadIsListedWithTheDefaults) {
  // The link points at nothing, so the file cannot be read and its row carries the stem with no
  // name, author or flag.
  ASSERT_EQ(symlink((langs_ + "/nowhere").c_str(), (langs_ + "/Broken.lng").c_str()), 0);
  // A FIFO must neither hang the listing nor be taken for a language.
  ASSERT_EQ(mkfifo((langs_ + "/Pipe.lng").c_str(), 0644), 0);
  std::vector<LanguageRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (LanguageRow{"Broken", "Broken", "", -1}));
  EXPECT_EQ(rows[1], (LanguageRow{"Pipe", "Pipe", "", -1}));
  // Applying the FIFO language must also return without blocking and fall back to the stem on the
  // button.
  state_.currentLang = "Pipe";
  EXPECT_EQ(Apply(kMainWindowKey).languageButton, "Pipe");
}
#endif

TEST_F(LanguageChooserTest, NoFolderGivesNoRows) {
  EXPECT_TRUE(ListLanguages(fs_, scratch_ / "nothing").empty());
}

TEST_F(LanguageChooserTest, TheCurrentLanguageIsPreselectedByItsExactStem) {
  Write("Alpha.lng", "[FILE]\nNAME=First\n");
  Write("Beta.lng", "[FILE]\nNAME=Second\n");
  struct Case {
    std::string_view current;
    int row;
  };
  // Only the exact stem preselects: a case variant, the empty name and the display name "Second"
  // select nothing.
  const Case cases[] = {{"Beta", 1}, {"Alpha", 0}, {"beta", -1}, {"", -1}, {"Second", -1}};
  for (const Case& c : cases) {
    LanguageChooser chooser(fs_, langs_, c.current);
    ASSERT_EQ(chooser.Rows().size(), 2u);
    EXPECT_EQ(chooser.Preselected(), c.row) << "current '" << c.current << "'";
  }
}

TEST_F(LanguageChooserTest, OkTakesTheSelectedStemOrEnglish) {
  Write("Alpha.lng", "");
  Write(".lng", "[FILE]\nNAME=No stem\n");
  // The ".lng" file has an empty stem, which sorts first, so Alpha is row 1.
  LanguageChooser chooser(fs_, langs_, "");
  ASSERT_EQ(chooser.Rows().size(), 2u);
  ASSERT_EQ(chooser.Rows()[0].stem, "");
  // Choice returns the selected row's stem; an empty stem, no selection or an index past the rows
  // all give "english".
  EXPECT_EQ(chooser.Choice(1), "Alpha");
  EXPECT_EQ(chooser.Choice(0), "english");   // the empty stem
  EXPECT_EQ(chooser.Choice(-1), "english");  // nothing selected
  EXPECT_EQ(chooser.Choice(2), "english");
  // With no folder there are no rows, and OK still yields "english".
  EXPECT_EQ(LanguageChooser(fs_, scratch_ / "none", "").Choice(-1), "english");
}

class LanguageFlowTest : public test::LangsFolderTest, public ::testing::Test {
 protected:
  // Base classes are built before members, so fs_ and state_ exist when the flow is constructed
  // with them.
  LanguageFlow flow_{fs_, state_};
};

TEST_F(LanguageFlowTest, AStoredLanguageIsAppliedAtStart) {
  Write("Russian.lng", "[FILE]\nNAME=Русский\n[Main]\n0=Быстрая очистка\n[General]\n7=Удалить\n");
  // A stored language is applied at once through a main-window run, which also stores the shared
  // texts.
  std::optional<LanguageRun> run = flow_.Start("Russian");
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(*FindText(*run, Caption("sBitBtn_QuickClear")), "Быстрая очистка");
  EXPECT_EQ(run->languageButton, "Русский");
  EXPECT_EQ(flow_.CurrentLang(), "Russian");
  EXPECT_EQ(flow_.Shared()[SharedText::kDelete], "Удалить");
}

TEST_F(LanguageFlowTest, FirstStartShowsTheChooserAndItsOkAppliesTheChoice) {
  Write("English.lng", "[FILE]\nNAME=English\n");
  Write("Russian.lng", "[FILE]\nNAME=Русский\n[General]\n12=Локальный диск\n");
  // An empty stored language gives no run and leaves the shared texts empty until the chooser's
  // OK.
  EXPECT_FALSE(flow_.Start("").has_value());
  EXPECT_EQ(flow_.Shared()[SharedText::kLocalDisk], "");

  LanguageChooser chooser = flow_.OpenChooser();
  EXPECT_EQ(chooser.Preselected(), -1);
  // Row 1 is Russian, since rows follow the stems English then Russian.
  LanguageRun run = flow_.Accept(chooser, 1);
  EXPECT_EQ(flow_.CurrentLang(), "Russian");
  EXPECT_EQ(run.languageButton, "Русский");
  EXPECT_EQ(flow_.Shared()[SharedText::kLocalDisk], "Локальный диск");

  // Opened again, the chooser preselects the language now current.
  EXPECT_EQ(flow_.OpenChooser().Preselected(), 1);
}

TEST_F(LanguageFlowTest, OkWithoutSelectionTakesEnglishWhoseFileMatchesWithoutCase) {
  Write("English.lng", "[FILE]\nNAME=English\n[General]\n0=Accept it\n");
  flow_.Start("");
  // OK with nothing selected takes "english", which finds English.lng without regard to case, so
  // its NAME and texts apply.
  LanguageRun run = flow_.Accept(flow_.OpenChooser(), -1);
  EXPECT_EQ(flow_.CurrentLang(), "english");
  EXPECT_EQ(run.languageButton, "English");
  EXPECT_EQ(flow_.Shared()[SharedText::kAccept], "Accept it");
  // "english" differs from the stem "English" in case: not preselected next time.
  EXPECT_EQ(flow_.OpenChooser().Preselected(), -1);
}

TEST_F(LanguageFlowTest, OkWithNoLanguageFilesAtAllGivesTheDefaults) {
  flow_.Start("");
  LanguageRun run = flow_.Accept(flow_.OpenChooser(), -1);
  EXPECT_EQ(flow_.CurrentLang(), "english");
  // With no file to read, the button shows the chosen name itself.
  EXPECT_EQ(run.languageButton, "english");
  EXPECT_EQ(*FindText(run, Caption("sBitBtn_FullClear")), "Full clearing of a hard disk");
  EXPECT_EQ(flow_.Shared()[SharedText::kRemovableDisk], "Removable disk");
}

}  // namespace
}  // namespace ostrel::lang
