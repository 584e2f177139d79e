// ApplyLanguage over language files in a scratch language folder.
#include "lang/apply_language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lang/catalogue.h"
#include "lang_test_support.h"

namespace ostrel::lang {
namespace {

using Kind = CatalogueEntry::Kind;

class ApplyLanguageTest : public test::LangsFolderTest, public ::testing::Test {
 protected:
  // The text a run put on `control`; fails the test when the run did not set it.
  static std::string TextOf(const LanguageRun& run, const ControlRef& control) {
    // On a missing text the EXPECT above has already failed; returning a marker instead of
    // dereferencing null lets the caller's comparison print a readable mismatch rather than crash.
    const std::string* text = FindText(run, control);
    EXPECT_NE(text, nullptr) << control.control;
    return text ? *text : std::string("<unset>");
  }

  // Runs every window and checks that each text is the English default (shared texts through
  // the run without key).
  void ExpectEnglishEverywhere() {
    // Storing the main window's shared texts first means every window that displays one shows its
    // default, not the empty text a tool window shows before any main-window run.
    Apply(kMainWindowKey);
    for (std::string_view key : WindowKeys()) {
      LanguageRun run = Apply(key);
      // next walks run.texts in step with the catalogue: each non-shared entry yields one
      // assignment in catalogue order, while a kKeyToShared entry yields none and only stores a
      // shared text.
      std::size_t next = 0;
      for (const CatalogueEntry& entry : CatalogueFor(key)) {
        if (entry.kind == Kind::kKeyToShared) {
          EXPECT_EQ(state_.shared[entry.shared], entry.key.defaultText);
          continue;
        }
        // ASSERT ends this check before indexing past the run's texts when the run emitted fewer
        // assignments than the catalogue lists.
        ASSERT_LT(next, run.texts.size());
        const TextAssignment& assignment = run.texts[next++];
        EXPECT_EQ(assignment.target, entry.control);
        // A kKeyToControl entry shows its own key's default; a kSharedToControl entry shows the
        // default of the shared text it displays.
        std::string_view expected = entry.kind == Kind::kKeyToControl
                                        ? entry.key.defaultText
                                        : SharedTextKey(entry.shared).defaultText;
        EXPECT_EQ(assignment.text, expected) << key << " " << entry.control.control;
      }
      // Equal counts show that the run emitted nothing beyond its catalogue entries.
      EXPECT_EQ(next, run.texts.size());
    }
  }
};

TEST_F(ApplyLanguageTest, NoLanguageFileGivesTheEnglishDefaultsAndTheLanguageName) {
  // No Klingon.lng exists, so every text falls back to its default while the language button shows
  // the chosen name itself.
  state_.currentLang = "Klingon";
  ExpectEnglishEverywhere();
  EXPECT_EQ(state_.languageButton, "Klingon");
}

TEST_F(ApplyLanguageTest, NoLanguageFolderGivesTheEnglishDefaults) {
  // The path points below a folder that was never made.
  state_.langsFolder = scratch_ / "missing/Langs";
  state_.currentLang = "English";
  ExpectEnglishEverywhere();
  EXPECT_EQ(state_.languageButton, "English");
}

TEST_F(ApplyLanguageTest, AFileWithOnlyItsDescriptionChangesOnlyTheLanguageButton) {
  // The [FILE] section only describes the language: its NAME replaces the button text, while no
  // window text changes.
  Write("Basque.lng", "[FILE]\nNAME=Euskara\nFLAG=3\n");
  state_.currentLang = "Basque";
  ExpectEnglishEverywhere();
  EXPECT_EQ(state_.languageButton, "Euskara");
}

TEST_F(ApplyLanguageTest, SharedTextsAreEmptyUntilTheRunThatStoresThem) {
  Write("Test.lng", "[General]\n7=Wipe\n[QuickClear]\n1=%s files, %s\n");
  state_.currentLang = "Test";
  // A tool window shown before any main-window run shows empty shared texts.
  LanguageRun quick = Apply(kQuickClearWindowKey);
  // The Delete button shows the shared kDelete, which only a main-window run stores from [General]
  // 7, so it is still empty although the file holds "Wipe".
  EXPECT_EQ(TextOf(quick, Caption("sBitBtn_Delete")), "");
  // A QuickClear run stores its own shared text, the totals format, as it goes.
  EXPECT_EQ(state_.shared[SharedText::kTotalsFormat], "%s files, %s");
  EXPECT_EQ(state_.shared[SharedText::kHelpPP], "");
  Apply(kMainWindowKey);
  EXPECT_EQ(state_.shared[SharedText::kDelete], "Wipe");
  // Once the main run has stored kDelete, the same QuickClear run displays it.
  EXPECT_EQ(TextOf(Apply(kQuickClearWindowKey), Caption("sBitBtn_Delete")), "Wipe");
}

TEST_F(ApplyLanguageTest, AnEmptyValueGivesAnEmptyTextNotTheDefault) {
  // [Main] 0, 2 and 3 hold nothing, only blanks, and an empty pair of quotes, and each yields an
  // empty text; [Main] 1 is absent and keeps its default, and so does the absent shared text
  // beside [General] 3.
  Write("Test.lng", "[Main]\n0=\n2=   \n3=\"\"\n[General]\n3=\n");
  state_.currentLang = "Test";
  LanguageRun run = Apply(kMainWindowKey);
  EXPECT_EQ(TextOf(run, Caption("sBitBtn_QuickClear")), "");
  EXPECT_EQ(TextOf(run, Caption("sBitBtn_PP")), "");
  EXPECT_EQ(TextOf(run, Caption("sBitBtn_EL")), "");
  EXPECT_EQ(TextOf(run, Caption("sBitBtn_FullClear")), "Full clearing of a hard disk");
  EXPECT_EQ(state_.shared[SharedText::kName], "");
  EXPECT_EQ(state_.shared[SharedText::kLocation], "Location");
}

TEST_F(ApplyLanguageTest, SectionAndKeyNamesMatchWithoutRegardToCase) {
  // Lowercase and uppercase section names and the lowercase key "name" still find their values.
  Write("Test.lng", "[general]\n0=Take\n[MAIN]\n8=Options\n[file]\nname=Testish\n");
  state_.currentLang = "Test";
  LanguageRun run = Apply(kMainWindowKey);
  EXPECT_EQ(state_.shared[SharedText::kAccept], "Take");
  EXPECT_EQ(TextOf(run, Caption("sSpeedButton_Config")), "Options");
  EXPECT_EQ(run.languageButton, "Testish");
}

TEST_F(ApplyLanguageTest, ValuesLoseSurroundingBlanksAndOnePairOfQuotes) {
  // Traced: "  Quick  " loses its blanks; "\"  Full \"" loses its quotes but keeps the blanks
  // inside them; single quotes are stripped too; doubled quotes lose only the outer pair; quotes
  // that do not enclose the whole value stay.
  Write("Test.lng",
        "[Main]\n0=  Quick  \n1=\"  Full \"\n2='Empty'\n3=\"\"Quoted\"\"\n10=say \"hi\"\n");
  state_.currentLang = "Test";
  LanguageRun run = Apply(kMainWindowKey);
  EXPECT_EQ(TextOf(run, Caption("sBitBtn_QuickClear")), "Quick");
  EXPECT_EQ(TextOf(run, Caption("sBitBtn_FullClear")), "  Full ");
  EXPECT_EQ(TextOf(run, Caption("sBitBtn_PP")), "Empty");
  EXPECT_EQ(TextOf(run, Caption("sBitBtn_EL")), "\"Quoted\"");
  EXPECT_EQ(TextOf(run, Caption("N1")), "say \"hi\"");
}

// A window run changes its own window and the language button, nothing of the main window.
TEST_F(ApplyLanguageTest, AWindowRunChangesOnlyThatWindowAndTheLanguageButton) {
  Write("One.lng", "[FILE]\nNAME=First\n[Main]\n2=Empty folders\n6=Help one\n[General]\n14=Dir\n");
  Write("Two.lng",
        "[FILE]\nNAME=Second\n[Main]\n2=Leere Ordner\n6=Help two\n[General]\n14=Ordner\n");
  state_.currentLang = "One";
  Apply(kMainWindowKey);
  // The shared texts stored by One's main run, compared below after the window run under Two.
  const SharedTexts before = state_.shared;

  state_.currentLang = "Two";
  LanguageRun run = Apply(kEmptyFoldersWindowKey);
  EXPECT_EQ(TextOf(run, Caption("sLabelFX_Info")), "Leere Ordner");
  // Shared texts are not read by a window run: the column keeps the text of the last main run.
  EXPECT_EQ(TextOf(run, Column("sListView_PP", 0)), "Dir");
  EXPECT_EQ(run.languageButton, "Second");
  EXPECT_EQ(state_.languageButton, "Second");
  for (std::size_t i = 0; i < kSharedTextCount; ++i) {
    auto id = static_cast<SharedText>(i);
    EXPECT_EQ(state_.shared[id], before[id]) << SharedTextName(id);
  }
  // The run emits only EmptyFolders controls, so a main-window button must not appear.
  for (const TextAssignment& assignment : run.texts) {
    EXPECT_NE(assignment.target.control, "sBitBtn_PP") << "a main window control";
  }
}

TEST_F(ApplyLanguageTest, TheAboutTitleAndFirstTabComeFromDifferentKeys) {
  // [About] 4 names the first tab only; the window title is read from [Main] 14, and without
  // [FILE] the translator caption and link keep their defaults.
  Write("Test.lng", "[About]\n4=Info\n");
  state_.currentLang = "Test";
  LanguageRun run = Apply(kAboutWindowKey);
  EXPECT_EQ(TextOf(run, Caption("Form_About")), "About");
  EXPECT_EQ(TextOf(run, Caption("sTabSheet_About")), "Info");
  EXPECT_EQ(TextOf(run, Caption("sWebLabel_Translator")), "???");
  EXPECT_EQ(TextOf(run, Link("sWebLabel_Translator")), "");

  // Rewriting the same file and running again shows that each run rereads the file.
  Write("Test.lng", "[Main]\n14=Info\n[FILE]\nAUTHOR=Jane\nURL=mailto:jane@example.org\n");
  run = Apply(kAboutWindowKey);
  EXPECT_EQ(TextOf(run, Caption("Form_About")), "Info");
  EXPECT_EQ(TextOf(run, Caption("sTabSheet_About")), "About");
  EXPECT_EQ(TextOf(run, Caption("sWebLabel_Translator")), "Jane");
  EXPECT_EQ(TextOf(run, Link("sWebLabel_Translator")), "mailto:jane@example.org");
}

// The table-style group has keys of its own; files written before them still load and show the
// group as designed. The cases run in order on one state, so a language without the keys that
// follows one with them puts the design texts back.
TEST_F(ApplyLanguageTest, TheTableStyleGroupIsReadFromItsKeysOrKeepsItsDesignTexts) {
  // One expected state of the group's caption, its two items and the default button after a
  // settings run.
  struct Case {
    std::string_view what;
    std::string_view contents;
    bool exists;  // false: the language has no file
    std::string_view caption, table, list, defaultButton;
  };
  const Case cases[] = {
      {"a file with the keys", "[Config]\n22=Standard\n23=Tabellenstil\n24=Tabelle\n25=Liste\n",
       true, "Tabellenstil", "Tabelle", "Liste", "Standard"},
      {"an older file without them", "[Config]\n22=Par défaut\n", true, "Стиль таблиц", "Таблица",
       "Список", "Par défaut"},
      {"a file with the caption only", "[config]\n23=Table style\n", true, "Table style", "Таблица",
       "Список", "Default"},
      {"empty values", "[Config]\n23=\n24=\n25=\n", true, "", "", "", "Default"},
      {"no language file", "", false, "Стиль таблиц", "Таблица", "Список", "Default"},
  };
  // Each case gets its own language name, so no case reads an earlier case's file.
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    state_.currentLang = "Case" + std::to_string(++number);
    // The last case writes no file, so its language has none.
    if (c.exists) Write(state_.currentLang + ".lng", c.contents);
    LanguageRun run = Apply(kConfigWindowKey);
    EXPECT_EQ(TextOf(run, Caption("sRadioGroup_StyleTable")), c.caption);
    EXPECT_EQ(TextOf(run, Item("sRadioGroup_StyleTable", 0)), c.table);
    EXPECT_EQ(TextOf(run, Item("sRadioGroup_StyleTable", 1)), c.list);
    EXPECT_EQ(TextOf(run, Caption("sSpeedButton_Default")), c.defaultButton);
  }
}

// Window keys match only with exact case, and "Lang" has no table, so these runs emit no texts and
// store no shared text, yet each still sets the button from NAME.
TEST_F(ApplyLanguageTest, AnUnknownWindowKeySetsOnlyTheLanguageButton) {
  Write("Test.lng", "[FILE]\nNAME=Tested\n[General]\n0=Take\n");
  state_.currentLang = "Test";
  for (std::string_view key : {"config", "Lang", "Main"}) {
    LanguageRun run = Apply(key);
    EXPECT_TRUE(run.texts.empty()) << key;
    EXPECT_EQ(run.languageButton, "Tested");
  }
  // kAccept stays empty because no main-window run took place.
  EXPECT_EQ(state_.shared[SharedText::kAccept], "");
}

TEST_F(ApplyLanguageTest, TheFileNameMatchesWithoutRegardToCase) {
  Write("English.lng", "[FILE]\nNAME=English proper\n[General]\n12=Fixed drive\n");
  // The lowercase name still finds English.lng.
  state_.currentLang = "english";
  Apply(kMainWindowKey);
  EXPECT_EQ(state_.languageButton, "English proper");
  EXPECT_EQ(state_.shared[SharedText::kLocalDisk], "Fixed drive");
}

TEST_F(ApplyLanguageTest, NoLanguageChosenReadsNoFile) {
  // A file named just ".lng" must not be taken for the empty language.
  Write(".lng", "[FILE]\nNAME=Nameless\n[General]\n0=Nope\n");
  // With no language chosen, the button stays empty and every text keeps its default.
  state_.currentLang = "";
  Apply(kMainWindowKey);
  EXPECT_EQ(state_.languageButton, "");
  EXPECT_EQ(state_.shared[SharedText::kAccept], "Accept");
}

TEST_F(ApplyLanguageTest, AWindows1251FileIsReadAsCyrillic) {
  // "[General]\n12=Локальный диск\n" in Windows-1251.
  Write("Legacy.lng", "[General]\r\n12=\xCB\xEE\xEA\xE0\xEB\xFC\xED\xFB\xE9 \xE4\xE8\xF1\xEA\r\n");
  state_.currentLang = "Legacy";
  Apply(kMainWindowKey);
  EXPECT_EQ(state_.shared[SharedText::kLocalDisk], "Локальный диск");
}

TEST_F(ApplyLanguageTest, AUtf8FileWithAByteOrderMarkKeepsItsFirstSection) {
  // The byte order mark must be dropped before parsing; otherwise "[General]" would not start a
  // section and its key would be lost.
  Write("Bom.lng", "\xEF\xBB\xBF[General]\n13=Wechseldatenträger\n");
  state_.currentLang = "Bom";
  Apply(kMainWindowKey);
  EXPECT_EQ(state_.shared[SharedText::kRemovableDisk], "Wechseldatenträger");
}

TEST_F(ApplyLanguageTest, MalformedFilesAreReadWithoutACrash) {
  const std::string longValue(5000, 'x');
  std::string garbage;
  // A fixed run of bytes covering every value, the same on each run.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
  struct Case {
    std::string_view what;
    std::string contents;
    std::optional<std::string> expectedAccept;  // "General" "0" afterwards, when it is sure
  };
  // The NUL case builds its string with an explicit length of 16, so the NUL and the "B\n" after
  // it reach the file instead of ending the literal there.
  const Case cases[] = {
      {"a value longer than 2047 characters", "[General]\n0=" + longValue + "\n",
       std::string(2047, 'x')},
      {"binary garbage", garbage, "Accept"},
      {"garbage after a good line", "[General]\n0=Good\n" + garbage, "Good"},
      {"lines without '='", "[General]\nno equals here\n0\n0=Fine\n", "Fine"},
      {"a header without its closing bracket", "[General\n0=Open\n", "Open"},
      {"only a header without its bracket", "[General", "Accept"},
      {"NUL bytes", std::string("[General]\n0=A\0B\n", 16), std::nullopt},
      {"an empty file", "", "Accept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    Write("Bad.lng", c.contents);
    state_.currentLang = "Bad";
    // Clearing the shared texts stops a value stored in an earlier case from hiding a failed read
    // in this one.
    state_.shared = {};
    // Every window runs, so each section's lookup meets the malformed file.
    for (std::string_view key : WindowKeys()) Apply(key);
    if (c.expectedAccept) {
      EXPECT_EQ(state_.shared[SharedText::kAccept], *c.expectedAccept);
    }
  }
}

TEST_F(ApplyLanguageTest, AFolderNamedLikeALanguageFileGivesTheDefaults) {
  // A folder named like a language file is not read: the button shows the name itself and the
  // texts keep their defaults.
  scratch_.MakeFolder("Langs/Odd.lng");
  state_.currentLang = "Odd";
  LanguageRun run = Apply(kMainWindowKey);
  EXPECT_EQ(run.languageButton, "Odd");
  EXPECT_EQ(state_.shared[SharedText::kAccept], "Accept");
}

}  // namespace
}  // namespace ostrel::lang
